#pragma once
// Everything of the Direct3D 9 layer the game's code uses.

#include "platform/d3d9/D3D9Records.h"
#include "platform/d3d9/D3D9States.h"
#include "platform/d3d9/D3D9Types.h"
#include "platform/d3d9/IDirect3D9.h"
#include "platform/d3d9/IDirect3DBaseTexture9.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DIndexBuffer9.h"
#include "platform/d3d9/IDirect3DQuery9.h"
#include "platform/d3d9/IDirect3DStateBlock9.h"
#include "platform/d3d9/IDirect3DSurface9.h"
#include "platform/d3d9/IDirect3DTexture9.h"
#include "platform/d3d9/IDirect3DVertexBuffer9.h"
#include "platform/d3d9/IDirect3DVertexDeclaration9.h"

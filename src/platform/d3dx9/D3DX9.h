#pragma once
// Everything of our D3DX the game's code uses.

#include "platform/d3dx9/D3DX9Math.h"
#include "platform/d3dx9/D3DXFrame.h"
#include "platform/d3dx9/D3DXImage.h"
#include "platform/d3dx9/D3DXLoadMeshHierarchy.h"
#include "platform/d3dx9/D3DXMeshFunctions.h"
#include "platform/d3dx9/ID3DXAnimationController.h"
#include "platform/d3dx9/ID3DXAnimationSet.h"
#include "platform/d3dx9/ID3DXBuffer.h"
#include "platform/d3dx9/ID3DXEffect.h"
#include "platform/d3dx9/ID3DXMesh.h"
#include "platform/d3dx9/ID3DXSkinInfo.h"
#include "platform/d3dx9/ID3DXSprite.h"

#pragma once
// Base of the textures a device binds to its stages: a GL 2D texture whose
// levels the derived texture fills. Only the pipeline reads the GL name.
//
// The pipeline keeps stage 0's texture bound on GL texture unit 0 between
// draws; whatever binds a texture to fill it does so on the upload unit.

#include "core/Types.h"
#include "platform/d3d9/D3D9DeviceChild.h"
#include "platform/d3d9/D3D9Types.h"

constexpr u32 D3D9_UPLOAD_TEXTURE_UNIT = 7;

class IDirect3DBaseTexture9 : public CD3D9DeviceChild
{
public:
    // Within the layer.
    u32 GetGLTexture() const { return m_u32GLTexture; }
    // A render target's rows run from the bottom, as the back buffer's do
    // (see GLRenderTarget.h): the pipeline turns the texture coordinates
    // over when it samples one.
    bool IsBottomUp() const { return m_bBottomUp; }

protected:
    // Makes the GL texture; a default-pool texture counts against Reset.
    IDirect3DBaseTexture9(IDirect3DDevice9* pDevice, D3DPOOL pool);
    ~IDirect3DBaseTexture9() override;

    u32 m_u32GLTexture = 0;
    bool m_bBottomUp = false;
};

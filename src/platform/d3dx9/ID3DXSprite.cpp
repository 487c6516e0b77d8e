#include "platform/d3dx9/ID3DXSprite.h"

#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DStateBlock9.h"

HRESULT D3DXCreateSprite(IDirect3DDevice9* pDevice, ID3DXSprite** ppSprite)
{
    if (!pDevice || !ppSprite)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppSprite = nullptr;
    IDirect3DStateBlock9* pSavedState = nullptr;
    const HRESULT hr = pDevice->CreateStateBlock(D3DSBT_ALL, &pSavedState);
    if (FAILED(hr))
    {
        return hr;
    }
    *ppSprite = new ID3DXSprite(pDevice, pSavedState);
    return D3D_OK;
}

ID3DXSprite::ID3DXSprite(IDirect3DDevice9* pDevice, IDirect3DStateBlock9* pSavedState)
    : m_pDevice(pDevice), m_pSavedState(pSavedState)
{
    m_pDevice->AddRef();
    D3DXMatrixIdentity(&m_Transform);
}

ID3DXSprite::~ID3DXSprite()
{
    m_pSavedState->Release();
    m_pDevice->Release();
}

D3DXMATRIX ID3DXSprite::ScreenProjection(DWORD u32X, DWORD u32Y, DWORD u32Width, DWORD u32Height)
{
    const float fWidth = static_cast<float>(u32Width);
    const float fHeight = static_cast<float>(u32Height);
    return D3DXMATRIX(2.0f / fWidth, 0.0f, 0.0f, 0.0f,
                      0.0f, -2.0f / fHeight, 0.0f, 0.0f,
                      0.0f, 0.0f, 1.0f, 0.0f,
                      -1.0f - 2.0f * static_cast<float>(u32X) / fWidth,
                      1.0f + 2.0f * static_cast<float>(u32Y) / fHeight, 0.0f, 1.0f);
}

HRESULT ID3DXSprite::Begin(DWORD u32Flags)
{
    if (m_bBegun)
    {
        return D3DERR_INVALIDCALL;
    }
    if ((u32Flags & D3DXSPRITE_DONOTSAVESTATE) == 0)
    {
        m_pSavedState->Capture();
    }
    if ((u32Flags & D3DXSPRITE_OBJECTSPACE) == 0)
    {
        SetScreenSpace();
    }
    if ((u32Flags & D3DXSPRITE_DONOTMODIFY_RENDERSTATE) == 0)
    {
        SetSpriteStates((u32Flags & D3DXSPRITE_ALPHABLEND) != 0);
    }
    m_u32Flags = u32Flags;
    m_bBegun = true;
    return D3D_OK;
}

HRESULT ID3DXSprite::End()
{
    if (!m_bBegun)
    {
        return D3DERR_INVALIDCALL;
    }
    m_bBegun = false;
    if ((m_u32Flags & D3DXSPRITE_DONOTSAVESTATE) == 0)
    {
        return m_pSavedState->Apply();
    }
    return D3D_OK;
}

HRESULT ID3DXSprite::SetTransform(const D3DXMATRIX* pTransform)
{
    if (!pTransform)
    {
        return D3DERR_INVALIDCALL;
    }
    m_Transform = *pTransform;
    return D3D_OK;
}

HRESULT ID3DXSprite::GetTransform(D3DXMATRIX* pTransform)
{
    if (!pTransform)
    {
        return D3DERR_INVALIDCALL;
    }
    *pTransform = m_Transform;
    return D3D_OK;
}

void ID3DXSprite::SetScreenSpace()
{
    D3DVIEWPORT9 viewport;
    m_pDevice->GetViewport(&viewport);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    const D3DXMATRIX projection = ScreenProjection(viewport.X, viewport.Y, viewport.Width, viewport.Height);
    m_pDevice->SetTransform(D3DTS_WORLD, &identity);
    m_pDevice->SetTransform(D3DTS_VIEW, &identity);
    m_pDevice->SetTransform(D3DTS_PROJECTION, &projection);
}

void ID3DXSprite::SetSpriteStates(bool bAlphaBlend)
{
    IDirect3DDevice9* pDevice = m_pDevice;
    // Textured, vertex-coloured, unlit quads seen from both sides; with alpha
    // blending, fully transparent texels are skipped.
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, bAlphaBlend ? TRUE : FALSE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    pDevice->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, bAlphaBlend ? TRUE : FALSE);
    pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    pDevice->SetRenderState(D3DRS_ALPHAREF, 0x00);
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    pDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    pDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0x0000000Fu);
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    pDevice->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    pDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
}

#include "particles/ParticleScreenPass.h"

#include "core/Log.h"
#include "display/Display.h"
#include "graphics/Texture.h"
#include "particles/ParticleSystem.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DSurface9.h"
#include "platform/d3d9/IDirect3DTexture9.h"

CParticleScreenPass g_ParticleScreenPass;

namespace
{
const char* const PASS_LABEL = "CGame::DrawMeshes";
} // namespace

void CParticleScreenPass::Begin()
{
    m_bOpen = true;
    m_bTried = false;
    m_bBound = false;
}

bool CParticleScreenPass::Enter()
{
    if (!m_bOpen)
    {
        return true;
    }
    if (!m_bTried)
    {
        m_bTried = true;
        Bind();
    }
    return m_bBound;
}

bool CParticleScreenPass::End()
{
    const bool bDrawn = m_bBound;
    if (m_bBound)
    {
        g_Display.GetD3DDevice()->SetRenderTarget(0, m_pOldSurface);
        m_pSurface->Release();
        m_pOldSurface->Release();
        m_pSurface = nullptr;
        m_pOldSurface = nullptr;
    }
    m_bOpen = false;
    m_bTried = false;
    m_bBound = false;
    return bDrawn;
}

void CParticleScreenPass::Bind()
{
    IDirect3DDevice9* pD3DDevice = g_Display.GetD3DDevice();
    HRESULT hr = pD3DDevice->GetRenderTarget(0, &m_pOldSurface);
    if (FAILED(hr))
    {
        g_Log.Write(PASS_LABEL, "Error in pD3DDevice->GetRenderTarget( 0, &pOldSurface )", hr);
        m_pOldSurface = nullptr;
        return;
    }
    IDirect3DTexture9* pTexture = g_ParticleScreenTexture.GetTexture();
    IDirect3DSurface9* pSurface = nullptr;
    hr = pTexture ? pTexture->GetSurfaceLevel(0, &pSurface) : D3DERR_INVALIDCALL;
    if (FAILED(hr))
    {
        g_Log.Write(PASS_LABEL, "Error in pTexture->GetSurfaceLevel( 0, &pSurface )", hr);
        m_pOldSurface->Release();
        m_pOldSurface = nullptr;
        return;
    }
    g_Log.WriteIfFailed(PASS_LABEL, "Error in pD3DDevice->SetRenderTarget( 0, pSurface )",
                        pD3DDevice->SetRenderTarget(0, pSurface));
    g_Log.WriteIfFailed(PASS_LABEL,
                        "Error in g_Display.GetD3DDevice( )->Clear( 0, NULL, D3DCLEAR_TARGET, D3DCOLOR_ARGB( 0, 0, "
                        "0, 0 ), 1.0f, 0 )",
                        pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0, 0, 0, 0), 1.0f, 0));
    m_pSurface = pSurface;
    m_bBound = true;
}

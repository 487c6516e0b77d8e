// Render targets: the back buffer and the levels of render-target textures.

#include "platform/d3d9/IDirect3DDevice9.h"

#include "platform/d3d9/GLBackBuffer.h"
#include "platform/d3d9/GLPipeline.h"
#include "platform/d3d9/GLRenderTarget.h"
#include "platform/d3d9/IDirect3DSurface9.h"

HRESULT IDirect3DDevice9::SetRenderTarget(DWORD u32Index, IDirect3DSurface9* pRenderTarget)
{
    if (u32Index != 0 || !pRenderTarget || pRenderTarget->GetOwner() != this)
    {
        return D3DERR_INVALIDCALL;
    }
    if (!MakeContextCurrent())
    {
        return D3DERR_DEVICELOST;
    }
    CGLRenderTarget* pNewTarget = pRenderTarget->IsBackBuffer() ? nullptr : pRenderTarget->GetGLTarget();
    if (!pRenderTarget->IsBackBuffer() && !pNewTarget)
    {
        return D3DERR_INVALIDCALL;
    }
    if (m_pRenderTarget)
    {
        m_pRenderTarget->GetGLTarget()->Leave(*m_pBackBuffer);
        m_pRenderTarget->Release();
        m_pRenderTarget = nullptr;
    }
    if (pNewTarget)
    {
        pRenderTarget->AddRef();
        m_pRenderTarget = pRenderTarget;
        pNewTarget->Bind(*m_pBackBuffer);
    }
    m_pPipeline->SetTargetHeight(TargetHeight());
    m_State.m_Viewport = {0, 0, TargetWidth(), TargetHeight(), 0.0f, 1.0f};
    m_Versions.m_u64Viewport = NextVersion();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTarget(DWORD u32Index, IDirect3DSurface9** ppRenderTarget)
{
    if (!ppRenderTarget)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppRenderTarget = nullptr;
    if (u32Index != 0)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppRenderTarget = m_pRenderTarget ? m_pRenderTarget : m_pBackBufferSurface;
    (*ppRenderTarget)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface)
{
    if (!pRenderTarget || !pDestSurface || pRenderTarget->GetOwner() != this)
    {
        return D3DERR_INVALIDCALL;
    }
    CGLRenderTarget* pTarget = pRenderTarget->GetGLTarget();
    D3DSURFACE_DESC dest;
    pDestSurface->GetDesc(&dest);
    if (!pTarget || !pDestSurface->GetPixels() || dest.Format != D3DFMT_A8R8G8B8 ||
        dest.Width != pTarget->GetWidth() || dest.Height != pTarget->GetHeight())
    {
        return D3DERR_INVALIDCALL;
    }
    if (!MakeContextCurrent())
    {
        return D3DERR_DEVICELOST;
    }
    pTarget->ReadBack(pDestSurface->GetPixels());
    return D3D_OK;
}

u32 IDirect3DDevice9::TargetWidth() const
{
    return m_pRenderTarget ? m_pRenderTarget->m_Desc.Width : m_pBackBuffer->GetWidth();
}

u32 IDirect3DDevice9::TargetHeight() const
{
    return m_pRenderTarget ? m_pRenderTarget->m_Desc.Height : m_pBackBuffer->GetHeight();
}

void IDirect3DDevice9::RebindTarget() const
{
    if (m_pRenderTarget)
    {
        m_pRenderTarget->GetGLTarget()->Rebind();
    }
}

void IDirect3DDevice9::ReleaseTargets()
{
    if (m_pRenderTarget)
    {
        m_pRenderTarget->Release();
        m_pRenderTarget = nullptr;
    }
    if (m_pBackBufferSurface)
    {
        m_pBackBufferSurface->Release();
        m_pBackBufferSurface = nullptr;
    }
}

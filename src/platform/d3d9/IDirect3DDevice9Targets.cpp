// Render targets (the back buffer and the levels of render-target textures)
// and the depth-stencil surfaces that go with them.

#include "platform/d3d9/IDirect3DDevice9.h"

#include "core/ReleaseAndForget.h"
#include "platform/d3d9/GLBackBuffer.h"
#include "platform/d3d9/GLDepthStencil.h"
#include "platform/d3d9/GLPipeline.h"
#include "platform/d3d9/GLRenderTarget.h"
#include "platform/d3d9/IDirect3DSurface9.h"

HRESULT IDirect3DDevice9::SetRenderTarget(DWORD u32Index, IDirect3DSurface9* pRenderTarget)
{
    // Only target 0 is accepted, and the surface must belong to this device.
    if (u32Index != 0 || !pRenderTarget || pRenderTarget->GetOwner() != this)
    {
        return D3DERR_INVALIDCALL;
    }
    if (!MakeContextCurrent())
    {
        return D3DERR_DEVICELOST;
    }
    // The back buffer has no GL target of its own, so choosing it leaves m_pRenderTarget null. Any
    // other surface must yield a GL target, which only render-target texture levels do.
    CGLRenderTarget* pNewTarget = pRenderTarget->IsBackBuffer() ? nullptr : pRenderTarget->GetGLTarget();
    if (!pRenderTarget->IsBackBuffer() && !pNewTarget)
    {
        return D3DERR_INVALIDCALL;
    }
    // Leave is called on the old target while the device still holds its reference, and only then
    // is the reference released.
    if (m_pRenderTarget)
    {
        m_pRenderTarget->GetGLTarget()->Leave(*m_pBackBuffer);
        m_pRenderTarget->Release();
        m_pRenderTarget = nullptr;
    }
    if (pNewTarget)
    {
        // The device keeps its own reference to a texture-level target for as long as that target
        // is bound.
        pRenderTarget->AddRef();
        m_pRenderTarget = pRenderTarget;
    }
    // The viewport is reset to the whole new target, for example 0, 0, 512, 256 for a 512x256
    // level. It takes a version even when the size is unchanged, and the pipeline is given the new
    // height.
    BindTarget();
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
    // GetGLTarget makes the GL target on first use, so a render-target level that was never bound
    // can still be read. Any other surface gives null and fails below.
    CGLRenderTarget* pTarget = pRenderTarget->GetGLTarget();
    D3DSURFACE_DESC dest;
    pDestSurface->GetDesc(&dest);
    // The destination must be R32F for an R32F source and A8R8G8B8 for any other. It must also
    // match the source size and keep its pixels in memory.
    const D3DFORMAT wanted = pRenderTarget->m_Desc.Format == D3DFMT_R32F ? D3DFMT_R32F : D3DFMT_A8R8G8B8;
    if (!pTarget || !pDestSurface->GetPixels() || dest.Format != wanted || dest.Width != pTarget->GetWidth() ||
        dest.Height != pTarget->GetHeight())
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

HRESULT IDirect3DDevice9::CreateDepthStencilSurface(UINT u32Width, UINT u32Height, D3DFORMAT format,
                                                    D3DMULTISAMPLE_TYPE multiSample, DWORD u32MultisampleQuality,
                                                    BOOL /*bDiscard*/, IDirect3DSurface9** ppSurface,
                                                    HANDLE* pSharedHandle)
{
    if (!ppSurface)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppSurface = nullptr;
    // Only D24S8 is accepted, without multisampling or sharing, and within the texture size limits
    // in the caps.
    if (u32Width == 0 || u32Height == 0 || u32Width > m_Caps.MaxTextureWidth ||
        u32Height > m_Caps.MaxTextureHeight || format != D3DFMT_D24S8 || multiSample != D3DMULTISAMPLE_NONE ||
        u32MultisampleQuality != 0 || pSharedHandle)
    {
        return D3DERR_INVALIDCALL;
    }
    if (!MakeContextCurrent())
    {
        return D3DERR_DEVICELOST;
    }
    *ppSurface = IDirect3DSurface9::CreateDepthStencil(this, u32Width, u32Height, false);
    // Making it cleared it through a framebuffer of a moment.
    RebindTarget();
    m_pPipeline->InvalidateRaster();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil)
{
    if (pNewZStencil && (pNewZStencil->GetOwner() != this || !pNewZStencil->IsDepthStencil()))
    {
        return D3DERR_INVALIDCALL;
    }
    if (!MakeContextCurrent())
    {
        return D3DERR_DEVICELOST;
    }
    // The new surface gains its reference before the old one loses its own, so setting the surface
    // that is already set never drops it to zero references.
    if (pNewZStencil)
    {
        pNewZStencil->AddRef();
    }
    if (m_pRenderTarget)
    {
        // A copy of the scene's depth goes back before another is attached.
        m_pRenderTarget->GetGLTarget()->Leave(*m_pBackBuffer);
    }
    if (m_pDepthStencil)
    {
        m_pDepthStencil->Release();
    }
    // Null is allowed and binds no depth buffer.
    m_pDepthStencil = pNewZStencil;
    BindTarget();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface)
{
    if (!ppZStencilSurface)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppZStencilSurface = m_pDepthStencil;
    // With no surface set, the caller gets null and D3DERR_NOTFOUND, and no reference is taken.
    if (!m_pDepthStencil)
    {
        return D3DERR_NOTFOUND;
    }
    m_pDepthStencil->AddRef();
    return D3D_OK;
}

// Binds whatever SetRenderTarget and SetDepthStencilSurface last chose. The back buffer is bound
// on its own. A texture target is bound either with the scene's automatic depth-stencil or with
// the renderbuffer of a surface from CreateDepthStencilSurface.
void IDirect3DDevice9::BindTarget()
{
    m_pPipeline->SetDepthBuffer(m_pDepthStencil != nullptr);
    if (!m_pRenderTarget)
    {
        m_pBackBuffer->Bind();
        return;
    }
    CGLTargetDepth depth;
    depth.m_bScene = m_pDepthStencil && m_pDepthStencil->IsAutoDepthStencil();
    // An automatic depth-stencil owns no renderbuffer, so it yields 0 here and is marked through
    // m_bScene instead.
    depth.m_u32Renderbuffer = m_pDepthStencil ? m_pDepthStencil->GetGLDepthStencil() : 0;
    m_pRenderTarget->GetGLTarget()->Bind(*m_pBackBuffer, depth);
}

void IDirect3DDevice9::ReleaseTargets()
{
    ReleaseAndForget(m_pDepthStencil);
    ReleaseAndForget(m_pAutoDepthStencil);
    ReleaseAndForget(m_pRenderTarget);
    ReleaseAndForget(m_pBackBufferSurface);
}

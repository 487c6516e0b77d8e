/*
 * Builds the surfaces the device hands out: standalone ones, the back buffer, depth-stencils and
 * texture levels. A surface may keep its pixels in memory, with a pitch of four bytes per pixel.
 * LockRect gives out a pointer into those pixels, and UnlockRect uploads the locked rectangle to
 * the containing texture's level. Render-target levels get a GL target, made on first use by
 * GetGLTarget. Depth-stencils made on request own a GL renderbuffer.
 */
#include "platform/d3d9/IDirect3DSurface9.h"

#include "platform/d3d9/GLDepthStencil.h"
#include "platform/d3d9/GLRenderTarget.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DTexture9.h"

#include <cstddef>

namespace
{
std::size_t PixelCount(const D3DSURFACE_DESC& desc)
{
    // Widened before multiplying, so a size such as 65536x65536 does not wrap around in 32 bits.
    return static_cast<std::size_t>(desc.Width) * desc.Height;
}
} // namespace

IDirect3DSurface9::IDirect3DSurface9(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC& desc)
    : IDirect3DSurface9(pDevice, desc, true, false)
{
}

// bKeepPixels chooses whether the surface has memory to lock, and bBlocksReset is passed on to the
// device child.
IDirect3DSurface9::IDirect3DSurface9(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC& desc, bool bKeepPixels,
                                     bool bBlocksReset)
    : CD3D9DeviceChild(pDevice, bBlocksReset), m_Desc(desc), m_Pixels(bKeepPixels ? PixelCount(desc) : 0, 0u)
{
}

IDirect3DSurface9::IDirect3DSurface9(IDirect3DTexture9* pTexture, UINT u32Level, const D3DSURFACE_DESC& desc,
                                     bool bKeepPixels)
    // The texture alone counts against the device's Reset.
    : CD3D9DeviceChild(pTexture->GetOwner(), false, pTexture), m_Desc(desc),
      m_Pixels(bKeepPixels ? PixelCount(desc) : 0, 0u), m_pContainer(pTexture), m_u32Level(u32Level)
{
}

IDirect3DSurface9* IDirect3DSurface9::CreateBackBuffer(IDirect3DDevice9* pDevice, UINT u32Width, UINT u32Height)
{
    D3DSURFACE_DESC desc;
    desc.Format = D3DFMT_A8R8G8B8;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Usage = D3DUSAGE_RENDERTARGET;
    desc.Pool = D3DPOOL_DEFAULT;
    desc.Width = u32Width;
    desc.Height = u32Height;
    // The back buffer keeps no pixels, so it cannot be locked, and it does not count against
    // Reset.
    IDirect3DSurface9* pSurface = new IDirect3DSurface9(pDevice, desc, false, false);
    pSurface->m_bBackBuffer = true;
    return pSurface;
}

IDirect3DSurface9* IDirect3DSurface9::CreateDepthStencil(IDirect3DDevice9* pDevice, UINT u32Width, UINT u32Height,
                                                         bool bAutomatic)
{
    D3DSURFACE_DESC desc;
    desc.Format = D3DFMT_D24S8;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Usage = D3DUSAGE_DEPTHSTENCIL;
    desc.Pool = D3DPOOL_DEFAULT;
    desc.Width = u32Width;
    desc.Height = u32Height;
    // An automatic depth-stencil gets no renderbuffer and does not count against Reset; a
    // depth-stencil made on request gets a renderbuffer and counts against Reset.
    IDirect3DSurface9* pSurface = new IDirect3DSurface9(pDevice, desc, false, !bAutomatic);
    pSurface->m_bAutoDepthStencil = bAutomatic;
    if (!bAutomatic)
    {
        pSurface->m_pGLDepthStencil = std::make_unique<CGLDepthStencil>(u32Width, u32Height);
    }
    return pSurface;
}

IDirect3DSurface9::~IDirect3DSurface9()
{
    // Without an owner the GL context has gone, and its objects with it.
    if ((m_pGLTarget || m_pGLDepthStencil) && !(m_pOwner && m_pOwner->MakeContextCurrent()))
    {
        if (m_pGLTarget)
        {
            m_pGLTarget->Abandon();
        }
        if (m_pGLDepthStencil)
        {
            m_pGLDepthStencil->Abandon();
        }
    }
}

u32 IDirect3DSurface9::GetGLDepthStencil() const
{
    return m_pGLDepthStencil ? m_pGLDepthStencil->GetRenderbuffer() : 0;
}

CGLRenderTarget* IDirect3DSurface9::GetGLTarget()
{
    // A GL target is made only for texture levels with render-target usage. Any other surface, the
    // back buffer among them, returns null.
    if (!m_pGLTarget && m_pContainer && (m_Desc.Usage & D3DUSAGE_RENDERTARGET) != 0)
    {
        m_pGLTarget = std::make_unique<CGLRenderTarget>(m_pContainer->GetGLTexture(), m_u32Level, m_Desc.Width,
                                                        m_Desc.Height, m_Desc.Format == D3DFMT_R32F);
    }
    return m_pGLTarget.get();
}

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* pDesc)
{
    if (!pDesc)
    {
        return D3DERR_INVALIDCALL;
    }
    *pDesc = m_Desc;
    return D3D_OK;
}

HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD u32Flags)
{
    // A surface without pixels in memory, such as the back buffer or a depth-stencil, cannot be
    // locked, and neither can one that is already locked.
    if (!pLockedRect || m_bLocked || m_Pixels.empty())
    {
        return D3DERR_INVALIDCALL;
    }
    RECT rect = {0, 0, static_cast<LONG>(m_Desc.Width), static_cast<LONG>(m_Desc.Height)};
    if (pRect)
    {
        rect = *pRect;
        if (rect.left < 0 || rect.top < 0 || rect.left >= rect.right || rect.top >= rect.bottom ||
            rect.right > static_cast<LONG>(m_Desc.Width) || rect.bottom > static_cast<LONG>(m_Desc.Height))
        {
            return D3DERR_INVALIDCALL;
        }
    }
    m_bLocked = true;
    m_bReadOnlyLock = (u32Flags & D3DLOCK_READONLY) != 0;
    m_LockedRect = rect;
    // The pitch is always the full row, Width * 4 bytes, and pBits points at the rectangle's
    // top-left corner. For example, with Width 64 and a rectangle starting at (2, 3), the offset
    // is 3 * 64 + 2 = 194 pixels.
    pLockedRect->Pitch = static_cast<int>(m_Desc.Width * sizeof(u32));
    pLockedRect->pBits = m_Pixels.data() + static_cast<std::size_t>(rect.top) * m_Desc.Width + rect.left;
    return D3D_OK;
}

HRESULT IDirect3DSurface9::UnlockRect()
{
    if (!m_bLocked)
    {
        return D3DERR_INVALIDCALL;
    }
    m_bLocked = false;
    // Only a texture level uploads, and only after a writable lock. A read-only lock or a
    // standalone surface just unlocks.
    if (m_pContainer && !m_bReadOnlyLock)
    {
        m_pContainer->UploadLevel(m_u32Level, m_LockedRect, m_Pixels.data(), m_Desc.Width);
    }
    return D3D_OK;
}

#include "platform/d3d9/IDirect3DSurface9.h"

#include "platform/d3d9/GLRenderTarget.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DTexture9.h"

#include <cstddef>

namespace
{
std::size_t PixelCount(const D3DSURFACE_DESC& desc)
{
    return static_cast<std::size_t>(desc.Width) * desc.Height;
}
} // namespace

IDirect3DSurface9::IDirect3DSurface9(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC& desc)
    : CD3D9DeviceChild(pDevice, desc.Pool == D3DPOOL_DEFAULT), m_Desc(desc), m_Pixels(PixelCount(desc), 0u)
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
    desc.Pool = D3DPOOL_SYSTEMMEM; // no pixels are kept: the size is all
    desc.Width = 0;
    desc.Height = 0;
    IDirect3DSurface9* pSurface = new IDirect3DSurface9(pDevice, desc);
    pSurface->m_Desc.Pool = D3DPOOL_DEFAULT;
    pSurface->m_Desc.Width = u32Width;
    pSurface->m_Desc.Height = u32Height;
    pSurface->m_bBackBuffer = true;
    return pSurface;
}

IDirect3DSurface9::~IDirect3DSurface9()
{
    // Without an owner the GL context has gone, and its objects with it.
    if (m_pGLTarget && !(m_pOwner && m_pOwner->MakeContextCurrent()))
    {
        m_pGLTarget->Abandon();
    }
}

CGLRenderTarget* IDirect3DSurface9::GetGLTarget()
{
    if (!m_pGLTarget && m_pContainer && (m_Desc.Usage & D3DUSAGE_RENDERTARGET) != 0)
    {
        m_pGLTarget = std::make_unique<CGLRenderTarget>(m_pContainer->GetGLTexture(), m_u32Level, m_Desc.Width,
                                                        m_Desc.Height);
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
    if (m_pContainer && !m_bReadOnlyLock)
    {
        m_pContainer->UploadLevel(m_u32Level, m_LockedRect, m_Pixels.data(), m_Desc.Width);
    }
    return D3D_OK;
}

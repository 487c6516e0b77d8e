#include "platform/d3d9/IDirect3DSurface9.h"

#include <cstddef>

IDirect3DSurface9::IDirect3DSurface9(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC& desc)
    : CD3D9DeviceChild(pDevice, desc.Pool == D3DPOOL_DEFAULT), m_Desc(desc),
      m_Pixels(static_cast<std::size_t>(desc.Width) * desc.Height, 0u)
{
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
    if (!pLockedRect || m_bLocked)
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
    return D3D_OK;
}

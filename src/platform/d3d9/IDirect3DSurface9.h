#pragma once
// A surface of 32-bit pixels (A8R8G8B8 or X8R8G8B8). Either a surface of its
// own in memory (the system-memory and scratch pools: what the front buffer
// is copied into for a screenshot), or one level of a texture, which shares
// the texture's references and sends what an unlock changed on to it.
//
// Pixels are kept in memory, rows top row first, wherever a lock may ask for
// them; a level of a default-pool texture that is not dynamic has none and
// cannot be locked, as on the device it stands in for.

#include "core/Types.h"
#include "platform/d3d9/D3D9DeviceChild.h"
#include "platform/d3d9/D3D9Records.h"

#include <vector>

class IDirect3DTexture9;

class IDirect3DSurface9 : public CD3D9DeviceChild
{
public:
    HRESULT GetDesc(D3DSURFACE_DESC* pDesc);
    // A null rectangle locks the whole surface. One lock at a time.
    HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD u32Flags);
    // A level of a texture brings the texture up to date with what the lock
    // may have changed.
    HRESULT UnlockRect();

    // Within the layer: the pixels, width x height of them; null when the
    // surface keeps none.
    u32* GetPixels() { return m_Pixels.empty() ? nullptr : m_Pixels.data(); }
    const u32* GetPixels() const { return m_Pixels.empty() ? nullptr : m_Pixels.data(); }

private:
    friend class IDirect3DDevice9;
    friend class IDirect3DTexture9;

    // A memory surface.
    IDirect3DSurface9(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC& desc);
    // Level u32Level of the texture; bKeepPixels gives it pixels in memory.
    IDirect3DSurface9(IDirect3DTexture9* pTexture, UINT u32Level, const D3DSURFACE_DESC& desc, bool bKeepPixels);
    ~IDirect3DSurface9() override = default;

    D3DSURFACE_DESC m_Desc;
    std::vector<u32> m_Pixels;
    IDirect3DTexture9* m_pContainer = nullptr;
    UINT m_u32Level = 0;
    RECT m_LockedRect = {};
    bool m_bLocked = false;
    bool m_bReadOnlyLock = false;
};

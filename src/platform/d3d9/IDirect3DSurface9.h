#pragma once
// A surface of 32-bit pixels in memory (the system-memory and scratch pools):
// what the front buffer is copied into for a screenshot. Rows are stored top
// row first, each pixel an A8R8G8B8 or X8R8G8B8 value.

#include "core/Types.h"
#include "platform/d3d9/D3D9DeviceChild.h"
#include "platform/d3d9/D3D9Records.h"

#include <vector>

class IDirect3DSurface9 : public CD3D9DeviceChild
{
public:
    HRESULT GetDesc(D3DSURFACE_DESC* pDesc);
    // A null rectangle locks the whole surface. One lock at a time.
    HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD u32Flags);
    HRESULT UnlockRect();

    // Within the layer: the pixels, width x height of them.
    u32* GetPixels() { return m_Pixels.data(); }
    const u32* GetPixels() const { return m_Pixels.data(); }

private:
    friend class IDirect3DDevice9;

    IDirect3DSurface9(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC& desc);
    ~IDirect3DSurface9() override = default;

    D3DSURFACE_DESC m_Desc;
    std::vector<u32> m_Pixels;
    bool m_bLocked = false;
};

#pragma once
// A vertex buffer: a copy in memory that Lock hands out, and a GL buffer that
// Unlock brings up to date with the locked range. Every pool works the same
// way; a default-pool buffer also counts against the device's Reset.
//
// A lock with D3DLOCK_DISCARD gives the GL buffer a fresh store on Unlock,
// so that refilling a buffer every frame never waits for the draws that
// read its old contents; what lies outside the locked range is then
// undefined to GL, as on the device it stands in for.

#include "core/Types.h"
#include "platform/d3d9/D3D9DeviceChild.h"
#include "platform/d3d9/D3D9Records.h"

#include <vector>

class IDirect3DVertexBuffer9 : public CD3D9DeviceChild
{
public:
    // A size of 0 locks from the offset to the end. One lock at a time.
    HRESULT Lock(UINT u32OffsetToLock, UINT u32SizeToLock, void** ppbData, DWORD u32Flags);
    HRESULT Unlock();
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc);

    // Within the layer.
    u32 GetGLBuffer() const { return m_u32GLBuffer; }
    UINT GetSize() const { return m_Desc.Size; }

private:
    friend class IDirect3DDevice9;

    IDirect3DVertexBuffer9(IDirect3DDevice9* pDevice, const D3DVERTEXBUFFER_DESC& desc);
    ~IDirect3DVertexBuffer9() override;

    D3DVERTEXBUFFER_DESC m_Desc;
    std::vector<u8> m_Data;
    u32 m_u32GLBuffer = 0;
    bool m_bLocked = false;
    bool m_bReadOnlyLock = false;
    bool m_bDiscardLock = false;
    UINT m_u32LockOffset = 0;
    UINT m_u32LockSize = 0;
};

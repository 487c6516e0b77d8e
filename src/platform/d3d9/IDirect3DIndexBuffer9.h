#pragma once
// An index buffer of 16- or 32-bit indices (see D3D9Buffer.h for locking and
// pools). It knows the largest index it holds, so that a draw can refuse to
// read past its vertex buffer without looking at every index.

#include "platform/d3d9/D3D9Buffer.h"
#include "platform/d3d9/D3D9Records.h"

class IDirect3DIndexBuffer9 : public CD3D9Buffer
{
public:
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* pDesc);

    // Within the layer.
    u32 GetIndexSize() const { return m_Desc.Format == D3DFMT_INDEX32 ? 4u : 2u; }
    u32 GetLargestIndex() const { return m_u32LargestIndex; }

private:
    friend class IDirect3DDevice9;

    IDirect3DIndexBuffer9(IDirect3DDevice9* pDevice, const D3DINDEXBUFFER_DESC& desc);
    ~IDirect3DIndexBuffer9() override = default;

    void Written() override;

    D3DINDEXBUFFER_DESC m_Desc;
    u32 m_u32LargestIndex = 0;
};

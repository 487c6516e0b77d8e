#pragma once
// A vertex buffer (see D3D9Buffer.h for locking and pools).

#include "platform/d3d9/D3D9Buffer.h"
#include "platform/d3d9/D3D9Records.h"

class IDirect3DVertexBuffer9 : public CD3D9Buffer
{
public:
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc);

private:
    friend class IDirect3DDevice9;

    IDirect3DVertexBuffer9(IDirect3DDevice9* pDevice, const D3DVERTEXBUFFER_DESC& desc);
    ~IDirect3DVertexBuffer9() override = default;

    D3DVERTEXBUFFER_DESC m_Desc;
};

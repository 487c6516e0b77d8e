/*
 * Hands the base a buffer of desc.Size bytes, flagged as default-pool or not, and keeps the
 * description for GetDesc.
 */
#include "platform/d3d9/IDirect3DVertexBuffer9.h"

IDirect3DVertexBuffer9::IDirect3DVertexBuffer9(IDirect3DDevice9* pDevice, const D3DVERTEXBUFFER_DESC& desc)
    : CD3D9Buffer(pDevice, desc.Size, desc.Pool == D3DPOOL_DEFAULT), m_Desc(desc)
{
}

HRESULT IDirect3DVertexBuffer9::GetDesc(D3DVERTEXBUFFER_DESC* pDesc)
{
    if (!pDesc)
    {
        return D3DERR_INVALIDCALL;
    }
    *pDesc = m_Desc;
    return D3D_OK;
}

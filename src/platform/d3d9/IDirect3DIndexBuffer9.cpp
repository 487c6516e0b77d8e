/*
 * Keeps an index buffer's description and, each time its contents are written, scans every index
 * to record the largest one for GetLargestIndex.
 */
#include "platform/d3d9/IDirect3DIndexBuffer9.h"

#include <cstring>

IDirect3DIndexBuffer9::IDirect3DIndexBuffer9(IDirect3DDevice9* pDevice, const D3DINDEXBUFFER_DESC& desc)
    : CD3D9Buffer(pDevice, desc.Size, desc.Pool == D3DPOOL_DEFAULT), m_Desc(desc)
{
}

HRESULT IDirect3DIndexBuffer9::GetDesc(D3DINDEXBUFFER_DESC* pDesc)
{
    if (!pDesc)
    {
        return D3DERR_INVALIDCALL;
    }
    *pDesc = m_Desc;
    return D3D_OK;
}

void IDirect3DIndexBuffer9::Written()
{
    // Indices are written at load time, so one pass over all of them costs
    // nothing per frame.
    u32 u32Largest = 0;
    // Trailing bytes that do not fill a whole index are skipped, and an empty buffer leaves 0.
    // memcpy reads each index without needing aligned data.
    const size_t count = GetSize() / GetIndexSize();
    for (size_t i = 0; i < count; ++i)
    {
        u32 u32Index = 0;
        if (GetIndexSize() == 4)
        {
            std::memcpy(&u32Index, Data() + i * 4, 4);
        }
        else
        {
            u16 u16Index = 0;
            std::memcpy(&u16Index, Data() + i * 2, 2);
            u32Index = u16Index;
        }
        u32Largest = u32Index > u32Largest ? u32Index : u32Largest;
    }
    m_u32LargestIndex = u32Largest;
}

/*
 * Creates zero-filled byte buffers; fails only when no out-pointer is given.
 */
#include "platform/d3dx9/ID3DXBuffer.h"

#include "platform/d3d9/D3D9Types.h"

HRESULT D3DXCreateBuffer(DWORD u32Size, ID3DXBuffer** ppBuffer)
{
    if (!ppBuffer)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppBuffer = new ID3DXBuffer(u32Size);
    return D3D_OK;
}

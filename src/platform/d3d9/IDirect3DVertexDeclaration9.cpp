/*
 * Keeps a copy of the element list and the layout that goes with it. GetDeclaration always reports
 * the count and copies the elements only when the caller passes an array.
 */
#include "platform/d3d9/IDirect3DVertexDeclaration9.h"

#include <algorithm>

IDirect3DVertexDeclaration9::IDirect3DVertexDeclaration9(const D3DVERTEXELEMENT9* pElements, UINT u32Count,
                                                         const CFVFLayout& layout)
    : m_Elements(pElements, pElements + u32Count), m_Layout(layout)
{
}

HRESULT IDirect3DVertexDeclaration9::GetDeclaration(D3DVERTEXELEMENT9* pElements, UINT* pNumElements)
{
    if (!pNumElements)
    {
        return D3DERR_INVALIDCALL;
    }
    *pNumElements = static_cast<UINT>(m_Elements.size());
    if (pElements)
    {
        // No size is passed in, so pElements must have room for the full count just stored.
        std::copy(m_Elements.begin(), m_Elements.end(), pElements);
    }
    return D3D_OK;
}

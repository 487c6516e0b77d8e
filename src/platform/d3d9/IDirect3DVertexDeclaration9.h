#pragma once
// The layout of a vertex given element by element, for vertices whose
// elements a flexible vertex format cannot describe (bone indices read as a
// colour, for one).

#include "platform/d3d9/D3D9RefCounted.h"
#include "platform/d3d9/D3D9Types.h"
#include "platform/d3d9/FVFLayout.h"

#include <vector>

class IDirect3DVertexDeclaration9 : public CD3D9RefCounted
{
public:
    // pElements may be null to ask for the count alone, which includes the
    // end marker.
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* pElements, UINT* pNumElements);

    // Within the layer.
    const CFVFLayout& GetLayout() const { return m_Layout; }

private:
    friend class IDirect3DDevice9;

    IDirect3DVertexDeclaration9(const D3DVERTEXELEMENT9* pElements, UINT u32Count, const CFVFLayout& layout);
    ~IDirect3DVertexDeclaration9() override = default;

    std::vector<D3DVERTEXELEMENT9> m_Elements; // the end marker included
    CFVFLayout m_Layout;
};

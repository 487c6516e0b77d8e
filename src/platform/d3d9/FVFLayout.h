#pragma once
// Where each element of a vertex lies, from a flexible vertex format or from
// a vertex declaration. A format lays its elements out in Direct3D's fixed
// order: position with any blend weights and blend indices, normal, point
// size, diffuse colour, specular colour, then the texture coordinate sets.

#include "core/Types.h"
#include "platform/win32/WinTypes.h"

struct D3DVERTEXELEMENT9;

struct CFVFLayout
{
    // False for a format the pipeline cannot draw: no position, or a
    // position that is already transformed.
    bool Compute(DWORD u32FVF);
    // False for a declaration with an element the pipeline does not read, or
    // without a position.
    bool Compute(const D3DVERTEXELEMENT9* pElements);

    bool operator==(const CFVFLayout& other) const = default;

    u32 m_u32Stride = 0;
    u32 m_u32BlendWeightOffset = 0;
    u32 m_u32BlendIndicesOffset = 0;
    u32 m_u32NormalOffset = 0;
    u32 m_u32PointSizeOffset = 0;
    u32 m_u32DiffuseOffset = 0;
    u32 m_u32SpecularOffset = 0;
    u32 m_u32TexCoordOffset = 0; // of set 0
    u8 m_u8BlendWeights = 0;     // floats
    u8 m_u8TexCoordSize = 0;     // floats in set 0; 0 when the format has none
    bool m_bBlendIndices = false;
    bool m_bBlendIndicesColor = false; // read as a D3DCOLOR rather than as four whole numbers
    bool m_bNormal = false;
    bool m_bPointSize = false;
    bool m_bDiffuse = false;
    bool m_bSpecular = false;
};

// Copies every element of a vertex that both layouts have (blend weights and
// texture coordinates as far as both go) from one vertex to the other; what
// the source lacks is left alone.
void CopyVertexElements(unsigned char* pTo, const CFVFLayout& to, const unsigned char* pFrom, const CFVFLayout& from);

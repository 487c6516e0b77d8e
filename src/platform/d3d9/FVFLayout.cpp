/*
 * Turns either a flexible vertex format or a vertex declaration into one layout of offsets and
 * presence flags, so the pipeline reads vertices the same way whichever form the game used. Both
 * Compute overloads reset the layout first and return false for input the pipeline cannot draw; in
 * that case the layout may be left partly filled. CopyVertexElements then uses two such layouts to
 * move the elements they share from a vertex of one layout into a vertex of the other.
 */
#include "platform/d3d9/FVFLayout.h"

#include "platform/d3d9/D3D9Types.h"

#include <algorithm>
#include <cstring>

namespace
{
// Bytes of the position element, blend weights included; 0 when the format
// has no position the pipeline transforms.
u32 PositionSize(DWORD u32Position)
{
    // D3DFVF_XYZRHW and D3DFVF_XYZW land in the default case, so pretransformed positions give 0
    // and Compute rejects the format.
    switch (u32Position)
    {
    case D3DFVF_XYZ:
        return 12;
    case D3DFVF_XYZB1:
        return 16;
    case D3DFVF_XYZB2:
        return 20;
    case D3DFVF_XYZB3:
        return 24;
    case D3DFVF_XYZB4:
        return 28;
    case D3DFVF_XYZB5:
        return 32;
    default:
        return 0;
    }
}

u8 TexCoordFloats(DWORD u32FVF, u32 u32Set)
{
    // Each set has a two-bit size code starting at bit 16; for example, set 1 uses bits 18 and 19.
    // Code 0 means two floats, so the default case covers D3DFVF_TEXTUREFORMAT2.
    switch ((u32FVF >> (u32Set * 2 + 16)) & 3u)
    {
    case D3DFVF_TEXTUREFORMAT1:
        return 1;
    case D3DFVF_TEXTUREFORMAT3:
        return 3;
    case D3DFVF_TEXTUREFORMAT4:
        return 4;
    default:
        return 2;
    }
}
} // namespace

bool CFVFLayout::Compute(DWORD u32FVF)
{
    *this = CFVFLayout();
    const u32 u32PositionSize = PositionSize(u32FVF & D3DFVF_POSITION_MASK);
    if (u32PositionSize == 0)
    {
        return false;
    }
    // Blend values follow the three floats of the position; with a "last
    // beta" flag the last of them holds the four bone indices.
    u32 u32Betas = (u32PositionSize - 12) / 4;
    // Example: XYZB3 is 24 bytes, which makes three betas; with LASTBETA_UBYTE4 two of them are
    // weights at offset 12, and the indices sit at 12 + 2*4 = 20.
    const bool bLastBeta = (u32FVF & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
    if (bLastBeta && u32Betas > 0)
    {
        --u32Betas;
        m_bBlendIndices = true;
        m_bBlendIndicesColor = (u32FVF & D3DFVF_LASTBETA_D3DCOLOR) != 0;
        m_u32BlendIndicesOffset = 12 + u32Betas * 4;
    }
    // The weight offset is 12 even when there are no weights; in that case m_u8BlendWeights of 0
    // marks them absent.
    m_u32BlendWeightOffset = 12;
    m_u8BlendWeights = static_cast<u8>(u32Betas);
    u32 u32Offset = u32PositionSize;
    // A present element takes the running offset and advances it by the element's size; an absent
    // element keeps offset 0.
    auto place = [&u32Offset](bool bPresent, u32& u32ElementOffset, u32 u32Size) {
        if (bPresent)
        {
            u32ElementOffset = u32Offset;
            u32Offset += u32Size;
        }
        return bPresent;
    };
    m_bNormal = place((u32FVF & D3DFVF_NORMAL) != 0, m_u32NormalOffset, 12);
    m_bPointSize = place((u32FVF & D3DFVF_PSIZE) != 0, m_u32PointSizeOffset, 4);
    m_bDiffuse = place((u32FVF & D3DFVF_DIFFUSE) != 0, m_u32DiffuseOffset, 4);
    m_bSpecular = place((u32FVF & D3DFVF_SPECULAR) != 0, m_u32SpecularOffset, 4);

    const u32 u32TexCoordSets = (u32FVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // Counts 9 to 15, which the four-bit field allows, are rejected.
    if (u32TexCoordSets > 8)
    {
        return false;
    }
    // Only set 0's offset and size are kept, but every set adds to the stride. Example:
    // XYZ|NORMAL|DIFFUSE|TEX1 puts the normal at 12, diffuse at 24 and set 0 at 28, giving a
    // stride of 36.
    m_u32TexCoordOffset = u32Offset;
    for (u32 u32Set = 0; u32Set < u32TexCoordSets; ++u32Set)
    {
        const u8 u8Floats = TexCoordFloats(u32FVF, u32Set);
        if (u32Set == 0)
        {
            m_u8TexCoordSize = u8Floats;
        }
        u32Offset += u8Floats * 4u;
    }
    m_u32Stride = u32Offset;
    return true;
}

namespace
{
// Floats of a float element type; 0 for the other types.
u8 FloatCount(BYTE u8Type)
{
    // Relies on FLOAT1 to FLOAT4 being 0 to 3; for example, FLOAT3 (2) gives 3 floats.
    return u8Type <= D3DDECLTYPE_FLOAT4 ? static_cast<u8>(u8Type + 1) : 0;
}
} // namespace

bool CFVFLayout::Compute(const D3DVERTEXELEMENT9* pElements)
{
    *this = CFVFLayout();
    bool bPosition = false;
    // Stops at the end marker's stream 0xFF, or after MAXD3DDECLLENGTH + 1 entries.
    for (u32 i = 0; i <= MAXD3DDECLLENGTH && pElements[i].Stream != 0xFF; ++i)
    {
        const D3DVERTEXELEMENT9& element = pElements[i];
        const u8 u8Floats = FloatCount(element.Type);
        const bool bColor = element.Type == D3DDECLTYPE_D3DCOLOR;
        const bool bBytes = bColor || element.Type == D3DDECLTYPE_UBYTE4;
        // Only stream 0 is read, and only float or four-byte element types are accepted.
        if (element.Stream != 0 || (u8Floats == 0 && !bBytes))
        {
            return false;
        }
        // Byte types take 4 bytes. The stride is the furthest end of any element, so elements may
        // be listed in any order.
        const u32 u32End = element.Offset + (u8Floats != 0 ? u8Floats * 4u : 4u);
        m_u32Stride = u32End > m_u32Stride ? u32End : m_u32Stride;
        switch (element.Usage)
        {
        case D3DDECLUSAGE_POSITION:
            // Position must be at least three floats at offset 0, because CopyVertexElements
            // copies the first 12 bytes as the position.
            if (u8Floats < 3 || element.Offset != 0)
            {
                return false;
            }
            bPosition = true;
            break;
        case D3DDECLUSAGE_BLENDWEIGHT:
            m_u8BlendWeights = u8Floats;
            m_u32BlendWeightOffset = element.Offset;
            break;
        case D3DDECLUSAGE_BLENDINDICES:
            // Blend indices count only in a byte type; a float element leaves them absent but
            // still records its offset.
            m_bBlendIndices = bBytes;
            m_bBlendIndicesColor = bColor;
            m_u32BlendIndicesOffset = element.Offset;
            break;
        case D3DDECLUSAGE_NORMAL:
            // A normal that is not three floats, or a point size that is not one float, is marked
            // absent rather than rejected.
            m_bNormal = u8Floats == 3;
            m_u32NormalOffset = element.Offset;
            break;
        case D3DDECLUSAGE_PSIZE:
            m_bPointSize = u8Floats == 1;
            m_u32PointSizeOffset = element.Offset;
            break;
        // Usage index 0 is the diffuse colour and any other index is the specular; only a D3DCOLOR
        // element counts as present.
        case D3DDECLUSAGE_COLOR:
            (element.UsageIndex == 0 ? m_bDiffuse : m_bSpecular) = bColor;
            (element.UsageIndex == 0 ? m_u32DiffuseOffset : m_u32SpecularOffset) = element.Offset;
            break;
        case D3DDECLUSAGE_TEXCOORD:
            // Only set 0 is recorded, and a byte-typed set 0 gets size 0 and so counts as absent.
            if (element.UsageIndex == 0)
            {
                m_u8TexCoordSize = u8Floats;
                m_u32TexCoordOffset = element.Offset;
            }
            break;
        default:
            // Any other usage makes the whole declaration unusable.
            return false;
        }
    }
    // Even when every element was valid, a declaration with no position is rejected.
    return bPosition;
}

namespace
{
// Copies the bytes of one element between two vertices when both layouts
// have it.
void CopyElement(unsigned char* pTo, const unsigned char* pFrom, bool bTo, bool bFrom, u32 u32ToOffset,
                 u32 u32FromOffset, u32 u32Bytes)
{
    if (bTo && bFrom)
    {
        std::memcpy(pTo + u32ToOffset, pFrom + u32FromOffset, u32Bytes);
    }
}
} // namespace

void CopyVertexElements(unsigned char* pTo, const CFVFLayout& to, const unsigned char* pFrom, const CFVFLayout& from)
{
    // The position's three floats are copied unconditionally, since both layouts place them at
    // offset 0.
    std::memcpy(pTo, pFrom, 12);
    // Copies as many weights as the smaller layout holds; for example, 3 weights into a 2-weight
    // layout copies 8 bytes.
    CopyElement(pTo, pFrom, to.m_u8BlendWeights > 0, from.m_u8BlendWeights > 0, to.m_u32BlendWeightOffset,
                from.m_u32BlendWeightOffset, 4u * std::min(to.m_u8BlendWeights, from.m_u8BlendWeights));
    CopyElement(pTo, pFrom, to.m_bBlendIndices, from.m_bBlendIndices, to.m_u32BlendIndicesOffset,
                from.m_u32BlendIndicesOffset, 4);
    CopyElement(pTo, pFrom, to.m_bNormal, from.m_bNormal, to.m_u32NormalOffset, from.m_u32NormalOffset, 12);
    CopyElement(pTo, pFrom, to.m_bPointSize, from.m_bPointSize, to.m_u32PointSizeOffset, from.m_u32PointSizeOffset, 4);
    CopyElement(pTo, pFrom, to.m_bDiffuse, from.m_bDiffuse, to.m_u32DiffuseOffset, from.m_u32DiffuseOffset, 4);
    CopyElement(pTo, pFrom, to.m_bSpecular, from.m_bSpecular, to.m_u32SpecularOffset, from.m_u32SpecularOffset, 4);
    // Texture coordinates are likewise copied only as far as the smaller set 0 reaches.
    CopyElement(pTo, pFrom, to.m_u8TexCoordSize > 0, from.m_u8TexCoordSize > 0, to.m_u32TexCoordOffset,
                from.m_u32TexCoordOffset, 4u * std::min(to.m_u8TexCoordSize, from.m_u8TexCoordSize));
}


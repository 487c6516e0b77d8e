#include "platform/d3d9/FVFLayout.h"

#include "platform/d3d9/D3D9Types.h"

namespace
{
// Bytes of the position element, blend weights included; 0 when the format
// has no position the pipeline transforms.
u32 PositionSize(DWORD u32Position)
{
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
    u32 u32Offset = u32PositionSize;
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
    if (u32TexCoordSets > 8)
    {
        return false;
    }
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

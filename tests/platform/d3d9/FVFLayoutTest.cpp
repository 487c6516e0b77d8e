#include "platform/d3d9/FVFLayout.h"

#include "platform/d3d9/D3D9Types.h"

#include <gtest/gtest.h>

namespace
{
struct CLayoutCase
{
    DWORD m_u32FVF;
    u32 m_u32Stride;
    u32 m_u32NormalOffset;
    u32 m_u32PointSizeOffset;
    u32 m_u32DiffuseOffset;
    u32 m_u32TexCoordOffset;
    u8 m_u8TexCoordSize;
};

// The formats the game draws with, and the layouts they must give.
const CLayoutCase LAYOUTS[] = {
    // particles: position, point size, colour
    {0x62, 20, 0, 12, 16, 20, 0},
    // textured quads: position, one pair of coordinates
    {0x102, 20, 0, 0, 0, 12, 2},
    // water: position, colour, coordinates
    {0x142, 24, 0, 0, 12, 16, 2},
    // shapes: position, colour
    {0x42, 16, 0, 0, 12, 16, 0},
    // G-box meshes: position, normal, colour
    {0x52, 28, 12, 0, 24, 28, 0},
    // skinned meshes: position with four weights, the last holding indices
    {D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1, 48, 28, 0, 0, 40, 2},
    // a first coordinate set of three floats followed by a second pair
    {D3DFVF_XYZ | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(0), 32, 0, 0, 0, 12, 3},
};

TEST(FVFLayout, PlacesEveryElementInDirect3DOrder)
{
    for (const CLayoutCase& expected : LAYOUTS)
    {
        CFVFLayout layout;
        ASSERT_TRUE(layout.Compute(expected.m_u32FVF)) << std::hex << expected.m_u32FVF;
        EXPECT_EQ(layout.m_u32Stride, expected.m_u32Stride) << std::hex << expected.m_u32FVF;
        if (layout.m_bNormal)
        {
            EXPECT_EQ(layout.m_u32NormalOffset, expected.m_u32NormalOffset) << std::hex << expected.m_u32FVF;
        }
        if (layout.m_bPointSize)
        {
            EXPECT_EQ(layout.m_u32PointSizeOffset, expected.m_u32PointSizeOffset) << std::hex << expected.m_u32FVF;
        }
        if (layout.m_bDiffuse)
        {
            EXPECT_EQ(layout.m_u32DiffuseOffset, expected.m_u32DiffuseOffset) << std::hex << expected.m_u32FVF;
        }
        EXPECT_EQ(layout.m_u32TexCoordOffset, expected.m_u32TexCoordOffset) << std::hex << expected.m_u32FVF;
        EXPECT_EQ(layout.m_u8TexCoordSize, expected.m_u8TexCoordSize) << std::hex << expected.m_u32FVF;
    }
}

TEST(FVFLayout, RejectsFormatsWithoutATransformablePosition)
{
    CFVFLayout layout;
    EXPECT_FALSE(layout.Compute(D3DFVF_DIFFUSE));
    EXPECT_FALSE(layout.Compute(D3DFVF_XYZRHW | D3DFVF_DIFFUSE));
    EXPECT_FALSE(layout.Compute(D3DFVF_XYZ | (9u << D3DFVF_TEXCOUNT_SHIFT)));
}
} // namespace

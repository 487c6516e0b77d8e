// The one box a G-box figure gives its object, as SetBox lays it out.

#include "graphics/CollisionMesh.h"

#include "core/MathHelpers.h"

#include <gtest/gtest.h>

namespace
{
void ExpectVector(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, const char* what)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
}

TEST(CollisionMeshTest, SetBoxReplacesTheBoxesWithOneCentredOnXAndYFromZeroToTheDepth)
{
    CCollisionMesh mesh;
    const D3DXMATRIX matrix = MATRIX_IDENTITY;
    mesh.SetBox(1.0f, 1.0f, 1.0f, nullptr, nullptr);
    mesh.SetBox(4.0f, 6.0f, 2.0f, &matrix, nullptr);
    ASSERT_EQ(mesh.m_Boxes.size(), 1u);
    const CCollisionBox& box = mesh.m_Boxes[0];
    EXPECT_EQ(box.m_pMatrix, &matrix);
    EXPECT_EQ(box.m_pParentMatrix, nullptr);
    EXPECT_EQ(box.m_u32ModeMask, 1u);
    ExpectVector(box.m_vAxis0, {0, 0, 6}, "depth edge");
    ExpectVector(box.m_vAxis1, {2, 0, 0}, "width edge");
    ExpectVector(box.m_vAxis2, {0, 4, 0}, "height edge");

    // Height 4 and width 2 about the origin, depth 6 from z = 0.
    const D3DXVECTOR3 corners[8] = {{-1, -2, 0}, {1, -2, 0}, {1, 2, 0}, {-1, 2, 0},
                                    {-1, -2, 6}, {1, -2, 6}, {1, 2, 6}, {-1, 2, 6}};
    for (int i = 0; i < 8; ++i)
    {
        ExpectVector(box.m_vCorners[i], corners[i], "corner");
    }
    // Every face normal points away from the box's centre.
    const D3DXVECTOR3 centre(0, 0, 3);
    for (int i = 0; i < 6; ++i)
    {
        const D3DXVECTOR3 outward = box.m_vFacePoints[i] - centre;
        EXPECT_GT(D3DXVec3Dot(&outward, &box.m_vFaceNormals[i]), 0.0f) << "face " << i;
    }

    mesh.Release();
    EXPECT_TRUE(mesh.m_Boxes.empty());
}
} // namespace

// The one box a G-box figure gives its object, as SetBox lays it out, and
// a box that follows its matrices from one test to the next.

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

// A box is placed by its matrices as they hold at each test: one placed
// for an earlier test must not answer for a matrix that changed since, nor
// for a box laid out anew.
TEST(CollisionMeshTest, ABoxFollowsItsMatricesFromOneTestToTheNext)
{
    D3DXMATRIX matrix = MATRIX_IDENTITY;
    D3DXMATRIX parent = MATRIX_IDENTITY;
    CCollisionBox box;
    box.InitFromBounds({-1, -1, -1}, {1, 1, 1}, &matrix, &parent);
    CCollisionBox other;
    other.InitFromBounds({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, &MATRIX_IDENTITY, nullptr);
    const D3DXVECTOR3 origin(0, 0, 0);
    ASSERT_TRUE(box.TestPoint(origin, 1));
    ASSERT_TRUE(box.TestBox(other, 1, 1));

    struct Change
    {
        const char* m_pWhat;
        void (*m_Apply)(D3DXMATRIX& matrix, D3DXMATRIX& parent, CCollisionBox& box);
    };
    const Change changes[] = {
        {"its own matrix moves it", [](D3DXMATRIX& m, D3DXMATRIX&, CCollisionBox&) { m._41 = 5.0f; }},
        {"its parent moves it", [](D3DXMATRIX&, D3DXMATRIX& p, CCollisionBox&) { p._42 = -5.0f; }},
        {"it is laid out elsewhere",
         [](D3DXMATRIX& m, D3DXMATRIX& p, CCollisionBox& b) { b.InitFromBounds({3, 3, 3}, {4, 4, 4}, &m, &p); }},
    };
    for (const Change& change : changes)
    {
        matrix = MATRIX_IDENTITY;
        parent = MATRIX_IDENTITY;
        box.InitFromBounds({-1, -1, -1}, {1, 1, 1}, &matrix, &parent);
        EXPECT_TRUE(box.TestSphere(origin, 0.25f, 1)) << change.m_pWhat;
        change.m_Apply(matrix, parent, box);
        EXPECT_FALSE(box.TestPoint(origin, 1)) << change.m_pWhat;
        EXPECT_FALSE(box.TestSphere(origin, 0.25f, 1)) << change.m_pWhat;
        EXPECT_FALSE(box.TestBox(other, 1, 1)) << change.m_pWhat;
        EXPECT_FALSE(other.TestBox(box, 1, 1)) << change.m_pWhat;
    }
}
} // namespace

/*
 * Tests the geometry helpers on D3DX vectors and matrices: projection, reflection, side-of-line
 * and point-in-triangle checks, ray-plane and 2D line and segment intersection, and undoing a
 * world matrix. Results are compared with small tolerances. Failing calls get sentinel values in
 * their outputs first, so the tests can check that those outputs are left unchanged.
 */
#include "core/MathHelpers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace
{

// Compares each component on its own, since float results rarely match exactly.
void ExpectVectorNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float fTolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, fTolerance);
    EXPECT_NEAR(actual.y, expected.y, fTolerance);
    EXPECT_NEAR(actual.z, expected.z, fTolerance);
}

} // namespace

TEST(MathHelpersTest, ConstantsHaveTheirExactValues)
{
    // The exact bit pattern is checked, so any rounding difference in how the constant is produced
    // shows up.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(TWO_PI), 0x40C90FDBu);

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(MATRIX_IDENTITY, identity);
    EXPECT_EQ(MATRIX_IDENTITY._44, 1.0f);
}

TEST(MathHelpersTest, ProjectVectorOntoAnyLengthOfAxis)
{
    D3DXVECTOR3 out;
    // The first argument is the axis. (3,4,-2)·(0,0,5) = -10, over |axis|² = 25, gives -0.4 ×
    // (0,0,5) = (0,0,-2). Next, (2,0,7)·(1,1,0) = 2, over 2, gives (1,1,0).
    ProjectVector(D3DXVECTOR3(0, 0, 5), D3DXVECTOR3(3, 4, -2), out);
    ExpectVectorNear(out, D3DXVECTOR3(0, 0, -2));

    ProjectVector(D3DXVECTOR3(1, 1, 0), D3DXVECTOR3(2, 0, 7), out);
    ExpectVectorNear(out, D3DXVECTOR3(1, 1, 0));

    // The output may be one of the inputs.
    D3DXVECTOR3 b(2, 0, 7);
    ProjectVector(D3DXVECTOR3(1, 1, 0), b, b);
    ExpectVectorNear(b, D3DXVECTOR3(1, 1, 0));
}

TEST(MathHelpersTest, ReflectVectorIgnoresTheNormalsLength)
{
    const D3DXVECTOR3 v(3, -4, 2);
    const D3DXVECTOR3 expected(3, 4, 2);
    const float lengths[] = {1.0f, 5.0f, 0.01f, -2.0f};
    for (float fLength : lengths)
    {
        D3DXVECTOR3 out;
        // With the normal (0,L,0) only y flips. For L = -2 the unit normal is (0,-1,0) and v·n =
        // 4, so v - 2·4·n = (3,4,2), the same as for positive lengths.
        ReflectVector(D3DXVECTOR3(0, fLength, 0), v, out);
        ExpectVectorNear(out, expected);
    }

    // A slanted plane: the mirror image keeps the length and flips the
    // component along the normal.
    D3DXVECTOR3 out;
    // The unit normal is (1,1,0)/√2 and v·n = 1/√2, so v - 2(v·n)n = (1,0,0) - (1,1,0) = (0,-1,0).
    ReflectVector(D3DXVECTOR3(2, 2, 0), D3DXVECTOR3(1, 0, 0), out);
    ExpectVectorNear(out, D3DXVECTOR3(0, -1, 0));
}

TEST(MathHelpersTest, SameSideTest)
{
    const D3DXVECTOR3 a(0, 0, 0);
    const D3DXVECTOR3 b(4, 0, 0);
    const struct
    {
        const char* pName;
        D3DXVECTOR3 p;
        D3DXVECTOR3 q;
        bool bExpected;
    } cases[] = {
        {"same side", D3DXVECTOR3(1, 2, 0), D3DXVECTOR3(3, 5, 0), true},
        {"opposite sides", D3DXVECTOR3(1, 2, 0), D3DXVECTOR3(3, -5, 0), false},
        {"p on the line, q above", D3DXVECTOR3(2, 0, 0), D3DXVECTOR3(3, 5, 0), true},
        {"p on the line, q below", D3DXVECTOR3(2, 0, 0), D3DXVECTOR3(3, -5, 0), true},
        {"p on the line beyond b", D3DXVECTOR3(9, 0, 0), D3DXVECTOR3(3, -5, 0), true},
        {"p at a", a, D3DXVECTOR3(3, -5, 0), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // The cases show that a p lying on line ab counts as on the same side as any q, even
        // outside the segment or at a.
        EXPECT_EQ(SameSideTest(a, b, c.p, c.q), c.bExpected);
    }
}

TEST(MathHelpersTest, PointInTriangleCountsEdgesAndCornersAsInside)
{
    // A triangle in the ground plane, as floors are.
    const D3DXVECTOR3 t0(0, 0, 0);
    const D3DXVECTOR3 t1(4, 0, 0);
    const D3DXVECTOR3 t2(0, 0, 4);
    const struct
    {
        const char* pName;
        D3DXVECTOR3 p;
        bool bExpected;
    } cases[] = {
        {"inside", D3DXVECTOR3(1, 0, 1), true},
        {"on edge t0-t1", D3DXVECTOR3(2, 0, 0), true},
        {"on edge t0-t2", D3DXVECTOR3(0, 0, 3), true},
        {"on edge t1-t2", D3DXVECTOR3(2, 0, 2), true},
        {"corner t0", t0, true},
        {"corner t1", t1, true},
        {"corner t2", t2, true},
        {"beyond edge t1-t2", D3DXVECTOR3(2.1f, 0, 2), false},
        {"beyond edge t0-t1", D3DXVECTOR3(2, 0, -0.1f), false},
        {"beyond edge t0-t2", D3DXVECTOR3(-0.1f, 0, 2), false},
        {"on the line of an edge, past a corner", D3DXVECTOR3(6, 0, 0), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Points on an edge or a corner count as inside. (6,0,0) lies on the line of edge t0-t1
        // but beyond edge t1-t2, so it is rejected.
        EXPECT_EQ(PointInTriangle(t0, t1, t2, c.p), c.bExpected);
        // The order of the corners does not matter.
        EXPECT_EQ(PointInTriangle(t2, t1, t0, c.p), c.bExpected);
    }
}

TEST(MathHelpersTest, IntersectRayPlane)
{
    const D3DXVECTOR3 planePoint(0, 10, 0);
    const D3DXVECTOR3 up(0, 1, 0);
    const D3DXVECTOR3 down(0, -1, 0);
    const struct
    {
        const char* pName;
        D3DXVECTOR3 origin;
        D3DXVECTOR3 dir;
        D3DXVECTOR3 normal;
        bool bOneSided;
        bool bExpected;
        float fExpectedT;
    } cases[] = {
        {"plane ahead", D3DXVECTOR3(1, 0, 2), up, up, false, true, 10.0f},
        {"plane behind the origin", D3DXVECTOR3(1, 15, 2), up, up, false, true, -5.0f},
        {"facing normal, two-sided", D3DXVECTOR3(1, 0, 2), up, down, false, true, 10.0f},
        {"slanted direction", D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 2, 0), up, false, true, 5.0f},
        {"parallel", D3DXVECTOR3(1, 0, 2), D3DXVECTOR3(1, 0, 0), up, false, false, 0.0f},
        {"nearly parallel", D3DXVECTOR3(1, 0, 2), D3DXVECTOR3(1, 1e-11f, 0), up, false, false, 0.0f},
        {"one-sided, along the normal", D3DXVECTOR3(1, 0, 2), up, up, true, true, 10.0f},
        {"one-sided, against the normal", D3DXVECTOR3(1, 0, 2), up, down, true, false, 0.0f},
    };
    // The expected t is ((0,10,0) - origin)·n / (dir·n). From (1,0,2) along up that is 10/1 = 10,
    // and the slanted (1,2,0) gives 10/2 = 5. An origin at y = 15 gives -5, so a hit behind the
    // origin still counts.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // The sentinels show that a failed call writes neither output.
        D3DXVECTOR3 hit(-7, -7, -7);
        float fT = -7.0f;
        // One-sided mode rejects a direction against the normal, while two-sided mode accepts it.
        // A nearly parallel direction fails like an exactly parallel one.
        EXPECT_EQ(IntersectRayPlane(c.origin, c.dir, planePoint, c.normal, c.bOneSided, &hit, &fT), c.bExpected);
        if (c.bExpected)
        {
            EXPECT_FLOAT_EQ(fT, c.fExpectedT);
            ExpectVectorNear(hit, c.origin + c.dir * c.fExpectedT);
            EXPECT_FLOAT_EQ(hit.y, 10.0f);
        }
        else
        {
            EXPECT_EQ(hit, D3DXVECTOR3(-7, -7, -7));
            EXPECT_EQ(fT, -7.0f);
        }
        // The outputs are optional.
        EXPECT_EQ(IntersectRayPlane(c.origin, c.dir, planePoint, c.normal, c.bOneSided), c.bExpected);
    }
}

TEST(MathHelpersTest, TransformToLocalUndoesTheMatrix)
{
    D3DXMATRIX rotation;
    D3DXMATRIX translation;
    D3DXMatrixRotationY(&rotation, 1.0f);
    D3DXMatrixTranslation(&translation, 5, -3, 8);
    // D3DX multiplies row vectors, so world rotates first and then translates.
    const D3DXMATRIX world = rotation * translation;

    const D3DXVECTOR3 local(1, 2, 3);
    D3DXVECTOR3 worldPoint;
    D3DXVec3TransformCoord(&worldPoint, &local, &world);
    D3DXVECTOR3 out;
    ASSERT_TRUE(TransformToLocal(world, worldPoint, out));
    ExpectVectorNear(out, local, 1e-4f);

    D3DXMATRIX flat;
    D3DXMatrixScaling(&flat, 1, 0, 1);
    out = D3DXVECTOR3(9, 9, 9);
    // Scaling y to zero makes the matrix singular, so it cannot be undone and out keeps its
    // sentinel.
    EXPECT_FALSE(TransformToLocal(flat, worldPoint, out));
    EXPECT_EQ(out, D3DXVECTOR3(9, 9, 9));
}

TEST(MathHelpersTest, IntersectLines2D)
{
    D3DXVECTOR2 out(-7, -7);
    // (0,0)+s(1,1) meets (4,0)+t(-1,1) where s = 4 - t and s = t. So s = 2 and the point is (2,2).
    ASSERT_TRUE(IntersectLines2D(D3DXVECTOR2(0, 0), D3DXVECTOR2(1, 1), D3DXVECTOR2(4, 0), D3DXVECTOR2(-1, 1), out));
    EXPECT_FLOAT_EQ(out.x, 2.0f);
    EXPECT_FLOAT_EQ(out.y, 2.0f);

    // The direction's length does not matter, nor which way it points.
    ASSERT_TRUE(IntersectLines2D(D3DXVECTOR2(0, 3), D3DXVECTOR2(-50, 0), D3DXVECTOR2(7, -1), D3DXVECTOR2(0, 0.1f), out));
    // The horizontal line y = 3 and the vertical line x = 7 meet at (7,3).
    EXPECT_FLOAT_EQ(out.x, 7.0f);
    EXPECT_FLOAT_EQ(out.y, 3.0f);

    const struct
    {
        const char* pName;
        D3DXVECTOR2 dir0;
        D3DXVECTOR2 dir1;
    } parallelCases[] = {
        {"parallel", D3DXVECTOR2(1, 2), D3DXVECTOR2(2, 4)},
        {"opposite", D3DXVECTOR2(1, 2), D3DXVECTOR2(-3, -6)},
        {"zero direction", D3DXVECTOR2(0, 0), D3DXVECTOR2(1, 0)},
    };
    for (const auto& c : parallelCases)
    {
        SCOPED_TRACE(c.pName);
        out = D3DXVECTOR2(-7, -7);
        // Parallel, opposite and zero directions all have a zero 2D cross product. Each case must
        // fail and leave out untouched.
        EXPECT_FALSE(IntersectLines2D(D3DXVECTOR2(0, 0), c.dir0, D3DXVECTOR2(5, 0), c.dir1, out));
        EXPECT_EQ(out, D3DXVECTOR2(-7, -7));
    }
}

TEST(MathHelpersTest, IntersectSegments2DAcceptsWithinExtentPlusSlack)
{
    const struct
    {
        const char* pName;
        D3DXVECTOR2 a0;
        D3DXVECTOR2 a1;
        D3DXVECTOR2 b0;
        D3DXVECTOR2 b1;
        bool bExpected;
    } cases[] = {
        {"crossing", D3DXVECTOR2(0, 0), D3DXVECTOR2(4, 4), D3DXVECTOR2(4, 0), D3DXVECTOR2(0, 4), true},
        {"lines meet beyond a", D3DXVECTOR2(0, 0), D3DXVECTOR2(1, 1), D3DXVECTOR2(4, 0), D3DXVECTOR2(0, 4), false},
        // Axis-aligned segments have no extent in one coordinate: the slack
        // alone lets the meeting point through.
        {"axis-aligned cross", D3DXVECTOR2(0, 2), D3DXVECTOR2(4, 2), D3DXVECTOR2(2, 0), D3DXVECTOR2(2, 4), true},
        {"meets 0.05 past an end", D3DXVECTOR2(0, 2), D3DXVECTOR2(4, 2), D3DXVECTOR2(4.05f, 0), D3DXVECTOR2(4.05f, 4),
         true},
        {"meets 0.2 past an end", D3DXVECTOR2(0, 2), D3DXVECTOR2(4, 2), D3DXVECTOR2(4.2f, 0), D3DXVECTOR2(4.2f, 4),
         false},
        {"parallel", D3DXVECTOR2(0, 0), D3DXVECTOR2(4, 0), D3DXVECTOR2(0, 1), D3DXVECTOR2(4, 1), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        D3DXVECTOR2 out;
        // The lines of (0,0)-(1,1) and (4,0)-(0,4) meet at (2,2), outside the first segment, so
        // that case fails. A meeting 0.05 past an end passes but 0.2 fails, so the slack lies
        // between those two.
        EXPECT_EQ(IntersectSegments2D(c.a0, c.a1, c.b0, c.b1, out), c.bExpected);
    }
}

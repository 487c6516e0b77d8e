/*
 * Checks the D3DX math helpers against values worked out by hand: matrix products and inverses,
 * single and compound rotations, vector transforms, view and projection matrices, 2D
 * transformations, quaternions, decomposition and packed colours. Each test builds its own inputs
 * and shares no state with the others. The helpers in the unnamed namespace wrap the out-parameter
 * calls so results can be written as values, and compare element by element within an absolute
 * tolerance. Matrices act on row vectors, so in a product the left factor applies first and the
 * translation sits in the fourth row.
 */
#include "platform/d3dx9/D3DX9Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Absolute, not relative: the inverse tests loosen it to 1e-4 and the view tests to 1e-3, where
// points lie up to 5000 units away and float rounding alone exceeds 1e-5.
constexpr float TOLERANCE = 1e-5f;

// Built from sixteen floats in row order, _11 through _44.
const D3DXMATRIX IDENTITY(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

void ExpectMatrixNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, float fTolerance = TOLERANCE)
{
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            // The message names the element the D3DX way, 1-based, so m[3][0] reports as _41.
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], fTolerance) << "element _" << i + 1 << j + 1;
        }
    }
}

void ExpectVectorNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float fTolerance = TOLERANCE)
{
    EXPECT_NEAR(actual.x, expected.x, fTolerance);
    EXPECT_NEAR(actual.y, expected.y, fTolerance);
    EXPECT_NEAR(actual.z, expected.z, fTolerance);
}

// Treats v as the point (x, y, z, 1) and divides the result by its w, as the vector-transform test
// shows with w = 2.
D3DXVECTOR3 TransformCoord(const D3DXVECTOR3& v, const D3DXMATRIX& mat)
{
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &mat);
    return out;
}

// These wrappers copy the matrix that the D3DX call fills and returns a pointer to, so a rotation,
// translation or scaling can be used inline in a product.
D3DXMATRIX RotationX(float f)
{
    D3DXMATRIX mat;
    return *D3DXMatrixRotationX(&mat, f);
}

D3DXMATRIX RotationY(float f)
{
    D3DXMATRIX mat;
    return *D3DXMatrixRotationY(&mat, f);
}

D3DXMATRIX RotationZ(float f)
{
    D3DXMATRIX mat;
    return *D3DXMatrixRotationZ(&mat, f);
}

D3DXMATRIX Translation(float x, float y, float z)
{
    D3DXMATRIX mat;
    return *D3DXMatrixTranslation(&mat, x, y, z);
}

D3DXMATRIX Scaling(float x, float y, float z)
{
    D3DXMATRIX mat;
    return *D3DXMatrixScaling(&mat, x, y, z);
}

const float HALF_PI = D3DX_PI / 2;

} // namespace

TEST(D3DX9MathTest, MultiplyAppliesTheLeftMatrixFirst)
{
    // Translate then scale moves (1,0,0) to (2,0,0) and then to (4,0,0);
    // the other order gives (3,0,0).
    const D3DXVECTOR3 v(1, 0, 0);
    ExpectVectorNear(TransformCoord(v, Translation(1, 0, 0) * Scaling(2, 2, 2)), D3DXVECTOR3(4, 0, 0));
    ExpectVectorNear(TransformCoord(v, Scaling(2, 2, 2) * Translation(1, 0, 0)), D3DXVECTOR3(3, 0, 0));

    D3DXMATRIX mat = Translation(1, 0, 0);
    // Output and both inputs are the same matrix, so the product must read every input element
    // before writing any; Translation(1) twice is Translation(2).
    D3DXMatrixMultiply(&mat, &mat, &mat);
    ExpectMatrixNear(mat, Translation(2, 0, 0));
}

TEST(D3DX9MathTest, SingleRotationsTurnClockwiseLookingDownTheAxis)
{
    struct Case
    {
        const char* pName;
        D3DXMATRIX mat;
        D3DXVECTOR3 in;
        D3DXVECTOR3 expected;
    };
    // The last case shows the y turn sends +x to -z, with the same quarter turn that takes z to x.
    const Case cases[] = {
        {"X turns y to z", RotationX(HALF_PI), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1)},
        {"Y turns z to x", RotationY(HALF_PI), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(1, 0, 0)},
        {"Z turns x to y", RotationZ(HALF_PI), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0)},
        {"Y turns x to -z", RotationY(HALF_PI), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 0, -1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        ExpectVectorNear(TransformCoord(c.in, c.mat), c.expected);
    }
}

TEST(D3DX9MathTest, InverseTimesMatrixIsIdentity)
{
    // Its fourth column (0, 0, 1, 2) is not (0, 0, 0, 1), so the inverse cannot rely on an affine
    // layout.
    D3DXMATRIX general(2, 1, 0, 0, 1, 3, 1, 0, 0, 1, 4, 1, 5, -2, 3, 2);
    D3DXMATRIX perspective;
    D3DXMatrixPerspectiveFovLH(&perspective, 1.0f, 4.0f / 3.0f, 1.0f, 1000.0f);
    // Both products are checked, within 1e-4 rather than the default.
    const D3DXMATRIX cases[] = {
        RotationY(0.7f) * Translation(10, -20, 30),
        RotationX(-1.2f) * RotationZ(2.5f) * Translation(-4, 0.5f, 100),
        Scaling(2, 0.5f, 4) * RotationY(3.0f) * Translation(1, 2, 3),
        perspective,
        general,
    };
    for (const D3DXMATRIX& mat : cases)
    {
        D3DXMATRIX inverse;
        // On success the call returns the output pointer it was given.
        ASSERT_EQ(D3DXMatrixInverse(&inverse, nullptr, &mat), &inverse);
        ExpectMatrixNear(mat * inverse, IDENTITY, 1e-4f);
        ExpectMatrixNear(inverse * mat, IDENTITY, 1e-4f);
    }
}

TEST(D3DX9MathTest, InverseReportsTheDeterminantAndMayWorkInPlace)
{
    // Determinant 2 × 3 × 4 = 24, as the translation row leaves it unchanged; the inverse takes
    // (7, 9, 11) back by (5, 6, 7) to (2, 3, 4) and divides by the scales to (1, 1, 1).
    D3DXMATRIX mat = Scaling(2, 3, 4) * Translation(5, 6, 7);
    float fDeterminant = 0.0f;
    ASSERT_EQ(D3DXMatrixInverse(&mat, &fDeterminant, &mat), &mat);
    EXPECT_FLOAT_EQ(fDeterminant, 24.0f);
    ExpectVectorNear(TransformCoord(D3DXVECTOR3(7, 9, 11), mat), D3DXVECTOR3(1, 1, 1));
}

TEST(D3DX9MathTest, InverseOfSingularMatrixIsNullAndLeavesOutputAlone)
{
    // Scaling(0, 1, 1) flattens x, the third matrix's second row is twice its first, and the
    // fourth's upper rows (1, 2, 3), (4, 5, 6), (7, 8, 9) step evenly, so each determinant is 0.
    const D3DXMATRIX cases[] = {
        D3DXMATRIX(),
        Scaling(0, 1, 1),
        D3DXMATRIX(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 0, 1),
        D3DXMATRIX(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1),
    };
    for (const D3DXMATRIX& mat : cases)
    {
        // The preset output and determinant show what a failing call writes: it must return null,
        // set the determinant to 0 and leave the output as it was.
        D3DXMATRIX out = Translation(1, 2, 3);
        float fDeterminant = 99.0f;
        EXPECT_EQ(D3DXMatrixInverse(&out, &fDeterminant, &mat), nullptr);
        EXPECT_EQ(fDeterminant, 0.0f);
        EXPECT_EQ(out, Translation(1, 2, 3));
    }
}

TEST(D3DX9MathTest, TransposeSwapsRowsAndColumns)
{
    const D3DXMATRIX mat(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    D3DXMATRIX out;
    D3DXMatrixTranspose(&out, &mat);
    // Element _ij moves to _ji.
    EXPECT_EQ(out, D3DXMATRIX(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
}

TEST(D3DX9MathTest, VectorTransformsTreatTranslationAndWByKind)
{
    // Translation (10, 20, 30), and a fourth column that makes w = 1 + x.
    D3DXMATRIX mat = Translation(10, 20, 30);
    // With row vectors w' = x × _14 + y × _24 + z × _34 + _44, so for x = 1 this gives w = 1 + 1 =
    // 2.
    mat._14 = 1.0f;
    const D3DXVECTOR3 v(1, 2, 3);

    D3DXVECTOR4 v4;
    // Vec3Transform keeps w: (1, 2, 3) plus the translation is (11, 22, 33), with w = 2.
    D3DXVec3Transform(&v4, &v, &mat);
    EXPECT_EQ(v4, D3DXVECTOR4(11, 22, 33, 2));

    // TransformCoord divides by w.
    ExpectVectorNear(TransformCoord(v, mat), D3DXVECTOR3(5.5f, 11, 16.5f));

    // TransformNormal ignores both the translation and w.
    D3DXVECTOR3 normal;
    // Only the upper 3 × 3, here the identity, acts on a normal.
    D3DXVec3TransformNormal(&normal, &v, &mat);
    EXPECT_EQ(normal, v);

    // A direction with w = 0 is not moved by Vec4Transform either.
    const D3DXVECTOR4 direction(0, 0, 1, 0);
    // The translation row is multiplied by w = 0 and the _14 term by x = 0, so the direction
    // passes through unchanged.
    D3DXVec4Transform(&v4, &direction, &mat);
    EXPECT_EQ(v4, D3DXVECTOR4(0, 0, 1, 0));
}

TEST(D3DX9MathTest, VectorBasics)
{
    D3DXVECTOR3 out;
    const D3DXVECTOR3 x(1, 0, 0);
    const D3DXVECTOR3 y(0, 1, 0);
    // In this argument order x × y gives +z.
    EXPECT_EQ(*D3DXVec3Cross(&out, &x, &y), D3DXVECTOR3(0, 0, 1));

    const D3DXVECTOR3 v(3, 4, 0);
    EXPECT_FLOAT_EQ(D3DXVec3Length(&v), 5.0f);
    EXPECT_FLOAT_EQ(D3DXVec3LengthSq(&v), 25.0f);
    // (3, 4, 0) has length 5, so its unit vector is (0.6, 0.8, 0).
    ExpectVectorNear(*D3DXVec3Normalize(&out, &v), D3DXVECTOR3(0.6f, 0.8f, 0));

    const D3DXVECTOR3 zero;
    // Normalizing the vector named zero gives it back unchanged instead of dividing by its length.
    EXPECT_EQ(*D3DXVec3Normalize(&out, &zero), zero);

    const D3DXVECTOR3 a(0, 10, -4);
    // zero + 0.25 × (a - zero) = (0, 2.5, -1).
    EXPECT_EQ(*D3DXVec3Lerp(&out, &zero, &a, 0.25f), D3DXVECTOR3(0, 2.5f, -1));
}

TEST(D3DX9MathTest, LookAtLHAgainstHandComputedMatrices)
{
    struct Case
    {
        const char* pName;
        D3DXVECTOR3 eye;
        D3DXVECTOR3 at;
        D3DXVECTOR3 up;
        D3DXMATRIX expected;
    };
    // Looking down +z from z = -5000 needs no turn, only a move of 5000 along z, which lands in
    // _43.
    const Case cases[] = {
        {"down +z", D3DXVECTOR3(0, 0, -5000), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0),
         D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5000, 1)},
        // z axis (1,0,0), x axis up x z = (0,0,-1), y axis (0,1,0).
        {"down +x", D3DXVECTOR3(10, 0, 0), D3DXVECTOR3(20, 0, 0), D3DXVECTOR3(0, 5, 0),
         D3DXMATRIX(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, -10, 1)},
        // z axis (0,-1,0), x axis (0,0,1) x (0,-1,0) = (1,0,0), y axis (0,0,1).
        {"looking down", D3DXVECTOR3(0, 7, 0), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1),
         D3DXMATRIX(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 7, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        D3DXMATRIX view;
        D3DXMatrixLookAtLH(&view, &c.eye, &c.at, &c.up);
        ExpectMatrixNear(view, c.expected);
        // The left-handed view puts the look-at point on +z at its distance from the eye, 5000 in
        // the first case, hence the 1e-3 tolerance.
        const D3DXVECTOR3 sight = c.at - c.eye;
        const float fDistance = D3DXVec3Length(&sight);
        ExpectVectorNear(TransformCoord(c.at, view), D3DXVECTOR3(0, 0, fDistance), 1e-3f);
    }
}

TEST(D3DX9MathTest, LookAtRHPutsTheLookAtPointOnTheNegativeZAxis)
{
    // z axis eye - at = (-1,0,0), x axis up x z = (0,0,1), y axis (0,1,0).
    const D3DXVECTOR3 eye(10, 0, 0);
    const D3DXVECTOR3 at(20, 0, 0);
    const D3DXVECTOR3 up(0, 5, 0);
    D3DXMATRIX view;
    D3DXMatrixLookAtRH(&view, &eye, &at, &up);
    // _43 = -(z axis · eye) = -(-1 × 10) = 10, which moves the eye to the origin.
    ExpectMatrixNear(view, D3DXMATRIX(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 10, 1));
    ExpectVectorNear(TransformCoord(at, view), D3DXVECTOR3(0, 0, -10), 1e-3f);
    // A point one unit along world z from the eye lands on view +x, since the x axis is (0, 0, 1).
    ExpectVectorNear(TransformCoord(D3DXVECTOR3(10, 0, 1), view), D3DXVECTOR3(1, 0, 0), 1e-3f);
}

TEST(D3DX9MathTest, ProjectionsAgainstHandComputedMatrices)
{
    struct Case
    {
        const char* pName;
        D3DXMATRIX actual;
        D3DXMATRIX expected;
        float fNear;
        float fFar;
    };
    D3DXMATRIX fovSquare;
    D3DXMATRIX fovWide;
    D3DXMATRIX perspective;
    D3DXMATRIX orthoScreen;
    D3DXMATRIX orthoOffset;
    // Arguments are the vertical field of view, the aspect as width over height, then the near and
    // far planes.
    D3DXMatrixPerspectiveFovLH(&fovSquare, D3DX_PI / 2, 1, 0.01f, 100);
    D3DXMatrixPerspectiveFovLH(&fovWide, D3DX_PI / 3, 2, 1, 11);
    // PerspectiveLH takes the view width and height at the near plane: x scale 2 × 1 / 2 = 1, y
    // scale 2 × 1 / 1 = 2.
    D3DXMatrixPerspectiveLH(&perspective, 2, 1, 1, 11);
    D3DXMatrixOrthoLH(&orthoScreen, 800, 600, 0, 100000);
    // Ortho scales are 2 / width and 2 / height, with depth 1 / (far - near) and _43 = near /
    // (near - far): here 0.5, 1, 0.5 and -0.5.
    D3DXMatrixOrthoLH(&orthoOffset, 4, 2, 1, 3);
    // For depth 0 at near and 1 at far, q = far / (far - near) and _43 = -near × q; here 100 /
    // 99.99.
    const float q = 100.0f / 99.99f;
    const Case cases[] = {
        {"fov 90 square", fovSquare, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, q, 1, 0, 0, -0.01f * q, 0), 0.01f, 100},
        // cot(30 degrees) = sqrt(3), halved for the aspect of 2.
        {"fov 60 wide", fovWide,
         D3DXMATRIX(0.8660254f, 0, 0, 0, 0, 1.7320508f, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0), 1, 11},
        {"perspective", perspective, D3DXMATRIX(1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0), 1, 11},
        {"ortho screen", orthoScreen,
         D3DXMATRIX(0.0025f, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, 1e-5f, 0, 0, 0, 0, 1), 0, 100000},
        {"ortho offset", orthoOffset, D3DXMATRIX(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, 0, 0, -0.5f, 1), 1, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        ExpectMatrixNear(c.actual, c.expected);
        // Depth runs from 0 at the near plane to 1 at the far plane.
        EXPECT_NEAR(TransformCoord(D3DXVECTOR3(0, 0, c.fNear), c.actual).z, 0.0f, 1e-5f);
        EXPECT_NEAR(TransformCoord(D3DXVECTOR3(0, 0, c.fFar), c.actual).z, 1.0f, 1e-5f);
    }
}

TEST(D3DX9MathTest, YawPitchRollAppliesRollThenPitchThenYaw)
{
    struct Case
    {
        float fYaw;
        float fPitch;
        float fRoll;
        D3DXVECTOR3 in;
        D3DXVECTOR3 expected;
    };
    const Case cases[] = {
        {HALF_PI, 0, 0, D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 0, -1)},
        {0, HALF_PI, 0, D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1)},
        {0, 0, HALF_PI, D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0)},
        // Roll takes x to y, pitch y to z, yaw z to x; yaw first would give -x.
        {HALF_PI, HALF_PI, HALF_PI, D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(1, 0, 0)},
        // Roll leaves z, pitch takes it to -y, yaw leaves -y.
        {HALF_PI, HALF_PI, HALF_PI, D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, -1, 0)},
    };
    for (const Case& c : cases)
    {
        D3DXMATRIX mat;
        D3DXMatrixRotationYawPitchRoll(&mat, c.fYaw, c.fPitch, c.fRoll);
        ExpectVectorNear(TransformCoord(c.in, mat), c.expected);
    }

    // Angles past a quarter turn, and 3 on all three axes, compared with roll about z, pitch about
    // x and yaw about y multiplied in that order, which with the left factor first applies them in
    // that order.
    const float angles[][3] = {{0.3f, -1.1f, 2.0f}, {-2.5f, 0.7f, -0.4f}, {3.0f, 3.0f, 3.0f}};
    for (const auto& a : angles)
    {
        D3DXMATRIX mat;
        D3DXMatrixRotationYawPitchRoll(&mat, a[0], a[1], a[2]);
        ExpectMatrixNear(mat, RotationZ(a[2]) * RotationX(a[1]) * RotationY(a[0]));
    }
}

TEST(D3DX9MathTest, RotationAxisMatchesSingleRotationsForAnyAxisLength)
{
    const float angles[] = {0.0f, 0.5f, -1.3f, HALF_PI, 3.0f};
    for (float fAngle : angles)
    {
        // The axis is normalized first, so (0, 0, 7.5) gives the z turn, and a turn about -y
        // equals one about +y by the negated angle.
        const struct
        {
            D3DXVECTOR3 axis;
            D3DXMATRIX expected;
        } cases[] = {
            {D3DXVECTOR3(1, 0, 0), RotationX(fAngle)},
            {D3DXVECTOR3(0, 1, 0), RotationY(fAngle)},
            {D3DXVECTOR3(0, 0, 1), RotationZ(fAngle)},
            {D3DXVECTOR3(0, 0, 7.5f), RotationZ(fAngle)},
            {D3DXVECTOR3(0, -0.2f, 0), RotationY(-fAngle)},
        };
        for (const auto& c : cases)
        {
            D3DXMATRIX mat;
            D3DXMatrixRotationAxis(&mat, &c.axis, fAngle);
            ExpectMatrixNear(mat, c.expected);
        }
    }

    // A third of a turn about the diagonal cycles the axes x -> y -> z.
    const D3DXVECTOR3 diagonal(1, 1, 1);
    D3DXMATRIX mat;
    D3DXMatrixRotationAxis(&mat, &diagonal, 2 * D3DX_PI / 3);
    ExpectVectorNear(TransformCoord(D3DXVECTOR3(1, 0, 0), mat), D3DXVECTOR3(0, 1, 0));
    ExpectVectorNear(TransformCoord(D3DXVECTOR3(0, 1, 0), mat), D3DXVECTOR3(0, 0, 1));
}

TEST(D3DX9MathTest, Transformation2DScalesRotatesAboutCentresAndTranslates)
{
    struct Case
    {
        const char* pName;
        const D3DXVECTOR2* pScalingCenter;
        float fScalingRotation;
        const D3DXVECTOR2* pScaling;
        const D3DXVECTOR2* pRotationCenter;
        float fRotation;
        const D3DXVECTOR2* pTranslation;
        D3DXVECTOR3 in;
        D3DXVECTOR3 expected;
    };
    const D3DXVECTOR2 scale21(2, 1);
    const D3DXVECTOR2 scale22(2, 2);
    const D3DXVECTOR2 centre11(1, 1);
    const D3DXVECTOR2 centre21(2, 1);
    const D3DXVECTOR2 move(10, 20);
    // With every pointer null the point stays put; scaling by 2 about (1, 1) takes the origin to
    // (1, 1) + 2 × (-1, -1) = (-1, -1); the sprite's (1, 1) scales to (2, 1), the rotation centre,
    // so only the move changes it, to (12, 21).
    const Case cases[] = {
        {"all null", nullptr, 0, nullptr, nullptr, 0, nullptr, D3DXVECTOR3(3, 4, 5), D3DXVECTOR3(3, 4, 5)},
        {"scaling centre", &centre11, 0, &scale22, nullptr, 0, nullptr, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(-1, -1, 0)},
        // Scaling along axes turned by 90 degrees stretches y instead of x.
        {"scaling rotation", nullptr, HALF_PI, &scale21, nullptr, 0, nullptr, D3DXVECTOR3(1, 1, 0),
         D3DXVECTOR3(1, 2, 0)},
        // A sprite scaled about its corner, turned about its scaled centre and
        // moved: the corner goes (0,0) -> (0,0) -> (3,-1) -> (13,19).
        {"sprite corner", nullptr, 0, &scale21, &centre21, HALF_PI, &move, D3DXVECTOR3(0, 0, 0),
         D3DXVECTOR3(13, 19, 0)},
        {"sprite centre", nullptr, 0, &scale21, &centre21, HALF_PI, &move, D3DXVECTOR3(1, 1, 0),
         D3DXVECTOR3(12, 21, 0)},
        {"z untouched", nullptr, 0, &scale21, &centre21, HALF_PI, &move, D3DXVECTOR3(1, 1, 6),
         D3DXVECTOR3(12, 21, 6)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        D3DXMATRIX mat;
        // A null pointer means no scaling, no rotation centre or no translation; the point is
        // scaled about its centre along turned axes, then rotated about the rotation centre, then
        // translated.
        D3DXMatrixTransformation2D(&mat, c.pScalingCenter, c.fScalingRotation, c.pScaling, c.pRotationCenter,
                                   c.fRotation, c.pTranslation);
        ExpectVectorNear(TransformCoord(c.in, mat), c.expected);
    }
}

TEST(D3DX9MathTest, QuaternionsAgreeWithMatrices)
{
    // The axes are not unit length, so the quaternion and the matrix agree only if both are built
    // from the normalized axis; 3.0 about (1, 1, 0) lies close to a half turn.
    const struct
    {
        D3DXVECTOR3 axis;
        float fAngle;
    } cases[] = {
        {D3DXVECTOR3(0, 0, 1), 0.0f},      {D3DXVECTOR3(1, 2, 3), 0.8f},  {D3DXVECTOR3(-1, 0.5f, 0), 2.0f},
        // Half turns leave a zero trace, so each axis is read off another way.
        {D3DXVECTOR3(1, 0, 0), D3DX_PI}, {D3DXVECTOR3(0, 1, 0), D3DX_PI}, {D3DXVECTOR3(0, 0, 1), D3DX_PI},
        {D3DXVECTOR3(1, 1, 0), 3.0f},
    };
    for (const auto& c : cases)
    {
        D3DXQUATERNION q;
        D3DXQuaternionRotationAxis(&q, &c.axis, c.fAngle);
        D3DXMATRIX fromQuaternion;
        D3DXMATRIX fromAxis;
        D3DXMatrixRotationQuaternion(&fromQuaternion, &q);
        D3DXMatrixRotationAxis(&fromAxis, &c.axis, c.fAngle);
        ExpectMatrixNear(fromQuaternion, fromAxis);

        // Back from the matrix: the same rotation, possibly with the sign of
        // all four components flipped.
        D3DXQUATERNION back;
        D3DXQuaternionRotationMatrix(&back, &fromAxis);
        EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&back, &q)), 1.0f, 1e-5f);
    }
}

TEST(D3DX9MathTest, QuaternionMultiplyComposesInMatrixOrder)
{
    D3DXQUATERNION q1;
    D3DXQUATERNION q2;
    const D3DXVECTOR3 axis1(1, 0, 0);
    const D3DXVECTOR3 axis2(0, 1, 1);
    D3DXQuaternionRotationAxis(&q1, &axis1, 0.9f);
    D3DXQuaternionRotationAxis(&q2, &axis2, -1.7f);

    D3DXMATRIX m1;
    D3DXMATRIX m2;
    D3DXMATRIX product;
    D3DXMatrixRotationQuaternion(&m1, &q1);
    D3DXMatrixRotationQuaternion(&m2, &q2);
    // The quaternion product q1 × q2 gives the rotation m1 × m2, with q1 applied first.
    const D3DXQUATERNION q = q1 * q2;
    D3DXMatrixRotationQuaternion(&product, &q);
    ExpectMatrixNear(product, m1 * m2);
}

TEST(D3DX9MathTest, DecomposeSplitsScalingRotationAndTranslation)
{
    const D3DXVECTOR3 axis(1, 2, -1);
    D3DXMATRIX scaling;
    D3DXMATRIX rotation;
    D3DXMATRIX translation;
    D3DXMatrixScaling(&scaling, 2, 0.5f, 3);
    D3DXMatrixRotationAxis(&rotation, &axis, 1.1f);
    D3DXMatrixTranslation(&translation, 4, -5, 6);
    // Scale, then a turn about a non-unit axis, then the move: the order Decompose takes apart.
    const D3DXMATRIX whole = scaling * rotation * translation;
    D3DXVECTOR3 scale;
    D3DXQUATERNION q;
    D3DXVECTOR3 offset;
    ASSERT_EQ(D3DXMatrixDecompose(&scale, &q, &offset, &whole), S_OK);
    EXPECT_NEAR(scale.x, 2.0f, 1e-5f);
    EXPECT_NEAR(scale.y, 0.5f, 1e-5f);
    EXPECT_NEAR(scale.z, 3.0f, 1e-5f);
    // The translation is the fourth row, taken over exactly.
    EXPECT_EQ(offset, D3DXVECTOR3(4, -5, 6));
    D3DXMATRIX turned;
    D3DXMatrixRotationQuaternion(&turned, &q);
    // The rotation is checked as a matrix, so a quaternion of either sign passes.
    ExpectMatrixNear(turned, rotation);

    // A mirror shows as a negative x scale; a flattened axis cannot be split.
    D3DXMATRIX mirror;
    D3DXMatrixScaling(&mirror, 1, -1, 1);
    ASSERT_EQ(D3DXMatrixDecompose(&scale, &q, &offset, &mirror), S_OK);
    EXPECT_FLOAT_EQ(scale.x, -1.0f);
    D3DXMATRIX flat;
    D3DXMatrixScaling(&flat, 1, 0, 1);
    EXPECT_EQ(D3DXMatrixDecompose(&scale, &q, &offset, &flat), E_FAIL);
}

TEST(D3DX9MathTest, SlerpFollowsTheShorterArc)
{
    const D3DXVECTOR3 z(0, 0, 1);
    D3DXQUATERNION identity;
    D3DXQUATERNION quarter;
    D3DXQUATERNION eighth;
    D3DXQuaternionIdentity(&identity);
    D3DXQuaternionRotationAxis(&quarter, &z, HALF_PI);
    D3DXQuaternionRotationAxis(&eighth, &z, HALF_PI / 2);

    D3DXQUATERNION out;
    D3DXQuaternionSlerp(&out, &identity, &quarter, 0.5f);
    // No absolute value here: half way from identity to the quarter turn is the eighth turn with
    // the same sign.
    EXPECT_NEAR(D3DXQuaternionDot(&out, &eighth), 1.0f, 1e-6f);

    // The negated quarter turn is the same rotation; the result is too.
    const D3DXQUATERNION negated = -quarter;
    D3DXQuaternionSlerp(&out, &identity, &negated, 0.5f);
    // Only the shorter arc gives a 45-degree result from the negated end rather than 135; the sign
    // of the result is left open.
    EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&out, &eighth)), 1.0f, 1e-6f);

    // Equal ends must give that same quaternion back at any t.
    D3DXQuaternionSlerp(&out, &quarter, &quarter, 0.3f);
    EXPECT_NEAR(D3DXQuaternionDot(&out, &quarter), 1.0f, 1e-6f);

    const D3DXQUATERNION zero;
    // Normalizing the quaternion named zero gives it back unchanged.
    EXPECT_EQ(*D3DXQuaternionNormalize(&out, &zero), zero);
}

TEST(D3DX9MathTest, ColorConvertsToAndFromPackedArgb)
{
    // Packed with A in the top byte, then R, G and B, so (1, 0, 0, 1) is 0xFFFF0000; components
    // are clamped to 0..1 first, so 1.5 and 2.0 give 0xFF and -0.2 gives 0, with alpha 0 in the
    // top byte.
    const struct
    {
        D3DXCOLOR color;
        DWORD u32Expected;
    } cases[] = {
        {D3DXCOLOR(1, 0, 0, 1), 0xFFFF0000u},
        {D3DXCOLOR(1.5f, -0.2f, 2.0f, 0.0f), 0x00FF00FFu},
        // component * 255 + 0.5, truncated: 0.5 -> 128, 0.2 -> 51.
        {D3DXCOLOR(0.5f, 0.2f, 0.0f, 0.5f), 0x80803300u},
        // A component that is no number is none.
        {D3DXCOLOR(NAN, 1.0f, -INFINITY, INFINITY), 0xFF00FF00u},
    };
    // In the last case NaN red and minus infinity blue both pack as 0, and infinite alpha as 0xFF.
    for (const auto& c : cases)
    {
        EXPECT_EQ(static_cast<DWORD>(c.color), c.u32Expected);
    }

    // Unpacking divides each byte by 255: 0x80 gives 128 / 255 and 0x33 gives 51 / 255.
    const D3DXCOLOR unpacked(0x80FF3300u);
    EXPECT_FLOAT_EQ(unpacked.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(unpacked.r, 1.0f);
    EXPECT_FLOAT_EQ(unpacked.g, 51.0f / 255.0f);
    EXPECT_FLOAT_EQ(unpacked.b, 0.0f);
}

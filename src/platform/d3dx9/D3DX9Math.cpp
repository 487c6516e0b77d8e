/*
 * Implements D3DX vector, matrix, quaternion and colour math on row vectors: a point v is
 * transformed as v * M, so in a product A * B, A is applied first. Matrices are stored as
 * m[row][column], with the translation in the fourth row. Compound operators forward to the free
 * functions or the binary operators. Functions that take an output pointer build the result in a
 * local, so the output may be one of the inputs. Colours convert to a packed DWORD by clamping
 * each component to a rounded byte.
 */
#include "platform/d3dx9/D3DX9Math.h"

#include <cmath>

namespace
{

// Every output may alias an input, so results are built in a local first.

D3DXMATRIX MakeRotationZ(float fAngle)
{
    // Returns by value, so it can be chained directly in the matrix products of
    // D3DXMatrixTransformation2D.
    D3DXMATRIX mat;
    D3DXMatrixRotationZ(&mat, fAngle);
    return mat;
}

D3DXMATRIX MakeTranslation(const D3DXVECTOR2& v)
{
    D3DXMATRIX mat;
    D3DXMatrixTranslation(&mat, v.x, v.y, 0.0f);
    return mat;
}

BYTE ColorComponentToByte(float f)
{
    if (f >= 1.0f)
    {
        return 255;
    }
    // A component that is no number is none.
    if (!(f > 0.0f))
    {
        return 0;
    }
    // Scales and rounds to nearest. For example, 0.5 gives 127.5 + 0.5 = 128, 1.2 is clamped to
    // 255, and -0.1 to 0.
    return static_cast<BYTE>(f * 255.0f + 0.5f);
}

} // namespace

// --- Vector operators -----------------------------------------------------

D3DXVECTOR2& D3DXVECTOR2::operator+=(const D3DXVECTOR2& v)
{
    x += v.x;
    y += v.y;
    return *this;
}

D3DXVECTOR2& D3DXVECTOR2::operator-=(const D3DXVECTOR2& v)
{
    x -= v.x;
    y -= v.y;
    return *this;
}

D3DXVECTOR2& D3DXVECTOR2::operator*=(float f)
{
    x *= f;
    y *= f;
    return *this;
}

D3DXVECTOR2& D3DXVECTOR2::operator/=(float f)
{
    x /= f;
    y /= f;
    return *this;
}

D3DXVECTOR3& D3DXVECTOR3::operator+=(const D3DXVECTOR3& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

D3DXVECTOR3& D3DXVECTOR3::operator-=(const D3DXVECTOR3& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

D3DXVECTOR3& D3DXVECTOR3::operator*=(float f)
{
    x *= f;
    y *= f;
    z *= f;
    return *this;
}

D3DXVECTOR3& D3DXVECTOR3::operator/=(float f)
{
    x /= f;
    y /= f;
    z /= f;
    return *this;
}

D3DXVECTOR4& D3DXVECTOR4::operator+=(const D3DXVECTOR4& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    w += v.w;
    return *this;
}

D3DXVECTOR4& D3DXVECTOR4::operator-=(const D3DXVECTOR4& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    w -= v.w;
    return *this;
}

D3DXVECTOR4& D3DXVECTOR4::operator*=(float f)
{
    x *= f;
    y *= f;
    z *= f;
    w *= f;
    return *this;
}

D3DXVECTOR4& D3DXVECTOR4::operator/=(float f)
{
    x /= f;
    y /= f;
    z /= f;
    w /= f;
    return *this;
}

// --- Matrix operators -----------------------------------------------------

D3DXMATRIX::D3DXMATRIX(const float* pf)
{
    // pf is read as 16 floats in row-major order. For example, pf[6] goes to m[6/4][6%4] =
    // m[1][2].
    for (int i = 0; i < 16; ++i)
    {
        m[i / 4][i % 4] = pf[i];
    }
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& mat)
{
    // D3DXMatrixMultiply builds into a local, so passing this as both output and first input gives
    // the right product.
    D3DXMatrixMultiply(this, this, &mat);
    return *this;
}

D3DXMATRIX& D3DXMATRIX::operator+=(const D3DXMATRIX& mat)
{
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            m[i][j] += mat.m[i][j];
        }
    }
    return *this;
}

D3DXMATRIX& D3DXMATRIX::operator-=(const D3DXMATRIX& mat)
{
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            m[i][j] -= mat.m[i][j];
        }
    }
    return *this;
}

D3DXMATRIX& D3DXMATRIX::operator*=(float f)
{
    for (auto& row : m)
    {
        for (float& element : row)
        {
            element *= f;
        }
    }
    return *this;
}

D3DXMATRIX& D3DXMATRIX::operator/=(float f)
{
    for (auto& row : m)
    {
        for (float& element : row)
        {
            element /= f;
        }
    }
    return *this;
}

D3DXMATRIX D3DXMATRIX::operator-() const
{
    // Negation is scaling by -1.
    return *this * -1.0f;
}

// For row vectors, this is applied first and mat second.
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& mat) const
{
    D3DXMATRIX result;
    D3DXMatrixMultiply(&result, this, &mat);
    return result;
}

D3DXMATRIX D3DXMATRIX::operator+(const D3DXMATRIX& mat) const
{
    D3DXMATRIX result = *this;
    return result += mat;
}

D3DXMATRIX D3DXMATRIX::operator-(const D3DXMATRIX& mat) const
{
    D3DXMATRIX result = *this;
    return result -= mat;
}

D3DXMATRIX D3DXMATRIX::operator*(float f) const
{
    D3DXMATRIX result = *this;
    return result *= f;
}

D3DXMATRIX D3DXMATRIX::operator/(float f) const
{
    D3DXMATRIX result = *this;
    return result /= f;
}

bool D3DXMATRIX::operator==(const D3DXMATRIX& mat) const
{
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            // Exact comparison with no tolerance. -0 equals +0, and a matrix holding a NaN is not
            // equal even to itself.
            if (m[i][j] != mat.m[i][j])
            {
                return false;
            }
        }
    }
    return true;
}

// --- Quaternion operators -------------------------------------------------

D3DXQUATERNION& D3DXQUATERNION::operator+=(const D3DXQUATERNION& q)
{
    *this = *this + q;
    return *this;
}

D3DXQUATERNION& D3DXQUATERNION::operator-=(const D3DXQUATERNION& q)
{
    *this = *this - q;
    return *this;
}

D3DXQUATERNION& D3DXQUATERNION::operator*=(const D3DXQUATERNION& q)
{
    // Through D3DXQuaternionMultiply, this acts first and q second.
    D3DXQuaternionMultiply(this, this, &q);
    return *this;
}

D3DXQUATERNION& D3DXQUATERNION::operator*=(float f)
{
    *this = *this * f;
    return *this;
}

D3DXQUATERNION& D3DXQUATERNION::operator/=(float f)
{
    *this = *this / f;
    return *this;
}

D3DXQUATERNION D3DXQUATERNION::operator*(const D3DXQUATERNION& q) const
{
    D3DXQUATERNION result;
    D3DXQuaternionMultiply(&result, this, &q);
    return result;
}

// --- Colour ---------------------------------------------------------------

D3DXCOLOR::D3DXCOLOR(DWORD u32Argb)
    : D3DCOLORVALUE{static_cast<float>((u32Argb >> 16) & 0xFF) / 255.0f,
                    static_cast<float>((u32Argb >> 8) & 0xFF) / 255.0f,
                    static_cast<float>(u32Argb & 0xFF) / 255.0f,
                    static_cast<float>((u32Argb >> 24) & 0xFF) / 255.0f}
{
}

D3DXCOLOR::operator DWORD() const
{
    // Packs in ARGB order with alpha in the top byte. For example, (r=1, g=0.5, b=0, a=1) gives
    // 0xFF, 0xFF, 0x80, 0x00, which is 0xFFFF8000.
    return (static_cast<DWORD>(ColorComponentToByte(a)) << 24) | (static_cast<DWORD>(ColorComponentToByte(r)) << 16) |
           (static_cast<DWORD>(ColorComponentToByte(g)) << 8) | static_cast<DWORD>(ColorComponentToByte(b));
}

D3DXCOLOR& D3DXCOLOR::operator+=(const D3DXCOLOR& c)
{
    *this = *this + c;
    return *this;
}

D3DXCOLOR& D3DXCOLOR::operator-=(const D3DXCOLOR& c)
{
    *this = *this - c;
    return *this;
}

D3DXCOLOR& D3DXCOLOR::operator*=(float f)
{
    *this = *this * f;
    return *this;
}

D3DXCOLOR& D3DXCOLOR::operator/=(float f)
{
    *this = *this / f;
    return *this;
}

// --- 3D vectors -----------------------------------------------------------

float D3DXVec3Dot(const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2)
{
    return pV1->x * pV2->x + pV1->y * pV2->y + pV1->z * pV2->z;
}

float D3DXVec3LengthSq(const D3DXVECTOR3* pV)
{
    return D3DXVec3Dot(pV, pV);
}

float D3DXVec3Length(const D3DXVECTOR3* pV)
{
    // The square root of the dot product of the vector with itself.
    return std::sqrt(D3DXVec3LengthSq(pV));
}

D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2)
{
    *pOut = *pV1 + *pV2;
    return pOut;
}

D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2)
{
    *pOut = *pV1 - *pV2;
    return pOut;
}

D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, float fScale)
{
    *pOut = *pV * fScale;
    return pOut;
}

// For example, x cross y is z: (1,0,0) x (0,1,0) gives (0*0-0*1, 0*0-1*0, 1*1-0*0) = (0,0,1).
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2)
{
    *pOut = D3DXVECTOR3(pV1->y * pV2->z - pV1->z * pV2->y, pV1->z * pV2->x - pV1->x * pV2->z,
                        pV1->x * pV2->y - pV1->y * pV2->x);
    return pOut;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV)
{
    // A zero-length vector normalises to the zero vector, not to a division by zero.
    const float fLength = D3DXVec3Length(pV);
    *pOut = fLength > 0.0f ? *pV / fLength : D3DXVECTOR3();
    return pOut;
}

// s = 0 gives pV1 and s = 1 gives pV2; values outside 0 to 1 extrapolate along the same line.
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2, float s)
{
    *pOut = *pV1 + (*pV2 - *pV1) * s;
    return pOut;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM)
{
    // w = 1, so the fourth row (the translation) is added.
    const D3DXVECTOR4 v(*pV, 1.0f);
    return D3DXVec4Transform(pOut, &v, pM);
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM)
{
    D3DXVECTOR4 v;
    // The result is divided by w. For an affine matrix w stays 1; a projection gives the
    // perspective divide, and w = 0 yields infinities.
    D3DXVec3Transform(&v, pV, pM);
    *pOut = D3DXVECTOR3(v.x / v.w, v.y / v.w, v.z / v.w);
    return pOut;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM)
{
    // w = 0 drops the translation row, so only the upper 3 x 3 acts. The matrix is used as given,
    // and the result is not normalised.
    const D3DXVECTOR4 v(*pV, 0.0f);
    D3DXVECTOR4 result;
    D3DXVec4Transform(&result, &v, pM);
    *pOut = D3DXVECTOR3(result.x, result.y, result.z);
    return pOut;
}

// --- 4D vectors -----------------------------------------------------------

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* pOut, const D3DXVECTOR4* pV, const D3DXMATRIX* pM)
{
    // The input is copied first, so pOut may be pV.
    const D3DXVECTOR4 v = *pV;
    float result[4];
    for (int j = 0; j < 4; ++j)
    {
        // Component j is the dot product of the row vector with column j.
        result[j] = v.x * pM->m[0][j] + v.y * pM->m[1][j] + v.z * pM->m[2][j] + v.w * pM->m[3][j];
    }
    *pOut = D3DXVECTOR4(result[0], result[1], result[2], result[3]);
    return pOut;
}

// --- Matrices -------------------------------------------------------------

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut)
{
    *pOut = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return pOut;
}

// Entry (i, j) is row i of pM1 times column j of pM2. The result goes to a local, so pOut may be
// either input.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2)
{
    D3DXMATRIX result;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            result.m[i][j] = pM1->m[i][0] * pM2->m[0][j] + pM1->m[i][1] * pM2->m[1][j] +
                             pM1->m[i][2] * pM2->m[2][j] + pM1->m[i][3] * pM2->m[3][j];
        }
    }
    *pOut = result;
    return pOut;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM)
{
    D3DXMATRIX result;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            // Swaps rows and columns into a local, so pOut may be pM.
            result.m[i][j] = pM->m[j][i];
        }
    }
    *pOut = result;
    return pOut;
}

// The adjugate over the determinant, from the 2 x 2 minors of the upper and
// the lower two rows. Computed in double so that a matrix of small integers
// that is singular gives a determinant of exactly 0.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, float* pDeterminant, const D3DXMATRIX* pM)
{
    double a[4][4];
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            a[i][j] = pM->m[i][j];
        }
    }

    // The s values are the six 2 x 2 minors of rows 0 and 1; the c values below are the matching
    // minors of rows 2 and 3.
    const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];

    const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];

    // Laplace expansion along the first two rows, each upper minor paired with its complementary
    // lower one. For diag(2,4,1,1), s0 = 8 and c5 = 1 are the only nonzero pair, so the
    // determinant is 8.
    const double dDet = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (pDeterminant != nullptr)
    {
        *pDeterminant = static_cast<float>(dDet);
    }
    // For a singular matrix, the determinant is still reported, pOut is left untouched, and null
    // is returned.
    if (dDet == 0.0)
    {
        return nullptr;
    }

    // The adjugate, meaning the transposed cofactors, each 3 x 3 cofactor expanded through the 2 x
    // 2 minors above. For diag(2,4,1,1), adj[0][0] = 4*c5 = 4, which gives 4/8 = 0.5 after the
    // scaling below.
    const double adj[4][4] = {
        {a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3, -a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3,
         a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3, -a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3},
        {-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1, a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1,
         -a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1, a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1},
        {a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0, -a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0,
         a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0, -a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0},
        {-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0, a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0,
         -a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0, a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0},
    };

    // One division, then every entry is multiplied by the reciprocal and rounded back to float.
    const double dInvDet = 1.0 / dDet;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            pOut->m[i][j] = static_cast<float>(adj[i][j] * dInvDet);
        }
    }
    return pOut;
}

// The translation sits in the fourth row for row vectors. For example, (1,2,3,1) times the
// translation (5,0,0) gives (6,2,3,1).
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z)
{
    *pOut = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* pOut, float sx, float sy, float sz)
{
    *pOut = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* pOut, float fAngle)
{
    // The y axis turns toward z: (0,1,0) goes to (0,c,s).
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    *pOut = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* pOut, float fAngle)
{
    // The x axis turns toward -z: (1,0,0) goes to (c,0,-s).
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    *pOut = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* pOut, float fAngle)
{
    // The x axis turns toward y. At 90 degrees, (1,0,0) goes to (0,1,0).
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    *pOut = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* pOut, const D3DXVECTOR3* pAxis, float fAngle)
{
    D3DXVECTOR3 n;
    // The axis is normalised first. A zero axis leaves n at zero, so the upper 3 x 3 becomes c
    // times the identity.
    D3DXVec3Normalize(&n, pAxis);
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    const float t = 1.0f - c;
    *pOut = D3DXMATRIX(t * n.x * n.x + c, t * n.x * n.y + s * n.z, t * n.x * n.z - s * n.y, 0,
                       t * n.x * n.y - s * n.z, t * n.y * n.y + c, t * n.y * n.z + s * n.x, 0,
                       t * n.x * n.z + s * n.y, t * n.y * n.z - s * n.x, t * n.z * n.z + c, 0,
                       0, 0, 0, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* pOut, float fYaw, float fPitch, float fRoll)
{
    D3DXMATRIX roll;
    D3DXMATRIX pitch;
    D3DXMATRIX yaw;
    // With row vectors, roll * pitch * yaw applies roll about z first, then pitch about x, then
    // yaw about y.
    D3DXMatrixRotationZ(&roll, fRoll);
    D3DXMatrixRotationX(&pitch, fPitch);
    D3DXMatrixRotationY(&yaw, fYaw);
    *pOut = roll * pitch * yaw;
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* pOut, const D3DXQUATERNION* pQ)
{
    // The quaternion is used as given, not normalised, so a non-unit one gives a matrix that also
    // scales. (0,0,0,1) gives the identity.
    const float x = pQ->x;
    const float y = pQ->y;
    const float z = pQ->z;
    const float w = pQ->w;
    *pOut = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
                       2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
                       2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,
                       0, 0, 0, 1);
    return pOut;
}

HRESULT D3DXMatrixDecompose(D3DXVECTOR3* pOutScale, D3DXQUATERNION* pOutRotation, D3DXVECTOR3* pOutTranslation,
                            const D3DXMATRIX* pM)
{
    // With row vectors, the first three rows are the turned and scaled axes.
    D3DXVECTOR3 axes[3] = {D3DXVECTOR3(pM->_11, pM->_12, pM->_13), D3DXVECTOR3(pM->_21, pM->_22, pM->_23),
                           D3DXVECTOR3(pM->_31, pM->_32, pM->_33)};
    // The scale on each axis is the length of its row.
    D3DXVECTOR3 scale(D3DXVec3Length(&axes[0]), D3DXVec3Length(&axes[1]), D3DXVec3Length(&axes[2]));
    // If any axis has zero length, no rotation can be recovered: the method returns E_FAIL and
    // writes no output.
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f)
    {
        return E_FAIL;
    }
    D3DXVECTOR3 cross;
    D3DXVec3Cross(&cross, &axes[0], &axes[1]);
    // A negative triple product means a mirror. Negating scale.x leaves a proper rotation. For
    // example, scaling(-1,1,1): (-1,0,0) x (0,1,0) = (0,0,-1), its dot with (0,0,1) is -1, so
    // scale.x becomes -1 and the rotation becomes the identity.
    if (D3DXVec3Dot(&cross, &axes[2]) < 0.0f)
    {
        scale.x = -scale.x;
    }
    const D3DXMATRIX rotation(axes[0].x / scale.x, axes[0].y / scale.x, axes[0].z / scale.x, 0,
                              axes[1].x / scale.y, axes[1].y / scale.y, axes[1].z / scale.y, 0,
                              axes[2].x / scale.z, axes[2].y / scale.z, axes[2].z / scale.z, 0,
                              0, 0, 0, 1);
    D3DXQuaternionRotationMatrix(pOutRotation, &rotation);
    // Renormalised so the output is a unit quaternion even when rounding or shear leave the
    // rotation rows not quite orthonormal.
    D3DXQuaternionNormalize(pOutRotation, pOutRotation);
    *pOutScale = scale;
    *pOutTranslation = D3DXVECTOR3(pM->_41, pM->_42, pM->_43);
    return S_OK;
}

namespace
{
// The view from the eye with its z axis along zAxis (normalised here), its x
// axis at right angles to up and z, and up in the plane of its y and z.
D3DXMATRIX* LookAlong(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, D3DXVECTOR3 zAxis, const D3DXVECTOR3* pUp)
{
    // zAxis is taken by value, so normalising it leaves the caller's vector alone. The axes become
    // the matrix's columns, so v * M gives view coordinates, and the fourth row moves the eye to
    // the origin.
    D3DXVec3Normalize(&zAxis, &zAxis);
    D3DXVECTOR3 xAxis;
    // If up is parallel to the view direction, this cross product is zero, and xAxis normalises to
    // the zero vector.
    D3DXVec3Cross(&xAxis, pUp, &zAxis);
    D3DXVec3Normalize(&xAxis, &xAxis);
    D3DXVECTOR3 yAxis;
    // Already unit length, since z and x are unit vectors at right angles to each other.
    D3DXVec3Cross(&yAxis, &zAxis, &xAxis);
    *pOut = D3DXMATRIX(xAxis.x, yAxis.x, zAxis.x, 0,
                       xAxis.y, yAxis.y, zAxis.y, 0,
                       xAxis.z, yAxis.z, zAxis.z, 0,
                       -D3DXVec3Dot(&xAxis, pEye), -D3DXVec3Dot(&yAxis, pEye), -D3DXVec3Dot(&zAxis, pEye), 1);
    return pOut;
}
} // namespace

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp)
{
    // Left-handed: the view's z axis points from the eye toward the look-at point.
    return LookAlong(pOut, pEye, *pAt - *pEye, pUp);
}

// Right-handed: the view's z axis points from the look-at point back to the
// eye.
D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp)
{
    return LookAlong(pOut, pEye, *pEye - *pAt, pUp);
}

D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* pOut, float w, float h, float zn, float zf)
{
    // After the divide by w = z, q maps zn to 0 and zf to 1. For example, zn = 1 and zf = 101 give
    // q = 1.01, and z = 101 gives (101*1.01 - 1.01)/101 = 1. w and h are the size of the view at
    // the near plane.
    const float q = zf / (zf - zn);
    *pOut = D3DXMATRIX(2 * zn / w, 0, 0, 0, 0, 2 * zn / h, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0);
    return pOut;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fFovY, float fAspect, float zn, float zf)
{
    // For example, a 90-degree fFovY gives tan(45 degrees) = 1, so yScale = 1, and an aspect of
    // 16/9 gives xScale = 0.5625.
    const float yScale = 1.0f / std::tan(fFovY / 2);
    const float xScale = yScale / fAspect;
    const float q = zf / (zf - zn);
    *pOut = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0);
    return pOut;
}

// Maps depth linearly as (z - zn)/(zf - zn), with no divide by w. For example, zn = 1 and zf = 11
// put z = 6 at 0.5.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* pOut, float w, float h, float zn, float zf)
{
    *pOut = D3DXMATRIX(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / (zf - zn), 0, 0, 0, zn / (zn - zf), 1);
    return pOut;
}

// The product Tsc^-1 * Rsr^-1 * S * Rsr * Tsc * Trc^-1 * R * Trc * T, where
// Tsc and Trc move the origin to the scaling and the rotation centre.
D3DXMATRIX* D3DXMatrixTransformation2D(D3DXMATRIX* pOut, const D3DXVECTOR2* pScalingCenter, float fScalingRotation,
                                       const D3DXVECTOR2* pScaling, const D3DXVECTOR2* pRotationCenter,
                                       float fRotation, const D3DXVECTOR2* pTranslation)
{
    // Null arguments fall back to defaults: zero centres and translation, and a scaling of 1 on
    // both axes.
    const D3DXVECTOR2 scalingCenter = pScalingCenter != nullptr ? *pScalingCenter : D3DXVECTOR2();
    const D3DXVECTOR2 scaling = pScaling != nullptr ? *pScaling : D3DXVECTOR2(1.0f, 1.0f);
    const D3DXVECTOR2 rotationCenter = pRotationCenter != nullptr ? *pRotationCenter : D3DXVECTOR2();
    const D3DXVECTOR2 translation = pTranslation != nullptr ? *pTranslation : D3DXVECTOR2();

    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, scaling.x, scaling.y, 1.0f);

    // The scaling is done in a frame turned by fScalingRotation about the scaling centre, then
    // turned back. The factors read left to right in the order they apply.
    const D3DXMATRIX scalePart = MakeTranslation(-scalingCenter) * MakeRotationZ(-fScalingRotation) * scale *
                                 MakeRotationZ(fScalingRotation) * MakeTranslation(scalingCenter);
    // Rotates about the rotation centre by moving it to the origin, turning, and moving back. The
    // translation applies last of all.
    const D3DXMATRIX rotationPart =
        MakeTranslation(-rotationCenter) * MakeRotationZ(fRotation) * MakeTranslation(rotationCenter);
    *pOut = scalePart * rotationPart * MakeTranslation(translation);
    return pOut;
}

// --- Quaternions ----------------------------------------------------------

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* pOut)
{
    *pOut = D3DXQUATERNION(0.0f, 0.0f, 0.0f, 1.0f);
    return pOut;
}

float D3DXQuaternionDot(const D3DXQUATERNION* pQ1, const D3DXQUATERNION* pQ2)
{
    return pQ1->x * pQ2->x + pQ1->y * pQ2->y + pQ1->z * pQ2->z + pQ1->w * pQ2->w;
}

float D3DXQuaternionLength(const D3DXQUATERNION* pQ)
{
    return std::sqrt(D3DXQuaternionDot(pQ, pQ));
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ)
{
    // A zero-length quaternion gives a default-constructed one instead of dividing by zero.
    const float fLength = D3DXQuaternionLength(pQ);
    *pOut = fLength > 0.0f ? *pQ / fLength : D3DXQUATERNION();
    return pOut;
}

// The Hamilton product pQ2 pQ1: applied to a vector, pQ1 acts first.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ1, const D3DXQUATERNION* pQ2)
{
    // Copies are taken first, so pOut may alias either input. a is pQ2 and b is pQ1, which puts
    // pQ2 on the left of the Hamilton product.
    const D3DXQUATERNION a = *pQ2;
    const D3DXQUATERNION b = *pQ1;
    *pOut = D3DXQUATERNION(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                           a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                           a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                           a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
    return pOut;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* pOut, const D3DXVECTOR3* pAxis, float fAngle)
{
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, pAxis);
    // Half the angle goes into the quaternion. For example, axis (0,0,2) and angle pi give n =
    // (0,0,1) and (0,0,sin(pi/2), cos(pi/2)) = (0,0,1,0).
    const float s = std::sin(fAngle / 2);
    *pOut = D3DXQUATERNION(n.x * s, n.y * s, n.z * s, std::cos(fAngle / 2));
    return pOut;
}

// Reads the quaternion off the largest of w, x, y and z, the one the
// diagonal determines most precisely, and the rest off the off-diagonal sums
// and differences.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* pOut, const D3DXMATRIX* pM)
{
    const D3DXMATRIX& m = *pM;
    const float fTrace = m._11 + m._22 + m._33;
    D3DXQUATERNION q;
    if (fTrace > 0.0f)
    {
        // s is 4w. For the identity, the trace is 3, s = sqrt(4)*2 = 4, and w = 1 with x, y and z
        // at 0.
        const float s = std::sqrt(fTrace + 1.0f) * 2;
        q = D3DXQUATERNION((m._23 - m._32) / s, (m._31 - m._13) / s, (m._12 - m._21) / s, s / 4);
    }
    else if (m._11 >= m._22 && m._11 >= m._33)
    {
        // Here x is the largest component, so s = 4x and the others are divided by it.
        const float s = std::sqrt(1.0f + m._11 - m._22 - m._33) * 2;
        q = D3DXQUATERNION(s / 4, (m._12 + m._21) / s, (m._13 + m._31) / s, (m._23 - m._32) / s);
    }
    else if (m._22 >= m._33)
    {
        // Here y is the largest component, so s = 4y.
        const float s = std::sqrt(1.0f + m._22 - m._11 - m._33) * 2;
        q = D3DXQUATERNION((m._12 + m._21) / s, s / 4, (m._23 + m._32) / s, (m._31 - m._13) / s);
    }
    else
    {
        // Here z is the largest component, so s = 4z.
        const float s = std::sqrt(1.0f + m._33 - m._11 - m._22) * 2;
        q = D3DXQUATERNION((m._13 + m._31) / s, (m._23 + m._32) / s, s / 4, (m._12 - m._21) / s);
    }
    *pOut = q;
    return pOut;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ1, const D3DXQUATERNION* pQ2,
                                    float t)
{
    float fCos = D3DXQuaternionDot(pQ1, pQ2);
    float fSign = 1.0f;
    // q and -q are the same rotation. Flipping the sign of the second term makes the interpolation
    // take the shorter arc.
    if (fCos < 0.0f)
    {
        fCos = -fCos;
        fSign = -1.0f;
    }

    // Nearly equal rotations: the arc is too short for sin to divide by.
    float s1 = 1.0f - t;
    float s2 = t;
    if (fCos < 1.0f - 1e-6f)
    {
        const float fAngle = std::acos(fCos);
        const float fSin = std::sin(fAngle);
        // For example, t = 0.5 and fCos = 0 give an angle of pi/2 and sin = 1, so both weights are
        // sin(pi/4), about 0.707.
        s1 = std::sin((1.0f - t) * fAngle) / fSin;
        s2 = std::sin(t * fAngle) / fSin;
    }
    *pOut = *pQ1 * s1 + *pQ2 * (s2 * fSign);
    return pOut;
}

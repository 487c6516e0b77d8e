#include "core/MathHelpers.h"

#include <cmath>

namespace
{

// Below this |dir . n| a line counts as parallel to a plane.
constexpr float PARALLEL_EPSILON = 1e-10f;

// Two 2D directions count as parallel when the sine of their angle is below
// this; nearer to parallel the meeting point is lost in rounding.
constexpr float PARALLEL_SINE_2D = 1e-6f;

// Slack, in world units, by which a segment meeting point may lie beyond a
// segment's extent.
constexpr float SEGMENT_SLACK = 0.1f;

float Cross2D(const D3DXVECTOR2& a, const D3DXVECTOR2& b)
{
    return a.x * b.y - a.y * b.x;
}

float Length2D(const D3DXVECTOR2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

bool WithinSegmentExtent(const D3DXVECTOR2& point, const D3DXVECTOR2& first, const D3DXVECTOR2& second)
{
    return std::fabs(point.x - first.x) < std::fabs(second.x - first.x) + SEGMENT_SLACK &&
           std::fabs(point.y - first.y) < std::fabs(second.y - first.y) + SEGMENT_SLACK;
}

} // namespace

void ProjectVector(const D3DXVECTOR3& a, const D3DXVECTOR3& b, D3DXVECTOR3& out)
{
    out = a * (D3DXVec3Dot(&b, &a) / D3DXVec3Dot(&a, &a));
}

void ReflectVector(const D3DXVECTOR3& n, const D3DXVECTOR3& v, D3DXVECTOR3& out)
{
    out = v - n * (2.0f * (D3DXVec3Dot(&v, &n) / D3DXVec3Dot(&n, &n)));
}

bool SameSideTest(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& p, const D3DXVECTOR3& q)
{
    const D3DXVECTOR3 edge = b - a;
    const D3DXVECTOR3 toP = p - a;
    const D3DXVECTOR3 toQ = q - a;
    D3DXVECTOR3 crossP;
    D3DXVECTOR3 crossQ;
    D3DXVec3Cross(&crossP, &edge, &toP);
    D3DXVec3Cross(&crossQ, &edge, &toQ);
    return D3DXVec3Dot(&crossP, &crossQ) >= 0.0f;
}

bool PointInTriangle(const D3DXVECTOR3& t0, const D3DXVECTOR3& t1, const D3DXVECTOR3& t2, const D3DXVECTOR3& p)
{
    return SameSideTest(t1, t2, p, t0) && SameSideTest(t0, t2, p, t1) && SameSideTest(t0, t1, p, t2);
}

bool IntersectRayPlane(const D3DXVECTOR3& origin, const D3DXVECTOR3& dir, const D3DXVECTOR3& planePoint,
                       const D3DXVECTOR3& planeNormal, bool bOneSided, D3DXVECTOR3* pHitPoint, float* pT)
{
    const float k = D3DXVec3Dot(&dir, &planeNormal);
    const bool bMiss = bOneSided ? !(k > 0.0f) : (k > -PARALLEL_EPSILON && k < PARALLEL_EPSILON);
    if (bMiss)
    {
        return false;
    }

    const D3DXVECTOR3 toPlane = planePoint - origin;
    const float t = D3DXVec3Dot(&toPlane, &planeNormal) / k;
    if (pHitPoint != nullptr)
    {
        *pHitPoint = origin + dir * t;
    }
    if (pT != nullptr)
    {
        *pT = t;
    }
    return true;
}

bool TransformToLocal(const D3DXMATRIX& matrix, const D3DXVECTOR3& point, D3DXVECTOR3& out)
{
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, &matrix) == nullptr)
    {
        return false;
    }
    D3DXVec3TransformCoord(&out, &point, &inverse);
    return true;
}

bool IntersectLines2D(const D3DXVECTOR2& point0, const D3DXVECTOR2& dir0, const D3DXVECTOR2& point1,
                      const D3DXVECTOR2& dir1, D3DXVECTOR2& out)
{
    const float fDenominator = Cross2D(dir0, dir1);
    if (std::fabs(fDenominator) <= PARALLEL_SINE_2D * Length2D(dir0) * Length2D(dir1))
    {
        return false;
    }

    // point0 + s dir0 = point1 + t dir1; crossing both sides with dir1
    // removes t.
    const float s = Cross2D(point1 - point0, dir1) / fDenominator;
    out = point0 + dir0 * s;
    return true;
}

bool IntersectSegments2D(const D3DXVECTOR2& a0, const D3DXVECTOR2& a1, const D3DXVECTOR2& b0, const D3DXVECTOR2& b1,
                         D3DXVECTOR2& out)
{
    if (!IntersectLines2D(a0, a1 - a0, b0, b1 - b0, out))
    {
        return false;
    }
    return WithinSegmentExtent(out, a0, a1) && WithinSegmentExtent(out, b0, b1);
}

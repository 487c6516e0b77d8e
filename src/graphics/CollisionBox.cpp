/*
 * Builds an oriented box from an origin and three edges, and tests points, spheres and other boxes
 * against it as its matrices place it. Place turns the local corners, face points and normals into
 * world space and keeps them, together with copies of the matrices that produced them. Every test
 * calls Place first, so a box tested against many neighbours while its matrices hold the same bits
 * is transformed once. Every inside test goes through IsInside, which checks a point against the
 * six face planes.
 */
#include "graphics/CollisionBox.h"

#include <cstring>

namespace
{
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    D3DXVECTOR3 result;
    D3DXVec3Cross(&result, &a, &b);
    return result;
}
} // namespace

CCollisionBox::CCollisionBox()
{
    CCollisionBox::Clear();
}

bool CCollisionBox::Clear()
{
    m_pParentMatrix = nullptr;
    m_pMatrix = nullptr;
    // m_bPlaced off makes the next Place compute the box again.
    m_bPlaced = false;
    return false;
}

void CCollisionBox::SetupBox(const D3DXVECTOR3& origin, const D3DXVECTOR3& axis0, const D3DXVECTOR3& axis1,
                             const D3DXVECTOR3& axis2, const D3DXMATRIX* pMatrix, const D3DXMATRIX* pParent)
{
    m_vAxis0 = axis0;
    m_vAxis1 = axis1;
    m_vAxis2 = axis2;

    // Corners 0 to 3 go round the face at the origin through axis1 and axis2; corners 4 to 7 are
    // the same face moved by axis0.
    m_vCorners[0] = origin;
    m_vCorners[1] = origin + axis1;
    m_vCorners[2] = origin + axis1 + axis2;
    m_vCorners[3] = origin + axis2;
    m_vCorners[4] = origin + axis0;
    m_vCorners[5] = origin + axis0 + axis1;
    m_vCorners[6] = origin + axis0 + axis1 + axis2;
    m_vCorners[7] = origin + axis0 + axis2;

    // For a right-handed edge triple every normal points out of the box.
    m_vFacePoints[0] = origin;
    // Faces come in opposite pairs: 0 and 1 across axis1, 2 and 3 across axis0, 4 and 5 across
    // axis2. With InitFromBounds edges (0, 0, dz), (dx, 0, 0), (0, dy, 0), face 0 gets normal (-dy
    // dz, 0, 0), pointing from min.x away from the box.
    m_vFaceNormals[0] = Cross(axis0, axis2);
    m_vFacePoints[1] = origin + axis1;
    m_vFaceNormals[1] = Cross(axis2, axis0);
    m_vFacePoints[2] = origin;
    m_vFaceNormals[2] = Cross(axis2, axis1);
    m_vFacePoints[3] = origin + axis0;
    m_vFaceNormals[3] = Cross(axis1, axis2);
    m_vFacePoints[4] = origin;
    m_vFaceNormals[4] = Cross(axis1, axis0);
    m_vFacePoints[5] = origin + axis2;
    m_vFaceNormals[5] = Cross(axis0, axis1);

    m_pMatrix = pMatrix;
    m_pParentMatrix = pParent;
    // The box is new, so no placement made from its earlier matrices is kept.
    m_u32ModeMask = 1;
    m_bPlaced = false;
}

void CCollisionBox::InitFromBounds(const D3DXVECTOR3& min, const D3DXVECTOR3& max, const D3DXMATRIX* pMatrix,
                                   const D3DXMATRIX* pParent)
{
    // min (0, 0, 0) and max (2, 3, 4) give the edges (0, 0, 4), (2, 0, 0) and (0, 3, 0).
    const D3DXVECTOR3 d = max - min;
    SetupBox(min, D3DXVECTOR3(0.0f, 0.0f, d.z), D3DXVECTOR3(d.x, 0.0f, 0.0f), D3DXVECTOR3(0.0f, d.y, 0.0f), pMatrix,
             pParent);
}

void CCollisionBox::InitFromAxes(const D3DXVECTOR3& origin, float lz, float lx, float ly, const D3DXMATRIX* pMatrix,
                                 const D3DXMATRIX* pParent)
{
    SetupBox(origin, D3DXVECTOR3(0.0f, 0.0f, lz), D3DXVECTOR3(lx, 0.0f, 0.0f), D3DXVECTOR3(0.0f, ly, 0.0f), pMatrix,
             pParent);
}

bool CCollisionBox::IsPlacedByMatricesNow() const
{
    // Bit for bit: the same bits place the box where it was placed.
    return m_bPlaced && std::memcmp(&m_PlacedBy, m_pMatrix, sizeof(D3DXMATRIX)) == 0 &&
           (!m_pParentMatrix || std::memcmp(&m_PlacedByParent, m_pParentMatrix, sizeof(D3DXMATRIX)) == 0);
}

const CCollisionBox::Placed& CCollisionBox::Place() const
{
    if (IsPlacedByMatricesNow())
    {
        return m_Placed;
    }
    // Row vectors: the box's own matrix first, then its parent's.
    D3DXMATRIX world = *m_pMatrix;
    // The copies are stored before the transform so that the next IsPlacedByMatricesNow compares
    // against exactly the values used here.
    m_PlacedBy = *m_pMatrix;
    if (m_pParentMatrix)
    {
        m_PlacedByParent = *m_pParentMatrix;
        D3DXMatrixMultiply(&world, m_pMatrix, m_pParentMatrix);
    }
    for (int i = 0; i < 8; ++i)
    {
        D3DXVec3TransformCoord(&m_Placed.m_Corners[i], &m_vCorners[i], &world);
    }
    for (int i = 0; i < 6; ++i)
    {
        D3DXVec3TransformCoord(&m_Placed.m_FacePoints[i], &m_vFacePoints[i], &world);
        // TransformNormal leaves out the translation; IsInside uses only the sign of a dot
        // product, so the normals need not have length one.
        D3DXVec3TransformNormal(&m_Placed.m_FaceNormals[i], &m_vFaceNormals[i], &world);
    }
    m_bPlaced = true;
    return m_Placed;
}

bool CCollisionBox::IsInside(const Placed& placed, const D3DXVECTOR3& point)
{
    for (int i = 0; i < 6; ++i)
    {
        const D3DXVECTOR3 offset = point - placed.m_FacePoints[i];
        // The negated test makes a point on a plane (dot 0) or a NaN dot outside. For the box from
        // 0 to (2, 3, 4) placed by the identity, the point (1, 1, 1) gives a dot of -12 against
        // face 0 and passes it.
        if (!(D3DXVec3Dot(&offset, &placed.m_FaceNormals[i]) < 0.0f))
        {
            return false;
        }
    }
    return true;
}

bool CCollisionBox::TestPoint(const D3DXVECTOR3& point, u32 u32Mode) const
{
    if (!Accepts(u32Mode))
    {
        return false;
    }
    return IsInside(Place(), point);
}

bool CCollisionBox::TestSphere(const D3DXVECTOR3& centre, float fRadiusSq, u32 u32Mode) const
{
    if (!Accepts(u32Mode))
    {
        return false;
    }
    const Placed& placed = Place();
    for (const D3DXVECTOR3& corner : placed.m_Corners)
    {
        const D3DXVECTOR3 offset = corner - centre;
        // A corner exactly on the sphere's surface counts as a hit (<=).
        if (D3DXVec3LengthSq(&offset) <= fRadiusSq)
        {
            return true;
        }
    }
    return IsInside(placed, centre);
}

bool CCollisionBox::TestBox(const CCollisionBox& other, u32 u32ModeThis, u32 u32ModeOther) const
{
    if (!Accepts(u32ModeThis) || !other.Accepts(u32ModeOther))
    {
        return false;
    }
    const Placed& mine = Place();
    // Both boxes are placed before the loops, each through its own cached placement.
    const Placed& theirs = other.Place();
    for (const D3DXVECTOR3& corner : mine.m_Corners)
    {
        if (IsInside(theirs, corner))
        {
            return true;
        }
    }
    for (const D3DXVECTOR3& corner : theirs.m_Corners)
    {
        if (IsInside(mine, corner))
        {
            return true;
        }
    }
    return false;
}

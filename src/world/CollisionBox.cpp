/*
 * Derives a box's local geometry from its origin and three edges. SetupBox stores its eight
 * corners, one point on each face and each face's outward normal, and keeps pointers to the
 * placing matrices rather than copies of them. Clear only nulls those pointers.
 */
#include "world/CollisionBox.h"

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
    return false;
}

void CCollisionBox::SetupBox(const D3DXVECTOR3& origin, const D3DXVECTOR3& axis0, const D3DXVECTOR3& axis1,
                             const D3DXVECTOR3& axis2, const D3DXMATRIX* pMatrix, const D3DXMATRIX* pParent)
{
    m_vAxis0 = axis0;
    m_vAxis1 = axis1;
    m_vAxis2 = axis2;

    // Corners 0-3 walk the face at the origin's end of axis0 (origin, +axis1, +axis1+axis2,
    // +axis2); corners 4-7 repeat that walk shifted by axis0.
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
    // Faces come in opposite pairs: 0/1 across axis1, 2/3 across axis0, 4/5 across axis2. Each
    // normal's length equals its face's area.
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
    m_u32ModeMask = 1;
}

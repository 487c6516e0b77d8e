#pragma once
// One oriented box of an object's collision shape: the parallelepiped
// origin + s a0 + t a1 + u a2 (s, t, u in 0..1) in the space of a matrix it
// points at, so that the box follows whatever that matrix holds when it is
// tested. Its corners, a point on each face and the faces' outward normals
// are kept in local space.

#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

class CCollisionBox final : public CStdInterface
{
public:
    CCollisionBox();
    CCollisionBox(const CCollisionBox&) = default;
    CCollisionBox& operator=(const CCollisionBox&) = default;
    ~CCollisionBox() = default;

    // Both matrix pointers to null.
    bool Clear() override;
    bool Release() override { return false; }

    // The box from its origin and three edges, placed by pMatrix and then by
    // pParent (either may be null; without pMatrix the box never collides).
    // The mode mask becomes 1.
    void SetupBox(const D3DXVECTOR3& origin, const D3DXVECTOR3& axis0, const D3DXVECTOR3& axis1,
                  const D3DXVECTOR3& axis2, const D3DXMATRIX* pMatrix, const D3DXMATRIX* pParent);

    D3DXVECTOR3 m_vAxis0;
    D3DXVECTOR3 m_vAxis1;
    D3DXVECTOR3 m_vAxis2;
    u32 m_u32ModeMask = 0;
    D3DXVECTOR3 m_vFacePoints[6];
    D3DXVECTOR3 m_vCorners[8];
    D3DXVECTOR3 m_vFaceNormals[6]; // not normalised
    const D3DXMATRIX* m_pParentMatrix = nullptr;
    const D3DXMATRIX* m_pMatrix = nullptr;
};

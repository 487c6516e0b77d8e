#pragma once
// One oriented box of an object's collision shape: the parallelepiped
// origin + s a0 + t a1 + u a2 (s, t, u in 0..1) in the space of a matrix it
// points at, so that the box follows whatever that matrix holds when it is
// tested. Its corners, a point on each face and the faces' outward normals
// are kept in local space. A crowd tests each box against several
// neighbours a frame, so the box keeps them as last placed, with the
// matrices that placed them, and places them again only when those matrices
// hold something else.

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
    // The axis-aligned box from min to max, edges (0, 0, dz), (dx, 0, 0),
    // (0, dy, 0).
    void InitFromBounds(const D3DXVECTOR3& min, const D3DXVECTOR3& max, const D3DXMATRIX* pMatrix,
                        const D3DXMATRIX* pParent);
    // Edges (0, 0, lz), (lx, 0, 0), (0, ly, 0) from the origin.
    void InitFromAxes(const D3DXVECTOR3& origin, float lz, float lx, float ly, const D3DXMATRIX* pMatrix,
                      const D3DXMATRIX* pParent);

    // Each is false when the box's mask lacks the mode or it has no matrix.
    // Inside means strictly inside: a point on a face is outside.
    bool TestPoint(const D3DXVECTOR3& point, u32 u32Mode) const;
    // A corner within the sphere, or the centre inside the box: a sphere
    // that only cuts a face or an edge is not seen.
    bool TestSphere(const D3DXVECTOR3& centre, float fRadiusSq, u32 u32Mode) const;
    // A corner of either box inside the other: two boxes that cross without
    // a corner inside each other are not seen.
    bool TestBox(const CCollisionBox& other, u32 u32ModeThis, u32 u32ModeOther) const;

private:
    // The corners, face points and normals placed by the matrices as they
    // stand now.
    struct Placed
    {
        D3DXVECTOR3 m_Corners[8];
        D3DXVECTOR3 m_FacePoints[6];
        D3DXVECTOR3 m_FaceNormals[6];
    };
    bool Accepts(u32 u32Mode) const { return (m_u32ModeMask & u32Mode) != 0 && m_pMatrix; }
    // The box as the matrices place it now.
    const Placed& Place() const;
    bool IsPlacedByMatricesNow() const;
    static bool IsInside(const Placed& placed, const D3DXVECTOR3& point);

    mutable Placed m_Placed;
    mutable D3DXMATRIX m_PlacedBy;       // the matrix's value when m_Placed was made
    mutable D3DXMATRIX m_PlacedByParent; // the parent's, when it has one
    mutable bool m_bPlaced = false;

public:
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

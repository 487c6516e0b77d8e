#pragma once
// The collision shape of a level object: the boxes its mesh gives it, held
// by value. The boxes point at the matrices that place them.

#include "core/StdInterface.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "world/CollisionBox.h"

#include <vector>

class CCollisionMesh : public CStdInterface
{
public:
    CCollisionMesh() = default;
    ~CCollisionMesh() = default;

    // Empties the box list.
    bool Release() override;

    // Replaces every box with one centred on x and y and running from z = 0
    // to z = fDepth: edges (0, 0, fDepth), (fWidth, 0, 0), (0, fHeight, 0)
    // from the origin (-fWidth / 2, -fHeight / 2, 0).
    void SetBox(float fHeight, float fDepth, float fWidth, const D3DXMATRIX* pMatrix, const D3DXMATRIX* pParent);

    // With a squared radius of exactly 0 only the centre is tested. Boxes
    // in list order; the first hit wins.
    bool IntersectsSphere(const D3DXVECTOR3& centre, u32 u32Mode, float fRadiusSq) const;
    // Some box of this mesh (in this mode) against some box of the other
    // (in its mode).
    bool Intersects(const CCollisionMesh& other, u32 u32ModeThis, u32 u32ModeOther) const;

    std::vector<CCollisionBox> m_Boxes;
};

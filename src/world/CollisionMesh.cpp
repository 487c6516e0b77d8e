/*
 * Holds an object's collision boxes by value and tests them, box by box, against a point, a sphere
 * or another mesh's boxes. Each test returns as soon as one pair hits.
 */
#include "world/CollisionMesh.h"

bool CCollisionMesh::Release()
{
    m_Boxes.clear();
    return CStdInterface::Release();
}

void CCollisionMesh::SetBox(float fHeight, float fDepth, float fWidth, const D3DXMATRIX* pMatrix,
                            const D3DXMATRIX* pParent)
{
    // Emptying first leaves exactly one box after the call.
    Release();
    CCollisionBox& box = m_Boxes.emplace_back();
    // The edges run along z, x and y, a right-handed triple for positive sizes. For example,
    // height 2, depth 4 and width 6 give x -3..3, y -1..1, z 0..4.
    box.SetupBox(D3DXVECTOR3(-fWidth / 2.0f, -fHeight / 2.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, fDepth),
                 D3DXVECTOR3(fWidth, 0.0f, 0.0f), D3DXVECTOR3(0.0f, fHeight, 0.0f), pMatrix, pParent);
}

bool CCollisionMesh::IntersectsSphere(const D3DXVECTOR3& centre, u32 u32Mode, float fRadiusSq) const
{
    for (const CCollisionBox& box : m_Boxes)
    {
        if (fRadiusSq == 0.0f ? box.TestPoint(centre, u32Mode) : box.TestSphere(centre, fRadiusSq, u32Mode))
        {
            return true;
        }
    }
    return false;
}

bool CCollisionMesh::Intersects(const CCollisionMesh& other, u32 u32ModeThis, u32 u32ModeOther) const
{
    for (const CCollisionBox& box : m_Boxes)
    {
        for (const CCollisionBox& otherBox : other.m_Boxes)
        {
            // A mesh with no boxes, on either side, never intersects.
            if (box.TestBox(otherBox, u32ModeThis, u32ModeOther))
            {
                return true;
            }
        }
    }
    return false;
}

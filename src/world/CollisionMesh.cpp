#include "world/CollisionMesh.h"

bool CCollisionMesh::Release()
{
    m_Boxes.clear();
    return CStdInterface::Release();
}

void CCollisionMesh::SetBox(float fHeight, float fDepth, float fWidth, const D3DXMATRIX* pMatrix,
                            const D3DXMATRIX* pParent)
{
    Release();
    CCollisionBox& box = m_Boxes.emplace_back();
    box.SetupBox(D3DXVECTOR3(-fWidth / 2.0f, -fHeight / 2.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, fDepth),
                 D3DXVECTOR3(fWidth, 0.0f, 0.0f), D3DXVECTOR3(0.0f, fHeight, 0.0f), pMatrix, pParent);
}

/*
 * Holds a level object's collision boxes, builds them from a size, from a mesh's vertex bounds or
 * from a whole frame tree, and answers whether a point, a sphere or another mesh's boxes meet any
 * of them. BuildFromFrames walks the tree with AddFrameBoxes, which adds one box for each mesh
 * container that has a mesh and follows skin bones by name through m_pFrameRoot. m_pFrameRoot
 * therefore holds the tree only for the length of that walk. Queries stop at the first box that
 * hits.
 */
#include "graphics/CollisionMesh.h"

#include "core/Log.h"
#include "graphics/MeshContainer.h"
#include "graphics/MeshFrame.h"
#include "platform/d3dx9/D3DXMeshFunctions.h"
#include "platform/d3dx9/ID3DXMesh.h"
#include "platform/d3dx9/ID3DXSkinInfo.h"

#include <algorithm>

bool CCollisionMesh::Clear()
{
    m_pFrameRoot = nullptr;
    return false;
}

bool CCollisionMesh::Release()
{
    m_Boxes.clear();
    return CStdInterface::Release();
}

void CCollisionMesh::SetBox(float fHeight, float fDepth, float fWidth, const D3DXMATRIX* pMatrix,
                            const D3DXMATRIX* pParent)
{
    // Release empties the list, so SetBox always leaves exactly one box.
    Release();
    CCollisionBox& box = m_Boxes.emplace_back();
    // Height 2, depth 1 and width 4 give the origin (-2, -1, 0) and a box over x -2..2, y -1..1, z
    // 0..1.
    box.SetupBox(D3DXVECTOR3(-fWidth / 2.0f, -fHeight / 2.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, fDepth),
                 D3DXVECTOR3(fWidth, 0.0f, 0.0f), D3DXVECTOR3(0.0f, fHeight, 0.0f), pMatrix, pParent);
}

void CCollisionMesh::AddBox(ID3DXMesh* pMesh, const D3DXMATRIX* pMatrix, const D3DXMATRIX* pParent)
{
    const char* const label = "CCollisionMesh::AddBox";
    D3DXVECTOR3* pFirstPosition = nullptr;
    // D3DXComputeBoundingBox reads a position at the start of each vertex, stepping by the stride,
    // so the buffer is locked as positions.
    HRESULT hr = pMesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&pFirstPosition));
    if (FAILED(hr))
    {
        g_Log.Write(label, "Error in pMesh->LockVertexBuffer( D3DLOCK_READONLY, (void **)&pFirstPosition )", hr);
        return;
    }
    D3DXVECTOR3 min;
    D3DXVECTOR3 max;
    const HRESULT hrBounds =
        D3DXComputeBoundingBox(pFirstPosition, pMesh->GetNumVertices(), pMesh->GetNumBytesPerVertex(), &min, &max);
    if (FAILED(hrBounds))
    {
        g_Log.Write(label, "Error in D3DXComputeBoundingBox( pFirstPosition, u32NumVertices, u32Stride, &min, &max )",
                    hrBounds);
    }
    // The buffer is unlocked whether or not the bounds were found, so a failure does not leave it
    // locked.
    hr = pMesh->UnlockVertexBuffer();
    if (FAILED(hr))
    {
        g_Log.Write(label, "Error in pMesh->UnlockVertexBuffer()", hr);
    }
    // min and max hold nothing usable unless the bounds call succeeded.
    if (SUCCEEDED(hrBounds))
    {
        m_Boxes.emplace_back().InitFromBounds(min, max, pMatrix, pParent);
    }
}

void CCollisionMesh::AddBoxFromBounds(const D3DXVECTOR3& min, const D3DXVECTOR3& max, u32 u32ModeMask,
                                      const D3DXMATRIX* pMatrix, const D3DXMATRIX* pParent)
{
    CCollisionBox& box = m_Boxes.emplace_back();
    box.InitFromBounds(min, max, pMatrix, pParent);
    // This comes after InitFromBounds because SetupBox sets the mask to 1.
    box.m_u32ModeMask = u32ModeMask;
}

void CCollisionMesh::BuildFromFrames(MeshFrame* pFrameRoot)
{
    Release();
    m_pFrameRoot = pFrameRoot;
    AddFrameBoxes(pFrameRoot);
    // The root is forgotten once the walk ends, so no tree is held between builds.
    m_pFrameRoot = nullptr;
}

void CCollisionMesh::AddFrameBoxes(MeshFrame* pFrame)
{
    std::vector<const MeshFrame*> visited;
    AddFrameBoxes(pFrame, visited);
}

void CCollisionMesh::AddFrameBoxes(MeshFrame* pFrame, std::vector<const MeshFrame*>& visited)
{
    // A frame seen before was walked, or is being walked, with all it leads to.
    if (!pFrame || std::find(visited.begin(), visited.end(), pFrame) != visited.end())
    {
        return;
    }
    visited.push_back(pFrame);
    for (D3DXMESHCONTAINER* p = pFrame->pMeshContainer; p; p = p->pNextMeshContainer)
    {
        if (!p->MeshData.pMesh)
        {
            continue;
        }
        // The box keeps a pointer to the frame's combined matrix, so it follows the frame as it
        // animates, and the frame must outlive the box.
        AddBox(p->MeshData.pMesh, &pFrame->m_CombinedTransformationMatrix, nullptr);
        if (const ID3DXSkinInfo* pSkinInfo = p->pSkinInfo)
        {
            for (DWORD u32Bone = 0; u32Bone < pSkinInfo->GetNumBones(); ++u32Bone)
            {
                // D3DXFrameFind gives null for a name it does not find, and the call then returns
                // at once.
                AddFrameBoxes(static_cast<MeshFrame*>(D3DXFrameFind(m_pFrameRoot, pSkinInfo->GetBoneName(u32Bone))),
                              visited);
            }
        }
    }
    // Siblings are walked before children, and each call passes the same visited list, so the
    // recursion goes as deep as the longest chain of siblings and children.
    AddFrameBoxes(static_cast<MeshFrame*>(pFrame->pFrameSibling), visited);
    AddFrameBoxes(static_cast<MeshFrame*>(pFrame->pFrameFirstChild), visited);
}

bool CCollisionMesh::IntersectsSphere(const D3DXVECTOR3& centre, u32 u32Mode, float fRadiusSq) const
{
    for (const CCollisionBox& box : m_Boxes)
    {
        // A squared radius of 0 uses TestPoint, which needs the centre strictly inside a box.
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
            // Each box of this mesh is tested against each box of the other, n times m TestBox
            // calls at most, and each call reuses both boxes' cached placements.
            if (box.TestBox(otherBox, u32ModeThis, u32ModeOther))
            {
                return true;
            }
        }
    }
    return false;
}

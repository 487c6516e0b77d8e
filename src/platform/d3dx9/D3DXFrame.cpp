/*
 * Walks frame trees three ways: freeing them through the caller's allocator, finding a frame by
 * name, and bounding their meshes with a sphere. Each function loops across siblings and recurses
 * into the first child, so one call covers the given frame, every later sibling and all their
 * descendants. The sphere is built by gathering every transformed vertex position into one array
 * and handing it to D3DXComputeBoundingSphere.
 */
#include "platform/d3dx9/D3DXFrame.h"

#include "platform/d3d9/D3D9Types.h"
#include "platform/d3dx9/D3DXMeshFunctions.h"
#include "platform/d3dx9/ID3DXMesh.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Appends every vertex position of the tree's meshes, placed by the frames'
// combined matrices.
void CollectPositions(const D3DXFRAME* pFrame, const D3DXMATRIX& parent, std::vector<D3DXVECTOR3>& positions)
{
    for (; pFrame; pFrame = pFrame->pFrameSibling)
    {
        // Row vectors mean a vertex goes through its own frame's matrix first, then its
        // ancestors'. For example, a child translated by (1,0,0) under a parent translated by
        // (0,2,0) places a vertex at the origin at (1,2,0).
        const D3DXMATRIX combined = pFrame->TransformationMatrix * parent;
        for (const D3DXMESHCONTAINER* pContainer = pFrame->pMeshContainer; pContainer;
             pContainer = pContainer->pNextMeshContainer)
        {
            ID3DXMesh* pMesh = pContainer->MeshData.pMesh;
            void* pVertices = nullptr;
            // A container with no mesh, or whose buffer will not lock, adds nothing. The continue
            // also skips the unlock, so only locked buffers are unlocked.
            if (!pMesh || FAILED(pMesh->LockVertexBuffer(D3DLOCK_READONLY, &pVertices)))
            {
                continue;
            }
            for (DWORD i = 0; i < pMesh->GetNumVertices(); ++i)
            {
                D3DXVECTOR3 position;
                // Takes the first three floats of each vertex as its position, stepping by the
                // mesh's vertex size. memcpy reads them without the byte buffer needing float
                // alignment.
                std::memcpy(&position,
                            static_cast<const unsigned char*>(pVertices) +
                                static_cast<size_t>(i) * pMesh->GetNumBytesPerVertex(),
                            sizeof(position));
                D3DXVec3TransformCoord(&position, &position, &combined);
                positions.push_back(position);
            }
            pMesh->UnlockVertexBuffer();
        }
        // Children are placed under this frame's combined matrix, while the loop's siblings keep
        // the same parent.
        CollectPositions(pFrame->pFrameFirstChild, combined, positions);
    }
}
} // namespace

HRESULT D3DXFrameDestroy(D3DXFRAME* pFrameRoot, ID3DXAllocateHierarchy* pAllocator)
{
    if (!pAllocator)
    {
        // A null root with a valid allocator skips the loop and returns D3D_OK.
        return D3DERR_INVALIDCALL;
    }
    HRESULT hrResult = D3D_OK;
    while (pFrameRoot)
    {
        // Read before DestroyFrame frees the frame.
        D3DXFRAME* pNextSibling = pFrameRoot->pFrameSibling;
        const HRESULT hrChildren = D3DXFrameDestroy(pFrameRoot->pFrameFirstChild, pAllocator);
        // Keeps the latest failure but goes on, so the rest of the tree is still freed. Children
        // go first, then containers, then the frame itself.
        hrResult = FAILED(hrChildren) ? hrChildren : hrResult;
        D3DXMESHCONTAINER* pContainer = pFrameRoot->pMeshContainer;
        while (pContainer)
        {
            D3DXMESHCONTAINER* pNextContainer = pContainer->pNextMeshContainer;
            const HRESULT hr = pAllocator->DestroyMeshContainer(pContainer);
            hrResult = FAILED(hr) ? hr : hrResult;
            pContainer = pNextContainer;
        }
        const HRESULT hr = pAllocator->DestroyFrame(pFrameRoot);
        hrResult = FAILED(hr) ? hr : hrResult;
        pFrameRoot = pNextSibling;
    }
    return hrResult;
}

D3DXFRAME* D3DXFrameFind(const D3DXFRAME* pFrameRoot, const char* pName)
{
    // A null name finds nothing. Each frame is checked before its descendants, and its descendants
    // before its later siblings.
    for (const D3DXFRAME* pFrame = pFrameRoot; pFrame && pName; pFrame = pFrame->pFrameSibling)
    {
        if (pFrame->Name && std::strcmp(pFrame->Name, pName) == 0)
        {
            return const_cast<D3DXFRAME*>(pFrame);
        }
        if (D3DXFRAME* pFound = D3DXFrameFind(pFrame->pFrameFirstChild, pName))
        {
            return pFound;
        }
    }
    return nullptr;
}

HRESULT D3DXFrameCalculateBoundingSphere(const D3DXFRAME* pFrameRoot, D3DXVECTOR3* pObjectCenter,
                                         float* pObjectRadius)
{
    if (!pFrameRoot || !pObjectCenter || !pObjectRadius)
    {
        return D3DERR_INVALIDCALL;
    }
    std::vector<D3DXVECTOR3> positions;
    // Set explicitly because a default matrix is all zeros, which would collapse every position to
    // the origin.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    CollectPositions(pFrameRoot, identity, positions);
    if (positions.empty())
    {
        return D3DERR_INVALIDCALL;
    }
    return D3DXComputeBoundingSphere(positions.data(), static_cast<DWORD>(positions.size()), sizeof(D3DXVECTOR3),
                                     pObjectCenter, pObjectRadius);
}

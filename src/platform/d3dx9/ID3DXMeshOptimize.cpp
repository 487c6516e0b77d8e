// Adjacency and the attribute sort of a mesh. Both run when a mesh is
// loaded, never per frame.

#include "platform/d3dx9/ID3DXMesh.h"

#include "platform/d3d9/IDirect3DIndexBuffer9.h"
#include "platform/d3d9/IDirect3DVertexBuffer9.h"
#include "platform/d3dx9/ID3DXBuffer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
// Marks an edge with no neighbouring face; OptimizeInplace also writes it for input neighbours
// that are not faces of the mesh.
constexpr DWORD NO_FACE = 0xFFFFFFFFu;

// One edge of one face, keyed by its two points (the smaller first).
struct FaceEdge
{
    u32 m_u32Low;
    u32 m_u32High;
    // The slot is the adjacency entry to write and, divided by 3, the face that owns the edge.
    u32 m_u32Slot; // face * 3 + edge
};

// For each vertex, the first vertex of its point: vertices are sorted by
// position, and each run whose coordinates all lie within epsilon of the
// run's first vertex is one point.
std::vector<u32> PointRepresentatives(const std::vector<D3DXVECTOR3>& positions, float fEpsilon)
{
    std::vector<u32> order(positions.size());
    std::iota(order.begin(), order.end(), 0u);
    // Ordering by x, then y, then z, then index puts vertices of equal position together, lowest
    // index first, so such a point's representative is its lowest-numbered vertex.
    std::sort(order.begin(), order.end(), [&](u32 a, u32 b) {
        const D3DXVECTOR3& pa = positions[a];
        const D3DXVECTOR3& pb = positions[b];
        if (pa.x != pb.x)
        {
            return pa.x < pb.x;
        }
        if (pa.y != pb.y)
        {
            return pa.y < pb.y;
        }
        if (pa.z != pb.z)
        {
            return pa.z < pb.z;
        }
        return a < b;
    });
    std::vector<u32> representative(positions.size());
    size_t runStart = 0;
    // Example with epsilon 0.01: v0 (0,0,0), v1 (1,0,0) and v2 (0.005,0,0) sort as v0, v2, v1; v2
    // lies within epsilon of v0 and gets 0, while v1 starts a new run, giving [0, 1, 0].
    for (size_t i = 0; i < order.size(); ++i)
    {
        const D3DXVECTOR3& first = positions[order[runStart]];
        const D3DXVECTOR3& p = positions[order[i]];
        const bool bSame = std::fabs(p.x - first.x) <= fEpsilon && std::fabs(p.y - first.y) <= fEpsilon &&
                           std::fabs(p.z - first.z) <= fEpsilon;
        if (!bSame)
        {
            runStart = i;
        }
        representative[order[i]] = order[runStart];
    }
    return representative;
}
} // namespace

HRESULT ID3DXMesh::GenerateAdjacency(float fEpsilon, DWORD* pAdjacency)
{
    if (!pAdjacency || fEpsilon < 0.0f)
    {
        return D3DERR_INVALIDCALL;
    }
    unsigned char* pVertices = nullptr;
    void* pIndices = nullptr;
    if (FAILED(m_pVertexBuffer->Lock(0, 0, reinterpret_cast<void**>(&pVertices), D3DLOCK_READONLY)))
    {
        return D3DERR_INVALIDCALL;
    }
    std::vector<D3DXVECTOR3> positions(m_u32Vertices);
    for (DWORD i = 0; i < m_u32Vertices; ++i)
    {
        positions[i] = *reinterpret_cast<const D3DXVECTOR3*>(pVertices + i * m_u32VertexSize);
    }
    m_pVertexBuffer->Unlock();
    if (FAILED(m_pIndexBuffer->Lock(0, 0, &pIndices, D3DLOCK_READONLY)))
    {
        return D3DERR_INVALIDCALL;
    }
    // Keying edges by representative lets faces that use different vertices at one position count
    // as neighbours.
    const std::vector<u32> points = PointRepresentatives(positions, fEpsilon);
    std::vector<FaceEdge> edges;
    edges.reserve(static_cast<size_t>(m_u32Faces) * 3);
    for (u32 u32Face = 0; u32Face < m_u32Faces; ++u32Face)
    {
        for (u32 u32Edge = 0; u32Edge < 3; ++u32Edge)
        {
            const u32 u32A = GetIndex(pIndices, u32Face * 3 + u32Edge);
            const u32 u32B = GetIndex(pIndices, u32Face * 3 + (u32Edge + 1) % 3);
            // An edge naming a vertex past the last is left out, so its adjacency entry stays
            // NO_FACE.
            if (u32A >= m_u32Vertices || u32B >= m_u32Vertices)
            {
                continue;
            }
            const u32 u32PointA = points[u32A];
            const u32 u32PointB = points[u32B];
            // The smaller point goes first so that an edge walked 1 to 2 by one face and 2 to 1 by
            // the other gives the same key.
            edges.push_back({std::min(u32PointA, u32PointB), std::max(u32PointA, u32PointB), u32Face * 3 + u32Edge});
        }
    }
    m_pIndexBuffer->Unlock();
    std::sort(edges.begin(), edges.end(), [](const FaceEdge& a, const FaceEdge& b) {
        return a.m_u32Low != b.m_u32Low ? a.m_u32Low < b.m_u32Low
               : a.m_u32High != b.m_u32High ? a.m_u32High < b.m_u32High : a.m_u32Slot < b.m_u32Slot;
    });
    // The caller's array must hold three entries per face; edges without a partner keep NO_FACE.
    std::fill(pAdjacency, pAdjacency + static_cast<size_t>(m_u32Faces) * 3, NO_FACE);
    // Within a run of one edge, each face takes the first other face of the
    // run: two faces of a closed surface see each other.
    size_t runStart = 0;
    while (runStart < edges.size())
    {
        size_t runEnd = runStart + 1;
        while (runEnd < edges.size() && edges[runEnd].m_u32Low == edges[runStart].m_u32Low &&
               edges[runEnd].m_u32High == edges[runStart].m_u32High)
        {
            ++runEnd;
        }
        // Example: faces 0 (0,1,2) and 1 (2,1,3) share key (1,2) at slots 1 and 3, so slot 1 takes
        // face 1 and slot 3 takes face 0. With faces A, B, C on one edge, A takes B while B and C
        // both take A.
        for (size_t i = runStart; i < runEnd; ++i)
        {
            for (size_t j = runStart; j < runEnd; ++j)
            {
                const u32 u32Other = edges[j].m_u32Slot / 3;
                if (u32Other != edges[i].m_u32Slot / 3)
                {
                    pAdjacency[edges[i].m_u32Slot] = u32Other;
                    break;
                }
            }
        }
        runStart = runEnd;
    }
    return D3D_OK;
}

HRESULT ID3DXMesh::OptimizeInplace(DWORD u32Flags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut,
                                   DWORD* pFaceRemap, ID3DXBuffer** ppVertexRemap)
{
    const bool bSort = (u32Flags & (D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE)) != 0;
    // newToOld[new face] = old face; the sort is stable, so faces keep their
    // order within a subset.
    std::vector<u32> newToOld(m_u32Faces);
    std::iota(newToOld.begin(), newToOld.end(), 0u);
    if (bSort)
    {
        // Example: attributes [1, 0, 1] give newToOld [1, 0, 2], face 0 staying before face 2.
        std::stable_sort(newToOld.begin(), newToOld.end(),
                         [&](u32 a, u32 b) { return m_Attributes[a] < m_Attributes[b]; });
    }
    void* pIndices = nullptr;
    if (FAILED(m_pIndexBuffer->Lock(0, 0, &pIndices, 0)))
    {
        return D3DERR_INVALIDCALL;
    }
    // All old indices are copied out first, since writing face by face into the locked buffer
    // would overwrite faces not yet moved.
    std::vector<DWORD> oldIndices(static_cast<size_t>(m_u32Faces) * 3);
    for (u32 i = 0; i < m_u32Faces * 3; ++i)
    {
        oldIndices[i] = GetIndex(pIndices, i);
    }
    const std::vector<DWORD> oldAttributes = m_Attributes;
    // newIndices mirrors what is written, so BuildAttributeTable can read vertex ranges after the
    // buffer is unlocked.
    std::vector<DWORD> newIndices(oldIndices.size());
    for (u32 u32New = 0; u32New < m_u32Faces; ++u32New)
    {
        const u32 u32Old = newToOld[u32New];
        m_Attributes[u32New] = oldAttributes[u32Old];
        for (u32 k = 0; k < 3; ++k)
        {
            newIndices[u32New * 3 + k] = oldIndices[u32Old * 3 + k];
            SetIndex(pIndices, u32New * 3 + k, oldIndices[u32Old * 3 + k]);
        }
    }
    m_pIndexBuffer->Unlock();
    // Without a sort the faces keep their order and the attribute table is left as it was.
    if (bSort)
    {
        BuildAttributeTable(newIndices);
    }

    if (pFaceRemap)
    {
        std::copy(newToOld.begin(), newToOld.end(), pFaceRemap);
    }
    if (pAdjacencyOut)
    {
        if (!pAdjacencyIn)
        {
            // The faces are already in their new order.
            return GenerateAdjacency(0.0f, pAdjacencyOut);
        }
        // oldToNew inverts the permutation; for newToOld [1, 0, 2] it is also [1, 0, 2].
        std::vector<u32> oldToNew(m_u32Faces);
        for (u32 u32New = 0; u32New < m_u32Faces; ++u32New)
        {
            oldToNew[newToOld[u32New]] = u32New;
        }
        for (u32 u32New = 0; u32New < m_u32Faces; ++u32New)
        {
            for (u32 k = 0; k < 3; ++k)
            {
                const DWORD u32Neighbour = pAdjacencyIn[newToOld[u32New] * 3 + k];
                // Input entries that are not faces of the mesh, NO_FACE among them, stay NO_FACE.
                pAdjacencyOut[u32New * 3 + k] = u32Neighbour < m_u32Faces ? oldToNew[u32Neighbour] : NO_FACE;
            }
        }
    }
    if (ppVertexRemap)
    {
        // Vertices keep their places.
        if (FAILED(D3DXCreateBuffer(m_u32Vertices * sizeof(DWORD), ppVertexRemap)))
        {
            return E_OUTOFMEMORY;
        }
        DWORD* pRemap = static_cast<DWORD*>((*ppVertexRemap)->GetBufferPointer());
        std::iota(pRemap, pRemap + m_u32Vertices, 0u);
    }
    return D3D_OK;
}

// Makes one range per run of equal attributes in face order, which is one range per subset only
// once the attributes are sorted.
void ID3DXMesh::BuildAttributeTable(const std::vector<DWORD>& indices)
{
    m_AttributeTable.clear();
    u32 u32Face = 0;
    while (u32Face < m_u32Faces)
    {
        D3DXATTRIBUTERANGE range = {m_Attributes[u32Face], u32Face, 0, 0, 0};
        u32 u32Low = 0xFFFFFFFFu;
        u32 u32High = 0;
        while (u32Face < m_u32Faces && m_Attributes[u32Face] == range.AttribId)
        {
            for (u32 k = 0; k < 3; ++k)
            {
                u32Low = std::min<u32>(u32Low, indices[u32Face * 3 + k]);
                u32High = std::max<u32>(u32High, indices[u32Face * 3 + k]);
            }
            ++u32Face;
        }
        range.FaceCount = u32Face - range.FaceStart;
        range.VertexStart = u32Low;
        // The range spans the lowest to highest index the subset uses; vertices are not reordered,
        // so it can take in other subsets' vertices: faces (0,1,4) and (4,5,6) give VertexStart 0
        // and VertexCount 7.
        range.VertexCount = u32High - u32Low + 1;
        m_AttributeTable.push_back(range);
    }
}

// The blended mesh of a skin: bone combinations that each fit a palette, and
// vertices that name their bones by palette entry. Runs when a mesh is
// loaded, never per frame.

#include "platform/d3dx9/ID3DXSkinInfo.h"

#include "platform/d3d9/D3D9Types.h"
#include "platform/d3d9/FVFLayout.h"
#include "platform/d3d9/IDirect3DVertexBuffer9.h"
#include "platform/d3dx9/ID3DXBuffer.h"
#include "platform/d3dx9/ID3DXMesh.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <numeric>

namespace
{
constexpr DWORD NO_BONE = 0xFFFFFFFFu;
constexpr u32 NO_VERTEX = 0xFFFFFFFFu;

struct Influence
{
    DWORD m_u32Bone;
    float m_fWeight;
};

// The (at most four) strongest bones of one vertex, their weights scaled to
// add up to 1.
struct VertexInfluences
{
    Influence m_Influences[D3DX_MAX_VERTEX_INFLUENCES];
    u32 m_u32Count = 0;
};

struct Combination
{
    DWORD m_u32Attribute;
    std::vector<DWORD> m_Bones; // sorted
    std::vector<u32> m_Faces;   // source faces, in order
};

// The position element of a format with this many blend values.
DWORD PositionWithBetas(u32 u32Betas)
{
    return D3DFVF_XYZ + 2 * (u32Betas + 1);
}

// The bones of a and b together, sorted.
std::vector<DWORD> Union(const std::vector<DWORD>& a, const std::vector<DWORD>& b)
{
    std::vector<DWORD> both;
    both.reserve(a.size() + b.size());
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
}
} // namespace

HRESULT ID3DXSkinInfo::ConvertToIndexedBlendedMesh(ID3DXMesh* pMesh, DWORD u32Options, DWORD u32PaletteSize,
                                                   const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut,
                                                   DWORD* pFaceRemap, ID3DXBuffer** ppVertexRemap,
                                                   DWORD* pMaxVertexInfl, DWORD* pNumBoneCombinations,
                                                   ID3DXBuffer** ppBoneCombinationTable, ID3DXMesh** ppMesh)
{
    if (!pMesh || !ppMesh || u32PaletteSize == 0 || pMesh->GetNumVertices() != m_u32Vertices)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppMesh = nullptr;
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    pMesh->GetDeclaration(declaration);
    CFVFLayout sourceLayout;
    if (!sourceLayout.Compute(declaration))
    {
        return D3DERR_INVALIDCALL;
    }

    // Each vertex's strongest bones.
    std::vector<VertexInfluences> influences(m_u32Vertices);
    std::vector<std::vector<Influence>> all(m_u32Vertices);
    for (DWORD u32Bone = 0; u32Bone < m_Bones.size(); ++u32Bone)
    {
        const Bone& bone = m_Bones[u32Bone];
        for (size_t i = 0; i < bone.m_Vertices.size(); ++i)
        {
            if (bone.m_Weights[i] > 0.0f)
            {
                all[bone.m_Vertices[i]].push_back({u32Bone, bone.m_Weights[i]});
            }
        }
    }
    u32 u32MaxInfluences = 1;
    for (DWORD u32Vertex = 0; u32Vertex < m_u32Vertices; ++u32Vertex)
    {
        std::vector<Influence>& list = all[u32Vertex];
        std::stable_sort(list.begin(), list.end(),
                         [](const Influence& a, const Influence& b) { return a.m_fWeight > b.m_fWeight; });
        VertexInfluences& kept = influences[u32Vertex];
        kept.m_u32Count = static_cast<u32>(std::min<size_t>(list.size(), D3DX_MAX_VERTEX_INFLUENCES));
        float fSum = 0.0f;
        for (u32 i = 0; i < kept.m_u32Count; ++i)
        {
            kept.m_Influences[i] = list[i];
            fSum += list[i].m_fWeight;
        }
        for (u32 i = 0; i < kept.m_u32Count; ++i)
        {
            kept.m_Influences[i].m_fWeight /= fSum;
        }
        u32MaxInfluences = std::max(u32MaxInfluences, kept.m_u32Count);
    }

    // The source's faces and subsets.
    const DWORD u32Faces = pMesh->GetNumFaces();
    std::vector<u32> indices(static_cast<size_t>(u32Faces) * 3);
    void* pIndices = nullptr;
    if (FAILED(pMesh->LockIndexBuffer(D3DLOCK_READONLY, &pIndices)))
    {
        return D3DERR_INVALIDCALL;
    }
    const bool b32Bit = (pMesh->GetOptions() & D3DXMESH_32BIT) != 0;
    for (size_t i = 0; i < indices.size(); ++i)
    {
        indices[i] = b32Bit ? static_cast<const u32*>(pIndices)[i] : static_cast<const u16*>(pIndices)[i];
    }
    pMesh->UnlockIndexBuffer();
    DWORD* pSourceAttributes = nullptr;
    pMesh->LockAttributeBuffer(D3DLOCK_READONLY, &pSourceAttributes);
    const std::vector<DWORD> attributes(pSourceAttributes, pSourceAttributes + u32Faces);
    pMesh->UnlockAttributeBuffer();

    // Faces in subset order; each joins the first combination of its subset
    // that still has room for its bones.
    std::vector<u32> faceOrder(u32Faces);
    std::iota(faceOrder.begin(), faceOrder.end(), 0u);
    std::stable_sort(faceOrder.begin(), faceOrder.end(), [&](u32 a, u32 b) { return attributes[a] < attributes[b]; });
    std::vector<Combination> combinations;
    size_t firstOfSubset = 0;
    for (u32 u32Face : faceOrder)
    {
        std::vector<DWORD> bones;
        for (u32 k = 0; k < 3; ++k)
        {
            const u32 u32Vertex = indices[u32Face * 3 + k];
            if (u32Vertex >= m_u32Vertices)
            {
                return D3DERR_INVALIDCALL;
            }
            for (u32 i = 0; i < influences[u32Vertex].m_u32Count; ++i)
            {
                bones.push_back(influences[u32Vertex].m_Influences[i].m_u32Bone);
            }
        }
        std::sort(bones.begin(), bones.end());
        bones.erase(std::unique(bones.begin(), bones.end()), bones.end());
        if (bones.size() > u32PaletteSize)
        {
            return D3DERR_INVALIDCALL; // one face needs more bones than a palette holds
        }
        if (combinations.empty() || combinations.back().m_u32Attribute != attributes[u32Face])
        {
            firstOfSubset = combinations.size();
        }
        Combination* pTarget = nullptr;
        for (size_t i = firstOfSubset; i < combinations.size() && !pTarget; ++i)
        {
            std::vector<DWORD> both = Union(combinations[i].m_Bones, bones);
            if (both.size() <= u32PaletteSize)
            {
                pTarget = &combinations[i];
                pTarget->m_Bones = std::move(both);
            }
        }
        if (!pTarget)
        {
            pTarget = &combinations.emplace_back(Combination{attributes[u32Face], bones, {}});
        }
        pTarget->m_Faces.push_back(u32Face);
    }

    // Every combination gets its own copies of the vertices it uses.
    std::vector<u32> newToOldVertex;
    std::vector<u32> newIndices;
    std::vector<u32> newToOldFace;
    std::vector<D3DXBONECOMBINATION> table(combinations.size());
    std::vector<u32> copyOf(m_u32Vertices, NO_VERTEX);
    std::vector<u8> paletteEntries; // per new vertex, four bytes
    std::vector<float> weights;     // per new vertex, u32MaxInfluences floats
    for (size_t c = 0; c < combinations.size(); ++c)
    {
        const Combination& combination = combinations[c];
        std::fill(copyOf.begin(), copyOf.end(), NO_VERTEX);
        D3DXBONECOMBINATION& entry = table[c];
        entry.AttribId = combination.m_u32Attribute;
        entry.FaceStart = static_cast<DWORD>(newToOldFace.size());
        entry.FaceCount = static_cast<DWORD>(combination.m_Faces.size());
        entry.VertexStart = static_cast<DWORD>(newToOldVertex.size());
        for (u32 u32Face : combination.m_Faces)
        {
            newToOldFace.push_back(u32Face);
            for (u32 k = 0; k < 3; ++k)
            {
                const u32 u32Old = indices[u32Face * 3 + k];
                if (copyOf[u32Old] == NO_VERTEX)
                {
                    copyOf[u32Old] = static_cast<u32>(newToOldVertex.size());
                    newToOldVertex.push_back(u32Old);
                    const VertexInfluences& kept = influences[u32Old];
                    for (u32 i = 0; i < D3DX_MAX_VERTEX_INFLUENCES; ++i)
                    {
                        u8 u8Entry = 0;
                        if (i < kept.m_u32Count)
                        {
                            const auto found = std::lower_bound(combination.m_Bones.begin(), combination.m_Bones.end(),
                                                                kept.m_Influences[i].m_u32Bone);
                            u8Entry = static_cast<u8>(found - combination.m_Bones.begin());
                        }
                        paletteEntries.push_back(u8Entry);
                    }
                    for (u32 i = 0; i < u32MaxInfluences; ++i)
                    {
                        weights.push_back(i < kept.m_u32Count ? kept.m_Influences[i].m_fWeight : 0.0f);
                    }
                }
                newIndices.push_back(copyOf[u32Old]);
            }
        }
        entry.VertexCount = static_cast<DWORD>(newToOldVertex.size()) - entry.VertexStart;
    }

    // The blended mesh: palette indices after the weights, as bytes.
    const DWORD u32FVF = (pMesh->GetFVF() & ~(D3DFVF_POSITION_MASK | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) |
                         PositionWithBetas(u32MaxInfluences) | D3DFVF_LASTBETA_UBYTE4;
    DWORD u32MeshOptions = u32Options & (D3DXMESH_32BIT | D3DXMESH_MANAGED | D3DXMESH_SYSTEMMEM);
    if (newToOldVertex.size() > 0xFFFFu)
    {
        u32MeshOptions |= D3DXMESH_32BIT;
    }
    IDirect3DVertexBuffer9* pSourceBuffer = nullptr;
    pMesh->GetVertexBuffer(&pSourceBuffer);
    IDirect3DDevice9* pDevice = pSourceBuffer->GetOwner();
    pSourceBuffer->Release();
    ID3DXMesh* pBlended = nullptr;
    HRESULT hr = D3DXCreateMeshFVF(u32Faces, static_cast<DWORD>(newToOldVertex.size()), u32MeshOptions, u32FVF,
                                   pDevice, &pBlended);
    if (FAILED(hr))
    {
        return hr;
    }
    CFVFLayout blendedLayout;
    blendedLayout.Compute(u32FVF);
    unsigned char* pSource = nullptr;
    unsigned char* pTarget = nullptr;
    if (FAILED(pMesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&pSource))))
    {
        pBlended->Release();
        return D3DERR_INVALIDCALL;
    }
    pBlended->LockVertexBuffer(0, reinterpret_cast<void**>(&pTarget));
    const DWORD u32SourceStride = pMesh->GetNumBytesPerVertex();
    const DWORD u32TargetStride = pBlended->GetNumBytesPerVertex();
    for (size_t i = 0; i < newToOldVertex.size(); ++i)
    {
        unsigned char* pVertex = pTarget + i * u32TargetStride;
        CopyVertexElements(pVertex, blendedLayout, pSource + newToOldVertex[i] * u32SourceStride, sourceLayout);
        // The last weight is implied: 1 minus the others.
        std::memcpy(pVertex + blendedLayout.m_u32BlendWeightOffset, &weights[i * u32MaxInfluences],
                    blendedLayout.m_u8BlendWeights * sizeof(float));
        std::memcpy(pVertex + blendedLayout.m_u32BlendIndicesOffset, &paletteEntries[i * 4], 4);
    }
    pBlended->UnlockVertexBuffer();
    pMesh->UnlockVertexBuffer();

    void* pTargetIndices = nullptr;
    pBlended->LockIndexBuffer(0, &pTargetIndices);
    for (size_t i = 0; i < newIndices.size(); ++i)
    {
        if (u32MeshOptions & D3DXMESH_32BIT)
        {
            static_cast<u32*>(pTargetIndices)[i] = newIndices[i];
        }
        else
        {
            static_cast<u16*>(pTargetIndices)[i] = static_cast<u16>(newIndices[i]);
        }
    }
    pBlended->UnlockIndexBuffer();

    // Subset a of the blended mesh is bone combination a.
    DWORD* pAttributes = nullptr;
    pBlended->LockAttributeBuffer(0, &pAttributes);
    std::vector<D3DXATTRIBUTERANGE> ranges(combinations.size());
    for (size_t c = 0; c < combinations.size(); ++c)
    {
        const D3DXBONECOMBINATION& entry = table[c];
        std::fill(pAttributes + entry.FaceStart, pAttributes + entry.FaceStart + entry.FaceCount, static_cast<DWORD>(c));
        ranges[c] = {static_cast<DWORD>(c), entry.FaceStart, entry.FaceCount, entry.VertexStart, entry.VertexCount};
    }
    pBlended->UnlockAttributeBuffer();
    pBlended->SetAttributeTable(ranges.data(), static_cast<DWORD>(ranges.size()));

    if (ppBoneCombinationTable)
    {
        // The combinations first, then each one's palette of bone ids.
        const size_t headBytes = combinations.size() * sizeof(D3DXBONECOMBINATION);
        const size_t paletteBytes = static_cast<size_t>(u32PaletteSize) * sizeof(DWORD);
        hr = D3DXCreateBuffer(static_cast<DWORD>(headBytes + combinations.size() * paletteBytes), ppBoneCombinationTable);
        if (FAILED(hr))
        {
            pBlended->Release();
            return hr;
        }
        unsigned char* pBytes = static_cast<unsigned char*>((*ppBoneCombinationTable)->GetBufferPointer());
        D3DXBONECOMBINATION* pTable = reinterpret_cast<D3DXBONECOMBINATION*>(pBytes);
        for (size_t c = 0; c < combinations.size(); ++c)
        {
            pTable[c] = table[c];
            pTable[c].BoneId = reinterpret_cast<DWORD*>(pBytes + headBytes + c * paletteBytes);
            std::fill(pTable[c].BoneId, pTable[c].BoneId + u32PaletteSize, NO_BONE);
            std::copy(combinations[c].m_Bones.begin(), combinations[c].m_Bones.end(), pTable[c].BoneId);
        }
    }
    if (pNumBoneCombinations)
    {
        *pNumBoneCombinations = static_cast<DWORD>(combinations.size());
    }
    if (pMaxVertexInfl)
    {
        *pMaxVertexInfl = u32MaxInfluences;
    }
    if (pFaceRemap)
    {
        std::copy(newToOldFace.begin(), newToOldFace.end(), pFaceRemap);
    }
    if (ppVertexRemap && SUCCEEDED(D3DXCreateBuffer(static_cast<DWORD>(newToOldVertex.size() * sizeof(DWORD)),
                                                    ppVertexRemap)))
    {
        std::copy(newToOldVertex.begin(), newToOldVertex.end(), static_cast<DWORD*>((*ppVertexRemap)->GetBufferPointer()));
    }
    if (pAdjacencyOut)
    {
        pBlended->GenerateAdjacency(0.0f, pAdjacencyOut);
    }
    *ppMesh = pBlended;
    return D3D_OK;
}

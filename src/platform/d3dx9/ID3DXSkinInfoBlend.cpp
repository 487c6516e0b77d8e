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

// Every vertex's strongest bones, and the most bones any vertex keeps (at
// least 1).
struct SkinInfluences
{
    std::vector<VertexInfluences> m_Vertices;
    u32 m_u32MaxInfluences = 1;
};

// The source mesh's faces: three vertex indices and the subset of each.
struct SourceFaces
{
    std::vector<u32> m_Indices;
    std::vector<DWORD> m_Attributes;
};

struct Combination
{
    DWORD m_u32Attribute;
    std::vector<DWORD> m_Bones; // sorted
    std::vector<u32> m_Faces;   // source faces, in order
};

// The blended mesh before it is written: each combination's faces with
// copies of the vertices they use, so that a vertex names its bones by its
// own combination's palette entries.
struct BlendedLayout
{
    std::vector<u32> m_NewToOldVertex;
    std::vector<u32> m_NewIndices;
    std::vector<u32> m_NewToOldFace;
    std::vector<D3DXBONECOMBINATION> m_Table;
    std::vector<u8> m_PaletteEntries; // per new vertex, four bytes
    std::vector<float> m_Weights;     // per new vertex, as many floats as the most influences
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

// --- The skin's influences ----------------------------------------------------------

// Per vertex, the bones that move it with a weight above 0, in bone order.
std::vector<std::vector<Influence>> InfluencesByVertex(const ID3DXSkinInfo& skin)
{
    std::vector<std::vector<Influence>> all(skin.GetNumVertices());
    std::vector<DWORD> vertices;
    std::vector<float> weights;
    for (DWORD u32Bone = 0; u32Bone < skin.GetNumBones(); ++u32Bone)
    {
        vertices.resize(skin.GetNumBoneInfluences(u32Bone));
        weights.resize(vertices.size());
        skin.GetBoneInfluence(u32Bone, vertices.data(), weights.data());
        for (size_t i = 0; i < vertices.size(); ++i)
        {
            if (weights[i] > 0.0f)
            {
                all[vertices[i]].push_back({u32Bone, weights[i]});
            }
        }
    }
    return all;
}

// The strongest of the list (of equal ones the first), scaled.
VertexInfluences Strongest(std::vector<Influence>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const Influence& a, const Influence& b) { return a.m_fWeight > b.m_fWeight; });
    VertexInfluences kept;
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
    return kept;
}

SkinInfluences StrongestInfluences(const ID3DXSkinInfo& skin)
{
    std::vector<std::vector<Influence>> all = InfluencesByVertex(skin);
    SkinInfluences influences;
    influences.m_Vertices.reserve(all.size());
    for (std::vector<Influence>& list : all)
    {
        const VertexInfluences& kept = influences.m_Vertices.emplace_back(Strongest(list));
        influences.m_u32MaxInfluences = std::max(influences.m_u32MaxInfluences, kept.m_u32Count);
    }
    return influences;
}

// --- Faces into bone combinations ---------------------------------------------------

// False when the index buffer cannot be read.
bool ReadFaces(ID3DXMesh* pMesh, SourceFaces& faces)
{
    const DWORD u32Faces = pMesh->GetNumFaces();
    faces.m_Indices.resize(static_cast<size_t>(u32Faces) * 3);
    void* pIndices = nullptr;
    if (FAILED(pMesh->LockIndexBuffer(D3DLOCK_READONLY, &pIndices)))
    {
        return false;
    }
    const bool b32Bit = (pMesh->GetOptions() & D3DXMESH_32BIT) != 0;
    for (size_t i = 0; i < faces.m_Indices.size(); ++i)
    {
        faces.m_Indices[i] = b32Bit ? static_cast<const u32*>(pIndices)[i] : static_cast<const u16*>(pIndices)[i];
    }
    pMesh->UnlockIndexBuffer();
    DWORD* pSourceAttributes = nullptr;
    pMesh->LockAttributeBuffer(D3DLOCK_READONLY, &pSourceAttributes);
    faces.m_Attributes.assign(pSourceAttributes, pSourceAttributes + u32Faces);
    pMesh->UnlockAttributeBuffer();
    return true;
}

// The bones of the face's three vertices, sorted, each once; false when the
// face names a vertex the skin does not have.
bool FaceBones(const SourceFaces& faces, u32 u32Face, const SkinInfluences& influences, std::vector<DWORD>& bones)
{
    for (u32 k = 0; k < 3; ++k)
    {
        const u32 u32Vertex = faces.m_Indices[u32Face * 3 + k];
        if (u32Vertex >= influences.m_Vertices.size())
        {
            return false;
        }
        const VertexInfluences& kept = influences.m_Vertices[u32Vertex];
        for (u32 i = 0; i < kept.m_u32Count; ++i)
        {
            bones.push_back(kept.m_Influences[i].m_u32Bone);
        }
    }
    std::sort(bones.begin(), bones.end());
    bones.erase(std::unique(bones.begin(), bones.end()), bones.end());
    return true;
}

// The first combination from firstOfSubset on that still has room for the
// bones, now holding them too; null when none has.
Combination* CombinationWithRoom(std::vector<Combination>& combinations, size_t firstOfSubset,
                                 const std::vector<DWORD>& bones, DWORD u32PaletteSize)
{
    for (size_t i = firstOfSubset; i < combinations.size(); ++i)
    {
        std::vector<DWORD> both = Union(combinations[i].m_Bones, bones);
        if (both.size() <= u32PaletteSize)
        {
            combinations[i].m_Bones = std::move(both);
            return &combinations[i];
        }
    }
    return nullptr;
}

// Faces in subset order; each joins the first combination of its subset
// that still has room for its bones. False when a face names a vertex the
// skin does not have or needs more bones than a palette holds.
bool GroupFaces(const SourceFaces& faces, const SkinInfluences& influences, DWORD u32PaletteSize,
                std::vector<Combination>& combinations)
{
    const std::vector<DWORD>& attributes = faces.m_Attributes;
    std::vector<u32> faceOrder(attributes.size());
    std::iota(faceOrder.begin(), faceOrder.end(), 0u);
    std::stable_sort(faceOrder.begin(), faceOrder.end(), [&](u32 a, u32 b) { return attributes[a] < attributes[b]; });
    size_t firstOfSubset = 0;
    for (u32 u32Face : faceOrder)
    {
        std::vector<DWORD> bones;
        if (!FaceBones(faces, u32Face, influences, bones) || bones.size() > u32PaletteSize)
        {
            return false;
        }
        if (combinations.empty() || combinations.back().m_u32Attribute != attributes[u32Face])
        {
            firstOfSubset = combinations.size();
        }
        Combination* pTarget = CombinationWithRoom(combinations, firstOfSubset, bones, u32PaletteSize);
        if (!pTarget)
        {
            pTarget = &combinations.emplace_back(Combination{attributes[u32Face], bones, {}});
        }
        pTarget->m_Faces.push_back(u32Face);
    }
    return true;
}

// --- The blended layout -------------------------------------------------------------

// A copy of the source vertex for the combination: its bones' places in the
// combination's palette and its weights.
void AddVertexCopy(BlendedLayout& layout, u32 u32Old, const Combination& combination,
                   const SkinInfluences& influences)
{
    layout.m_NewToOldVertex.push_back(u32Old);
    const VertexInfluences& kept = influences.m_Vertices[u32Old];
    for (u32 i = 0; i < D3DX_MAX_VERTEX_INFLUENCES; ++i)
    {
        u8 u8Entry = 0;
        if (i < kept.m_u32Count)
        {
            const auto found =
                std::lower_bound(combination.m_Bones.begin(), combination.m_Bones.end(), kept.m_Influences[i].m_u32Bone);
            u8Entry = static_cast<u8>(found - combination.m_Bones.begin());
        }
        layout.m_PaletteEntries.push_back(u8Entry);
    }
    for (u32 i = 0; i < influences.m_u32MaxInfluences; ++i)
    {
        layout.m_Weights.push_back(i < kept.m_u32Count ? kept.m_Influences[i].m_fWeight : 0.0f);
    }
}

// The combination's faces, each of their vertices copied once for it;
// copyOf maps source vertices to their copies.
void AddCombination(BlendedLayout& layout, const Combination& combination, const SourceFaces& faces,
                    const SkinInfluences& influences, std::vector<u32>& copyOf)
{
    std::fill(copyOf.begin(), copyOf.end(), NO_VERTEX);
    D3DXBONECOMBINATION& entry = layout.m_Table.emplace_back();
    entry.AttribId = combination.m_u32Attribute;
    entry.FaceStart = static_cast<DWORD>(layout.m_NewToOldFace.size());
    entry.FaceCount = static_cast<DWORD>(combination.m_Faces.size());
    entry.VertexStart = static_cast<DWORD>(layout.m_NewToOldVertex.size());
    for (u32 u32Face : combination.m_Faces)
    {
        layout.m_NewToOldFace.push_back(u32Face);
        for (u32 k = 0; k < 3; ++k)
        {
            const u32 u32Old = faces.m_Indices[u32Face * 3 + k];
            if (copyOf[u32Old] == NO_VERTEX)
            {
                copyOf[u32Old] = static_cast<u32>(layout.m_NewToOldVertex.size());
                AddVertexCopy(layout, u32Old, combination, influences);
            }
            layout.m_NewIndices.push_back(copyOf[u32Old]);
        }
    }
    entry.VertexCount = static_cast<DWORD>(layout.m_NewToOldVertex.size()) - entry.VertexStart;
}

// Every combination gets its own copies of the vertices it uses.
BlendedLayout LayOut(const std::vector<Combination>& combinations, const SourceFaces& faces,
                     const SkinInfluences& influences)
{
    BlendedLayout layout;
    layout.m_Table.reserve(combinations.size());
    std::vector<u32> copyOf(influences.m_Vertices.size(), NO_VERTEX);
    for (const Combination& combination : combinations)
    {
        AddCombination(layout, combination, faces, influences, copyOf);
    }
    return layout;
}

// --- Writing the blended mesh -------------------------------------------------------

// The source's format with the weights of the most influences after the
// position and the palette indices after them, as bytes.
DWORD BlendedFVF(ID3DXMesh* pMesh, u32 u32MaxInfluences)
{
    return (pMesh->GetFVF() & ~(D3DFVF_POSITION_MASK | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) |
           PositionWithBetas(u32MaxInfluences) | D3DFVF_LASTBETA_UBYTE4;
}

// The caller's memory options, with 32-bit indices when the copies need them.
DWORD BlendedOptions(DWORD u32Options, size_t vertexCount)
{
    DWORD u32MeshOptions = u32Options & (D3DXMESH_32BIT | D3DXMESH_MANAGED | D3DXMESH_SYSTEMMEM);
    if (vertexCount > 0xFFFFu)
    {
        u32MeshOptions |= D3DXMESH_32BIT;
    }
    return u32MeshOptions;
}

// An empty mesh of the source's face count on the source's device.
HRESULT CreateBlendedMesh(ID3DXMesh* pMesh, DWORD u32MeshOptions, DWORD u32FVF, size_t vertexCount,
                          ID3DXMesh** ppBlended)
{
    IDirect3DVertexBuffer9* pSourceBuffer = nullptr;
    pMesh->GetVertexBuffer(&pSourceBuffer);
    IDirect3DDevice9* pDevice = pSourceBuffer->GetOwner();
    pSourceBuffer->Release();
    return D3DXCreateMeshFVF(pMesh->GetNumFaces(), static_cast<DWORD>(vertexCount), u32MeshOptions, u32FVF, pDevice,
                             ppBlended);
}

// Each copy's elements from its source vertex, then its weights and palette
// entries; false when the source's vertices cannot be read.
bool WriteVertices(ID3DXMesh* pMesh, const CFVFLayout& sourceLayout, ID3DXMesh* pBlended, DWORD u32FVF,
                   const BlendedLayout& layout, u32 u32MaxInfluences)
{
    CFVFLayout blendedLayout;
    blendedLayout.Compute(u32FVF);
    unsigned char* pSource = nullptr;
    unsigned char* pTarget = nullptr;
    if (FAILED(pMesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&pSource))))
    {
        return false;
    }
    pBlended->LockVertexBuffer(0, reinterpret_cast<void**>(&pTarget));
    const DWORD u32SourceStride = pMesh->GetNumBytesPerVertex();
    const DWORD u32TargetStride = pBlended->GetNumBytesPerVertex();
    for (size_t i = 0; i < layout.m_NewToOldVertex.size(); ++i)
    {
        unsigned char* pVertex = pTarget + i * u32TargetStride;
        CopyVertexElements(pVertex, blendedLayout, pSource + layout.m_NewToOldVertex[i] * u32SourceStride,
                           sourceLayout);
        // The last weight is implied: 1 minus the others.
        std::memcpy(pVertex + blendedLayout.m_u32BlendWeightOffset, &layout.m_Weights[i * u32MaxInfluences],
                    blendedLayout.m_u8BlendWeights * sizeof(float));
        std::memcpy(pVertex + blendedLayout.m_u32BlendIndicesOffset, &layout.m_PaletteEntries[i * 4], 4);
    }
    pBlended->UnlockVertexBuffer();
    pMesh->UnlockVertexBuffer();
    return true;
}

void WriteIndices(ID3DXMesh* pBlended, DWORD u32MeshOptions, const std::vector<u32>& newIndices)
{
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
}

// Subset a of the blended mesh is bone combination a.
void WriteSubsets(ID3DXMesh* pBlended, const std::vector<D3DXBONECOMBINATION>& table)
{
    DWORD* pAttributes = nullptr;
    pBlended->LockAttributeBuffer(0, &pAttributes);
    std::vector<D3DXATTRIBUTERANGE> ranges(table.size());
    for (size_t c = 0; c < table.size(); ++c)
    {
        const D3DXBONECOMBINATION& entry = table[c];
        std::fill(pAttributes + entry.FaceStart, pAttributes + entry.FaceStart + entry.FaceCount, static_cast<DWORD>(c));
        ranges[c] = {static_cast<DWORD>(c), entry.FaceStart, entry.FaceCount, entry.VertexStart, entry.VertexCount};
    }
    pBlended->UnlockAttributeBuffer();
    pBlended->SetAttributeTable(ranges.data(), static_cast<DWORD>(ranges.size()));
}

// The combinations first, then each one's palette of bone ids, unused
// entries NO_BONE.
HRESULT CreateBoneCombinationTable(const std::vector<Combination>& combinations,
                                   const std::vector<D3DXBONECOMBINATION>& table, DWORD u32PaletteSize,
                                   ID3DXBuffer** ppBoneCombinationTable)
{
    const size_t headBytes = combinations.size() * sizeof(D3DXBONECOMBINATION);
    const size_t paletteBytes = static_cast<size_t>(u32PaletteSize) * sizeof(DWORD);
    const HRESULT hr =
        D3DXCreateBuffer(static_cast<DWORD>(headBytes + combinations.size() * paletteBytes), ppBoneCombinationTable);
    if (FAILED(hr))
    {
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
    return hr;
}

// Which source face each face copies, and, in a new buffer, which source
// vertex each vertex copies.
void WriteRemaps(const BlendedLayout& layout, DWORD* pFaceRemap, ID3DXBuffer** ppVertexRemap)
{
    if (pFaceRemap)
    {
        std::copy(layout.m_NewToOldFace.begin(), layout.m_NewToOldFace.end(), pFaceRemap);
    }
    const std::vector<u32>& newToOldVertex = layout.m_NewToOldVertex;
    if (ppVertexRemap &&
        SUCCEEDED(D3DXCreateBuffer(static_cast<DWORD>(newToOldVertex.size() * sizeof(DWORD)), ppVertexRemap)))
    {
        std::copy(newToOldVertex.begin(), newToOldVertex.end(), static_cast<DWORD*>((*ppVertexRemap)->GetBufferPointer()));
    }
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

    const SkinInfluences influences = StrongestInfluences(*this);
    SourceFaces faces;
    std::vector<Combination> combinations;
    if (!ReadFaces(pMesh, faces) || !GroupFaces(faces, influences, u32PaletteSize, combinations))
    {
        return D3DERR_INVALIDCALL;
    }
    const BlendedLayout layout = LayOut(combinations, faces, influences);

    const DWORD u32FVF = BlendedFVF(pMesh, influences.m_u32MaxInfluences);
    const DWORD u32MeshOptions = BlendedOptions(u32Options, layout.m_NewToOldVertex.size());
    ID3DXMesh* pBlended = nullptr;
    HRESULT hr = CreateBlendedMesh(pMesh, u32MeshOptions, u32FVF, layout.m_NewToOldVertex.size(), &pBlended);
    if (FAILED(hr))
    {
        return hr;
    }
    if (!WriteVertices(pMesh, sourceLayout, pBlended, u32FVF, layout, influences.m_u32MaxInfluences))
    {
        pBlended->Release();
        return D3DERR_INVALIDCALL;
    }
    WriteIndices(pBlended, u32MeshOptions, layout.m_NewIndices);
    WriteSubsets(pBlended, layout.m_Table);
    if (ppBoneCombinationTable)
    {
        hr = CreateBoneCombinationTable(combinations, layout.m_Table, u32PaletteSize, ppBoneCombinationTable);
        if (FAILED(hr))
        {
            pBlended->Release();
            return hr;
        }
    }

    if (pNumBoneCombinations)
    {
        *pNumBoneCombinations = static_cast<DWORD>(combinations.size());
    }
    if (pMaxVertexInfl)
    {
        *pMaxVertexInfl = influences.m_u32MaxInfluences;
    }
    WriteRemaps(layout, pFaceRemap, ppVertexRemap);
    if (pAdjacencyOut)
    {
        pBlended->GenerateAdjacency(0.0f, pAdjacencyOut);
    }
    *ppMesh = pBlended;
    return D3D_OK;
}

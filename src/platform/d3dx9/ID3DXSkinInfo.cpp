// Bones, names, offsets and influences; the blended mesh is built in
// ID3DXSkinInfoBlend.cpp.

#include "platform/d3dx9/ID3DXSkinInfo.h"

#include "platform/d3d9/D3D9Types.h"

#include <algorithm>

HRESULT D3DXCreateSkinInfoFVF(DWORD u32NumVertices, DWORD u32FVF, DWORD u32NumBones, ID3DXSkinInfo** ppSkinInfo)
{
    // Only the output pointer is checked; zero vertices or bones are accepted.
    if (!ppSkinInfo)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppSkinInfo = new ID3DXSkinInfo(u32NumVertices, u32FVF, u32NumBones);
    return D3D_OK;
}

// m_Bones is sized here and nowhere else, so bone indices stay valid and GetBoneOffsetMatrix's
// pointers keep pointing at their bone.
ID3DXSkinInfo::ID3DXSkinInfo(DWORD u32NumVertices, DWORD u32FVF, DWORD u32NumBones)
    : m_u32Vertices(u32NumVertices), m_u32FVF(u32FVF), m_Bones(u32NumBones)
{
}

const char* ID3DXSkinInfo::GetBoneName(DWORD u32Bone) const
{
    // m_bNamed tells a bone given a name from one never named; the returned pointer lasts until
    // that bone's name is set again.
    if (u32Bone >= m_Bones.size() || !m_Bones[u32Bone].m_bNamed)
    {
        return nullptr;
    }
    return m_Bones[u32Bone].m_Name.c_str();
}

HRESULT ID3DXSkinInfo::SetBoneName(DWORD u32Bone, const char* pName)
{
    if (u32Bone >= m_Bones.size() || !pName)
    {
        return D3DERR_INVALIDCALL;
    }
    m_Bones[u32Bone].m_Name = pName;
    m_Bones[u32Bone].m_bNamed = true;
    return D3D_OK;
}

D3DXMATRIX* ID3DXSkinInfo::GetBoneOffsetMatrix(DWORD u32Bone)
{
    return u32Bone < m_Bones.size() ? &m_Bones[u32Bone].m_Offset : nullptr;
}

HRESULT ID3DXSkinInfo::SetBoneOffsetMatrix(DWORD u32Bone, const D3DXMATRIX* pOffset)
{
    if (u32Bone >= m_Bones.size() || !pOffset)
    {
        return D3DERR_INVALIDCALL;
    }
    m_Bones[u32Bone].m_Offset = *pOffset;
    return D3D_OK;
}

DWORD ID3DXSkinInfo::GetNumBoneInfluences(DWORD u32Bone) const
{
    return u32Bone < m_Bones.size() ? static_cast<DWORD>(m_Bones[u32Bone].m_Vertices.size()) : 0;
}

HRESULT ID3DXSkinInfo::GetBoneInfluence(DWORD u32Bone, DWORD* pVertices, float* pWeights) const
{
    if (u32Bone >= m_Bones.size() || !pVertices || !pWeights)
    {
        return D3DERR_INVALIDCALL;
    }
    const Bone& bone = m_Bones[u32Bone];
    std::copy(bone.m_Vertices.begin(), bone.m_Vertices.end(), pVertices);
    std::copy(bone.m_Weights.begin(), bone.m_Weights.end(), pWeights);
    return D3D_OK;
}

HRESULT ID3DXSkinInfo::SetBoneInfluence(DWORD u32Bone, DWORD u32NumInfluences, const DWORD* pVertices,
                                        const float* pWeights)
{
    // A zero count needs no arrays and clears the bone's influences.
    if (u32Bone >= m_Bones.size() || (u32NumInfluences > 0 && (!pVertices || !pWeights)))
    {
        return D3DERR_INVALIDCALL;
    }
    // Every vertex is checked before anything is stored, so a rejected call leaves the bone
    // unchanged, and GetMaxVertexInfluences indexes its counts in range.
    for (DWORD i = 0; i < u32NumInfluences; ++i)
    {
        if (pVertices[i] >= m_u32Vertices)
        {
            return D3DERR_INVALIDCALL;
        }
    }
    Bone& bone = m_Bones[u32Bone];
    bone.m_Vertices.assign(pVertices, pVertices + u32NumInfluences);
    // Weights are stored as given, neither checked nor scaled.
    bone.m_Weights.assign(pWeights, pWeights + u32NumInfluences);
    return D3D_OK;
}

HRESULT ID3DXSkinInfo::GetMaxVertexInfluences(DWORD* pMaxVertexInfluences) const
{
    if (!pMaxVertexInfluences)
    {
        return D3DERR_INVALIDCALL;
    }
    // Every listed influence counts, weight 0 included. Example: bone 0 moves vertices 0 and 1,
    // bone 1 moves vertex 1; counts are [1, 2], giving 2. No vertices gives 0.
    std::vector<DWORD> counts(m_u32Vertices, 0);
    for (const Bone& bone : m_Bones)
    {
        for (DWORD u32Vertex : bone.m_Vertices)
        {
            ++counts[u32Vertex];
        }
    }
    *pMaxVertexInfluences = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    return D3D_OK;
}

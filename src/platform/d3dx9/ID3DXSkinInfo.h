#pragma once
// The skin of a mesh: its bones, each with a name, an offset matrix (from
// mesh space into the bone's space) and the vertices it moves with their
// weights. A bone may move no vertex at all and still be a bone.
//
// ConvertToIndexedBlendedMesh turns the mesh into one drawn with a palette of
// bone matrices: its faces are split into bone combinations, each using at
// most a palette's worth of bones, and every vertex carries the weights of
// its (at most four) strongest bones and their places in its combination's
// palette.

#include "core/Types.h"
#include "platform/d3d9/D3D9RefCounted.h"
#include "platform/d3d9/D3D9Types.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <string>
#include <vector>

class ID3DXBuffer;
class ID3DXMesh;

// The bones of one combination: its subset (the material of its faces), its
// faces and vertices in the blended mesh, and the bone of each palette entry
// (UINT_MAX where the entry is unused).
struct D3DXBONECOMBINATION
{
    DWORD AttribId;
    DWORD FaceStart;
    DWORD FaceCount;
    DWORD VertexStart;
    DWORD VertexCount;
    DWORD* BoneId;
};

// Bones that a vertex of a blended mesh can follow.
constexpr DWORD D3DX_MAX_VERTEX_INFLUENCES = 4;

class ID3DXSkinInfo : public CD3D9RefCounted
{
public:
    DWORD GetNumBones() const { return static_cast<DWORD>(m_Bones.size()); }
    DWORD GetNumVertices() const { return m_u32Vertices; }
    DWORD GetFVF() const { return m_u32FVF; }

    // Null for a bone without a name or beyond the last.
    const char* GetBoneName(DWORD u32Bone) const;
    HRESULT SetBoneName(DWORD u32Bone, const char* pName);
    // Null for a bone beyond the last.
    D3DXMATRIX* GetBoneOffsetMatrix(DWORD u32Bone);
    HRESULT SetBoneOffsetMatrix(DWORD u32Bone, const D3DXMATRIX* pOffset);

    DWORD GetNumBoneInfluences(DWORD u32Bone) const;
    // Fills GetNumBoneInfluences entries of each array.
    HRESULT GetBoneInfluence(DWORD u32Bone, DWORD* pVertices, float* pWeights) const;
    HRESULT SetBoneInfluence(DWORD u32Bone, DWORD u32NumInfluences, const DWORD* pVertices, const float* pWeights);
    // The most bones that move one vertex.
    HRESULT GetMaxVertexInfluences(DWORD* pMaxVertexInfluences) const;

    // The source mesh must have this skin's vertex count. Vertices move with
    // their strongest bones, at most four, their weights scaled to add up to
    // 1; a vertex that no bone moves takes palette entry 0 whole. The
    // blended mesh's format is the source's with the position followed by
    // the weights of the most influences any vertex has (the last of them
    // implied) and the four palette indices as bytes; its subset a is bone
    // combination a. Every output pointer but the mesh may be null.
    HRESULT ConvertToIndexedBlendedMesh(ID3DXMesh* pMesh, DWORD u32Options, DWORD u32PaletteSize,
                                        const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut, DWORD* pFaceRemap,
                                        ID3DXBuffer** ppVertexRemap, DWORD* pMaxVertexInfl,
                                        DWORD* pNumBoneCombinations, ID3DXBuffer** ppBoneCombinationTable,
                                        ID3DXMesh** ppMesh);

private:
    friend HRESULT D3DXCreateSkinInfoFVF(DWORD u32NumVertices, DWORD u32FVF, DWORD u32NumBones,
                                         ID3DXSkinInfo** ppSkinInfo);

    struct Bone
    {
        std::string m_Name;
        bool m_bNamed = false;
        D3DXMATRIX m_Offset = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
        std::vector<DWORD> m_Vertices;
        std::vector<float> m_Weights;
    };

    ID3DXSkinInfo(DWORD u32NumVertices, DWORD u32FVF, DWORD u32NumBones);
    ~ID3DXSkinInfo() override = default;

    DWORD m_u32Vertices = 0;
    DWORD m_u32FVF = 0;
    std::vector<Bone> m_Bones;
};

// A skin of the given number of bones, none of them named or moving a vertex.
HRESULT D3DXCreateSkinInfoFVF(DWORD u32NumVertices, DWORD u32FVF, DWORD u32NumBones, ID3DXSkinInfo** ppSkinInfo);

#pragma once
// What a text ".x" file holds, as the reader found it: the frame tree with its
// meshes, the materials in file order, the skin weights of every bone (bones
// that weight no vertex included) and the animation sets with their keys.
// Nothing here is converted yet: faces are still polygons, normals still have
// their own faces, key times are still ticks. Building meshes and animation
// sets from it is the loader's work.

#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <string>
#include <vector>

struct XMaterial
{
    std::string m_Name;
    D3DCOLORVALUE m_FaceColor; // red, green, blue, alpha
    float m_fPower = 0.0f;
    D3DCOLORVALUE m_Specular; // alpha 0: the file gives three components
    D3DCOLORVALUE m_Emissive;
    std::string m_TextureFile; // as written, directory part and all
    bool m_bTexture = false;
};

// One bone of a skinned mesh: the vertices it moves, by index into the
// mesh's vertex list, and the matrix from mesh space into the bone's space.
struct XSkinWeights
{
    std::string m_BoneName;
    std::vector<u32> m_Vertices;
    std::vector<float> m_Weights;
    D3DXMATRIX m_Offset;
};

struct XMesh
{
    std::string m_Name;
    std::vector<D3DXVECTOR3> m_Positions;
    // Polygons of three or more corners: m_FaceSizes[i] indices each, one
    // after another in m_FaceIndices.
    std::vector<u32> m_FaceSizes;
    std::vector<u32> m_FaceIndices;

    // Normals have faces of their own, corner for corner with the mesh's.
    bool m_bNormals = false;
    std::vector<D3DXVECTOR3> m_Normals;
    std::vector<u32> m_NormalFaceIndices;

    bool m_bTexCoords = false;
    std::vector<D3DXVECTOR2> m_TexCoords; // one per vertex

    // A material index for every face; the materials in file order.
    bool m_bMaterialList = false;
    std::vector<u32> m_FaceMaterials;
    std::vector<XMaterial> m_Materials;

    std::vector<u32> m_DuplicationIndices;
    u32 m_u32OriginalVertices = 0;

    bool m_bSkinHeader = false;
    u32 m_u32MaxWeightsPerVertex = 0;
    u32 m_u32MaxWeightsPerFace = 0;
    u32 m_u32Bones = 0;
    std::vector<XSkinWeights> m_SkinWeights;
};

struct XFrame
{
    std::string m_Name;
    D3DXMATRIX m_Transform = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    std::vector<XMesh> m_Meshes;
    std::vector<XFrame> m_Children;
};

// Key times are in ticks (see XFileData::m_u32TicksPerSecond).
struct XRotationKey
{
    u32 m_u32Time = 0;
    // As the file gives it: w first, then x, y, z.
    float m_fValues[4] = {};
};

struct XVectorKey
{
    u32 m_u32Time = 0;
    D3DXVECTOR3 m_Value;
};

struct XMatrixKey
{
    u32 m_u32Time = 0;
    D3DXMATRIX m_Value;
};

// The keys of one frame in one animation set.
struct XAnimation
{
    std::string m_Name;
    std::string m_Target; // the frame's name
    std::vector<XRotationKey> m_RotationKeys;
    std::vector<XVectorKey> m_ScaleKeys;
    std::vector<XVectorKey> m_PositionKeys;
    std::vector<XMatrixKey> m_MatrixKeys;
    bool m_bOpen = false; // from AnimationOptions: an open animation plays once
};

struct XAnimationSet
{
    std::string m_Name;
    std::vector<XAnimation> m_Animations;
};

constexpr u32 XFILE_DEFAULT_TICKS_PER_SECOND = 4800;

struct XFileData
{
    // Top-level frames and meshes, each in file order.
    std::vector<XFrame> m_Frames;
    std::vector<XMesh> m_Meshes;
    std::vector<XAnimationSet> m_AnimationSets;
    u32 m_u32TicksPerSecond = XFILE_DEFAULT_TICKS_PER_SECOND;
};

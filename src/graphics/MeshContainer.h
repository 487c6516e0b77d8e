#pragma once
// A mesh of an animated mesh's tree: the kit's container, followed by its
// textures and, for a skinned mesh, what drawing it with a palette of bone
// matrices needs.

#include "core/Types.h"
#include "platform/d3dx9/D3DXFrame.h"

class ID3DXBuffer;
class IDirect3DTexture9;

struct MeshContainer : public D3DXMESHCONTAINER
{
    // One per material, null where it has none or its file could not be
    // decoded.
    IDirect3DTexture9** m_ppTextures;
    // The mesh as loaded, from which the blended mesh was made.
    ID3DXMesh* m_pOrigMesh;
    // The number of bone combinations, each drawn as its own subset.
    u32 m_u32NumAttributeGroups;
    // The most bones that move one vertex.
    u32 u32NumInfl;
    // D3DXBONECOMBINATION records.
    ID3DXBuffer* m_pBoneCombinationBuf;
    // Per bone, its frame's combined matrix.
    D3DXMATRIX** m_ppBoneMatrixPtrs;
    // Per bone, from the mesh's space into the bone's.
    D3DXMATRIX* m_pBoneOffsetMatrices;
    // Bone matrices per draw call.
    u32 u32NumPaletteEntries;
};

#pragma once
// Makes and frees the frames and mesh containers of an animated mesh's tree
// for the kit's loader: frames are MeshFrames, containers MeshContainers
// with their materials' textures and, for a skinned mesh, the blended mesh
// that a palette of bone matrices draws. It keeps no state; one is made on
// the stack wherever a tree is loaded or destroyed.

#include "platform/d3dx9/D3DXFrame.h"

struct MeshContainer;

class CAnimatedMeshAllocator : public ID3DXAllocateHierarchy
{
public:
    // Bone matrices that one draw of a skinned mesh can use.
    static constexpr DWORD MAX_PALETTE_ENTRIES = 26;

    HRESULT CreateFrame(const char* pName, D3DXFRAME** ppNewFrame) override;
    HRESULT CreateMeshContainer(const char* pName, const D3DXMESHDATA* pMeshData, const D3DXMATERIAL* pMaterials,
                                const D3DXEFFECTINSTANCE* pEffectInstances, DWORD u32NumMaterials,
                                const DWORD* pAdjacency, ID3DXSkinInfo* pSkinInfo,
                                D3DXMESHCONTAINER** ppNewMeshContainer) override;
    HRESULT DestroyFrame(D3DXFRAME* pFrameToFree) override;
    HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* pMeshContainerToFree) override;

private:
    static HRESULT TakeMesh(MeshContainer* pContainer, ID3DXMesh* pMesh);
    static HRESULT CopyMaterials(MeshContainer* pContainer, const D3DXMATERIAL* pMaterials, DWORD u32NumMaterials);
    static void LoadTextures(MeshContainer* pContainer, const D3DXMATERIAL* pMaterials, DWORD u32NumMaterials);
    static HRESULT GenerateSkinnedMesh(MeshContainer* pContainer);
};

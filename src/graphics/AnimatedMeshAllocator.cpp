/*
 * Builds and frees the frames and mesh containers that the D3DX hierarchy loader asks for while it
 * reads an animated mesh. CreateMeshContainer runs a fixed chain of steps: copy the name, take a
 * mesh with normals (TakeMesh), copy the materials, build adjacency, load textures, and, for a
 * skinned mesh, build the indexed blended mesh. The chain stops at the first failure and passes
 * the half-built container to DestroyMeshContainer. Textures come from the graphics pack, and
 * clones are made on the display's device. DestroyMeshContainer frees and releases every array and
 * interface a container can hold, so it also cleans up a container that failed midway.
 */
#include "graphics/AnimatedMeshAllocator.h"

#include "core/PackedFile.h"
#include "core/ReleaseAndForget.h"
#include "display/Display.h"
#include "graphics/MeshContainer.h"
#include "graphics/MeshFrame.h"
#include "platform/d3d9/IDirect3DTexture9.h"
#include "platform/d3dx9/D3DXImage.h"
#include "platform/d3dx9/D3DXMeshFunctions.h"
#include "platform/d3dx9/ID3DXBuffer.h"
#include "platform/d3dx9/ID3DXMesh.h"
#include "platform/d3dx9/ID3DXSkinInfo.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// A copy in a new array; a null name stays null.
HRESULT CopyName(const char* pName, char** ppCopy)
{
    *ppCopy = nullptr;
    // A null name gives a null copy and S_OK, so unnamed frames and containers are not an error.
    if (!pName)
    {
        return S_OK;
    }
    // The +1 keeps the terminator, so "hip" copies 4 bytes.
    const size_t length = std::strlen(pName) + 1;
    *ppCopy = new (std::nothrow) char[length];
    // Allocation failure is reported as E_FAIL, with *ppCopy left null.
    if (!*ppCopy)
    {
        return E_FAIL;
    }
    std::memcpy(*ppCopy, pName, length);
    return S_OK;
}

// The part of a texture's file name after its last backslash: materials
// name files of the tool they were made with.
const char* TextureFileName(const char* pPath)
{
    // For "C:\art\skin.bmp" this returns "skin.bmp". A name with no backslash is returned whole,
    // and forward slashes do not count as separators.
    const char* pSlash = std::strrchr(pPath, '\\');
    return pSlash ? pSlash + 1 : pPath;
}
} // namespace

HRESULT CAnimatedMeshAllocator::CreateFrame(const char* pName, D3DXFRAME** ppNewFrame)
{
    *ppNewFrame = nullptr;
    // With nothrow, running out of memory gives E_OUTOFMEMORY instead of an exception reaching the
    // loader.
    MeshFrame* pFrame = new (std::nothrow) MeshFrame();
    if (!pFrame)
    {
        return E_OUTOFMEMORY;
    }
    // On failure the frame is deleted, so nothing leaks and *ppNewFrame stays null.
    if (FAILED(CopyName(pName, &pFrame->Name)))
    {
        delete pFrame;
        return E_FAIL;
    }
    // Both matrices start as identity, so neither holds uninitialised values before anything sets
    // them.
    D3DXMatrixIdentity(&pFrame->TransformationMatrix);
    D3DXMatrixIdentity(&pFrame->m_CombinedTransformationMatrix);
    *ppNewFrame = pFrame;
    return S_OK;
}

HRESULT CAnimatedMeshAllocator::CreateMeshContainer(const char* pName, const D3DXMESHDATA* pMeshData,
                                                    const D3DXMATERIAL* pMaterials, const D3DXEFFECTINSTANCE*,
                                                    DWORD u32NumMaterials, const DWORD* pAdjacency,
                                                    ID3DXSkinInfo* pSkinInfo, D3DXMESHCONTAINER** ppNewMeshContainer)
{
    *ppNewMeshContainer = nullptr;
    ID3DXMesh* pMesh = pMeshData->pMesh;
    // Only plain meshes are accepted; patch and progressive mesh types are rejected. An FVF of 0
    // means the mesh is described only by a declaration, while the cloning in TakeMesh and
    // GenerateSkinnedMesh works by FVF.
    if (pMeshData->Type != D3DXMESHTYPE_MESH || !pMesh || pMesh->GetFVF() == 0)
    {
        return E_FAIL;
    }
    MeshContainer* pContainer = new (std::nothrow) MeshContainer();
    if (!pContainer)
    {
        return E_OUTOFMEMORY;
    }
    // Each step runs only if every earlier one succeeded, and hr carries the first failure.
    HRESULT hr = CopyName(pName, &pContainer->Name);
    if (SUCCEEDED(hr))
    {
        hr = TakeMesh(pContainer, pMesh);
    }
    if (SUCCEEDED(hr))
    {
        hr = CopyMaterials(pContainer, pMaterials, u32NumMaterials);
    }
    if (SUCCEEDED(hr))
    {
        // Adjacency has three DWORDs per face, one per edge: 100 faces give 300 entries. A clone
        // keeps the loader mesh's face count, so the loader's array has the same length.
        const DWORD u32Entries = pContainer->MeshData.pMesh->GetNumFaces() * 3;
        pContainer->pAdjacency = new (std::nothrow) DWORD[u32Entries];
        if (!pContainer->pAdjacency)
        {
            hr = E_OUTOFMEMORY;
        }
        else if (pAdjacency)
        {
            std::memcpy(pContainer->pAdjacency, pAdjacency, u32Entries * sizeof(DWORD));
        }
        else
        {
            // 0xFFFFFFFF marks an edge with no neighbour, so a missing adjacency array treats
            // every face as isolated.
            std::fill(pContainer->pAdjacency, pContainer->pAdjacency + u32Entries, 0xFFFFFFFFu);
        }
    }
    if (SUCCEEDED(hr))
    {
        // This must come after CopyMaterials, which creates m_ppTextures. It reads the loader's
        // materials because the copies have no file names. A texture that fails to load does not
        // fail the container.
        LoadTextures(pContainer, pMaterials, u32NumMaterials);
        if (pSkinInfo)
        {
            // The skin info and the loader's mesh each get an AddRef because the container keeps
            // them and DestroyMeshContainer releases them. GenerateSkinnedMesh builds from
            // m_pOrigMesh after dropping MeshData.pMesh.
            pContainer->pSkinInfo = pSkinInfo;
            pSkinInfo->AddRef();
            pContainer->m_pOrigMesh = pMesh;
            pMesh->AddRef();
            hr = GenerateSkinnedMesh(pContainer);
        }
    }
    if (FAILED(hr))
    {
        // This frees whatever the earlier steps made; fields of steps not reached are still null.
        DestroyMeshContainer(pContainer);
        return hr;
    }
    *ppNewMeshContainer = pContainer;
    return S_OK;
}

// The mesh with normals: lighting and the effects need them, and a file
// need not give them.
HRESULT CAnimatedMeshAllocator::TakeMesh(MeshContainer* pContainer, ID3DXMesh* pMesh)
{
    pContainer->MeshData.Type = D3DXMESHTYPE_MESH;
    // A mesh that already has normals is shared with one AddRef. Otherwise the clone, with normals
    // computed, is the container's only reference, and the loader's mesh gets no AddRef.
    if (pMesh->GetFVF() & D3DFVF_NORMAL)
    {
        pContainer->MeshData.pMesh = pMesh;
        pMesh->AddRef();
        return S_OK;
    }
    ID3DXMesh* pClone = nullptr;
    const HRESULT hr =
        pMesh->CloneMeshFVF(pMesh->GetOptions(), pMesh->GetFVF() | D3DFVF_NORMAL, g_Display.GetD3DDevice(), &pClone);
    if (FAILED(hr))
    {
        return hr;
    }
    D3DXComputeNormals(pClone, nullptr);
    pContainer->MeshData.pMesh = pClone;
    return S_OK;
}

HRESULT CAnimatedMeshAllocator::CopyMaterials(MeshContainer* pContainer, const D3DXMATERIAL* pMaterials,
                                              DWORD u32NumMaterials)
{
    // There is always at least one material, so a mesh without materials still has one subset,
    // drawn grey: 0 materials give 1, 5 give 5.
    pContainer->NumMaterials = std::max<DWORD>(u32NumMaterials, 1);
    // The () zero-initialises, so unset material fields are 0 and texture slots are null, which
    // the draw code treats as untextured.
    pContainer->pMaterials = new (std::nothrow) D3DXMATERIAL[pContainer->NumMaterials]();
    pContainer->m_ppTextures = new (std::nothrow) IDirect3DTexture9*[pContainer->NumMaterials]();
    // Any array that was allocated is left for DestroyMeshContainer; NumMaterials is already set,
    // which bounds its texture loop.
    if (!pContainer->pMaterials || !pContainer->m_ppTextures)
    {
        return E_OUTOFMEMORY;
    }
    if (u32NumMaterials == 0)
    {
        // Grey. Its diffuse alpha is 1: with 0, the alpha test of the
        // objects' pass would discard the whole mesh.
        D3DMATERIAL9& material = pContainer->pMaterials[0].MatD3D;
        material.Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
        material.Specular = {0.5f, 0.5f, 0.5f, 0.0f};
        return S_OK;
    }
    for (DWORD i = 0; i < u32NumMaterials; ++i)
    {
        // The file's texture names live only for the loader's call; the
        // textures made from them are what the container keeps.
        pContainer->pMaterials[i].MatD3D = pMaterials[i].MatD3D;
        pContainer->pMaterials[i].pTextureFilename = nullptr;
    }
    return S_OK;
}

void CAnimatedMeshAllocator::LoadTextures(MeshContainer* pContainer, const D3DXMATERIAL* pMaterials,
                                          DWORD u32NumMaterials)
{
    for (DWORD i = 0; i < u32NumMaterials; ++i)
    {
        // A material with no texture name keeps a null slot.
        if (!pMaterials[i].pTextureFilename)
        {
            continue;
        }
        u32 u32Size = 0;
        char* pBytes = g_GraphicsPack.GetFile(TextureFileName(pMaterials[i].pTextureFilename), &u32Size);
        // An image that cannot be decoded leaves the material untextured.
        D3DXCreateTextureFromFileInMemory(g_Display.GetD3DDevice(), pBytes, u32Size, &pContainer->m_ppTextures[i]);
        // D3DX builds the texture from the bytes during the call, so the pack's buffer can be
        // freed at once.
        delete[] pBytes;
    }
}

HRESULT CAnimatedMeshAllocator::GenerateSkinnedMesh(MeshContainer* pContainer)
{
    ID3DXSkinInfo* pSkinInfo = pContainer->pSkinInfo;
    const u32 u32Bones = pSkinInfo->GetNumBones();
    // At least one entry is allocated, so a skin with no bones still gets an array.
    pContainer->m_pBoneOffsetMatrices = new (std::nothrow) D3DXMATRIX[std::max<u32>(u32Bones, 1)];
    if (!pContainer->m_pBoneOffsetMatrices)
    {
        return E_OUTOFMEMORY;
    }
    for (u32 u32Bone = 0; u32Bone < u32Bones; ++u32Bone)
    {
        // Each bone's offset matrix is copied so that drawing does not need to query the skin
        // info.
        pContainer->m_pBoneOffsetMatrices[u32Bone] = *pSkinInfo->GetBoneOffsetMatrix(u32Bone);
    }
    // 40 bones give 26 entries, and the converter then splits the faces into bone combinations
    // that each need at most 26 matrices; 12 bones give 12.
    pContainer->u32NumPaletteEntries = std::min<u32>(u32Bones, MAX_PALETTE_ENTRIES);
    // The mesh from TakeMesh is dropped; the blended mesh is built from the loader's original and
    // written into MeshData.pMesh.
    ReleaseAndForget(pContainer->MeshData.pMesh);
    DWORD u32NumInfl = 0;
    DWORD u32Combinations = 0;
    // u32NumInfl receives the most bones that affect one vertex. u32Combinations receives the
    // number of subsets in the blended mesh, each with its own bone table and material id.
    // VERTEXCACHE reorders faces for the vertex cache.
    HRESULT hr = pSkinInfo->ConvertToIndexedBlendedMesh(
        pContainer->m_pOrigMesh, D3DXMESH_MANAGED | D3DXMESHOPT_VERTEXCACHE, pContainer->u32NumPaletteEntries,
        pContainer->pAdjacency, nullptr, nullptr, nullptr, &u32NumInfl, &u32Combinations,
        &pContainer->m_pBoneCombinationBuf, &pContainer->MeshData.pMesh);
    if (FAILED(hr))
    {
        return hr;
    }
    pContainer->u32NumInfl = u32NumInfl;
    pContainer->m_u32NumAttributeGroups = u32Combinations;

    // The format the skinning effect reads: position with its weights and
    // bone indices, normal, one texture coordinate.
    ID3DXMesh*& pMesh = pContainer->MeshData.pMesh;
    const DWORD u32FVF =
        (pMesh->GetFVF() & D3DFVF_POSITION_MASK) | D3DFVF_NORMAL | D3DFVF_TEX1 | D3DFVF_LASTBETA_UBYTE4;
    // The mesh is cloned only when its format differs; if cloning fails, the converted mesh is
    // kept as it is.
    if (u32FVF != pMesh->GetFVF())
    {
        ID3DXMesh* pClone = nullptr;
        if (SUCCEEDED(pMesh->CloneMeshFVF(pMesh->GetOptions(), u32FVF, g_Display.GetD3DDevice(), &pClone)))
        {
            pMesh->Release();
            pMesh = pClone;
        }
    }
    // The effect reads the bone indices as a colour, as shaders written for
    // hardware without byte inputs do; only the declaration changes.
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    hr = pMesh->GetDeclaration(declaration);
    if (FAILED(hr))
    {
        return hr;
    }
    // The declaration ends at D3DDECL_END, whose Stream is 0xFF.
    for (D3DVERTEXELEMENT9* pElement = declaration; pElement->Stream != 0xFF; ++pElement)
    {
        if (pElement->Usage == D3DDECLUSAGE_BLENDINDICES && pElement->UsageIndex == 0)
        {
            // UBYTE4 and D3DCOLOR are both four bytes, so the vertex layout and stride stay the
            // same.
            pElement->Type = D3DDECLTYPE_D3DCOLOR;
        }
    }
    return pMesh->UpdateSemantics(declaration);
}

HRESULT CAnimatedMeshAllocator::DestroyFrame(D3DXFRAME* pFrameToFree)
{
    // The cast holds because CreateFrame makes only MeshFrames; delete[] matches the new[] in
    // CopyName.
    MeshFrame* pFrame = static_cast<MeshFrame*>(pFrameToFree);
    delete[] pFrame->Name;
    delete pFrame;
    return S_OK;
}

HRESULT CAnimatedMeshAllocator::DestroyMeshContainer(D3DXMESHCONTAINER* pMeshContainerToFree)
{
    // The cast holds because CreateMeshContainer makes only MeshContainers; fields of steps that
    // were never reached are null.
    MeshContainer* pContainer = static_cast<MeshContainer*>(pMeshContainerToFree);
    delete[] pContainer->Name;
    delete[] pContainer->pAdjacency;
    delete[] pContainer->pMaterials;
    delete[] pContainer->m_pBoneOffsetMatrices;
    // Each texture is released slot by slot up to NumMaterials before the array is freed. This is
    // skipped when the array was never allocated.
    if (pContainer->m_ppTextures)
    {
        for (DWORD i = 0; i < pContainer->NumMaterials; ++i)
        {
            ReleaseAndForget(pContainer->m_ppTextures[i]);
        }
        delete[] pContainer->m_ppTextures;
    }
    delete[] pContainer->m_ppBoneMatrixPtrs;
    ReleaseAndForget(pContainer->m_pBoneCombinationBuf);
    ReleaseAndForget(pContainer->MeshData.pMesh);
    ReleaseAndForget(pContainer->pSkinInfo);
    ReleaseAndForget(pContainer->m_pOrigMesh);
    delete pContainer;
    return S_OK;
}

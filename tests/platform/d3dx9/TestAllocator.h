/*
 * Implements the hierarchy callbacks for tests on the heap. Frames and containers are made with
 * new and their names copied into new[] buffers, and each Destroy call frees what its Create call
 * made. m_s32Frames and m_s32Containers go up on create and down on destroy, so a test can check
 * both are back to zero after the hierarchy is destroyed. A container holds a reference on its
 * mesh and skin info from create to destroy. Setting m_bFailContainers makes container requests
 * fail with E_OUTOFMEMORY and a null result, while frames still succeed.
 */
#pragma once
// An allocator for the loader tests: plain frames and containers that copy
// what they are given, counters of what is alive, and a container that can
// be made to fail.

#include "platform/d3dx9/D3DXFrame.h"
#include "platform/d3dx9/ID3DXMesh.h"
#include "platform/d3dx9/ID3DXSkinInfo.h"

#include <cstring>
#include <string>
#include <vector>

class CTestAllocator : public ID3DXAllocateHierarchy
{
public:
    // A container that keeps the texture names it was given.
    struct Container : D3DXMESHCONTAINER
    {
        std::vector<std::string> m_TextureNames; // "" for a material without
    };

    HRESULT CreateFrame(const char* pName, D3DXFRAME** ppNewFrame) override
    {
        // Value-initialised, so the sibling, child and container pointers start null.
        D3DXFRAME* pFrame = new D3DXFRAME();
        pFrame->Name = Copy(pName);
        D3DXMatrixIdentity(&pFrame->TransformationMatrix);
        *ppNewFrame = pFrame;
        ++m_s32Frames;
        return S_OK;
    }

    HRESULT CreateMeshContainer(const char* pName, const D3DXMESHDATA* pMeshData, const D3DXMATERIAL* pMaterials,
                                const D3DXEFFECTINSTANCE*, DWORD u32NumMaterials, const DWORD* pAdjacency,
                                ID3DXSkinInfo* pSkinInfo, D3DXMESHCONTAINER** ppNewMeshContainer) override
    {
        *ppNewMeshContainer = nullptr;
        if (m_bFailContainers)
        {
            return E_OUTOFMEMORY;
        }
        Container* pContainer = new Container();
        pContainer->Name = Copy(pName);
        pContainer->MeshData = *pMeshData;
        pMeshData->pMesh->AddRef();
        pContainer->NumMaterials = u32NumMaterials;
        // One zeroed entry is allocated even for zero materials, so pMaterials is never null. Each
        // texture name is kept in m_TextureNames and the copied pointer is cleared, so no material
        // points into the caller's strings.
        pContainer->pMaterials = new D3DXMATERIAL[u32NumMaterials > 0 ? u32NumMaterials : 1]();
        for (DWORD i = 0; i < u32NumMaterials; ++i)
        {
            pContainer->pMaterials[i] = pMaterials[i];
            pContainer->pMaterials[i].pTextureFilename = nullptr;
            pContainer->m_TextureNames.push_back(pMaterials[i].pTextureFilename ? pMaterials[i].pTextureFilename : "");
        }
        // Adjacency has three entries per face, and pAdjacency must supply that many.
        const DWORD u32Entries = pMeshData->pMesh->GetNumFaces() * 3;
        pContainer->pAdjacency = new DWORD[u32Entries];
        std::memcpy(pContainer->pAdjacency, pAdjacency, u32Entries * sizeof(DWORD));
        pContainer->pSkinInfo = pSkinInfo;
        if (pSkinInfo)
        {
            pSkinInfo->AddRef();
        }
        *ppNewMeshContainer = pContainer;
        ++m_s32Containers;
        return S_OK;
    }

    HRESULT DestroyFrame(D3DXFRAME* pFrame) override
    {
        delete[] pFrame->Name;
        delete pFrame;
        --m_s32Frames;
        return S_OK;
    }

    HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* pBase) override
    {
        // Valid only for containers this allocator made, each of which is a Container.
        Container* pContainer = static_cast<Container*>(pBase);
        delete[] pContainer->Name;
        delete[] pContainer->pMaterials;
        delete[] pContainer->pAdjacency;
        pContainer->MeshData.pMesh->Release();
        if (pContainer->pSkinInfo)
        {
            pContainer->pSkinInfo->Release();
        }
        delete pContainer;
        --m_s32Containers;
        return S_OK;
    }

    int m_s32Frames = 0;
    int m_s32Containers = 0;
    bool m_bFailContainers = false;

private:
    static char* Copy(const char* pName)
    {
        if (!pName)
        {
            return nullptr;
        }
        char* pCopy = new char[std::strlen(pName) + 1];
        std::strcpy(pCopy, pName);
        return pCopy;
    }
};

/*
 * Turns a text ".x" file in memory into the caller's frame tree and, when asked, an animation
 * controller. ParseXFile fills an XFileData, and CHierarchyBuilder walks its frames depth first:
 * it asks the allocator for each frame, and asks CXMeshBuilder and then the allocator for each
 * mesh container. Every new frame is linked into the tree before it is filled, so a failure at any
 * depth leaves one tree that D3DXFrameDestroy can hand back whole. BuildController then sizes a
 * controller by the named frames, registers their matrices as outputs and registers the sets in
 * file order. The reader's refusal text is kept per thread.
 */
#include "platform/d3dx9/D3DXLoadMeshHierarchy.h"

#include "platform/d3d9/D3D9Types.h"
#include "platform/d3dx9/ID3DXAnimationController.h"
#include "platform/d3dx9/ID3DXAnimationSet.h"
#include "platform/d3dx9/XAnimationBuilder.h"
#include "platform/d3dx9/XFileParser.h"
#include "platform/d3dx9/XMeshBuilder.h"

#include <string>

namespace
{
// Room for the events of a cross-fade and of a one-shot set on top, keyed
// again and again.
constexpr UINT CONTROLLER_EVENTS = 30;
// Track 0 plays set 0; the second track is left free for the caller to play or fade in another
// set.
constexpr UINT CONTROLLER_TRACKS = 2;

class CHierarchyBuilder
{
public:
    // The builder holds no references of its own; the device and allocator must outlive it.
    CHierarchyBuilder(DWORD u32Options, IDirect3DDevice9* pDevice, ID3DXAllocateHierarchy* pAlloc)
        : m_u32Options(u32Options), m_pDevice(pDevice), m_pAlloc(pAlloc)
    {
    }

    // Appends a frame for the file's frame (and its subtree) to the chain
    // that pSlot ends.
    HRESULT AddFrame(const XFrame& source, D3DXFRAME** pSlot);
    // Appends an unnamed frame holding the mesh.
    HRESULT AddMeshFrame(const XMesh& source, D3DXFRAME** pSlot);

private:
    HRESULT AddContainer(const XMesh& source, D3DXFRAME* pFrame);

    DWORD m_u32Options;
    IDirect3DDevice9* m_pDevice;
    ID3DXAllocateHierarchy* m_pAlloc;
};

HRESULT CHierarchyBuilder::AddFrame(const XFrame& source, D3DXFRAME** pSlot)
{
    D3DXFRAME* pFrame = nullptr;
    // An empty file name is passed as null rather than as an empty string.
    HRESULT hr = m_pAlloc->CreateFrame(source.m_Name.empty() ? nullptr : source.m_Name.c_str(), &pFrame);
    if (FAILED(hr) || !pFrame)
    {
        return FAILED(hr) ? hr : E_FAIL;
    }
    pFrame->TransformationMatrix = source.m_Transform;
    *pSlot = pFrame;
    for (const XMesh& mesh : source.m_Meshes)
    {
        hr = AddContainer(mesh, pFrame);
        if (FAILED(hr))
        {
            return hr;
        }
    }
    D3DXFRAME** pChildSlot = &pFrame->pFrameFirstChild;
    for (const XFrame& child : source.m_Children)
    {
        hr = AddFrame(child, pChildSlot);
        if (FAILED(hr))
        {
            return hr;
        }
        // *pChildSlot now holds the child just made, so the next child becomes its sibling and
        // children keep file order.
        pChildSlot = &(*pChildSlot)->pFrameSibling;
    }
    return D3D_OK;
}

HRESULT CHierarchyBuilder::AddMeshFrame(const XMesh& source, D3DXFRAME** pSlot)
{
    // The holder's name stays empty, so CreateFrame gets null, and its matrix is whatever XFrame
    // starts with.
    XFrame holder;
    holder.m_Meshes.push_back(source);
    return AddFrame(holder, pSlot);
}

HRESULT CHierarchyBuilder::AddContainer(const XMesh& source, D3DXFRAME* pFrame)
{
    CXMeshBuilder builder;
    HRESULT hr = D3D_OK;
    if (!builder.Build(source, m_u32Options, m_pDevice, hr))
    {
        return hr;
    }
    if (!builder.GetMesh())
    {
        // The frame stays in the tree without a container.
        return D3D_OK; // a mesh without faces draws nothing and holds nothing
    }
    D3DXMESHDATA meshData = {D3DXMESHTYPE_MESH, builder.GetMesh()};
    D3DXMESHCONTAINER* pContainer = nullptr;
    hr = m_pAlloc->CreateMeshContainer(source.m_Name.empty() ? nullptr : source.m_Name.c_str(), &meshData,
                                       builder.GetMaterials(), nullptr, builder.GetNumMaterials(),
                                       builder.GetAdjacency(), builder.GetSkinInfo(), &pContainer);
    if (FAILED(hr) || !pContainer)
    {
        return FAILED(hr) ? hr : E_FAIL;
    }
    // Walking to the end of the list keeps several meshes of one frame in file order.
    D3DXMESHCONTAINER** pSlot = &pFrame->pMeshContainer;
    while (*pSlot)
    {
        pSlot = &(*pSlot)->pNextMeshContainer;
    }
    *pSlot = pContainer;
    return D3D_OK;
}

// Only named frames are outputs, so the count matches CountNamedFrames, which sized the
// controller.
void RegisterOutputs(ID3DXAnimationController* pController, D3DXFRAME* pFrame)
{
    for (; pFrame; pFrame = pFrame->pFrameSibling)
    {
        if (pFrame->Name)
        {
            pController->RegisterAnimationOutput(pFrame->Name, &pFrame->TransformationMatrix, nullptr, nullptr,
                                                 nullptr);
        }
        RegisterOutputs(pController, pFrame->pFrameFirstChild);
    }
}

UINT CountNamedFrames(const D3DXFRAME* pFrame)
{
    UINT u32Count = 0;
    for (; pFrame; pFrame = pFrame->pFrameSibling)
    {
        u32Count += (pFrame->Name ? 1 : 0) + CountNamedFrames(pFrame->pFrameFirstChild);
    }
    return u32Count;
}

HRESULT BuildController(const XFileData& data, D3DXFRAME* pRoot, ID3DXAnimationController** ppController)
{
    ID3DXAnimationController* pController = nullptr;
    HRESULT hr = D3DXCreateAnimationController(CountNamedFrames(pRoot), static_cast<UINT>(data.m_AnimationSets.size()),
                                               CONTROLLER_TRACKS, CONTROLLER_EVENTS, &pController);
    if (FAILED(hr))
    {
        return hr;
    }
    // Outputs go in before the sets, so that each set's animations can be bound to the frames'
    // matrices.
    RegisterOutputs(pController, pRoot);
    for (const XAnimationSet& source : data.m_AnimationSets)
    {
        ID3DXAnimationSet* pSet = nullptr;
        hr = BuildAnimationSet(data, source, &pSet);
        if (SUCCEEDED(hr))
        {
            hr = pController->RegisterAnimationSet(pSet);
            // The local reference is given back whether or not registering succeeded.
            pSet->Release();
        }
        if (FAILED(hr))
        {
            pController->Release();
            return hr;
        }
    }
    ID3DXAnimationSet* pFirst = nullptr;
    // At least one set exists, because the caller only gets here when the file has sets and every
    // one of them registered.
    pController->GetAnimationSet(0, &pFirst);
    pController->SetTrackAnimationSet(0, pFirst);
    pController->SetTrackEnable(0, TRUE);
    pFirst->Release();
    *ppController = pController;
    return D3D_OK;
}
std::string& LastXFileError()
{
    // Each thread keeps its own text, so loads on two threads don't overwrite each other's
    // reasons.
    thread_local std::string s_Error;
    return s_Error;
}
} // namespace

HRESULT D3DXLoadMeshHierarchyFromXInMemory(const void* pMemory, DWORD u32SizeOfMemory, DWORD u32MeshOptions,
                                           IDirect3DDevice9* pDevice, ID3DXAllocateHierarchy* pAlloc,
                                           ID3DXLoadUserData* pUserDataLoader, D3DXFRAME** ppFrameHierarchy,
                                           ID3DXAnimationController** ppAnimController)
{
    std::string& error = LastXFileError();
    error.clear();
    // Cleared first so that *ppAnimController is null on every return, the argument check
    // included.
    if (ppAnimController)
    {
        *ppAnimController = nullptr;
    }
    if (!pMemory || !pDevice || !pAlloc || pUserDataLoader || !ppFrameHierarchy)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppFrameHierarchy = nullptr;
    XFileData data;
    HRESULT hr = ParseXFile(pMemory, u32SizeOfMemory, data, &error);
    if (FAILED(hr))
    {
        return hr;
    }
    if (data.m_Frames.empty() && data.m_Meshes.empty())
    {
        error = "the file holds neither a frame nor a mesh";
        return D3DXFERR_PARSEERROR;
    }
    CHierarchyBuilder builder(u32MeshOptions, pDevice, pAlloc);
    D3DXFRAME* pRoot = nullptr;
    D3DXFRAME** pSlot = &pRoot;
    // Example: frames A and B and one mesh M give the root A, then A's sibling B, then B's
    // sibling, an unnamed frame holding M.
    for (const XFrame& frame : data.m_Frames)
    {
        if (FAILED(hr = builder.AddFrame(frame, pSlot)))
        {
            break;
        }
        pSlot = &(*pSlot)->pFrameSibling;
    }
    // After a failed frame, hr is already failed, so no mesh frames are added.
    for (size_t i = 0; i < data.m_Meshes.size() && SUCCEEDED(hr); ++i)
    {
        if (SUCCEEDED(hr = builder.AddMeshFrame(data.m_Meshes[i], pSlot)))
        {
            pSlot = &(*pSlot)->pFrameSibling;
        }
    }
    if (SUCCEEDED(hr) && ppAnimController && !data.m_AnimationSets.empty())
    {
        hr = BuildController(data, pRoot, ppAnimController);
    }
    if (FAILED(hr))
    {
        // Whatever was linked under pRoot before the failure goes back to the allocator.
        D3DXFrameDestroy(pRoot, pAlloc);
        return hr;
    }
    *ppFrameHierarchy = pRoot;
    return D3D_OK;
}

const char* D3DXGetLastXFileError()
{
    // The pointer stays good until the next load on this thread changes the string.
    return LastXFileError().c_str();
}

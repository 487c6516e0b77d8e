/*
 * Loads a mesh tree from a ".x" file of the meshes archive through D3DX, with
 * CAnimatedMeshAllocator building the frames and containers, and points each skin bone at its
 * frame's combined matrix. Init parses the script block, then Restore loads the tree and
 * controller, links the bones, collects the leaf frames and merges each animation file's sets into
 * the controller, cloning a larger one when it runs out of room. Init then optimizes the meshes
 * and, when asked, precomputes world-less triangles. SetWorldMatrix pushes a matrix down the tree,
 * and the bone pointers, special-bone matrices and collision boxes all read the combined matrices
 * it writes. Every instance shares one static skinned-mesh effect, managed through Shader.
 */
#include "graphics/AnimatedMesh.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "core/Log.h"
#include "core/PackedFile.h"
#include "core/ReleaseAndForget.h"
#include "display/Display.h"
#include "graphics/AnimatedMeshAllocator.h"
#include "graphics/CollisionMesh.h"
#include "graphics/MeshContainer.h"
#include "graphics/MeshFrame.h"
#include "graphics/Texture.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DIndexBuffer9.h"
#include "platform/d3d9/IDirect3DTexture9.h"
#include "platform/d3dx9/D3DXLoadMeshHierarchy.h"
#include "platform/d3dx9/D3DXMeshFunctions.h"
#include "platform/d3dx9/ID3DXAnimationController.h"
#include "platform/d3dx9/ID3DXAnimationSet.h"
#include "platform/d3dx9/ID3DXBuffer.h"
#include "platform/d3dx9/ID3DXEffect.h"
#include "platform/d3dx9/ID3DXMesh.h"
#include "platform/d3dx9/ID3DXSkinInfo.h"
#include "platform/win32/PathResolver.h"

#include <cstdio>
#include <cstring>

ID3DXEffect* CAnimatedMesh::m_pAnimationEffect = nullptr;

namespace
{
// Compared with the skin's bone names while the bones are linked, to fill the six special
// matrices; the right hand's name also selects the enlarged slash box.
const char* const RIGHT_HAND_BONE = "Bip01_R_Hand";
const char* const LEFT_HAND_BONE = "Bip01_L_Hand";
const char* const RIGHT_FOOT_BONE = "Bip01_R_Foot";
const char* const LEFT_FOOT_BONE = "Bip01_L_Foot";
const char* const HEAD_BONE = "Bip01_Head";
const char* const PROP_BONE = "Bip01_Prop";

// Tracks of every controller an animated mesh hands out: the cross-fades
// of the display objects need two.
constexpr u32 CONTROLLER_TRACKS = 2;

// Each mesh container of the frame, then the sibling's subtree, then the
// first child's: the order in which the meshes were read.
template <class Visit>
void ForEachContainer(MeshFrame* pFrame, const Visit& visit)
{
    for (; pFrame; pFrame = static_cast<MeshFrame*>(pFrame->pFrameSibling))
    {
        for (D3DXMESHCONTAINER* p = pFrame->pMeshContainer; p; p = p->pNextMeshContainer)
        {
            visit(pFrame, static_cast<MeshContainer*>(p));
        }
        ForEachContainer(static_cast<MeshFrame*>(pFrame->pFrameFirstChild), visit);
    }
}

// The effect reader's account of why "Shaders/SkinnedMesh.fx" gave no
// effect; it begins with the file's name.
void LogEffectErrors(ID3DXBuffer* pErrors)
{
    // The message is built before the buffer is released, because the text it appends points into
    // that buffer.
    std::string message = "Unable to create the skinned-mesh effect: ";
    message += pErrors ? static_cast<const char*>(pErrors->GetBufferPointer()) : "Shaders/SkinnedMesh.fx";
    g_Log.Write("CAnimatedMesh::Shader", message.c_str(), 0);
    if (pErrors)
    {
        pErrors->Release();
    }
}

// Whether the loose file "Meshes/<name>" can be read.
bool LooseMeshExists(const std::string& name)
{
    // The file is only opened to test that it exists; it is closed at once.
    FILE* pFile = OpenFile("Meshes/" + name, "rb");
    if (!pFile)
    {
        return false;
    }
    std::fclose(pFile);
    return true;
}
} // namespace

CAnimatedMesh::CAnimatedMesh() : CBaseMesh(MESH_ANIMATED)
{
    // Leaves every pointer null, so the destructor's Release has a defined tree pointer even when
    // no load ever happened.
    CAnimatedMesh::Clear();
}

CAnimatedMesh::~CAnimatedMesh()
{
    // Destroying the tree here means the bone and special-bone pointers never outlive the frames
    // they point into.
    CAnimatedMesh::Release();
}

bool CAnimatedMesh::Clear()
{
    CBaseMesh::Clear();
    m_SourceFile.clear();
    m_bCalcPolys = false;
    m_fAlpha = 1.0f;
    // Black with alpha 1: since a tint adds to the diffuse colour, this default adds nothing, and
    // alpha 1.0 means no fade.
    m_Tint = D3DXCOLOR(0.0f, 0.0f, 0.0f, 1.0f);
    m_pCurrentTextureSet = nullptr;
    m_pRootFrame = nullptr;
    m_pAnimController = nullptr;
    m_pRightHandMatrix = nullptr;
    m_pLeftHandMatrix = nullptr;
    m_pRightFootMatrix = nullptr;
    m_pLeftFootMatrix = nullptr;
    m_pHeadMatrix = nullptr;
    m_pPropMatrix = nullptr;
    return true;
}

bool CAnimatedMesh::Release()
{
    CAnimatedMeshAllocator allocator;
    // On failure the method returns before anything is nulled, so the tree pointer, leaf list and
    // controller stay as they were.
    if (FAILED(D3DXFrameDestroy(m_pRootFrame, &allocator)))
    {
        g_Log.Write("CAnimatedMesh::Release", "Error in D3DXFrameDestroy( m_pRootFrame, &Allocator )", E_FAIL);
        return false;
    }
    m_pRootFrame = nullptr;
    // The leaf list holds frames of the destroyed tree and must go with it.
    m_LeafFrames.clear();
    // The special bones were frames of the tree that is gone.
    m_pRightHandMatrix = nullptr;
    m_pLeftHandMatrix = nullptr;
    m_pRightFootMatrix = nullptr;
    m_pLeftFootMatrix = nullptr;
    m_pHeadMatrix = nullptr;
    m_pPropMatrix = nullptr;
    ReleaseAndForget(m_pAnimController);
    return true;
}

// --- The script block -------------------------------------------------------------

bool CAnimatedMesh::Init(CDataBuffer& buffer)
{
    // Short-circuits: Restore runs only when the block was read, and a failed Restore leaves
    // m_bInit and m_bReady unset.
    if (!ReadBlock(buffer, "AnimatedMesh") || !Restore())
    {
        return false;
    }
    // Only this path optimizes and computes polygons; LoadFile sets the flags without them.
    OptimizeMeshFrame(m_pRootFrame);
    if (m_bCalcPolys)
    {
        CalculatePolygons(m_pRootFrame);
    }
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CAnimatedMesh::ParseKeywords(CDataBuffer& buffer)
{
    // A second "src" replaces the first, while each "animation" appends, so the merge order is the
    // order of the lines.
    if (buffer.IsToken("src"))
    {
        m_SourceFile = buffer.GetString();
        return true;
    }
    if (buffer.IsToken("animation"))
    {
        m_AnimationFiles.push_back(buffer.GetString());
        return true;
    }
    if (buffer.IsToken("texture_set"))
    {
        ReadTextureSet(buffer);
        return true;
    }
    if (buffer.IsToken("calc_polys"))
    {
        m_bCalcPolys = buffer.ReadBool();
        return true;
    }
    // Keywords this class does not know go to the base mesh first, then to the asset.
    return CBaseMesh::ParseKeywords(buffer) || CAsset::ParseKeywords(buffer);
}

void CAnimatedMesh::ReadTextureSet(CDataBuffer& buffer)
{
    const u32 u32Count = buffer.GetU32();
    TextureSet textureSet;
    // The loop stops early at the buffer's end, and the set is still appended, so it can hold
    // fewer textures than the count read. Entries keep the order of the names, and a set's index
    // is its position among the texture_set lines.
    for (u32 i = 0; i < u32Count && !buffer.m_bEnd; ++i)
    {
        CTexture* pTexture = nullptr;
        FindAsset<CTexture>(g_AssetRegistry, buffer.GetString(), pTexture, true);
        textureSet.push_back(pTexture);
    }
    m_TextureSets.push_back(std::move(textureSet));
}

bool CAnimatedMesh::VerifyParsedData()
{
    // Passes when the name is either a readable loose file or a non-empty entry of the archive;
    // otherwise the program ends.
    if (!LooseMeshExists(m_SourceFile) && g_MeshesPack.GetFileSize(m_SourceFile) == 0)
    {
        FatalError("CAnimatedMesh::VerifyParsedData - \"%s\" has no source file", m_Name.c_str());
    }
    return CAsset::VerifyParsedData();
}

// --- Loading ----------------------------------------------------------------------

bool CAnimatedMesh::LoadFile(const char* pFileName)
{
    m_SourceFile = pFileName;
    if (!Restore())
    {
        return false;
    }
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CAnimatedMesh::Restore()
{
    u32 u32FileSize = 0;
    // The archive hands back a buffer the caller owns; it is freed with delete[] as soon as the
    // load returns, whatever its result.
    char* pu8File = g_MeshesPack.GetFile(m_SourceFile, &u32FileSize);
    if (!pu8File)
    {
        FatalError("CAnimatedMesh::Restore - Could not get file <%s> from packed file", m_SourceFile.c_str());
    }
    CAnimatedMeshAllocator allocator;
    D3DXFRAME* pRoot = nullptr;
    const HRESULT hr = D3DXLoadMeshHierarchyFromXInMemory(pu8File, u32FileSize, D3DXMESH_MANAGED,
                                                          g_Display.GetD3DDevice(), &allocator, nullptr, &pRoot,
                                                          &m_pAnimController);
    delete[] pu8File;
    if (FAILED(hr))
    {
        LogUnreadableFile();
        g_Log.Write("CAnimatedMesh::Restore",
                    "Error in D3DXLoadMeshHierarchyFromXInMemory ( pu8File, u32FileSize, D3DXMESH_MANAGED, "
                    "pD3DDevice, &Allocator, NULL, &m_pRootFrame, &m_pAnimController )",
                    hr);
        return false;
    }
    // Assigned before the bones are linked, because SetupBoneMatrixPointers looks each bone's
    // frame up from m_pRootFrame.
    m_pRootFrame = static_cast<MeshFrame*>(pRoot);
    // Made with the tree, so that it never points into a destroyed one.
    CollectLeafFrames(m_pRootFrame);
    // Reset so that only this tree's containers decide it; any container with a skin sets it
    // again.
    m_bSkinned = false;
    if (!SetupBoneMatrixPointers(m_pRootFrame))
    {
        FatalError("CAnimatedMesh::Restore - Unable to set up bone pointers.");
    }
    // The first file that fails stops the loop, so later files are not merged and the mesh fails.
    for (const std::string& file : m_AnimationFiles)
    {
        if (!MergeAnimationFile(file))
        {
            return false;
        }
    }
    return true;
}

// The fatal message that follows names the asset; this line names the file
// and, when the reader refused it, the line of the fault.
void CAnimatedMesh::LogUnreadableFile() const
{
    std::string message = "Unable to read mesh file <" + m_SourceFile + ">";
    const char* pReason = D3DXGetLastXFileError();
    if (*pReason)
    {
        message += std::string(": ") + pReason;
    }
    g_Log.Write("CAnimatedMesh::Restore", message.c_str(), 0);
}

// A file that cannot be read fails the mesh, as its own file would: running
// on without the file's sets would only show later as a wrong animation.
bool CAnimatedMesh::MergeAnimationFile(const std::string& file)
{
    // A temporary mesh with no animation files of its own, so the merge goes only one level deep.
    // Its destructor destroys its tree once the sets have been taken.
    CAnimatedMesh animations;
    animations.m_SourceFile = file;
    if (!animations.Restore())
    {
        return false;
    }
    ID3DXAnimationController* pClone = nullptr;
    animations.GetAnimationController(&pClone);
    // The clone carries the file's sets; registering them in this controller takes its own
    // references, so the clone can be released right after.
    AddAnimations(pClone);
    if (pClone)
    {
        pClone->Release();
    }
    return true;
}

void CAnimatedMesh::AddAnimations(ID3DXAnimationController* pSource)
{
    // A mesh whose own file gave no controller cannot take merged sets: they are dropped without a
    // log line.
    if (!pSource || pSource->GetNumAnimationSets() == 0 || !m_pAnimController)
    {
        return;
    }
    const u32 u32NumAnims = pSource->GetNumAnimationSets();
    // Room for all the sets is made first, so a clone never has to happen partway through the
    // loop.
    if (!GrowController(u32NumAnims))
    {
        return;
    }
    const char* const label = "CAnimatedMesh::AddAnimations";
    for (u32 i = 0; i < u32NumAnims; ++i)
    {
        ID3DXAnimationSet* pAS = nullptr;
        HRESULT hr = pSource->GetAnimationSet(i, &pAS);
        if (FAILED(hr) || !pAS)
        {
            g_Log.Write(label, "Error in pAnimController->GetAnimationSet( i, &pAS )", hr);
            return;
        }
        hr = m_pAnimController->RegisterAnimationSet(pAS);
        // Released right after registering, whatever the result, since the controller keeps its
        // own reference on success.
        pAS->Release();
        if (FAILED(hr))
        {
            g_Log.Write(label, "Error in m_pAnimController->RegisterAnimationSet( pAS )", hr);
            return;
        }
    }
}

// Room in the controller for u32MoreSets further sets: a larger clone
// replaces it when it has too little.
bool CAnimatedMesh::GrowController(u32 u32MoreSets)
{
    const u32 u32CurrentAnimSets = m_pAnimController->GetNumAnimationSets();
    // Example: a controller with room for 4 sets that holds 3 has 1 free, so adding 2 sets makes
    // it clone one with room for 5.
    if (m_pAnimController->GetMaxNumAnimationSets() - u32CurrentAnimSets >= u32MoreSets)
    {
        return true;
    }
    ID3DXAnimationController* pNewController = nullptr;
    const HRESULT hr = m_pAnimController->CloneAnimationController(
        m_pAnimController->GetMaxNumAnimationOutputs(), u32CurrentAnimSets + u32MoreSets, CONTROLLER_TRACKS,
        m_pAnimController->GetMaxNumEvents(), &pNewController);
    if (FAILED(hr))
    {
        g_Log.Write("CAnimatedMesh::AddAnimations",
                    "Error in m_pAnimController->CloneAnimationController ( "
                    "m_pAnimController->GetMaxNumAnimationOutputs( ), u32CurrentAnimSets + u32NumAnims, 2, "
                    "m_pAnimController->GetMaxNumEvents( ), &pNewController )",
                    hr);
        return false;
    }
    // The old controller is released only once the clone exists; on failure the caller keeps the
    // old one and adds nothing.
    m_pAnimController->Release();
    m_pAnimController = pNewController;
    return true;
}

// --- Bones ------------------------------------------------------------------------

bool CAnimatedMesh::SetupBoneMatrixPointers(MeshFrame* pFrame)
{
    bool bResult = true;
    ForEachContainer(pFrame, [&](MeshFrame*, MeshContainer* pContainer) {
        // Once a container fails, the && skips every later container, so their bone pointers are
        // not set up.
        bResult = bResult && SetupBoneMatrixPointers(pContainer);
    });
    return bResult;
}

bool CAnimatedMesh::SetupBoneMatrixPointers(MeshContainer* pContainer)
{
    ID3DXSkinInfo* pSkinInfo = pContainer->pSkinInfo;
    if (!pSkinInfo)
    {
        return true;
    }
    m_bSkinned = true;
    const u32 u32Bones = pSkinInfo->GetNumBones();
    delete[] pContainer->m_ppBoneMatrixPtrs;
    // At least one entry is allocated even for a skin with zero bones, and () starts every entry
    // as null.
    pContainer->m_ppBoneMatrixPtrs = new D3DXMATRIX*[u32Bones > 0 ? u32Bones : 1]();
    for (u32 u32Bone = 0; u32Bone < u32Bones; ++u32Bone)
    {
        const char* pName = pSkinInfo->GetBoneName(u32Bone);
        MeshFrame* pBoneFrame = static_cast<MeshFrame*>(D3DXFrameFind(m_pRootFrame, pName));
        if (!pName || !pBoneFrame)
        {
            LogMissingBone(u32Bone, pName);
            return false;
        }
        // Each bone found is tested against the special names; bones of a mesh without a skin are
        // never registered, so its special matrices stay null.
        RegisterSpecialBone(pName, &pBoneFrame->m_CombinedTransformationMatrix);
        pContainer->m_ppBoneMatrixPtrs[u32Bone] = &pBoneFrame->m_CombinedTransformationMatrix;
    }
    return true;
}

// The fatal message that follows names no bone.
void CAnimatedMesh::LogMissingBone(u32 u32Bone, const char* pName) const
{
    char message[512];
    // snprintf cuts a message longer than 511 characters; a null name prints as empty.
    std::snprintf(message, sizeof(message), "Bone %u \"%s\" of mesh file <%s> names no frame of the file",
                  static_cast<unsigned>(u32Bone), pName ? pName : "", m_SourceFile.c_str());
    g_Log.Write("CAnimatedMesh::Restore", message, 0);
}

void CAnimatedMesh::RegisterSpecialBone(const char* pName, D3DXMATRIX* pMatrix)
{
    const struct
    {
        const char* m_pName;
        D3DXMATRIX** m_ppMatrix;
    } bones[] = {
        {RIGHT_HAND_BONE, &m_pRightHandMatrix}, {LEFT_HAND_BONE, &m_pLeftHandMatrix},
        {RIGHT_FOOT_BONE, &m_pRightFootMatrix}, {LEFT_FOOT_BONE, &m_pLeftFootMatrix},
        {HEAD_BONE, &m_pHeadMatrix},            {PROP_BONE, &m_pPropMatrix},
    };
    for (const auto& bone : bones)
    {
        // Every name in the table is compared, and a name that matches none changes nothing. A
        // bone shared by several containers is written again with the same frame's matrix.
        if (std::strcmp(pName, bone.m_pName) == 0)
        {
            *bone.m_ppMatrix = pMatrix;
        }
    }
}

// --- What Init derives from the tree ---------------------------------------------

void CAnimatedMesh::OptimizeMeshFrame(MeshFrame* pFrame)
{
    ForEachContainer(pFrame, [](MeshFrame*, MeshContainer* pContainer) {
        ID3DXMesh* pMesh = pContainer->MeshData.pMesh;
        // Three adjacency entries per face, one for each edge's neighbouring face.
        std::vector<DWORD> adjacency(pMesh->GetNumFaces() * 3);
        pMesh->GenerateAdjacency(2e-10f, adjacency.data());
        const HRESULT hr =
            pMesh->OptimizeInplace(D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE, adjacency.data(), nullptr,
                                   nullptr, nullptr);
        // A failed optimization is only logged; that mesh is then used unoptimized and the walk
        // goes on.
        if (FAILED(hr))
        {
            g_Log.Write("CAnimatedMesh::OptimizeMeshFrame",
                        "Error in pMesh->OptimizeInplace ( D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE, "
                        "pAdjacency, 0, 0, 0 )",
                        hr);
        }
    });
}

void CAnimatedMesh::CollectLeafFrames(MeshFrame* pFrame)
{
    // Rebuilt from scratch on each call, so it only ever holds frames of the current tree.
    m_LeafFrames.clear();
    std::vector<MeshFrame*> pending;
    if (pFrame)
    {
        pending.push_back(pFrame);
    }
    while (!pending.empty())
    {
        MeshFrame* pNext = pending.back();
        pending.pop_back();
        // Siblings are walked in this loop and children are pushed onto the stack, so deep trees
        // need no recursion; the order differs from ForEachContainer's.
        for (; pNext; pNext = static_cast<MeshFrame*>(pNext->pFrameSibling))
        {
            if (pNext->Name && !pNext->pMeshContainer && !pNext->pFrameFirstChild)
            {
                m_LeafFrames.push_back(pNext);
            }
            if (pNext->pFrameFirstChild)
            {
                pending.push_back(static_cast<MeshFrame*>(pNext->pFrameFirstChild));
            }
        }
    }
}

void CAnimatedMesh::CalculatePolygons(MeshFrame* pFrame)
{
    ForEachContainer(pFrame, [this](MeshFrame* pOwner, MeshContainer* pContainer) {
        AddContainerPolygons(pOwner, pContainer);
    });
    // Every polygon in the list gets a normal, including any already there before this call.
    // Example: vertices (0,0,0), (1,0,0), (0,1,0) give edges (1,0,0) and (0,1,0), whose cross
    // product is (0,0,1); the winding decides which way it points.
    for (Polygon& polygon : m_Polygons)
    {
        const D3DXVECTOR3 edge1 = polygon.m_Vertices[1] - polygon.m_Vertices[0];
        const D3DXVECTOR3 edge2 = polygon.m_Vertices[2] - polygon.m_Vertices[0];
        D3DXVec3Cross(&polygon.m_Normal, &edge1, &edge2);
        D3DXVec3Normalize(&polygon.m_Normal, &polygon.m_Normal);
    }
}

// The container's triangles, placed by its frame's own matrix (the frame's
// ancestors are not applied).
void CAnimatedMesh::AddContainerPolygons(const MeshFrame* pFrame, const MeshContainer* pContainer)
{
    ID3DXMesh* pMesh = pContainer->MeshData.pMesh;
    const u32 u32Faces = pMesh->GetNumFaces();
    IDirect3DIndexBuffer9* pIndexBuffer = nullptr;
    D3DINDEXBUFFER_DESC desc = {};
    if (SUCCEEDED(pMesh->GetIndexBuffer(&pIndexBuffer)))
    {
        pIndexBuffer->GetDesc(&desc);
        pIndexBuffer->Release();
    }
    // The index width is derived from the buffer's size: 100 faces in a 600-byte buffer give 600 /
    // 300 = 2 bytes. A mesh with no faces gives 0 and so ends the program.
    const u32 u32IndexSize = u32Faces == 0 ? 0 : desc.Size / (3 * u32Faces);
    if (u32IndexSize != 1 && u32IndexSize != 2 && u32IndexSize != 4)
    {
        FatalError("Unknown stride value in mesh %s", m_Name.c_str());
    }
    const u8* pu8Indices = nullptr;
    const u8* pu8Vertices = nullptr;
    pMesh->LockIndexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(const_cast<u8**>(&pu8Indices)));
    pMesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(const_cast<u8**>(&pu8Vertices)));
    const u32 u32Stride = pMesh->GetNumBytesPerVertex();
    Polygon polygon = {};
    for (u32 k = 0; k < u32Faces * 3; ++k)
    {
        u32 u32Index = 0;
        // Copying only the index's own width into a zeroed u32 gives its value for each of the 1,
        // 2 and 4-byte widths.
        std::memcpy(&u32Index, pu8Indices + k * u32IndexSize, u32IndexSize); // little-endian, as files are
        D3DXVECTOR3 position;
        // The first twelve bytes of each vertex are taken as its position.
        std::memcpy(&position, pu8Vertices + static_cast<size_t>(u32Index) * u32Stride, sizeof(position));
        D3DXVec3TransformCoord(&polygon.m_Vertices[k % 3], &position, &pFrame->TransformationMatrix);
        // Every third index completes a triangle; the same Polygon is then overwritten by the next
        // one.
        if (k % 3 == 2)
        {
            m_Polygons.push_back(polygon);
        }
    }
    pMesh->UnlockVertexBuffer();
    pMesh->UnlockIndexBuffer();
}

// --- What a display object asks of its mesh -------------------------------------

void CAnimatedMesh::SetWorldMatrix(const D3DXMATRIX* pMatrix)
{
    // Writes every frame's combined matrix, which is what the bone pointers, special-bone matrices
    // and collision boxes read, so it has to run before drawing a pose.
    UpdateFrameMatrices(m_pRootFrame, pMatrix);
}

void CAnimatedMesh::UpdateFrameMatrices(MeshFrame* pFrame, const D3DXMATRIX* pParentMatrix)
{
    for (; pFrame; pFrame = static_cast<MeshFrame*>(pFrame->pFrameSibling))
    {
        if (pParentMatrix)
        {
            // Local times parent, in D3DX's row-vector order: the frame's own transform is applied
            // first, then its parent's.
            D3DXMatrixMultiply(&pFrame->m_CombinedTransformationMatrix, &pFrame->TransformationMatrix,
                               pParentMatrix);
        }
        else
        {
            // With no parent matrix, a frame's combined matrix is just its local one.
            pFrame->m_CombinedTransformationMatrix = pFrame->TransformationMatrix;
        }
        // Siblings share the parent's matrix, while children take this frame's freshly combined
        // one.
        UpdateFrameMatrices(static_cast<MeshFrame*>(pFrame->pFrameFirstChild),
                            &pFrame->m_CombinedTransformationMatrix);
    }
}

void CAnimatedMesh::SetAlpha(float fAlpha)
{
    m_fAlpha = fAlpha;
}

void CAnimatedMesh::SetTint(const D3DXCOLOR* pTint)
{
    m_Tint = *pTint;
}

void CAnimatedMesh::SetTextureSet(s32 s32TextureSet)
{
    // An index beyond the sets selects none: the meshes' own textures.
    const bool bInRange = s32TextureSet >= 0 && static_cast<size_t>(s32TextureSet) < m_TextureSets.size();
    // Example: with two sets, 1 selects the second set, while -1 or 2 select none.
    m_pCurrentTextureSet = bInRange ? &m_TextureSets[static_cast<size_t>(s32TextureSet)] : nullptr;
}

bool CAnimatedMesh::IsAnimated()
{
    // True whenever a controller exists, whatever number of sets it holds.
    return m_pAnimController != nullptr;
}

void CAnimatedMesh::GetAnimationController(ID3DXAnimationController** ppController)
{
    *ppController = nullptr;
    if (!m_pAnimController)
    {
        return;
    }
    g_Log.WriteIfFailed(
        "CAnimatedMesh::GetAnimationController",
        "Error in m_pAnimController->CloneAnimationController ( "
        "m_pAnimController->GetMaxNumAnimationOutputs( ), m_pAnimController->GetMaxNumAnimationSets( ), "
        "2, m_pAnimController->GetMaxNumEvents( ), ppAnimController )",
        m_pAnimController->CloneAnimationController(m_pAnimController->GetMaxNumAnimationOutputs(),
                                                    m_pAnimController->GetMaxNumAnimationSets(), CONTROLLER_TRACKS,
                                                    m_pAnimController->GetMaxNumEvents(), ppController));
}

PolygonList::const_iterator CAnimatedMesh::GetPolygonsBegin()
{
    // The list is only filled when calc_polys was set and the mesh came through Init.
    return m_Polygons.begin();
}

PolygonList::const_iterator CAnimatedMesh::GetPolygonsEnd()
{
    return m_Polygons.end();
}

void CAnimatedMesh::GetBoundingSphere(D3DXVECTOR3* pCentre, float* pRadius)
{
    D3DXVECTOR3 center(0.0f, 0.0f, 0.0f);
    float f32Radius = 0.0f;
    // A fixed log label, kept as it stands although no function has this name.
    g_Log.WriteIfFailed("CAnimatedMesh::CalculateBoundingSphere",
                        "Error in D3DXFrameCalculateBoundingSphere( m_pRootFrame, &center, &f32Radius )",
                        D3DXFrameCalculateBoundingSphere(m_pRootFrame, &center, &f32Radius));
    // Objects sit on their path: the sphere is centred on it.
    *pCentre = D3DXVECTOR3(0.0f, center.y, center.z);
    *pRadius = f32Radius * 1.1f;
}

void CAnimatedMesh::CreateCollisionBoxes(CCollisionMesh*)
{
    // An animated mesh gives no collision boxes: its contacts are tested by pixels.
}

// --- Boxes that follow the pose -------------------------------------------------

void CAnimatedMesh::ConstructCollisionMeshBoxes(CCollisionMesh* pCollisionMesh)
{
    // Reused for every container: GetMeshContainerVertices resizes it to each mesh's vertex count.
    std::vector<D3DXVECTOR3> positions;
    ForEachContainer(m_pRootFrame, [&](MeshFrame* pFrame, MeshContainer* pContainer) {
        // A container whose mesh cannot be read gives no box, and the walk goes on.
        if (!pContainer->MeshData.pMesh || !GetMeshContainerVertices(pContainer, positions))
        {
            return;
        }
        if (pContainer->pSkinInfo)
        {
            AddBoneBoxes(pContainer, positions, pCollisionMesh);
        }
        else if (!m_bSkinned && positions.size() >= 2)
        {
            D3DXVECTOR3 min;
            D3DXVECTOR3 max;
            D3DXComputeBoundingBox(positions.data(), static_cast<DWORD>(positions.size()), sizeof(D3DXVECTOR3), &min,
                                   &max);
            // Placed by the frame's combined matrix through a pointer into the tree, so the box
            // follows the pose SetWorldMatrix writes.
            pCollisionMesh->AddBoxFromBounds(min, max, 1, &pFrame->m_CombinedTransformationMatrix, nullptr);
        }
    });
}

bool CAnimatedMesh::GetMeshContainerVertices(const MeshContainer* pContainer, std::vector<D3DXVECTOR3>& positions)
{
    const char* const label = "CAnimatedMesh::GetMeshContainerVertices";
    // The skin's vertex numbers are those of the mesh as loaded; the blended
    // mesh made from it orders its vertices by bone combination.
    ID3DXMesh* pMesh = pContainer->pSkinInfo && pContainer->m_pOrigMesh ? pContainer->m_pOrigMesh
                                                                        : pContainer->MeshData.pMesh;
    const u8* pu8VertexBuf = nullptr;
    HRESULT hr = pMesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(const_cast<u8**>(&pu8VertexBuf)));
    if (FAILED(hr))
    {
        g_Log.Write(label, "Error in pMesh->LockVertexBuffer( D3DLOCK_READONLY, (void **)&pu8VertexBuf )", hr);
        return false;
    }
    const u32 u32Stride = pMesh->GetNumBytesPerVertex();
    positions.resize(pMesh->GetNumVertices());
    for (size_t i = 0; i < positions.size(); ++i)
    {
        std::memcpy(&positions[i], pu8VertexBuf + i * u32Stride, sizeof(D3DXVECTOR3));
    }
    hr = pMesh->UnlockVertexBuffer();
    if (FAILED(hr))
    {
        // The positions were already copied before the unlock, so a failed unlock is logged and
        // still returns true.
        g_Log.Write(label, "Error in pMesh->UnlockVertexBuffer()", hr);
    }
    return true;
}

// One box per bone around the vertices it moves with weight exactly 1.
void CAnimatedMesh::AddBoneBoxes(const MeshContainer* pContainer, const std::vector<D3DXVECTOR3>& positions,
                                 CCollisionMesh* pCollisionMesh)
{
    ID3DXSkinInfo* pSkinInfo = pContainer->pSkinInfo;
    std::vector<DWORD> vertices;
    std::vector<float> weights;
    std::vector<D3DXVECTOR3> points;
    for (DWORD u32Bone = 0; u32Bone < pSkinInfo->GetNumBones(); ++u32Bone)
    {
        const char* pName = pSkinInfo->GetBoneName(u32Bone);
        const std::string name = pName ? pName : "";
        // rfind at position 0 tests for a prefix, so every bone whose name starts with either
        // finger name is skipped, while the pelvis must match exactly.
        if (name.rfind("Bip01_L_Finger", 0) == 0 || name.rfind("Bip01_R_Finger", 0) == 0 || name == "Bip01_Pelvis")
        {
            continue;
        }
        vertices.resize(pSkinInfo->GetNumBoneInfluences(u32Bone));
        weights.resize(vertices.size());
        if (vertices.empty())
        {
            continue;
        }
        const HRESULT hr = pSkinInfo->GetBoneInfluence(u32Bone, vertices.data(), weights.data());
        if (FAILED(hr))
        {
            g_Log.Write("CAnimatedMesh::ConstructCollisionMeshBoxes",
                        "Error in pSkinInfo->GetBoneInfluence( u32Bone, pu32Verts, pf32Weights )", hr);
            continue;
        }
        points.clear();
        for (size_t i = 0; i < vertices.size(); ++i)
        {
            // Vertices shared with another bone have weights below 1 and are left out; indices
            // beyond the positions read are ignored.
            if (weights[i] == 1.0f && vertices[i] < positions.size())
            {
                points.push_back(positions[vertices[i]]);
            }
        }
        // Fewer than two points are not enough for a box.
        if (points.size() < 2)
        {
            continue;
        }
        D3DXVECTOR3 min;
        D3DXVECTOR3 max;
        D3DXComputeBoundingBox(points.data(), static_cast<DWORD>(points.size()), sizeof(D3DXVECTOR3), &min, &max);
        const bool bSlash = name == RIGHT_HAND_BONE;
        if (bSlash)
        {
            // The sword's reach: five times as wide and as tall about the
            // hand's centre, and four and a half times as deep in front of it.
            const D3DXVECTOR3 centre = (min + max) * 0.5f;
            // Example: min.x = -1 and max.x = 1 around centre 0 become -5 and 5. On z only min
            // moves: 0 and 2 around centre 1 give min.z = 1 - 4.5 = -3.5, and max.z stays 2.
            min.x = centre.x - 5.0f * (centre.x - min.x);
            max.x = centre.x + 5.0f * (max.x - centre.x);
            min.y = centre.y - 5.0f * (centre.y - min.y);
            max.y = centre.y + 5.0f * (max.y - centre.y);
            min.z = centre.z - 4.5f * (centre.z - min.z);
        }
        // Type 2 marks the slash box, 1 every other; the bone's offset and its frame's combined
        // matrix are passed as pointers, so the box moves with the bone.
        pCollisionMesh->AddBoxFromBounds(min, max, bSlash ? 2 : 1, &pContainer->m_pBoneOffsetMatrices[u32Bone],
                                         pContainer->m_ppBoneMatrixPtrs[u32Bone]);
    }
}

// --- The skinned-mesh effect ----------------------------------------------------

void CAnimatedMesh::Shader(u32 u32Operation)
{
    switch (u32Operation)
    {
    case SHADER_CREATE: {
        ID3DXBuffer* pErrors = nullptr;
        D3DXCreateEffectFromFileA(g_Display.GetD3DDevice(), "Shaders/SkinnedMesh.fx", nullptr, nullptr, 0, nullptr,
                                  &m_pAnimationEffect, &pErrors);
        // Creation is judged by whether an effect came back, not by the call's result.
        if (!m_pAnimationEffect)
        {
            // Skinned meshes then draw unposed; the line says why.
            LogEffectErrors(pErrors);
            return;
        }
        CTexture* pPainterLookup = nullptr;
        // The lookup texture is bound to the effect's "painterLookup" parameter once, at creation.
        FindAsset<CTexture>(g_AssetRegistry, "painter-lookup", pPainterLookup, true);
        g_Log.WriteIfFailed(
            "CAnimatedMesh::Shader",
            "Error in m_pAnimationEffect->SetTexture( \"painterLookup\", pPainterLookup->GetTexture( ) )",
            m_pAnimationEffect->SetTexture("painterLookup", pPainterLookup->GetTexture()));
        return;
    }
    case SHADER_LOST:
        // Lost and reset are passed on only when the effect exists, so they do nothing after a
        // failed creation.
        if (m_pAnimationEffect)
        {
            m_pAnimationEffect->OnLostDevice();
        }
        return;
    case SHADER_RESET:
        if (m_pAnimationEffect)
        {
            m_pAnimationEffect->OnResetDevice();
        }
        return;
    case SHADER_RELEASE:
        ReleaseAndForget(m_pAnimationEffect);
        return;
    // Operation numbers other than the four are ignored.
    default:
        return;
    }
}

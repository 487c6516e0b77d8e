// Any bytes as a text ".x" file: the reader must stay inside them, and what
// it accepts must keep its promises (every index inside what it indexes), so
// that the mesh and animation builders can trust it. Accepted animation sets
// are built and sampled as well.
#include "platform/d3dx9/ID3DXAnimationSet.h"
#include "platform/d3dx9/XAnimationBuilder.h"
#include "platform/d3dx9/XFileParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
// The fuzzer records an abort as a crash, so a broken promise is reported like a memory fault.
void Check(bool bPromise)
{
    if (!bPromise)
    {
        std::abort();
    }
}

// The promises of one mesh: face sizes {3, 4} need exactly 7 face indices, each below the vertex
// count. Normal indices come one per corner, texture coordinates one per vertex and materials one
// per face, and each bone pairs every vertex with a weight.
void CheckMesh(const XMesh& mesh)
{
    const size_t vertices = mesh.m_Positions.size();
    size_t corners = 0;
    for (u32 u32Size : mesh.m_FaceSizes)
    {
        Check(u32Size >= 3);
        corners += u32Size;
    }
    Check(corners == mesh.m_FaceIndices.size());
    for (u32 u32Index : mesh.m_FaceIndices)
    {
        Check(u32Index < vertices);
    }
    if (mesh.m_bNormals)
    {
        Check(mesh.m_NormalFaceIndices.size() == corners);
        for (u32 u32Index : mesh.m_NormalFaceIndices)
        {
            Check(u32Index < mesh.m_Normals.size());
        }
    }
    Check(!mesh.m_bTexCoords || mesh.m_TexCoords.size() == vertices);
    if (mesh.m_bMaterialList)
    {
        Check(mesh.m_FaceMaterials.size() == mesh.m_FaceSizes.size());
        for (u32 u32Material : mesh.m_FaceMaterials)
        {
            Check(u32Material < mesh.m_Materials.size());
        }
    }
    for (const XSkinWeights& bone : mesh.m_SkinWeights)
    {
        Check(bone.m_Vertices.size() == bone.m_Weights.size());
        for (u32 u32Vertex : bone.m_Vertices)
        {
            Check(u32Vertex < vertices);
        }
    }
}

// Walks the frame tree depth first, as deep as the file nests its frames.
void CheckFrames(const std::vector<XFrame>& frames)
{
    for (const XFrame& frame : frames)
    {
        for (const XMesh& mesh : frame.m_Meshes)
        {
            CheckMesh(mesh);
        }
        CheckFrames(frame.m_Children);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    XFileData data;
    // A refused file is no finding; only what the reader accepts must keep the promises.
    if (FAILED(ParseXFile(pData, size, data, nullptr)))
    {
        return 0;
    }
    CheckFrames(data.m_Frames);
    for (const XMesh& mesh : data.m_Meshes)
    {
        CheckMesh(mesh);
    }
    Check(data.m_u32TicksPerSecond > 0);
    for (const XAnimationSet& source : data.m_AnimationSets)
    {
        ID3DXAnimationSet* pSet = nullptr;
        if (FAILED(BuildAnimationSet(data, source, &pSet)))
        {
            continue;
        }
        // A negative position, zero, a fraction and one far past any key. The set wraps each
        // before sampling, and every animation must sample without failing.
        for (double dPosition : {-1.0, 0.0, 0.37, 1e9})
        {
            const double dPeriodic = pSet->GetPeriodicPosition(dPosition);
            for (UINT i = 0; i < pSet->GetNumAnimations(); ++i)
            {
                D3DXVECTOR3 scale;
                D3DXQUATERNION rotation;
                D3DXVECTOR3 translation;
                Check(SUCCEEDED(pSet->GetSRT(dPeriodic, i, &scale, &rotation, &translation)));
            }
        }
        // Each built set is released in its own iteration.
        pSet->Release();
    }
    return 0;
}

// The loader: a ".x" file into the caller's frames and containers, meshes
// with their materials and skins, the animation controller and its poses,
// and nothing left behind when a load fails.

#include "platform/d3dx9/D3DXLoadMeshHierarchy.h"
#include "platform/d3dx9/ID3DXAnimationController.h"
#include "platform/d3dx9/ID3DXAnimationSet.h"
#include "platform/d3dx9/XFileParser.h"

#include "../d3d9/TestDevice.h"
#include "TestAllocator.h"
#include "XFixtures.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
// Matches the XYZ | NORMAL | TEX1 layout the loaded mesh reports: 12 bytes of position, 12 of
// normal and two texture floats, 32 bytes in all, so a locked buffer can be indexed as an array of
// it.
struct Vertex
{
    D3DXVECTOR3 position;
    D3DXVECTOR3 normal;
    float u, v;
};

// Walks both matrices as 16 floats in row order and reports the index of any element outside the
// 1e-5 tolerance.
void ExpectMatrixNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected)
{
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_NEAR((&actual.m[0][0])[i], (&expected.m[0][0])[i], 1e-5f) << "element " << i;
    }
}

class LoadMeshHierarchyTest : public TestDeviceFixture<16, 16>
{
protected:
    // Releasing the controller must bring its count to zero, so the test holds its only reference.
    // It is released before the frames it writes into are destroyed through the same allocator.
    // Counters back at zero then show that every frame and container the allocator made was freed.
    void TearDown() override
    {
        if (m_pController)
        {
            EXPECT_EQ(m_pController->Release(), 0u);
        }
        if (m_pRoot)
        {
            EXPECT_EQ(D3DXFrameDestroy(m_pRoot, &m_Allocator), D3D_OK);
        }
        EXPECT_EQ(m_Allocator.m_s32Frames, 0);
        EXPECT_EQ(m_Allocator.m_s32Containers, 0);
    }

    // Loads the text from memory with managed meshes. When bController is false, a null controller
    // pointer is passed and none is made. The results land in the fields that TearDown cleans up.
    HRESULT Load(const std::string& text, bool bController = true)
    {
        return D3DXLoadMeshHierarchyFromXInMemory(text.data(), static_cast<DWORD>(text.size()), D3DXMESH_MANAGED,
                                                  m_Device.Device(), &m_Allocator, nullptr, &m_pRoot,
                                                  bController ? &m_pController : nullptr);
    }

    CTestAllocator m_Allocator;
    D3DXFRAME* m_pRoot = nullptr;
    ID3DXAnimationController* m_pController = nullptr;
};

TEST_F(LoadMeshHierarchyTest, TheFileBecomesATreeOfTheAllocatorsFrames)
{
    ASSERT_EQ(Load(SKINNED_FIXTURE), D3D_OK);
    ASSERT_NE(m_pRoot, nullptr);
    // Root, Hip, Hand and Body, and one container, Body's mesh.
    EXPECT_EQ(m_Allocator.m_s32Frames, 4);
    EXPECT_EQ(m_Allocator.m_s32Containers, 1);
    EXPECT_STREQ(m_pRoot->Name, "Root");
    EXPECT_EQ(m_pRoot->pFrameSibling, nullptr);
    const D3DXFRAME* pHip = m_pRoot->pFrameFirstChild;
    ASSERT_NE(pHip, nullptr);
    EXPECT_STREQ(pHip->Name, "Hip");
    D3DXMATRIX hip;
    D3DXMatrixTranslation(&hip, 0, 2, 0);
    EXPECT_EQ(D3DXMATRIX(pHip->TransformationMatrix), hip);
    ASSERT_NE(pHip->pFrameFirstChild, nullptr);
    EXPECT_STREQ(pHip->pFrameFirstChild->Name, "Hand");
    const D3DXFRAME* pBody = pHip->pFrameSibling;
    ASSERT_NE(pBody, nullptr);
    EXPECT_STREQ(pBody->Name, "Body");
    EXPECT_EQ(pBody->pFrameSibling, nullptr);
    ASSERT_NE(pBody->pMeshContainer, nullptr);
    EXPECT_STREQ(pBody->pMeshContainer->Name, "BodyMesh");
    EXPECT_EQ(pHip->pMeshContainer, nullptr);

    // The search is by exact, case-sensitive name and gives null for a name not in the tree.
    EXPECT_EQ(D3DXFrameFind(m_pRoot, "Hand"), pHip->pFrameFirstChild);
    EXPECT_EQ(D3DXFrameFind(m_pRoot, "hand"), nullptr);
    EXPECT_EQ(D3DXFrameFind(m_pRoot, "Elbow"), nullptr);
}

TEST_F(LoadMeshHierarchyTest, AMeshSplitsVerticesByNormalAndKeepsMaterialsInFileOrder)
{
    ASSERT_EQ(Load(SKINNED_FIXTURE), D3D_OK);
    const CTestAllocator::Container* pContainer =
        static_cast<const CTestAllocator::Container*>(m_pRoot->pFrameFirstChild->pFrameSibling->pMeshContainer);
    ID3DXMesh* pMesh = pContainer->MeshData.pMesh;
    EXPECT_EQ(pContainer->MeshData.Type, D3DXMESHTYPE_MESH);
    EXPECT_EQ(pMesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    // The quad as two triangles, the triangle; vertices 1 and 2 again with
    // the triangle's normal.
    ASSERT_EQ(pMesh->GetNumFaces(), 3u);
    // Vertex 1 and its copy 5 share the position (1, 0, 0) but carry the quad's normal (0, 0, -1)
    // and the triangle's (0, 0, 1).
    ASSERT_EQ(pMesh->GetNumVertices(), 7u);
    const Vertex* pVertices = nullptr;
    pMesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(const_cast<Vertex**>(&pVertices)));
    EXPECT_EQ(pVertices[1].position, D3DXVECTOR3(1, 0, 0));
    EXPECT_EQ(pVertices[1].normal, D3DXVECTOR3(0, 0, -1));
    EXPECT_EQ(pVertices[5].position, D3DXVECTOR3(1, 0, 0));
    EXPECT_EQ(pVertices[5].normal, D3DXVECTOR3(0, 0, 1));
    EXPECT_EQ(pVertices[6].position, D3DXVECTOR3(1, 1, 0));
    EXPECT_FLOAT_EQ(pVertices[6].u, 1.0f);
    EXPECT_FLOAT_EQ(pVertices[6].v, 0.0f);
    EXPECT_EQ(pVertices[4].normal, D3DXVECTOR3(0, 0, 1));
    pMesh->UnlockVertexBuffer();
    const u16* pIndices = nullptr;
    pMesh->LockIndexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(const_cast<u16**>(&pIndices)));
    // The quad's faces are (0, 3, 2) and (0, 2, 1), and the triangle's (5, 6, 4) uses only the
    // added vertex numbers. The attributes then give material 0 to the quad and material 1 to the
    // triangle.
    EXPECT_EQ(std::vector<u16>(pIndices, pIndices + 9), (std::vector<u16>{0, 3, 2, 0, 2, 1, 5, 6, 4}));
    pMesh->UnlockIndexBuffer();
    DWORD* pAttributes = nullptr;
    pMesh->LockAttributeBuffer(D3DLOCK_READONLY, &pAttributes);
    EXPECT_EQ(std::vector<DWORD>(pAttributes, pAttributes + 3), (std::vector<DWORD>{0, 0, 1}));
    pMesh->UnlockAttributeBuffer();
    // The quad's two triangles share their diagonal.
    EXPECT_EQ(pContainer->pAdjacency[0 * 3 + 2], 1u);

    // Materials stay in the file's order: red first, then the one with diffuse green 0.4, which
    // has no texture and so an empty name.
    ASSERT_EQ(pContainer->NumMaterials, 2u);
    const D3DMATERIAL9& red = pContainer->pMaterials[0].MatD3D;
    EXPECT_FLOAT_EQ(red.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(red.Diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(red.Power, 4.0f);
    EXPECT_FLOAT_EQ(red.Emissive.b, 0.1f);
    // The file gives no ambient colour.
    EXPECT_FLOAT_EQ(red.Ambient.r, 0.0f);
    EXPECT_EQ(pContainer->m_TextureNames[0], "textures\\\\red.png");
    EXPECT_FLOAT_EQ(pContainer->pMaterials[1].MatD3D.Diffuse.g, 0.4f);
    EXPECT_EQ(pContainer->m_TextureNames[1], "");
}

TEST_F(LoadMeshHierarchyTest, TheSkinNamesEveryBoneAndWeightsEveryCopyOfAVertex)
{
    ASSERT_EQ(Load(SKINNED_FIXTURE), D3D_OK);
    ID3DXSkinInfo* pSkin = m_pRoot->pFrameFirstChild->pFrameSibling->pMeshContainer->pSkinInfo;
    ASSERT_NE(pSkin, nullptr);
    // The skin counts the 7 vertices left after the split, copies included, so its vertex numbers
    // match the mesh's.
    EXPECT_EQ(pSkin->GetNumVertices(), 7u);
    ASSERT_EQ(pSkin->GetNumBones(), 3u);
    EXPECT_STREQ(pSkin->GetBoneName(0), "Hip");
    EXPECT_STREQ(pSkin->GetBoneName(1), "Hand");
    EXPECT_STREQ(pSkin->GetBoneName(2), "Root");
    // Root is listed as a bone, yet it moves no vertex.
    EXPECT_EQ(pSkin->GetNumBoneInfluences(2), 0u);
    D3DXMATRIX offset;
    D3DXMatrixTranslation(&offset, 0, -2, 0);
    // Hip's offset is the inverse of its frame translation of (0, 2, 0).
    EXPECT_EQ(*pSkin->GetBoneOffsetMatrix(0), offset);
    // Hip moves vertices 0, 1 and 3, and 1's copy 5.
    ASSERT_EQ(pSkin->GetNumBoneInfluences(0), 4u);
    DWORD u32Vertices[4];
    float fWeights[4];
    pSkin->GetBoneInfluence(0, u32Vertices, fWeights);
    // Copy 5 follows its original, vertex 1, directly and carries the same 0.5 weight.
    EXPECT_EQ(std::vector<DWORD>(u32Vertices, u32Vertices + 4), (std::vector<DWORD>{0, 1, 5, 3}));
    EXPECT_EQ(std::vector<float>(fWeights, fWeights + 4), (std::vector<float>{1.0f, 0.5f, 0.5f, 1.0f}));
}

TEST_F(LoadMeshHierarchyTest, TheControllerPlaysTheFilesSetsIntoTheFrames)
{
    ASSERT_EQ(Load(SKINNED_FIXTURE), D3D_OK);
    ASSERT_NE(m_pController, nullptr);
    // Four outputs, as many as the tree has frames, and two tracks for the two sets.
    EXPECT_EQ(m_pController->GetMaxNumAnimationOutputs(), 4u);
    EXPECT_EQ(m_pController->GetMaxNumTracks(), 2u);
    ASSERT_EQ(m_pController->GetNumAnimationSets(), 2u);
    ID3DXAnimationSet* pWave = nullptr;
    ID3DXAnimationSet* pPose = nullptr;
    // GetAnimationSet hands out a reference to each set, and the test releases both at its end.
    m_pController->GetAnimationSet(0, &pWave);
    m_pController->GetAnimationSet(1, &pPose);
    EXPECT_STREQ(pWave->GetName(), "Wave");
    EXPECT_STREQ(pPose->GetName(), "Pose");
    EXPECT_DOUBLE_EQ(pWave->GetPeriod(), 1.0);
    // Hip's animation is open and Hand's is not: the set loops.
    EXPECT_EQ(pWave->GetPlaybackType(), D3DXPLAY_LOOP);

    // Half way: Hip has turned 45 degrees (the key's conjugate turns x
    // towards y) and moved to (5, 2, 0); Hand has grown to scale 3 and kept
    // its own translation.
    m_pController->AdvanceTime(0.5, nullptr);
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, D3DX_PI / 4);
    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, 5, 2, 0);
    // D3DX multiplies row vectors, so turn * move rotates first and then translates, which puts
    // (5, 2, 0) in the last row.
    ExpectMatrixNear(m_pRoot->pFrameFirstChild->TransformationMatrix, turn * move);
    ExpectMatrixNear(D3DXFrameFind(m_pRoot, "Hand")->TransformationMatrix,
                     D3DXMATRIX(3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 1, 0, 0, 1));

    // The matrix key of "Pose".
    m_pController->SetTrackAnimationSet(0, pPose);
    // Advancing by zero time is enough to write the new set's pose into Hand.
    m_pController->AdvanceTime(0.0, nullptr);
    D3DXMATRIX pose;
    D3DXMatrixTranslation(&pose, 5, 6, 7);
    ExpectMatrixNear(D3DXFrameFind(m_pRoot, "Hand")->TransformationMatrix, pose);
    pWave->Release();
    pPose->Release();
}

TEST_F(LoadMeshHierarchyTest, AFileWithoutFramesOrAnimationHasAnUnnamedRootAndNoController)
{
    ASSERT_EQ(Load(PLAIN_TRIANGLE_FIXTURE), D3D_OK);
    ASSERT_NE(m_pRoot, nullptr);
    // With no Frame in the file, one unnamed root holds the unnamed mesh; a controller was asked
    // for, but none is made without animation.
    EXPECT_EQ(m_pRoot->Name, nullptr);
    EXPECT_EQ(m_pController, nullptr);
    const D3DXMESHCONTAINER* pContainer = m_pRoot->pMeshContainer;
    ASSERT_NE(pContainer, nullptr);
    EXPECT_EQ(pContainer->Name, nullptr);
    EXPECT_EQ(pContainer->MeshData.pMesh->GetFVF(), D3DFVF_XYZ);
    EXPECT_EQ(pContainer->NumMaterials, 0u);
    EXPECT_EQ(pContainer->pSkinInfo, nullptr);

    D3DXVECTOR3 center;
    float fRadius = 0.0f;
    ASSERT_EQ(D3DXFrameCalculateBoundingSphere(m_pRoot, &center, &fRadius), D3D_OK);
    EXPECT_NEAR(center.x, 1.0f / 3, 1e-6f);
    EXPECT_NEAR(center.y, 1.0f / 3, 1e-6f);
    EXPECT_NEAR(fRadius, std::sqrt(5.0f) / 3, 1e-6f);
}

TEST_F(LoadMeshHierarchyTest, NoControllerIsMadeWhenNoneIsAskedFor)
{
    ASSERT_EQ(Load(SKINNED_FIXTURE, false), D3D_OK);
    EXPECT_EQ(m_pController, nullptr);
}

TEST_F(LoadMeshHierarchyTest, AFailedLoadLeavesNothingBehind)
{
    // The allocator refuses the container after the frames were made.
    m_Allocator.m_bFailContainers = true;
    // The frames built before the refusal are freed again, so the frame counter is back at zero
    // and both outputs stay null.
    EXPECT_EQ(Load(SKINNED_FIXTURE), E_OUTOFMEMORY);
    EXPECT_EQ(m_pRoot, nullptr);
    EXPECT_EQ(m_pController, nullptr);
    EXPECT_EQ(m_Allocator.m_s32Frames, 0);
    m_Allocator.m_bFailContainers = false;

    const std::string text = SKINNED_FIXTURE;
    // Half the text ends in the middle of a block, a binary header is refused by its type, and a
    // header with nothing after it has no frame or mesh.
    EXPECT_EQ(Load(text.substr(0, text.size() / 2)), D3DXFERR_PARSEERROR);
    EXPECT_EQ(Load("xof 0303bin 0032 binary"), D3DXFERR_BADFILETYPE);
    EXPECT_EQ(Load("xof 0303txt 0032\n"), D3DXFERR_PARSEERROR); // no frame, no mesh
    EXPECT_EQ(m_pRoot, nullptr);
    // Without an allocator, the call is refused as invalid.
    EXPECT_EQ(D3DXLoadMeshHierarchyFromXInMemory(text.data(), static_cast<DWORD>(text.size()), D3DXMESH_MANAGED,
                                                 m_Device.Device(), nullptr, nullptr, &m_pRoot, nullptr),
              D3DERR_INVALIDCALL);
}

// The bytes come without a name: the reader's reason, with its line, is what
// lets the caller say what is wrong in which file.
TEST_F(LoadMeshHierarchyTest, TheReadersReasonForARefusalStaysUntilTheNextLoad)
{
    const std::string badIndex = "xof 0303txt 0032\nFrame Root {\n Mesh M {\n  3;\n  0;0;0;,\n  0;1;0;,\n"
                                 "  1;0;0;;\n  1;\n  3;0,1,7;;\n }\n}\n";
    const struct
    {
        std::string text;
        const char* pReason;
    } cases[] = {
        {badIndex, "line 9: "},
        {"xof 0303bin 0032 binary", "not a text .x file"},
        {"xof 0303txt 0032\n", "the file holds neither a frame nor a mesh"},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(FAILED(Load(c.text)));
        EXPECT_EQ(m_pRoot, nullptr);
        // find(...) == 0 means the message begins with the expected reason; the full message is
        // streamed out on failure.
        EXPECT_EQ(std::string(D3DXGetLastXFileError()).find(c.pReason), 0u) << D3DXGetLastXFileError();
    }

    ASSERT_EQ(Load(PLAIN_TRIANGLE_FIXTURE, false), D3D_OK);
    // A successful load clears the previous reason.
    EXPECT_STREQ(D3DXGetLastXFileError(), "");
    EXPECT_EQ(D3DXFrameDestroy(m_pRoot, &m_Allocator), D3D_OK);
    // Nulled so that TearDown does not destroy the same tree a second time.
    m_pRoot = nullptr;
    // A refusal by the allocator is not the reader's.
    m_Allocator.m_bFailContainers = true;
    EXPECT_EQ(Load(badIndex), D3DXFERR_PARSEERROR);
    // The allocator flag stays set. The bad index still fails as a parse error, and the
    // allocator's refusal then leaves the message empty. After this failed load m_pRoot is null,
    // so TearDown destroys nothing.
    EXPECT_EQ(Load(SKINNED_FIXTURE), E_OUTOFMEMORY);
    EXPECT_STREQ(D3DXGetLastXFileError(), "");
}
} // namespace

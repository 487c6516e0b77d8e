// Collision boxes made from animated meshes: one per bone around the vertices
// that bone alone moves, following the pose; one per mesh of a tree without
// a skin; and the frame-tree build, which must end on a skeleton whose bones
// lead back to the frame that holds the skin.

#include "GraphicsFixture.h"

#include "graphics/AnimatedMesh.h"
#include "graphics/CollisionMesh.h"
#include "graphics/MeshFrame.h"
#include "platform/d3dx9/D3DXFrame.h"

#include <string>

namespace
{
// Bones, each with the mesh-space vertices it moves (weight 1 unless said):
// Arm 0 and 1, and 2 at half weight shared with the pelvis; the right hand
// 3 and 4; the pelvis 5 and 6; a finger 7 and 8; "Lonely" 9 alone. The hand's
// frame stands at x = 10 and its offset takes the mesh there, so in the
// modelled pose every bone places its vertices where the mesh has them.
const char* const SKIN_FILE = R"(xof 0303txt 0032
Frame Bip01 {
 Frame Arm {
 }
 Frame Bip01_Pelvis {
 }
 Frame Bip01_R_Hand {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }
 }
 Frame Bip01_L_Finger0 {
 }
 Frame Lonely {
 }
}
Frame Body {
 Mesh Skin {
  10;
  0;0;0;, 2;4;6;, 1;1;1;, 10;0;0;, 12;2;2;, 0;10;0;, 3;13;3;, 0;20;0;, 1;21;1;, 5;5;5;;
  4;
  3;0,1,2;, 3;3,4,5;, 3;6,7,8;, 3;9,0,1;;
  XSkinMeshHeader { 2; 6; 5; }
  SkinWeights { "Arm"; 3; 0,1,2; 1,1,0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  SkinWeights { "Bip01_Pelvis"; 3; 2,5,6; 0.5,1,1; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  SkinWeights { "Bip01_R_Hand"; 2; 3,4; 1,1; 1,0,0,0, 0,1,0,0, 0,0,1,0, -10,0,0,1;; }
  SkinWeights { "Bip01_L_Finger0"; 2; 7,8; 1,1; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  SkinWeights { "Lonely"; 1; 9; 1; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
 }
}
)";

// A triangle spanning (0, 0, 0) to (1, 2, 3) in a frame 5 along x.
const char* const STATIC_FILE = R"(xof 0303txt 0032
Frame Base {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 5,0,0,1;; }
 Mesh Block {
  3;
  0;0;0;, 1;2;0;, 0;2;3;;
  1;
  3;0,1,2;;
 }
}
)";

void ExpectBounds(const CCollisionBox& box, const D3DXVECTOR3& min, const D3DXVECTOR3& max, const char* what)
{
    EXPECT_FLOAT_EQ(box.m_vCorners[0].x, min.x) << what;
    EXPECT_FLOAT_EQ(box.m_vCorners[0].y, min.y) << what;
    EXPECT_FLOAT_EQ(box.m_vCorners[0].z, min.z) << what;
    EXPECT_FLOAT_EQ(box.m_vCorners[6].x, max.x) << what;
    EXPECT_FLOAT_EQ(box.m_vCorners[6].y, max.y) << what;
    EXPECT_FLOAT_EQ(box.m_vCorners[6].z, max.z) << what;
}

class AnimatedMeshCollisionTest : public GraphicsFixture
{
protected:
    void TearDown() override
    {
        g_AssetRegistry.Clear();
        g_MeshesPack.Close();
        GraphicsFixture::TearDown();
    }

    CAnimatedMesh* LoadFixture(const char* pName, const char* pFile)
    {
        CZipWriter writer;
        writer.AddEntry(std::string(pName) + ".x", pFile);
        EXPECT_TRUE(writer.WriteFile(m_Folder.Path() + "/Meshes.zip"));
        g_MeshesPack.Open("Meshes.zip");
        LoadScript<CAnimatedMesh>(std::string("AnimatedMesh ") + pName + " { asset_type game src " + pName + ".x }\n");
        return Find<CAnimatedMesh>(pName);
    }

    CAnimatedMesh* LoadDemoPlayer()
    {
        EXPECT_TRUE(g_MeshesPack.Open(std::string(GAME_RUN_DIR) + "/Meshes.zip"));
        LoadScript<CAnimatedMesh>("AnimatedMesh player { asset_type game src player.x }\n");
        return Find<CAnimatedMesh>("player");
    }

    static MeshFrame* Frame(const CAnimatedMesh* pMesh, const char* pName)
    {
        return static_cast<MeshFrame*>(D3DXFrameFind(pMesh->m_pRootFrame, pName));
    }
};

TEST_F(AnimatedMeshCollisionTest, EachBoneBoxesTheVerticesItAloneMovesAndFollowsItsPose)
{
    CAnimatedMesh* pMesh = LoadFixture("skin", SKIN_FILE);
    ASSERT_NE(pMesh, nullptr);
    CCollisionMesh collision;
    pMesh->ConstructCollisionMeshBoxes(&collision);

    // The pelvis and the finger give no box, nor "Lonely" with one vertex;
    // the arm's half-weight vertex stays out of its box.
    ASSERT_EQ(collision.m_Boxes.size(), 2u);
    const CCollisionBox& arm = collision.m_Boxes[0];
    ExpectBounds(arm, {0, 0, 0}, {2, 4, 6}, "arm");
    EXPECT_EQ(arm.m_u32ModeMask, 1u);
    EXPECT_EQ(arm.m_pParentMatrix, &Frame(pMesh, "Arm")->m_CombinedTransformationMatrix);
    // The hand, (10, 0, 0) to (12, 2, 2), for the slash: five times as wide
    // and tall about its centre (11, 1, 1), four and a half times as deep
    // towards -z.
    const CCollisionBox& hand = collision.m_Boxes[1];
    ExpectBounds(hand, {6, -4, -3.5f}, {16, 6, 2}, "hand");
    EXPECT_EQ(hand.m_u32ModeMask, 2u);

    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 1000.0f, 0.0f, 0.0f);
    pMesh->SetWorldMatrix(&world);
    EXPECT_TRUE(arm.TestPoint({1001, 2, 3}, 1));
    // The hand's offset takes the mesh to its bone: its frame's own 10 along
    // x is not counted twice.
    EXPECT_TRUE(hand.TestPoint({1015, 5, -3}, 2));
    EXPECT_FALSE(hand.TestPoint({1015, 5, -3}, 1)) << "the hand's box is for the slash only";
    EXPECT_FALSE(hand.TestPoint({1025, 5, -3}, 2));

    // The arm lifted by 100: its box goes with it.
    D3DXMatrixTranslation(&Frame(pMesh, "Arm")->TransformationMatrix, 0.0f, 100.0f, 0.0f);
    pMesh->SetWorldMatrix(&world);
    EXPECT_FALSE(arm.TestPoint({1001, 2, 3}, 1));
    EXPECT_TRUE(arm.TestPoint({1001, 102, 3}, 1));
    EXPECT_TRUE(hand.TestPoint({1015, 5, -3}, 2)) << "the hand did not move";
}

TEST_F(AnimatedMeshCollisionTest, AMeshWithoutSkinGivesOneBoxPerMeshPlacedByItsFrame)
{
    CAnimatedMesh* pMesh = LoadFixture("block", STATIC_FILE);
    ASSERT_NE(pMesh, nullptr);
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 100.0f, 0.0f, 0.0f);
    pMesh->SetWorldMatrix(&world);

    // Both ways of making boxes from the tree give the same one.
    CCollisionMesh perBone;
    pMesh->ConstructCollisionMeshBoxes(&perBone);
    CCollisionMesh fromFrames;
    fromFrames.AddBoxFromBounds({-1, -1, -1}, {1, 1, 1}, 1, &world, nullptr); // replaced by the build
    fromFrames.BuildFromFrames(pMesh->m_pRootFrame);
    EXPECT_EQ(fromFrames.m_pFrameRoot, nullptr);
    for (const CCollisionMesh* pCollision : {&perBone, &fromFrames})
    {
        ASSERT_EQ(pCollision->m_Boxes.size(), 1u);
        const CCollisionBox& box = pCollision->m_Boxes[0];
        ExpectBounds(box, {0, 0, 0}, {1, 2, 3}, "block");
        EXPECT_EQ(box.m_u32ModeMask, 1u);
        // The world's 100 and the frame's 5.
        EXPECT_TRUE(box.TestPoint({105.5f, 1, 1.5f}, 1));
        EXPECT_FALSE(box.TestPoint({100.5f, 1, 1.5f}, 1));
    }
}

TEST_F(AnimatedMeshCollisionTest, TheDemoPlayersBonesGiveTheirBoxesAndItsTreeOneBox)
{
    CAnimatedMesh* pMesh = LoadDemoPlayer();
    ASSERT_NE(pMesh, nullptr);
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    pMesh->SetWorldMatrix(&world);

    // Fifteen bones: the root moves nothing, the pelvis gives none, and nor
    // do the thighs, whose every vertex bends with the hip or the knee.
    CCollisionMesh perBone;
    pMesh->ConstructCollisionMeshBoxes(&perBone);
    ASSERT_EQ(perBone.m_Boxes.size(), 11u);
    u32 u32Slash = 0;
    for (const CCollisionBox& box : perBone.m_Boxes)
    {
        if (box.m_u32ModeMask == 2)
        {
            ++u32Slash;
            // The hand, (5.5, 24, -1.5) to (8.5, 28, 1.5), widened about
            // (7, 26, 0).
            ExpectBounds(box, {-0.5f, 16, -6.75f}, {14.5f, 36, 1.5f}, "right hand");
            EXPECT_EQ(box.m_pParentMatrix, pMesh->m_pRightHandMatrix);
        }
    }
    EXPECT_EQ(u32Slash, 1u);

    // The skin's bones include the skeleton's root, whose next sibling holds
    // the skin: the build visits each frame once and ends with the body's box.
    CCollisionMesh fromFrames;
    fromFrames.BuildFromFrames(pMesh->m_pRootFrame);
    ASSERT_EQ(fromFrames.m_Boxes.size(), 1u);
    ExpectBounds(fromFrames.m_Boxes[0], {-9, 0, -4}, {9, 48, 5}, "body");
    EXPECT_EQ(fromFrames.m_Boxes[0].m_pMatrix, &Frame(pMesh, "PlayerMesh")->m_CombinedTransformationMatrix);
}
} // namespace

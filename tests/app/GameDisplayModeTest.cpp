// What the game object lets go of around the device reset of a display-mode
// change, and takes again after it.

#include "app/Game.h"

#include "../graphics/GraphicsFixture.h"
#include "actors/Projectile.h"
#include "graphics/DisplayObject3D.h"
#include "support/TestAnimationController.h"
#include "support/TestMesh.h"

#include <gtest/gtest.h>

namespace
{
class GameDisplayModeTest : public GraphicsFixture
{
};

TEST_F(GameDisplayModeTest, DisplayObjectsLetGoOfTheirControllersAndTakeNewOnes)
{
    ASSERT_TRUE(InitMatrices());
    ASSERT_TRUE(InitRenderStates());
    CTestAnimationController* pController = new CTestAnimationController({1.0, 1.0});
    CTestMesh* pMesh = new CTestMesh;
    pMesh->m_Name = "animated";
    pMesh->m_pController = pController;
    pController->AddRef();
    g_AssetRegistry.AddAsset(pMesh);
    CDisplayObject3D* pObject = new CDisplayObject3D;
    pObject->m_Name = "dancer";
    g_AssetRegistry.AddAsset(pObject);
    pObject->m_pMesh = pMesh;
    pObject->Setup();
    pObject->m_dAnimTime = 3.0;
    pObject->SetAnimation(1, 0.5f);
    const ULONG u32Held = pController->References();

    const DisplayMode larger = {800, 600, 0, 0, 32, 0};
    EXPECT_TRUE(g_Game.ChangeDisplayMode(larger));
    EXPECT_EQ(g_Display.GetCurrentMode().Width, 800u);
    // Let go (its keyed changes dropped, its clocks and track back to 0) and
    // taken again from the mesh.
    EXPECT_EQ(pObject->m_pAnimController, pController);
    EXPECT_EQ(pController->References(), u32Held);
    EXPECT_TRUE(pController->m_Tracks[1].m_Events.empty());
    EXPECT_EQ(pObject->m_dAnimTime, 0.0);
    EXPECT_EQ(pObject->m_u32Track, 0u);

    g_AssetRegistry.Clear();
    EXPECT_EQ(pController->Release(), 0u);
}

TEST_F(GameDisplayModeTest, ProjectilePrototypesTakeTheirSpheresFromTheirMeshesAgain)
{
    ASSERT_TRUE(InitMatrices());
    ASSERT_TRUE(InitRenderStates());
    CTestMesh* pMesh = new CTestMesh; // a sphere of radius 0 at the origin
    pMesh->m_Name = "star";
    g_AssetRegistry.AddAsset(pMesh);
    CProjectile* pStar = new CProjectile;
    pStar->m_Name = "star";
    g_AssetRegistry.AddAsset(pStar);
    pStar->m_pMesh = pMesh;
    pStar->m_bBoundingSphere = 1;
    pStar->m_BoundCenter = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
    pStar->m_f32BoundRadius = 7.0f;

    const DisplayMode larger = {800, 600, 0, 0, 32, 0};
    EXPECT_TRUE(g_Game.ChangeDisplayMode(larger));
    EXPECT_EQ(pStar->m_f32BoundRadius, 0.0f);
    EXPECT_EQ(pStar->m_BoundCenter, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    g_AssetRegistry.Clear();
}
} // namespace

// Loading a level from its folder: the directive files, the lights, the
// includes, the contour cache, the demo levels, and the files without
// which a level cannot be played.

#include "DemoLevelFixture.h"
#include "actors/PlayerCamera.h"
#include "core/AssetRegistry.h"
#include "graphics/Fog.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/win32/private/SdlWindow.h"
#include "graphics/GBoxMesh.h"
#include "support/AllocationCounter.h"
#include "support/SavedValue.h"
#include "support/TestMesh.h"
#include "support/UpwardHooks.h"
#include "world/BSpline.h"
#include "world/Item.h"
#include "world/Level.h"
#include "world/LevelObject.h"
#include "world/LevelSpawner.h"
#include "world/MovingPlatform.h"
#include "world/Teleporter.h"
#include "world/WorldHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
const char* const PATH_QS = "BSpline p asset_type level point 0 0 0 point 100 0 0 point 200 0 0 point 300 0 0\n";

// A level "t" in "Levels/t" whose files the test writes.
class LevelLoadTest : public GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        m_Level.m_Name = "t";
        m_Level.m_SrcFolder = "Levels/t";
    }

    void TearDown() override
    {
        m_Level.DeleteObjects();
        GraphicsFixture::TearDown();
    }

    void Load(const std::map<std::string, std::string>& files)
    {
        for (const auto& [name, text] : files)
        {
            m_Folder.WriteFile("Levels/t/" + name, text);
        }
        FlushPathCache();
        m_Level.Load();
    }

    CLevel m_Level;
};

TEST_F(LevelLoadTest, APathAndAnEmptyLevelScriptAreALevelLitByTheDefaultLight)
{
    Load({{"path.qs", PATH_QS}, {"level.qs", ""}});
    ASSERT_NE(m_Level.m_pPath, nullptr);
    EXPECT_EQ(m_Level.m_pPath, Find<CBSpline>("p")) << "the path is registered";
    EXPECT_EQ(m_Level.m_pPath->m_ControlPoints.size(), 4u);
    EXPECT_EQ(m_Level.m_CelShadeBaseColor, D3DXVECTOR4(0.1f, 0.1f, 0.1f, 1.0f));
    ASSERT_EQ(m_Level.m_Lights.size(), 3u);
    EXPECT_EQ(m_Level.m_Lights[0].Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(m_Level.m_Lights[0].Position.y, 600.0f) << "the default light";
    EXPECT_EQ(LightsOn(3), "100");
    EXPECT_EQ(m_Level.m_f32Bounce, 0.5f);
    EXPECT_EQ(m_Level.m_Gravity.m_vForce, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
}

// What joins a level's list in play, a shot from its emitter's pool or an
// enemy from its spawn point, was made before the level loaded: the load
// keeps a list node for every level object in existence, and none of them
// joining allocates.
TEST_F(LevelLoadTest, EveryLevelObjectInExistenceJoinsTheLoadedLevelWithoutAllocating)
{
    std::vector<CLevelObject> objects(100);
    Load({{"path.qs", PATH_QS}, {"level.qs", ""}});
    const u64 u64Before = AllocationsOnThisThread();
    for (CLevelObject& object : objects)
    {
        m_Level.AddObject(&object);
    }
    EXPECT_EQ(AllocationsOnThisThread() - u64Before, 0u);
    EXPECT_EQ(m_Level.m_Objects.size(), objects.size());
    m_Level.m_Objects.clear();
}

TEST_F(LevelLoadTest, ALevelWhoseOneLightIsBlackHasNoLightOn)
{
    Load({{"path.qs", PATH_QS}, {"level.qs", "light type directional diffuse 0 0 0 1 direction 0 -1 0"}});
    ASSERT_EQ(m_Level.m_Lights.size(), 3u);
    EXPECT_EQ(LightsOn(3), "000");
}

TEST_F(LevelLoadTest, LightKeywordsFillTheLightUpToTheFirstOtherWord)
{
    Load({{"path.qs", PATH_QS},
          {"level.qs", "light type spot diff_amb 0.5 0.25 1 1 specular 1 1 1 1 position 1 2 3 direction 0 0 -2\n"
                       "  range 50 falloff 2 attenuation0 1 attenuation1 0.5 attenuation2 0.25 theta 0.3 phi 0.6\n"
                       "light default diffuse 0 1 0 1\n"
                       "bounce 0.25\n"}});
    ASSERT_EQ(m_Level.m_Lights.size(), 3u);
    const D3DLIGHT9& spot = m_Level.m_Lights[0];
    EXPECT_EQ(spot.Type, D3DLIGHT_SPOT);
    EXPECT_EQ(spot.Diffuse.b, 1.0f);
    EXPECT_EQ(spot.Ambient.g, 0.25f) << "diff_amb sets both";
    EXPECT_EQ(spot.Specular.r, 1.0f);
    EXPECT_EQ(spot.Position.z, 3.0f);
    EXPECT_EQ(spot.Direction.z, -1.0f) << "the direction is normalised";
    EXPECT_EQ(spot.Range, 50.0f);
    EXPECT_EQ(spot.Falloff, 2.0f);
    EXPECT_EQ(spot.Attenuation1, 0.5f);
    EXPECT_EQ(spot.Attenuation2, 0.25f);
    EXPECT_EQ(spot.Phi, 0.6f);
    const D3DLIGHT9& second = m_Level.m_Lights[1];
    EXPECT_EQ(second.Type, D3DLIGHT_DIRECTIONAL) << "\"default\" takes the whole default light";
    EXPECT_EQ(second.Diffuse.r, 0.0f);
    EXPECT_EQ(second.Diffuse.g, 1.0f);
    EXPECT_EQ(m_Level.m_f32Bounce, 0.25f) << "the light block ended at the next directive";
    EXPECT_EQ(LightsOn(3), "110");
}

TEST_F(LevelLoadTest, DirectivesSetTheLevelsValues)
{
    Load({{"path.qs", PATH_QS},
          {"level.qs", "celshade_basecolor 0.5, 0.5, 0.5\n"
                       "starting_point 10 20 30\n"
                       "respawn_point 100 0 0 respawn_point 300 5 0\n"
                       "use_backwards_path True\n"
                       "gravity 0 -400 0 drag_force -20 0 0 bounce 0.25 friction 0.9\n"}});
    EXPECT_EQ(m_Level.m_CelShadeBaseColor, D3DXVECTOR4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(m_Level.m_StartingPoint, D3DXVECTOR3(10.0f, 20.0f, 30.0f));
    ASSERT_EQ(m_Level.m_RespawnPoints.size(), 2u);
    EXPECT_EQ(m_Level.m_RespawnPoints[1], D3DXVECTOR3(300.0f, 5.0f, 0.0f));
    EXPECT_EQ(m_Level.m_bUseBackwardsPath, 1);
    EXPECT_EQ(m_Level.m_Gravity.m_vForce, D3DXVECTOR3(0.0f, -400.0f, 0.0f));
    EXPECT_EQ(m_Level.m_Drag.m_vForce, D3DXVECTOR3(-20.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_Level.m_f32Bounce, 0.25f);
    EXPECT_EQ(m_Level.m_f32Friction, 0.9f);
}

// Items are copies of the global item blocks, which the level owns;
// platforms are the level's, and those that can be destroyed join the
// object list with the teleporters.
TEST_F(LevelLoadTest, ItemsPlatformsAndTeleportersArePlacedByTheirDirectives)
{
    CTestMesh ring;
    g_ItemRing = &ring;
    CGBoxMesh* pFigure = new CGBoxMesh;
    pFigure->m_Name = "figure";
    g_AssetRegistry.AddAsset(pFigure);
    LoadScript<CItem>("item gem { asset_type game GBoxMesh figure type points value 100 bounding_sphere True }");
    Load({{"path.qs", PATH_QS},
          {"items.qs", "item gem 100 20 0 item GEM 150 25 0"},
          {"level.qs", "moving_platform lift { asset_type level GBoxMesh figure left_ext 10 0 0 right_ext 90 0 0 "
                       "speed 0.5 Destructable True }\n"
                       "moving_platform bridge { asset_type level GBoxMesh figure speed 1 }\n"
                       "teleporter back { asset_type level x_range 250 300 y_range -10 100 new_pos 10 0 }\n"
                       "friction 0.9\n"}});
    const auto listed = [this](const CLevelObject* pObject) {
        return std::find(m_Level.m_Objects.begin(), m_Level.m_Objects.end(), pObject) != m_Level.m_Objects.end();
    };
    const CItem* pPrototype = Find<CItem>("gem");
    ASSERT_EQ(m_Level.m_Items.size(), 2u);
    for (const CItem* pItem : m_Level.m_Items)
    {
        EXPECT_NE(pItem, pPrototype);
        EXPECT_TRUE(listed(pItem));
        EXPECT_EQ(pItem->m_u32ItemType, ITEM_TYPE_POINTS);
        EXPECT_EQ(pItem->m_pPath, m_Level.m_pPath);
    }
    EXPECT_EQ(m_Level.m_Items[0]->m_PathPos, D3DXVECTOR3(100.0f, 20.0f, 0.0f));
    EXPECT_EQ(m_Level.m_Items[1]->m_PathPos, D3DXVECTOR3(150.0f, 25.0f, 0.0f));
    EXPECT_FALSE(listed(pPrototype));

    ASSERT_EQ(m_Level.m_Platforms.size(), 2u);
    EXPECT_EQ(m_Level.m_Platforms[0], Find<CMovingPlatform>("lift"));
    EXPECT_TRUE(listed(m_Level.m_Platforms[0]));
    EXPECT_FALSE(listed(m_Level.m_Platforms[1]));
    const CTeleporter* pTeleporter = Find<CTeleporter>("back");
    ASSERT_NE(pTeleporter, nullptr);
    EXPECT_TRUE(listed(pTeleporter));
    EXPECT_EQ(pTeleporter->m_vNewPos, D3DXVECTOR2(10.0f, 0.0f));
    EXPECT_EQ(m_Level.m_f32Friction, 0.9f) << "level.qs went on after the blocks";
    EXPECT_EQ(m_Level.m_Objects.size(), 4u);

    m_Level.DeleteObjects();
    EXPECT_TRUE(m_Level.m_Items.empty());
    EXPECT_TRUE(m_Level.m_Objects.empty());
    g_ItemRing = nullptr;
}

TEST_F(LevelLoadTest, AnItemThatNoScriptDefinedEndsTheProgram)
{
    EXPECT_EXIT(Load({{"path.qs", PATH_QS}, {"level.qs", "item nowhere 1 2 3"}}), testing::ExitedWithCode(255),
                "No assets of type <class CItem>");
}

// The camera directives act, through the game's hooks, on the game's player
// camera, which follows the player; it is put back after each test.
class LevelCameraDirectivesTest : public LevelLoadTest
{
protected:
    void TearDown() override
    {
        g_PlayerCamera.Clear();
        g_pPlayer = nullptr;
        LevelLoadTest::TearDown();
    }

    CInstalledUpwardHooks m_Hooks;
    CLevelObject m_Player;
};

TEST_F(LevelCameraDirectivesTest, CameraFollowsThePlayerAndLockCameraPushesExtents)
{
    g_pPlayer = &m_Player;
    Load({{"path.qs", PATH_QS},
          {"level.qs", "camera -5, 40, 2, 150\n"
                       "lock_camera 100 300\n"
                       "lock_camera 120 180\n"
                       "bounce 0.25\n"}});
    EXPECT_EQ(g_PlayerCamera.m_pTarget, &m_Player);
    EXPECT_EQ(g_PlayerCamera.m_vOffset, D3DXVECTOR3(-5.0f, 40.0f, 2.0f));
    EXPECT_EQ(g_PlayerCamera.m_f32Distance, 150.0f);
    EXPECT_TRUE(g_PlayerCamera.m_bReady);
    EXPECT_TRUE(g_PlayerCamera.m_bLocked);
    EXPECT_EQ(g_PlayerCamera.m_f32LockMin, 120.0f);
    EXPECT_EQ(g_PlayerCamera.m_f32LockMax, 180.0f);
    g_PlayerCamera.UnlockExtents();
    EXPECT_EQ(g_PlayerCamera.m_f32LockMin, 100.0f) << "the first lock lies below";
    EXPECT_EQ(m_Level.m_f32Bounce, 0.25f);
}

TEST_F(LevelCameraDirectivesTest, WithoutACameraToAskTheDirectivesAreReadAndDoNothing)
{
    g_WorldHooks = WorldHooks();
    g_PlayerCamera.Clear(); // whatever a test before this one left on it
    g_pPlayer = &m_Player;
    Load({{"path.qs", PATH_QS}, {"level.qs", "camera -5 40 2 150 lock_camera 100 300 bounce 0.25"}});
    EXPECT_EQ(g_PlayerCamera.m_pTarget, nullptr);
    EXPECT_FALSE(g_PlayerCamera.m_bLocked);
    EXPECT_EQ(m_Level.m_f32Bounce, 0.25f) << "the arguments were read";
}

// The other directive files read the same directives, but the first word
// they do not know ends them quietly.
TEST_F(LevelLoadTest, AnUnknownWordQuietlyEndsTheOtherDirectiveFiles)
{
    Load({{"path.qs", PATH_QS},
          {"items.qs", "gravity 0 -1 0 gravty bounce 0.9"},
          {"spawn_points.qs", "friction 0.1 nonsense friction 0.2"},
          {"level.qs", ""}});
    EXPECT_EQ(m_Level.m_Gravity.m_vForce, D3DXVECTOR3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(m_Level.m_f32Bounce, 0.5f);
    EXPECT_EQ(m_Level.m_f32Friction, 0.1f);
}

// An included file is found beside the file that names it, not in the
// working folder; a light block may end there with "}", and a word the
// directives do not know ends it.
TEST_F(LevelLoadTest, AnIncludedFileIsReadFromTheFolderOfTheLevelScript)
{
    m_Folder.WriteFile("extra.qs", "bounce 0.75");
    Load({{"path.qs", PATH_QS},
          {"level.qs", "#include \"extra.qs\" friction 0.3"},
          {"extra.qs", "light type point diffuse 1 0 0 1 } bounce 0.125 stop bounce 0.5"}});
    EXPECT_EQ(m_Level.m_f32Bounce, 0.125f) << "read from Levels/t, up to the word it does not know";
    EXPECT_EQ(m_Level.m_f32Friction, 0.3f) << "level.qs goes on after the include";
    ASSERT_EQ(m_Level.m_Lights.size(), 3u);
    EXPECT_EQ(m_Level.m_Lights[0].Type, D3DLIGHT_POINT);
    EXPECT_EQ(m_Level.m_Lights[0].Diffuse.r, 1.0f);
}

TEST_F(LevelLoadTest, AFileThatIncludesItselfEndsTheProgram)
{
    EXPECT_EXIT(Load({{"path.qs", PATH_QS}, {"level.qs", "#include loop.qs"}, {"loop.qs", "#include loop.qs"}}),
                testing::ExitedWithCode(255), "Included files nest too deeply");
}

// A level that could not be played ends the load with a message that names
// the level and the file (or the word) at fault.
TEST_F(LevelLoadTest, WhatALevelCannotBePlayedWithoutEndsTheProgram)
{
    struct Case
    {
        std::map<std::string, std::string> files;
        const char* message;
    };
    const Case cases[] = {
        {{{"level.qs", ""}}, "Error loading level \"t\": unable to read script file \"Levels/t/path.qs\""},
        {{{"path.qs", PATH_QS}}, "Error loading level \"t\": unable to read script file \"Levels/t/level.qs\""},
        {{{"path.qs", "point 0 0 0"}, {"level.qs", ""}},
         "Error loading level \"t\": no path could be read from script file \"Levels/t/path.qs\""},
        {{{"path.qs", PATH_QS}, {"level.qs", "bounce 0.5 gravty 0 -1 0"}},
         "Error loading level \"t\" unknown directive \"gravty\" in script file \"Levels/t/level.qs\""},
        {{{"path.qs", PATH_QS}, {"level.qs", "extra_path missing.qs"}},
         "Error loading level \"t\": unable to read script file \"Levels/t/missing.qs\""},
        {{{"path.qs", PATH_QS}, {"level.qs", "display_object3d nowhere"}},
         "No assets of type <class CDisplayObject3D>"},
        {{{"path.qs", PATH_QS}, {"level.qs", "light type sideways"}},
         "CLevel::ParseLightKeywords: Invalid type specified for light"},
        {{{"path.qs", PATH_QS}, {"level.qs", "path elsewhere"}}, "Unable to find asset \"elsewhere\""},
        // Before its contour data is generated.
        {{{"path.qs", "BSpline p point 0 0 0 point 100 0 0 point inf 0 0"}, {"level.qs", "contour c"}},
         "File : Levels/t/path.qs\nBuffer: inf\n"},
        {{{"path.qs", "BSpline p point 0 0 0 point 100 0 0 point 1e30 0 0"}, {"level.qs", "contour c"}},
         "Path \"p\" in \"Levels/t/path.qs\" is longer than 1000000 units"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EXIT(Load(c.files), testing::ExitedWithCode(255), c.message) << c.message;
    }
}

// A block directive whose maker is not there (the menus or the spawn points
// left out of the program) is a word the level does not know: it is named,
// and the word after it is not read as a directive.
TEST_F(LevelLoadTest, ABlockThatNothingCanMakeIsAnUnknownDirective)
{
    const SavedValue<WorldHooks> savedHooks(g_WorldHooks);
    g_WorldHooks = WorldHooks();
    EXPECT_EXIT(Load({{"path.qs", PATH_QS}, {"level.qs", "bounce 0.5 menu bounce 0.25"}}),
                testing::ExitedWithCode(255),
                "Error loading level \"t\" unknown directive \"menu\" in script file \"Levels/t/level.qs\"");
    EXPECT_EXIT(Load({{"path.qs", PATH_QS}, {"level.qs", "spawn_point friction 0.25"}}),
                testing::ExitedWithCode(255), "unknown directive \"spawn_point\"");
}

// The demo levels as the game reads them.
class DemoLevelLoadTest : public DemoLevelFixture
{
protected:
    void TearDown() override
    {
        if (m_pLevel)
        {
            m_pLevel->DeleteObjects();
        }
        DemoLevelFixture::TearDown();
    }

    CLevel* LoadLevel(const char* name)
    {
        if (m_pLevel)
        {
            m_pLevel->DeleteObjects();
            g_AssetRegistry.ReleaseAssets(ASSET_TYPE_LEVEL);
        }
        FindAsset<CLevel>(g_AssetRegistry, name, m_pLevel, true);
        m_pLevel->Load();
        return m_pLevel;
    }

    static std::string Bytes(const char* fileName)
    {
        std::ifstream file(fileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    CLevel* m_pLevel = nullptr;
};

TEST_F(DemoLevelLoadTest, TheDemoLevelReadsItsCacheAndPlacesItsObjects)
{
    CLevel* pLevel = LoadLevel("demo");
    ASSERT_NE(pLevel->m_pPath, nullptr);
    EXPECT_EQ(pLevel->m_pPath->m_Name, "demo_path");
    EXPECT_EQ(pLevel->m_pPath->m_FloorRecords.size(), 19u) << "the cache was read";
    EXPECT_NE(Find<CBSpline>("upper_path"), nullptr) << "the extra path is registered";
    EXPECT_EQ(pLevel->m_DisplayObjects.size(), 3u) << "the course, the earth below it and the door at its end";
    EXPECT_EQ(pLevel->m_Items.size(), 6u);
    EXPECT_EQ(pLevel->m_Platforms.size(), 2u);
    EXPECT_EQ(pLevel->m_Objects.size(), 8u) << "the items, the teleporter and the lift";
    EXPECT_EQ(pLevel->m_SpawnPoints.size(), 5u);
    EXPECT_EQ(pLevel->m_QuadManager.m_Quads.size(), 1u) << "the backdrop";
    EXPECT_EQ(pLevel->m_WaterManager.m_Quads.size(), 1u);
    EXPECT_NE(pLevel->m_WaterManager.m_pVertexBuffer, nullptr);
    ASSERT_NE(pLevel->m_pFog, nullptr);
    EXPECT_EQ(pLevel->m_pFog->m_fEnd, 2400.0f);
    EXPECT_EQ(pLevel->m_RespawnPoints.size(), 2u);
    ASSERT_EQ(pLevel->m_Lights.size(), 3u);
    EXPECT_EQ(pLevel->m_Lights[2].Type, D3DLIGHT_POINT) << "the third light of the included file";

    // Entering it again after leaving it reads the folder anew, without
    // doubling anything.
    pLevel = LoadLevel("demo");
    EXPECT_EQ(pLevel->m_DisplayObjects.size(), 3u);
    EXPECT_EQ(pLevel->m_Objects.size(), 8u);
    EXPECT_EQ(pLevel->m_SpawnPoints.size(), 5u);
    EXPECT_EQ(pLevel->m_QuadManager.m_Quads.size(), 1u);
    EXPECT_EQ(pLevel->m_pPath->m_FloorRecords.size(), 19u);
}

// With "contour" the cache is made anew at every load; without it the file
// there is read.
TEST_F(DemoLevelLoadTest, TheTinyLevelRewritesItsCacheAtEveryLoad)
{
    m_Folder.WriteFile("Levels/tiny/contour.qcnt", "stale");
    FlushPathCache();
    CLevel* pLevel = LoadLevel("tiny");
    const std::string written = Bytes("Levels/tiny/contour.qcnt");
    EXPECT_NE(written, "stale");
    EXPECT_FALSE(written.empty());
    EXPECT_FALSE(pLevel->m_pPath->m_FloorRecords.empty());

    m_Folder.WriteFile("Levels/tiny/contour.qcnt", "stale");
    LoadLevel("tiny");
    EXPECT_EQ(Bytes("Levels/tiny/contour.qcnt"), written);

    // The same folder without "contour" reads the cache it finds.
    m_Folder.WriteFile("Levels/tiny/level.qs", "display_object3d tiny-ground");
    FlushPathCache();
    pLevel = LoadLevel("tiny");
    EXPECT_FALSE(pLevel->m_pPath->m_FloorRecords.empty());
}

// The window shows the progress of the generation in its title while it
// runs, and the game's own title once the level has loaded.
TEST_F(DemoLevelLoadTest, TheWindowGetsItsTitleBackAfterTheContourIsGenerated)
{
    const std::string gameTitle = g_WindowTitle;
    g_WindowTitle = "Level Test 7";
    LoadLevel("tiny");
    EXPECT_STREQ(SDL_GetWindowTitle(GetSdlWindow(g_hWnd)), "Level Test 7");
    g_WindowTitle = gameTitle;
}
} // namespace

// Level switches and display-mode changes under the running demo: what each
// lets go of, what it reads again, where it leaves the player, and what the
// figures animate with afterwards.

#include "DemoGameFixture.h"

#include "actors/Enemy.h"
#include "app/WndProc.h"
#include "display/Display.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/DisplayObject2D.h"
#include "graphics/DisplayObject3D.h"
#include "input/Input.h"
#include "input/StateByte.h"
#include "platform/d3dx9/ID3DXAnimationController.h"
#include "ui/Hud.h"
#include "ui/Menu.h"
#include "ui/MenuManager.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace
{
constexpr DisplayMode WINDOWED_800 = {800, 600, 0, 0, 32, 0};

class LevelSwitchTest : public DemoGameFixture
{
protected:
    static CPlayer& Player() { return *GetPlayer(); }
    static CAnimatedMesh& PlayerMesh() { return *static_cast<CAnimatedMesh*>(Player().m_pMesh); }

    // A fresh press of the action in one frame, let go in the next.
    void Press(u32 u32Action)
    {
        g_Input.m_u8Actions[u32Action] = 0x10;
        RunFrames(1);
        g_Input.m_u8Actions[u32Action] = 0;
    }
};

// A slash and the steps of a run go on across mode changes: the sword's
// trail and the feet follow the hand and feet of the figure that is drawn,
// and a copy that shares a figure's controller (as items, platforms and
// spawned enemies do) animates on without writing into a tree that the
// change destroyed.
TEST_F(LevelSwitchTest, FiguresKeepTheirBonesAcrossModeChanges)
{
    g_Game.LoadLevel("demo", false);
    RunFrames(30);
    g_Input.m_u8Actions[ACTION_MOVE_RIGHT] = 0x10;
    RunFrames(1);
    g_Input.m_u8Actions[ACTION_MOVE_RIGHT] = 0x11;
    RunFrames(20);
    Press(ACTION_ATTACK_SWORD);
    ASSERT_TRUE(Player().m_SwordEffect.m_bPlaying);
    CDisplayObject3D* pWalker = Find<CDisplayObject3D>("walker");
    ASSERT_NE(pWalker, nullptr);
    CDisplayObject3D copy(*pWalker);

    for (int nTrip = 0; nTrip < 3; ++nTrip)
    {
        EXPECT_TRUE(g_Game.ChangeDisplayMode(WINDOWED_800));
        RunFrames(1);
        copy.UpdateAnimation();
        EXPECT_TRUE(g_Game.ChangeDisplayMode(WINDOWED_640));
        RunFrames(1);
        copy.UpdateAnimation();
    }
    const CAnimatedMesh& mesh = PlayerMesh();
    ASSERT_NE(mesh.m_pRightHandMatrix, nullptr);
    EXPECT_EQ(Player().m_SwordEffect.m_pAttachMatrix, mesh.m_pRightHandMatrix);
    // The hand moves with the pose that is drawn.
    const D3DXMATRIX hand = *mesh.m_pRightHandMatrix;
    RunFrames(5);
    EXPECT_NE(*mesh.m_pRightHandMatrix, hand);
    g_Input.m_u8Actions[ACTION_MOVE_RIGHT] = 0;
    RunFrames(30);
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
}

// Enemies outside the level (the templates that spawn points copy) take a
// fresh controller of their own, its clock starting with the change, and
// their spheres from their meshes again.
TEST_F(LevelSwitchTest, EnemiesTakeFreshControllersAcrossAModeChange)
{
    LoadScript<CEnemy>("Enemy figure { asset_type game AnimatedMesh player bounding_sphere True }");
    g_Game.LoadLevel("demo", false);
    RunFrames(10);
    CEnemy* pWalker = Find<CEnemy>("figure");
    ASSERT_NE(pWalker, nullptr);
    ID3DXAnimationController* pOld = pWalker->m_pAnimController;
    ASSERT_NE(pOld, nullptr);
    pOld->AddRef(); // kept, so that the new one cannot take its address
    pWalker->m_f32BoundRadius = 0.0f;
    m_Ticks.Advance(500);

    EXPECT_TRUE(g_Game.ChangeDisplayMode(WINDOWED_800));
    EXPECT_NE(pWalker->m_pAnimController, nullptr);
    EXPECT_NE(pWalker->m_pAnimController, pOld);
    EXPECT_EQ(pWalker->m_dLastTime, g_Timer.GetTimeDouble());
    EXPECT_EQ(pOld->Release(), 0u) << "the enemy let go of its old controller";
    EXPECT_GT(pWalker->m_f32BoundRadius, 1.0f);
    RunFrames(5);
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
}

// The first switch has no level to leave and releases nothing; a switch to
// the level that is current, asked for by its own name, lets go of its
// objects and the "level" assets, reads its folder again and puts the
// player at its start.
TEST_F(LevelSwitchTest, TheFirstSwitchReleasesNothingAndTheSameLevelIsReadAgain)
{
    CTexture* pMarker = new CTexture;
    pMarker->m_Name = "marker";
    pMarker->m_eAssetType = ASSET_TYPE_LEVEL;
    g_AssetRegistry.AddAsset(pMarker);
    g_Game.LoadLevel("demo", false);
    EXPECT_EQ(Find<CTexture>("marker"), pMarker);

    RunFrames(10);
    CLevel& level = *g_pCurrentLevel;
    CLevelObject stray;
    level.m_Objects.push_back(&stray);
    GetPlayer()->m_PathPos = D3DXVECTOR3(300.0f, 40.0f, 0.0f);
    std::string script = m_Folder.ReadFile("Levels/demo/level.qs");
    const size_t at = script.find("starting_point 60 0 0");
    ASSERT_NE(at, std::string::npos);
    script.replace(at, 21, "starting_point 90 5 0");
    m_Folder.WriteFile("Levels/demo/level.qs", script);

    g_Game.LoadLevel(level.m_Name.c_str(), false);
    EXPECT_EQ(g_pCurrentLevel, &level);
    EXPECT_EQ(Find<CTexture>("marker"), nullptr);
    EXPECT_EQ(std::count(level.m_Objects.begin(), level.m_Objects.end(), &stray), 0);
    EXPECT_EQ(level.m_StartingPoint, D3DXVECTOR3(90.0f, 5.0f, 0.0f));
    EXPECT_EQ(GetPlayer()->m_PathPos, level.m_StartingPoint);
    EXPECT_EQ(GetPlayer()->m_pPath, level.m_pPath);
    EXPECT_FLOAT_EQ(GetPlayer()->m_WorldMtx._42, 5.0f);
    EXPECT_EQ(g_bLoadingLevel, 0);
    RunFrames(5);
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
}

// However long a switch, a restart, a reload or a mode change takes, the
// first game step after it is one frame's.
TEST_F(LevelSwitchTest, TheGameDeltaAfterAChangeLeavesOutTheTimeItTook)
{
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"switch", [] { g_Game.LoadLevel("tiny", false); }},
        {"restart", [] { g_Game.LoadLevel("tiny", true); }},
        {"Alt+R", [] { WndProc(g_hWnd, WM_SYSCHAR, 'r', 0); }},
        {"Alt+Y", [] { WndProc(g_hWnd, WM_SYSCHAR, 'y', 0); }},
        {"Alt+N", [] { WndProc(g_hWnd, WM_SYSCHAR, 'n', 0); }},
        {"mode change", [] { g_Game.ChangeDisplayMode(WINDOWED_800); }},
    };
    g_Game.LoadLevel("demo", false);
    for (const auto& [pName, change] : changes)
    {
        RunFrames(5);
        m_Ticks.Advance(3000); // as long as the change takes
        change();
        RunFrames(1);
        EXPECT_EQ(g_GameDeltaMs, FRAME_MS) << pName;
    }
}

// A menu of the level that changes the level from its own frame, by its
// command or by its event list: the change deletes the menu, so it waits
// until the menu's frame is over, and runs in that frame.
TEST_F(LevelSwitchTest, ALevelsOwnMenuChangesTheLevelOnceItsFrameIsOver)
{
    m_Folder.WriteFile("go.qs", "EventList go { Event CEChangeLevel { level tiny"
                                " startTrigger CTOptionActive { option here by-list } } }");
    for (const bool bByList : {false, true})
    {
        SCOPED_TRACE(bByList ? "by its list" : "by its command");
        g_Game.LoadLevel("demo", false);
        ::LoadScript<CMenu>(m_Folder, "menus.qs",
                            "Menu here { asset_type level"
                            " option { name by-command action LoadLevel data 0 string tiny }"
                            " option { name by-list } event_list go.qs }\n");
        CMenuManager::Get()->SetNextMenu(Find<CMenu>("here"));
        RunFrames(1);
        if (bByList)
        {
            PressKey(MENU_KEY_DOWN);
        }
        PressKey(MENU_KEY_ENTER, 1);
        EXPECT_EQ(g_pCurrentLevel->m_Name, "tiny");
        EXPECT_EQ(Find<CMenu>("here"), nullptr) << "deleted with the level";
        RunFrames(1);
        ASSERT_NE(CMenuManager::Get()->m_pCurrent, nullptr);
        EXPECT_EQ(CMenuManager::Get()->m_pCurrent->m_Name, "main-ingame");
    }
}

// The HUD outlives every level. Read again while a level runs (Alt+T), it
// takes the image and the figure that start-up gave it, not the level's of
// the same names, which the next level change frees under it.
TEST_F(LevelSwitchTest, TheHudReadAgainInALevelTakesNoneOfTheLevelsAssets)
{
    m_Folder.WriteFile("Levels/demo/meshes.qs", "AnimatedMesh level-gem { asset_type level src \"enddoor.x\" }");
    m_Folder.WriteFile("Levels/demo/display_object2d.qs",
                       "DisplayObject2D hud-life { asset_type level Texture hud-bar-green }");
    m_Folder.WriteFile("Levels/demo/display_object3d.qs", m_Folder.ReadFile("Levels/demo/display_object3d.qs") +
                                                              "\nDisplayObject3D hud-gem { asset_type level "
                                                              "AnimatedMesh level-gem }\n");
    CDisplayObject2D* const pLife = Find<CDisplayObject2D>("hud-life");
    const CBaseMesh* const pGem = Find<CDisplayObject3D>("hud-gem")->m_pMesh;
    // Drawn by the game's frames until the test ends, however it ends.
    const struct HudOfThisTest
    {
        HudOfThisTest() { CHud::Get()->Load(HUD_FOLDER); }
        ~HudOfThisTest() { CHud::Destroy(); }
    } hud;
    g_Game.LoadLevel("demo", false);
    RunFrames(2);
    ASSERT_NE(Find<CDisplayObject2D>("hud-life"), pLife) << "the level's own";

    WndProc(g_hWnd, WM_SYSCHAR, 't', 0);
    EXPECT_EQ(g_pHud->m_Items[HUD_PLAYER_LIFE].m_pImage, pLife);
    EXPECT_EQ(g_pHud->m_Items[HUD_EFFECT + 4].m_Mesh.m_pMesh, pGem);
    // The life icons and the gem drawn after the level's assets went.
    ASSERT_GT(GetPlayer()->m_u32Lives, 0u);
    WndProc(g_hWnd, WM_SYSCHAR, 'r', 0);
    RunFrames(2);
    EXPECT_EQ(g_pHud->m_Items[HUD_PLAYER_LIFE].m_pImage, pLife);
}
} // namespace

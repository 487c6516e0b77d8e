// The demo game's way to its end, run by the game's own frame on the shipped
// data: the fortress's boss beaten brings the game's end, then the credits,
// then the main menu, which covers the level and whose Start begins a new
// game; a death brings its menu, whose "Try again" stands the player up at
// once.

#include "DemoGameFixture.h"

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "actors/SpawnPoint.h"
#include "app/Game.h"
#include "core/AssetRegistry.h"
#include "core/FrameTimer.h"
#include "support/MenuAssets.h"
#include "ui/Menu.h"
#include "ui/MenuManager.h"
#include "ui/ScreenSpaceController.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The demo's opening fly-by, three and a half seconds of 16 ms frames, when
// the player is held and hidden, and a little more.
constexpr u32 PAST_THE_FLY_BY = 250;

std::string TextOf(const char* pElement)
{
    CScreenSpaceController* pController = nullptr;
    FindAsset(g_AssetRegistry, pElement, pController, false);
    return pController ? pController->m_Text : std::string("(no element ") + pElement + ")";
}

class GameEndTest : public DemoGameFixture
{
protected:
    GameEndTest() { m_bDemoEvents = true; }

    // Frames until the menu is the current one; false when it is not within
    // the limit.
    bool RunFramesUntilMenu(const char* pName, u32 u32Limit)
    {
        for (u32 i = 0; i < u32Limit; ++i)
        {
            if (CurrentMenuName() == pName)
            {
                return true;
            }
            RunFrames(1);
        }
        return CurrentMenuName() == pName;
    }
};

TEST_F(GameEndTest, TheBeatenBossBringsTheGamesEndTheCreditsAndAMainMenuWhoseStartBeginsANewGame)
{
    CSpawnPoint* pKeep = EnterFortressKeep();
    ASSERT_NE(pKeep, nullptr);
    CPlayer& player = *GetPlayer();
    player.m_u32Score = 1234;
    player.m_u32Lives = 4;
    player.m_u32Continues = 1;

    // Into the court, where the boss stands up.
    player.m_PathPos = D3DXVECTOR3(680.0f, 80.0f, 0.0f);
    for (u32 i = 0; i < 300 && pKeep->m_Alive.empty(); ++i)
    {
        RunFrames(1);
    }
    ASSERT_FALSE(pKeep->m_Alive.empty()) << "the boss came";
    RunFrames(60);
    EXPECT_EQ(CurrentMenuName(), "main-ingame") << "no end while the boss stands";

    pKeep->m_Alive.front()->Kill();
    ASSERT_TRUE(RunFramesUntilMenu("game-done", 600));
    RunFrames(40);
    SavePicture(BackBuffer(), "end-game-done");
    EXPECT_TRUE(pKeep->IsExhausted());
    EXPECT_TRUE(g_pCurrentLevel->m_bSpectate) << "the level runs on without the player";
    EXPECT_EQ(TextOf("game-done-score"), "Score: 1234");

    // Enter on its one option: the credits, with the score of the game.
    RunFrames(30);
    PressKey(MENU_KEY_ENTER, 1);
    ASSERT_TRUE(RunFramesUntilMenu("credits", 3));
    EXPECT_EQ(TextOf("credits-score"), "Last score: 1234");
    RunFrames(120);
    SavePicture(BackBuffer(), "end-credits");
    CScreenSpaceController* pCode = nullptr;
    FindAsset(g_AssetRegistry, "credits-code", pCode, false);
    ASSERT_NE(pCode, nullptr);
    EXPECT_FLOAT_EQ(pCode->m_Color.a, 1.0f) << "faded in";

    // Back: the lines fade out, then the main menu shows.
    PressKey(MENU_KEY_ENTER, 1);
    RunFrames(5);
    EXPECT_EQ(CurrentMenuName(), "credits") << "still fading out";
    EXPECT_LT(pCode->m_Color.a, 1.0f);
    ASSERT_TRUE(RunFramesUntilMenu("main", 60));

    // The main menu covers the fortress, which runs on behind it: its frame
    // is the one it draws with no level at all. Its panel has faded in, and
    // its ring stands still for the two pictures.
    RunFrames(60);
    g_FrameDelta = 0.0f;
    g_Game.Draw();
    const std::vector<D3DCOLOR> overTheLevel = BackBuffer();
    SavePicture(overTheLevel, "end-main-menu");
    CLevel* const pFortress = g_pCurrentLevel;
    g_pCurrentLevel = nullptr;
    g_Game.Draw();
    g_pCurrentLevel = pFortress;
    const std::vector<D3DCOLOR> withoutALevel = BackBuffer();
    size_t uLevelShows = 0;
    for (size_t i = 0; i < overTheLevel.size(); ++i)
    {
        uLevelShows += overTheLevel[i] != withoutALevel[i] ? 1 : 0;
    }
    EXPECT_EQ(uLevelShows, 0u);

    // Start: a new game in the demo, not the one just won.
    PressKey(MENU_KEY_ENTER, 1);
    ASSERT_TRUE(RunFramesUntilMenu("main-ingame", 120));
    EXPECT_EQ(g_pCurrentLevel->m_Name, "demo");
    EXPECT_EQ(player.m_u32Lives, 3u);
    EXPECT_EQ(player.m_u32Continues, 3u);
    EXPECT_EQ(player.m_u32Score, 0u);
}

// Escape holds the demo under the pause, a band along the bottom of the
// screen: what the menu draws leaves the figures above it in view.
TEST_F(GameEndTest, ThePauseLiesInABandBelowTheFigures)
{
    g_Game.LoadLevel("demo", false);
    RunFrames(PAST_THE_FLY_BY);
    PressKey(MENU_KEY_ESCAPE);
    RunFrames(2);
    ASSERT_EQ(CurrentMenuName(), "pause");
    const std::vector<D3DCOLOR> paused = BackBuffer();
    SavePicture(paused, "end-pause");

    // The same frame again with no menu over it; no time passes.
    CMenuManager& manager = *CMenuManager::Get();
    CMenu* pPause = manager.m_pCurrent;
    FindAsset(g_AssetRegistry, "main-ingame", manager.m_pCurrent, true);
    g_Game.Draw();
    const std::vector<D3DCOLOR> bare = BackBuffer();
    manager.m_pCurrent = pPause;
    const u32 u32BandTop = 600 * 640 / 1024;
    u32 u32Above = 0;
    u32 u32Below = 0;
    for (size_t i = 0; i < paused.size(); ++i)
    {
        if (paused[i] != bare[i])
        {
            ++(i / 640 < u32BandTop ? u32Above : u32Below);
        }
    }
    EXPECT_EQ(u32Above, 0u);
    EXPECT_GT(u32Below, 2000u) << "the options' words";
}

// Over the gap with lives or continues left: the death's menu, on which
// Enter ("Try again") stands the player up at the respawn point at once,
// long before the menu would do so by itself.
TEST_F(GameEndTest, TryAgainOnTheDeathsMenusStandsThePlayerUpAtOnce)
{
    struct DeathCase
    {
        u32 m_u32Lives;
        const char* m_pMenu;
    };
    for (const DeathCase& death : {DeathCase{2, "player-death"}, DeathCase{0, "continue"}})
    {
        SCOPED_TRACE(death.m_pMenu);
        g_Game.LoadLevel("demo", false);
        RunFrames(PAST_THE_FLY_BY);
        CPlayer& player = *GetPlayer();
        player.m_u32Lives = death.m_u32Lives;
        player.m_u32Continues = 2;
        player.m_PathPos = D3DXVECTOR3(1000.0f, 20.0f, 0.0f); // on floor C
        RunFrames(30);
        player.m_PathPos.x = 978.0f; // over the gap
        ASSERT_TRUE(RunFramesUntilMenu(death.m_pMenu, 600));
        EXPECT_TRUE(player.m_bDead);
        SavePicture(BackBuffer(), std::string("end-") + death.m_pMenu);
        PressKey(MENU_KEY_ENTER, 1);
        ASSERT_TRUE(RunFramesUntilMenu("main-ingame", 3)) << "not the two seconds' wait";
        EXPECT_FALSE(player.m_bDead);
        EXPECT_EQ(player.m_PathPos.x, 650.0f) << "the respawn point behind the gap";
    }
}
} // namespace

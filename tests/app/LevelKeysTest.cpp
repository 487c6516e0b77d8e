// The level keys of the started game, through its own window procedure:
// Alt+N steps through the levels, Alt+R reads the level again and lifts the
// player above its start, Alt+Y starts it again with the player where it
// was; and keys that
// reach the window while a level is being read leave it alone.

#include "app/StartedGame.h"

#include "actors/Player.h"
#include "app/Game.h"
#include "app/WndProc.h"
#include "core/AssetRegistry.h"
#include "display/Display.h"
#include "platform/win32/VirtualKeys.h"
#include "platform/win32/Window.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
LRESULT AltKey(char cLetter)
{
    return WndProc(g_hWnd, WM_SYSCHAR, static_cast<WPARAM>(cLetter), 0);
}

CLevel& CurrentLevel()
{
    return *g_pCurrentLevel;
}

// The player stands on the level's own path, read with the level.
void ExpectOnTheLevelsPath()
{
    ASSERT_NE(CurrentLevel().m_pPath, nullptr);
    EXPECT_EQ(GetPlayer()->m_pPath, CurrentLevel().m_pPath);
}

#define SKIP_WITHOUT_GAME(game)                                                                                        \
    if (!(game).IsStarted())                                                                                           \
    {                                                                                                                  \
        GTEST_SKIP() << (game).Failure();                                                                              \
    }

TEST(LevelKeysTest, AltNStepsThroughEveryLevelAndAltRAndAltYReadTheLevelAgain)
{
    CStartedGame game;
    SKIP_WITHOUT_GAME(game);
    CStartedGame::EnterLevel("demo");
    ASSERT_EQ(CurrentLevel().m_Name, "demo");
    CStartedGame::Frame();

    // The levels in the order of the global script, and round again; the
    // key works with Shift too.
    const std::pair<char, const char*> steps[] = {{'n', "tiny"}, {'N', "heights"}, {'n', "fortress"}, {'n', "demo"}};
    for (const auto& [cKey, pLevel] : steps)
    {
        SCOPED_TRACE(pLevel);
        EXPECT_EQ(AltKey(cKey), 0);
        EXPECT_EQ(CurrentLevel().m_Name, pLevel);
        ExpectOnTheLevelsPath();
        EXPECT_EQ(GetPlayer()->m_PathPos, CurrentLevel().m_StartingPoint);
        CStartedGame::Frame();
    }

    for (const char* pLevel : {"demo", "tiny", "heights", "fortress"})
    {
        SCOPED_TRACE(pLevel);
        g_Game.LoadLevel(pLevel, false);
        CStartedGame::Frame();
        const D3DXVECTOR3 somewhere = CurrentLevel().m_StartingPoint + D3DXVECTOR3(30.0f, 20.0f, 0.0f);
        GetPlayer()->m_PathPos = somewhere;
        EXPECT_EQ(AltKey('y'), 0);
        EXPECT_EQ(CurrentLevel().m_Name, pLevel);
        ExpectOnTheLevelsPath();
        EXPECT_EQ(GetPlayer()->m_PathPos, somewhere);
        CStartedGame::Frame();

        // Reading the level places the player at its start, and Alt+R then
        // lifts it above the floor.
        GetPlayer()->m_PathPos = somewhere;
        EXPECT_EQ(AltKey('r'), 0);
        EXPECT_EQ(CurrentLevel().m_Name, pLevel);
        ExpectOnTheLevelsPath();
        EXPECT_EQ(GetPlayer()->m_PathPos, CurrentLevel().m_StartingPoint + D3DXVECTOR3(0.0f, 10.0f, 0.0f));
        EXPECT_EQ(GetPlayer()->m_pPlatform, nullptr);
        for (int nFrame = 0; nFrame < 10; ++nFrame)
        {
            CStartedGame::Frame();
        }
    }
}

// Reading "tiny" makes its contour data anew, which lets the window take
// its messages on the way. The level keys and Alt+Enter among them are
// dropped: none of them deletes the level being read or resets the device
// under it.
TEST(LevelKeysTest, KeysThatArriveWhileALevelIsReadAreDropped)
{
    CStartedGame game;
    SKIP_WITHOUT_GAME(game);
    CStartedGame::EnterLevel("demo");
    const DisplayMode before = g_Display.GetCurrentMode();
    PostMessageA(g_hWnd, WM_SYSCHAR, 'r', 0);
    PostMessageA(g_hWnd, WM_SYSKEYDOWN, VK_RETURN, 0);
    PostMessageA(g_hWnd, WM_SYSCHAR, 'y', 0);
    PostMessageA(g_hWnd, WM_SYSCHAR, 'n', 0);

    g_Game.LoadLevel("tiny", false);
    MSG msg;
    bool bKeyLeft = false;
    // A window in need of paint has WM_PAINT until it is validated: the
    // queue is drained up to it, the posted keys lying before it.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_PAINT)
    {
        bKeyLeft = bKeyLeft || msg.message == WM_SYSCHAR || msg.message == WM_SYSKEYDOWN;
    }
    EXPECT_FALSE(bKeyLeft) << "the keys came while the level was read";
    EXPECT_EQ(CurrentLevel().m_Name, "tiny");
    ExpectOnTheLevelsPath();
    EXPECT_EQ(GetPlayer()->m_PathPos, CurrentLevel().m_StartingPoint);
    EXPECT_EQ(g_Display.GetCurrentMode().Width, before.Width);
    EXPECT_EQ(g_Display.GetCurrentMode().FullScreen, before.FullScreen);
    EXPECT_TRUE(g_Display.m_bReady);
    EXPECT_EQ(g_bLoadingLevel, 0);
    for (int nFrame = 0; nFrame < 10; ++nFrame)
    {
        CStartedGame::Frame();
    }
}
} // namespace

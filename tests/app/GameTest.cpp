#include "app/Game.h"
#include "core/FrameTimer.h"

#include "core/CurrentGame.h"
#include "core/Timer.h"
#include "support/FakeTicks.h"
#include "support/UpwardHooks.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
// The global game object on a clock that moves only when a test says so.
class GameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_Timer.Release();
        ASSERT_TRUE(g_Timer.Init());
        g_Game.Clear();
        g_Game.m_bReady = true;
    }

    void TearDown() override
    {
        g_Game.Clear();
        g_Game.m_bInit = false;
        g_Game.m_bReady = false;
        g_Timer.Release();
    }

    void Advance(DWORD dwMs) { m_Ticks.Advance(dwMs); }

    CFakeTicks m_Ticks{1000};
};

TEST_F(GameTest, PausingBeforeTheGameIsReadyDoesNothing)
{
    g_Game.m_bReady = false;
    g_Game.Pause(PAUSE_REASON_WINDOW);
    g_Game.TogglePause();
    EXPECT_EQ(g_Game.m_u8PauseReasons, 0);
}

TEST_F(GameTest, TheGameRunsOnlyWhenBothReasonsAreClear)
{
    g_Game.Pause(PAUSE_REASON_WINDOW);
    g_Game.Pause(PAUSE_REASON_KEY);
    EXPECT_EQ(g_Game.m_u8PauseReasons, PAUSE_REASON_WINDOW | PAUSE_REASON_KEY);

    // The Pause key clears only its own reason.
    g_Game.TogglePause();
    EXPECT_EQ(g_Game.m_u8PauseReasons, PAUSE_REASON_WINDOW);
    // Pressed again while the window holds the game, it still only resumes.
    g_Game.TogglePause();
    EXPECT_EQ(g_Game.m_u8PauseReasons, PAUSE_REASON_WINDOW);

    g_Game.Resume(PAUSE_REASON_WINDOW);
    EXPECT_EQ(g_Game.m_u8PauseReasons, 0);
    g_Game.TogglePause();
    EXPECT_EQ(g_Game.m_u8PauseReasons, PAUSE_REASON_KEY);
}

// A menu or an event that holds the game keeps holding it whatever the
// Pause key does; letting go of the hold lets go of the key's pause too.
TEST_F(GameTest, ThePauseKeyCannotLetGoOfAScriptedHold)
{
    // The hold is asked for by the layers below the game, through its hooks.
    const CInstalledUpwardHooks hooks;
    const auto SetScriptedPause = g_CurrentGameHooks.m_pSetScriptedPause;
    SetScriptedPause(true);
    g_Game.TogglePause();
    EXPECT_EQ(g_Game.m_u8PauseReasons, PAUSE_REASON_GAME);
    g_Game.TogglePause();
    EXPECT_EQ(g_Game.m_u8PauseReasons, PAUSE_REASON_GAME);
    SetScriptedPause(false);
    EXPECT_EQ(g_Game.m_u8PauseReasons, 0);

    g_Game.TogglePause();
    SetScriptedPause(true);
    SetScriptedPause(false);
    EXPECT_EQ(g_Game.m_u8PauseReasons, 0) << "resumed from the pause menu after the key paused the game";
}

TEST_F(GameTest, TheGameDeltaCountsTheTimeSinceTheLastStep)
{
    UpdateGameTimer();
    Advance(16);
    UpdateGameTimer();
    EXPECT_EQ(g_GameDeltaMs, 16u);
    EXPECT_FLOAT_EQ(g_GameDelta, 0.016f);
}

TEST_F(GameTest, TheGameDeltaAfterAPauseExcludesThePausedTime)
{
    UpdateGameTimer();
    g_Game.Pause(PAUSE_REASON_WINDOW);
    g_Game.Pause(PAUSE_REASON_GAME);
    Advance(3000);
    // One reason left: the clock must not restart yet.
    g_Game.Resume(PAUSE_REASON_GAME);
    Advance(2000);
    g_Game.Resume(PAUSE_REASON_WINDOW);
    Advance(20);
    UpdateGameTimer();
    EXPECT_EQ(g_GameDeltaMs, 20u);
    EXPECT_FLOAT_EQ(g_GameDelta, 0.02f);
}

TEST_F(GameTest, APausedUpdateSleepsAndLeavesTheGameClockAlone)
{
    UpdateGameTimer();
    Advance(16);
    UpdateGameTimer();
    g_Game.Pause(PAUSE_REASON_GAME);
    Advance(500);

    const auto start = std::chrono::steady_clock::now();
    g_Game.Update();
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_GE(elapsed, std::chrono::milliseconds(10));
    EXPECT_EQ(g_GameStampMs, 16u);
    EXPECT_FLOAT_EQ(g_GameDelta, 0.016f);
}

} // namespace

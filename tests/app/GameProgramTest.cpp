// The game as a program of its own on the tests' frame clock: the same keys
// at the same frames give the same game, whatever else the machine does.

#include "app/GameProgram.h"
#include "app/StartedGame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using namespace std::chrono_literals;

// Start, into the demo, then the player runs right and jumps, a star flies:
// the window's picture at the end.
CPng PlayTheDemoOpening(const std::string& folder)
{
    CVirtualDisplay display(1024, 768);
    CGameProgram game(display);
    EXPECT_TRUE(game.Start(folder)) << game.Errors();
    EXPECT_TRUE(game.Play(800ms));
    EXPECT_TRUE(game.Hold("Return", 100ms));
    EXPECT_TRUE(game.Play(3000ms));
    EXPECT_TRUE(game.KeyDown("Right"));
    EXPECT_TRUE(game.Play(600ms));
    EXPECT_TRUE(game.Hold("d", 100ms));
    EXPECT_TRUE(game.Hold("s", 100ms));
    EXPECT_TRUE(game.Play(200ms));
    EXPECT_TRUE(game.KeyUp("Right"));
    const CPng picture = game.Picture();
    EXPECT_EQ(game.Close(), 0) << game.Errors();
    return picture;
}

TEST(GameProgramTest, TheSameKeysAtTheSameFramesGiveTheSamePicture)
{
    if (!std::getenv("DISPLAY"))
    {
        GTEST_SKIP() << "whole-program tests run where there is a display";
    }
    CTempDir first;
    CTempDir second;
    CopyRunFolder(first.Path());
    CopyRunFolder(second.Path());
    const CPng one = PlayTheDemoOpening(first.Path());
    const CPng other = PlayTheDemoOpening(second.Path());
    ASSERT_EQ(one.m_u32Width, 640u);
    ASSERT_EQ(other.m_u32Width, 640u);
    size_t uDiffering = 0;
    for (size_t i = 0; i < one.m_Argb.size() && i < other.m_Argb.size(); ++i)
    {
        uDiffering += (one.m_Argb[i] & 0xFFFFFF) != (other.m_Argb[i] & 0xFFFFFF);
    }
    EXPECT_EQ(uDiffering, 0u);
}
} // namespace

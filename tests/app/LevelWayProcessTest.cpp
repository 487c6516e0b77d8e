// The levels' ways as a player meets them in the real program, on the
// tests' frame clock, steered with the keys of the demo's configuration:
// the demo's and the fortress's paths start at a wall that holds a player
// walking back, who walks on again at once. The pictures are kept in the
// build's screenshot folder to be looked at.

#include "app/GameProgram.h"
#include "app/PlayerPictures.h"
#include "app/StartedGame.h"
#include "app/VirtualDisplay.h"
#include "core/Types.h"
#include "support/ImageBytes.h"
#include "support/PngFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using namespace std::chrono_literals;

// The main menu's panel fades in.
constexpr auto PANEL_FADE_TIME = 800ms;
// The demo opens with a fly-by of three and a half seconds; then the
// camera stands on the player.
constexpr auto DEMO_SETTLE_TIME = 4500ms;
// A level stepped to with Alt+N is read and shown.
constexpr auto LEVEL_SWITCH_TIME = 2000ms;
// Long enough for a player who ran back to have met the path's start.
constexpr auto RUN_BACK_TIME = 3000ms;
// The heights open with six seconds of fly-by, the player held still; then
// the camera jumps to the player.
constexpr auto HEIGHTS_FLY_BY_TIME = 6500ms;
// A few steps on: some 40 units at the run speed.
constexpr auto STEP_ON_TIME = 400ms;

// How many of the picture's pixels are the shirt's, and their mean column.
struct Shirt
{
    size_t m_Pixels = 0;
    double m_dColumn = 0.0;
};

Shirt FindShirt(const CPng& picture)
{
    Shirt shirt;
    double dColumns = 0.0;
    for (size_t i = 0; i < picture.m_Argb.size(); ++i)
    {
        if (IsShirt(picture.m_Argb[i]))
        {
            ++shirt.m_Pixels;
            dColumns += static_cast<double>(i % picture.m_u32Width);
        }
    }
    shirt.m_dColumn = shirt.m_Pixels ? dColumns / static_cast<double>(shirt.m_Pixels) : 0.0;
    return shirt;
}

class LevelWayProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
        {
            GTEST_SKIP() << "whole-program tests run where there is a display";
        }
        CopyRunFolder(m_Dir.Path());
        ASSERT_TRUE(m_Game.Start(m_Dir.Path())) << m_Game.Errors();
        // Start on the main menu; the demo loads and flies by.
        ASSERT_TRUE(m_Game.Play(PANEL_FADE_TIME));
        ASSERT_TRUE(m_Game.Hold("Return", 200ms));
        ASSERT_TRUE(ShowsTheHud(m_Game.PlayUntil(ShowsTheHud))) << m_Game.Errors();
        ASSERT_TRUE(m_Game.Play(DEMO_SETTLE_TIME));
    }

    void TearDown() override
    {
        if (m_Game.Window())
        {
            EXPECT_EQ(m_Game.Close(), 0) << m_Game.Errors();
        }
    }

    // Alt+N, and the next level read and shown.
    void NextLevel()
    {
        ASSERT_TRUE(m_Game.Keys("alt+n"));
        ASSERT_TRUE(m_Game.Play(LEVEL_SWITCH_TIME));
    }

    // The window as the last frame left it, kept in the screenshot folder.
    CPng Look(const std::string& name) const
    {
        const CPng picture = m_Game.Picture();
        const std::filesystem::path folder = std::filesystem::path(GAME_RUN_DIR).parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / ("way-" + name + ".png"), std::ios::binary)
            << EncodePng(RgbaPng(picture.m_u32Width, picture.m_u32Height, picture.m_Argb));
        return picture;
    }

    // Back to the path's start and held there, then a few steps on: the
    // player stands at the start in view and walks on at once, its figure
    // moving across the view, which stands still at the start.
    void RunBackThenOn(const std::string& level, const std::string& backKey, const std::string& onKey)
    {
        ASSERT_TRUE(m_Game.Hold(backKey, RUN_BACK_TIME));
        const Shirt atTheWall = FindShirt(Look(level + "-at-the-start"));
        EXPECT_GT(atTheWall.m_Pixels, SHIRT_SHOWN) << "the player stands in view";
        ASSERT_TRUE(m_Game.Hold(onKey, STEP_ON_TIME));
        const Shirt steppedOn = FindShirt(Look(level + "-stepped-on"));
        EXPECT_GT(steppedOn.m_Pixels, SHIRT_SHOWN);
        EXPECT_GT(std::abs(steppedOn.m_dColumn - atTheWall.m_dColumn), 30.0)
            << "the figure walks on, from column " << atTheWall.m_dColumn << " to " << steppedOn.m_dColumn;
    }

    // From the end of the heights' fly-by on, a picture every half second
    // of the game's time: each shows the player, who stands still.
    void ExpectThePlayerInViewAfterTheFlyBy(const std::string& name)
    {
        ASSERT_TRUE(m_Game.Play(HEIGHTS_FLY_BY_TIME));
        for (int nLook = 0; nLook <= 12; ++nLook)
        {
            const CPng picture = nLook % 4 == 0 ? Look(name + "-" + std::to_string(nLook)) : m_Game.Picture();
            EXPECT_GT(FindShirt(picture).m_Pixels, SHIRT_SHOWN) << name << ", " << nLook * 500 << " ms after the fly-by";
            ASSERT_TRUE(m_Game.Play(500ms));
        }
    }

    CTempDir m_Dir;
    CVirtualDisplay m_Display{1024, 768};
    CGameProgram m_Game{m_Display};
};

// Holding Left at the demo's start, or Right at the fortress's (whose path
// runs the other way), the player meets the wall there, and a few steps the
// other way move it at once.
TEST_F(LevelWayProcessTest, ThePathsStartAtAWallThatHoldsAPlayerWalkingBack)
{
    RunBackThenOn("demo", "Left", "Right");
    NextLevel(); // tiny
    NextLevel(); // heights
    NextLevel(); // fortress
    RunBackThenOn("fortress", "Right", "Left");
}

// The heights' camera scrolls on by itself after the fly-by, but a player
// who does not move stays in view, and the camera follows it again.
TEST_F(LevelWayProcessTest, TheHeightsScrollNeverLeavesAPlayerWhoStandsStill)
{
    NextLevel(); // tiny
    ASSERT_TRUE(m_Game.Keys("alt+n"));
    ExpectThePlayerInViewAfterTheFlyBy("heights");
    ASSERT_TRUE(m_Game.Keys("alt+y"));
    ExpectThePlayerInViewAfterTheFlyBy("heights-alt-y");
    ASSERT_TRUE(m_Game.Keys("alt+r"));
    ExpectThePlayerInViewAfterTheFlyBy("heights-alt-r");
}
} // namespace

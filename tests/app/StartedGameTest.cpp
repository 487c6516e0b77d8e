#include "app/StartedGame.h"

#include "app/Game.h"
#include "display/Display.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "support/AllocationCounter.h"
#include "support/FakeTicks.h"
#include "support/MenuAssets.h"
#include "ui/Menu.h"
#include "ui/MenuManager.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
#define SKIP_WITHOUT_GAME(game)                                                                                        \
    if (!(game).IsStarted())                                                                                           \
    {                                                                                                                  \
        GTEST_SKIP() << (game).Failure();                                                                              \
    }

// The game's frame, with everything start-up brings (sound, the global
// scripts, the configuration's bindings), allocates nothing in the main menu
// it opens on.
TEST(StartedGameTest, AMenuFrameAllocatesNothing)
{
    CStartedGame game;
    SKIP_WITHOUT_GAME(game);
    EXPECT_EQ(CountFrameAllocations([] { CStartedGame::Frame(); }), 0u) << "main menu";
}

// Nor in any level, once its first second is over: whatever the level's
// opening, its enemies, effects and events bring, they bring it in that
// second or make do without the heap. The frames run on a clock of 60 frames
// a second that moves only with them, so that the level plays the same way
// twice: the GL driver builds code of its own for every new kind of draw it
// is given, so a first visit through the same frames lets it build all it
// needs before the counted one.
class StartedGameLevelTest : public testing::TestWithParam<const char*>
{
protected:
    static constexpr DWORD FRAME_MS = 16;
    static constexpr int FIRST_SECOND = 1000 / FRAME_MS;

    void Frames(int nFrames)
    {
        for (int i = 0; i < nFrames; ++i)
        {
            Frame();
        }
    }

    void Frame()
    {
        m_Ticks.Advance(FRAME_MS);
        CStartedGame::Frame();
    }

    CFakeTicks m_Ticks{1000};
};

TEST_P(StartedGameLevelTest, AFrameAllocatesNothingAfterTheFirstSecond)
{
    CStartedGame game;
    SKIP_WITHOUT_GAME(game);
    CStartedGame::EnterLevel(GetParam());
    Frames(FIRST_SECOND + ALLOCATION_WARM_UP_FRAMES + ALLOCATION_COUNTED_FRAMES);
    CStartedGame::EnterLevel(GetParam());
    Frames(FIRST_SECOND);
    EXPECT_EQ(CountFrameAllocations([this] { Frame(); }), 0u);
}

// The GL driver builds code of its own for each program under each
// combination of states it is drawn with, allocating as it goes: a stutter
// when that comes in play. A level that opens with a fly-by hides the HUD
// until the fly-by lets the player go, and the HUD then shows for the first
// time (its sprites, texts, bars and turning figure). What the level and
// the HUD draw is built while the level loads: from the level's second
// frame on, no frame of the fly-by, of the HUD's first showing or of the
// play after it builds a program or allocates, on the game's first visit.
class StartedGameFlyByTest : public StartedGameLevelTest
{
};

TEST_P(StartedGameFlyByTest, NoFrameAllocatesFromTheSecondThroughTheFlyByAndTheHudsFirstShowing)
{
    CStartedGame game;
    SKIP_WITHOUT_GAME(game);
    CStartedGame::EnterLevel(GetParam());
    ASSERT_NE(g_pCurrentLevel, nullptr);
    const UINT u32Built = g_Display.GetD3DDevice()->GetCompiledProgramCount();
    CFrameAllocationTally tally(1);
    const auto frame = [this, &tally] { tally.Count([this] { Frame(); }); };
    EXPECT_TRUE(g_pCurrentLevel->m_bSpectate) << "the level opens with its fly-by";
    while (g_pCurrentLevel->m_bSpectate && tally.m_nFrame < 20 * FIRST_SECOND)
    {
        frame();
    }
    EXPECT_FALSE(g_pCurrentLevel->m_bSpectate) << "the fly-by let the player go";
    const int nFlyByEnd = tally.m_nFrame;
    for (int i = 0; i < 2 * FIRST_SECOND; ++i)
    {
        frame();
    }
    EXPECT_EQ(g_Display.GetD3DDevice()->GetCompiledProgramCount(), u32Built);
    EXPECT_EQ(tally.m_u64Allocations, 0u) << "the first in frame " << tally.m_nFirstAllocating
                                          << "; the fly-by ended in frame " << nFlyByEnd;
}

INSTANTIATE_TEST_SUITE_P(LevelsWithAFlyBy, StartedGameFlyByTest, testing::Values("demo", "heights"),
                         [](const testing::TestParamInfo<const char*>& level) { return std::string(level.param); });

INSTANTIATE_TEST_SUITE_P(EveryLevel, StartedGameLevelTest, testing::Values("demo", "tiny", "heights", "fortress"),
                         [](const testing::TestParamInfo<const char*>& level) { return std::string(level.param); });

// The game opens on its main menu with no level; a level switch draws one
// frame of the loading screen (the clear colour, the band of tiles and the
// word), and the in-game menu takes over in the next frame.
TEST(StartedGameTest, OpensOnTheMainMenuAndLoadsALevelBehindTheLoadingScreen)
{
    CStartedGame game;
    SKIP_WITHOUT_GAME(game);
    CStartedGame::Frame();
    EXPECT_EQ(CurrentMenuName(), "main");
    EXPECT_EQ(g_pCurrentLevel, nullptr);

    g_Game.LoadLevel("demo", true);
    // The switch's frame is still in the back buffer: nothing drew since.
    const D3DPRESENT_PARAMETERS& parameters = *g_Display.GetPresentParms();
    const u32 u32Width = parameters.BackBufferWidth;
    const u32 u32Height = parameters.BackBufferHeight;
    std::vector<D3DCOLOR> pixels(static_cast<size_t>(u32Width) * u32Height);
    g_Display.GetD3DDevice()->ReadBackBuffer(pixels.data());
    const auto row = [&](u32 y) {
        return std::vector<D3DCOLOR>(pixels.begin() + y * u32Width, pixels.begin() + (y + 1) * u32Width);
    };
    const auto count = [](const std::vector<D3DCOLOR>& line, auto test) {
        return static_cast<u32>(std::count_if(line.begin(), line.end(), test));
    };
    const auto isClear = [](D3DCOLOR c) { return (c & 0xFFFFFF) == 0x323264; };
    const auto isOrange = [](D3DCOLOR c) { return ((c >> 16) & 0xFF) > 180 && (c & 0xFF) < 100; };
    EXPECT_EQ(count(row(u32Height / 4), isClear), u32Width) << "no level drawn";
    EXPECT_GT(count(row(u32Height * 44 / 48), isOrange), u32Width / 2) << "the band of tiles";
    EXPECT_EQ(CurrentMenuName(), "loading");
    EXPECT_EQ(g_pCurrentLevel->m_Name, "demo");

    CStartedGame::Frame();
    EXPECT_EQ(CurrentMenuName(), "main-ingame");
}
} // namespace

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

#include "app/StartedGame.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
// The game's frame, with everything start-up brings (sound, the global
// scripts, the configuration's bindings), allocates nothing.
TEST(StartedGameTest, AFrameAllocatesNothing)
{
    CStartedGame game;
    if (!game.IsStarted())
    {
        GTEST_SKIP() << game.Failure();
    }
    EXPECT_EQ(CountFrameAllocations([] { CStartedGame::Frame(); }), 0u);
}
} // namespace

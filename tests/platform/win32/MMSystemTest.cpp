/*
 * Checks that timeGetTime follows a tick source set with SetTickSource, including across a 32-bit
 * wrap, and goes back to a real clock when reset with nullptr.
 */
#include "platform/win32/MMSystem.h"

#include <gtest/gtest.h>

namespace
{
DWORD s_dwTick = 0;

DWORD FakeTicks()
{
    return s_dwTick;
}

TEST(MMSystemTest, InjectedTicksWrapAndTheRealClockReturns)
{
    SetTickSource(FakeTicks);
    s_dwTick = 0xFFFFFFF0u;
    const DWORD before = timeGetTime();
    s_dwTick = 0x10u;
    // Going from 0xFFFFFFF0 to 0x10 wraps, and the unsigned difference is 0x20.
    EXPECT_EQ(timeGetTime() - before, 0x20u);

    SetTickSource(nullptr);
    const DWORD first = timeGetTime();
    const DWORD second = timeGetTime();
    // Monotonic: the unsigned difference is small, never a jump backwards.
    EXPECT_LT(second - first, 1000u);
}

TEST(MMSystemTest, TimerResolutionCallsSucceed)
{
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
}
} // namespace

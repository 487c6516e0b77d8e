/*
 * Drives CTimer from a fake tick counter that each test sets or advances by hand, so every reading
 * follows from the ticks given. The timer counts milliseconds from Init and folds in the ticks
 * since its last reading, so two readings with no ticks between them agree. The same count is also
 * kept as float and double seconds.
 */
#include "core/Timer.h"

#include "support/FakeTicks.h"

#include <gtest/gtest.h>

namespace
{
class TimerTest : public testing::Test
{
protected:
    void TearDown() override { m_Timer.Release(); }

    // The counter starts at 1000, so readings from 0 show that the timer counts from Init.
    CFakeTicks m_Ticks{1000};
    CTimer m_Timer;
};

TEST_F(TimerTest, InitStartsFromZeroOnlyOnce)
{
    // What is set or paused before Init is dropped: Init starts at 0 and ready, and a second Init
    // fails.
    m_Timer.SetTimeMs(777);
    m_Timer.Pause();
    ASSERT_TRUE(m_Timer.Init());
    EXPECT_TRUE(m_Timer.m_bInit);
    EXPECT_TRUE(m_Timer.m_bReady);
    EXPECT_EQ(m_Timer.GetTimeMs(), 0u);
    EXPECT_FALSE(m_Timer.Init());
}

TEST_F(TimerTest, ReadsCountTicksAndRepeatWithoutTimePassing)
{
    ASSERT_TRUE(m_Timer.Init());
    m_Ticks.Advance(250);
    EXPECT_EQ(m_Timer.GetTimeMs(), 250u);
    EXPECT_EQ(m_Timer.GetTimeMs(), 250u);
    EXPECT_FLOAT_EQ(m_Timer.GetTime(), 0.25f);
    EXPECT_FLOAT_EQ(m_Timer.GetTime(), 0.25f);
    m_Ticks.Advance(1500);
    EXPECT_DOUBLE_EQ(m_Timer.GetTimeDouble(), 1.75);
    EXPECT_DOUBLE_EQ(m_Timer.GetTimeDouble(), 1.75);
}

TEST_F(TimerTest, TheCounterWrapCostsNothing)
{
    // Init comes 0x100 ticks before the 32-bit counter wraps. At 0x100 after the wrap, unsigned
    // subtraction gives 0x200 ms; at 0x400 it gives 0x500, which is 1280 ms.
    m_Ticks.Set(0xFFFFFF00u);
    ASSERT_TRUE(m_Timer.Init());
    m_Ticks.Set(0x100u);
    EXPECT_EQ(m_Timer.GetTimeMs(), 0x200u);
    m_Ticks.Set(0x400u);
    EXPECT_FLOAT_EQ(m_Timer.GetTime(), 1.28f);
}

TEST_F(TimerTest, PauseResumeAndSetTime)
{
    ASSERT_TRUE(m_Timer.Init());
    m_Ticks.Advance(100);
    m_Timer.GetTimeMs();

    // The time since the last reading is lost when pausing.
    m_Ticks.Advance(40);
    m_Timer.Pause();
    m_Ticks.Advance(500);
    // The 500 paused ticks don't count; after Resume the 50 new ones do.
    EXPECT_EQ(m_Timer.GetTimeMs(), 100u);
    m_Timer.Resume();
    m_Ticks.Advance(50);
    EXPECT_EQ(m_Timer.GetTimeMs(), 150u);

    m_Timer.SetTime(2.5f);
    EXPECT_EQ(m_Timer.m_u32Elapsed, 2500u);
    m_Ticks.Advance(10);
    EXPECT_EQ(m_Timer.GetTimeMs(), 2510u);

    m_Timer.SetTime(0.0019f);
    // 1.9 ms is cut down to 1, not rounded.
    EXPECT_EQ(m_Timer.m_u32Elapsed, 1u);

    m_Timer.SetTimeMs(1234);
    EXPECT_FLOAT_EQ(m_Timer.m_f32ElapsedSeconds, 1.234f);
    EXPECT_DOUBLE_EQ(m_Timer.m_f64ElapsedSeconds, 1.234);
    m_Ticks.Advance(6);
    // 1234 ms plus 6 ticks is 1240 ms.
    EXPECT_FLOAT_EQ(m_Timer.GetTime(), 1.24f);

    m_Timer.Restart();
    EXPECT_EQ(m_Timer.GetTimeMs(), 0u);
    EXPECT_FLOAT_EQ(m_Timer.m_f32ElapsedSeconds, 0.0f);
}

TEST_F(TimerTest, ReleaseStopsTheClockAndClearZeroesIt)
{
    ASSERT_TRUE(m_Timer.Init());
    m_Ticks.Advance(300);
    EXPECT_EQ(m_Timer.GetTimeMs(), 300u);

    m_Timer.Release();
    EXPECT_FALSE(m_Timer.m_bInit);
    EXPECT_FALSE(m_Timer.m_bReady);
    m_Ticks.Advance(300);
    // Once released, the timer no longer counts: the reading stays at 300.
    EXPECT_EQ(m_Timer.GetTimeMs(), 300u);

    m_Timer.Clear();
    EXPECT_EQ(m_Timer.GetTimeMs(), 0u);
    EXPECT_EQ(m_Timer.m_u32Stamp, 0u);
    EXPECT_TRUE(m_Timer.Init());
}
} // namespace

// Interpolators moved by the "app" frame delta: where the value is after
// given times, what happens past the end and with a falling speed, what an
// unready one does, and the linear kind.

#include "Interpolators/Interpolator.h"
#include "Interpolators/LinearInterpolator.h"
#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FrameTimer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
class InterpolatorTest : public testing::Test
{
protected:
    // Step reads the global delta, so each test's setting is undone here.
    void TearDown() override { g_FrameDelta = 0.0f; }

    // Frames of the same delta; the value after the last.
    template <class T>
    static float Run(T& interpolator, u32 u32Frames, float fDelta)
    {
        g_FrameDelta = fDelta;
        // With zero frames the result is 0, not the interpolator's current value.
        float fValue = 0.0f;
        for (u32 u32Frame = 0; u32Frame < u32Frames; ++u32Frame)
        {
            fValue = interpolator.Step();
        }
        return fValue;
    }

    static CInterpolator Started(float fSpeed, float fStart, float fEnd, float fAccel)
    {
        CInterpolator interpolator;
        // m_bInit is set by hand because Set is refused on an uninitialised interpolator, as the
        // unready test shows.
        interpolator.m_bInit = true;
        interpolator.Set(fSpeed, fStart, fEnd, fAccel);
        interpolator.Start();
        return interpolator;
    }
};

TEST_F(InterpolatorTest, ReachesItsEndAfterOneOverSpeedSecondsAndStaysThere)
{
    CInterpolator interpolator = Started(2.0f, 0.0f, 100.0f, 0.0f);
    EXPECT_FLOAT_EQ(interpolator.m_fValue, 0.0f);
    // Speed 2 times 0.05 s moves t by 0.1 a frame: 5 frames give t = 0.5 and value 50, and 5 more
    // give t = 1 and value 100.
    EXPECT_FLOAT_EQ(Run(interpolator, 5, 0.05f), 50.0f);
    EXPECT_FLOAT_EQ(Run(interpolator, 5, 0.05f), 100.0f);
    // It never stops: t runs on while the value stays at the end.
    EXPECT_FLOAT_EQ(Run(interpolator, 10, 0.1f), 100.0f);
    // Ten frames of 0.1 s at speed 2 add 0.2 each, taking t from 1 to 3.
    EXPECT_FLOAT_EQ(interpolator.m_fT, 3.0f);
    EXPECT_TRUE(interpolator.IsActive());
}

TEST_F(InterpolatorTest, ANegativeAccelerationTurnsItBackPastTheStart)
{
    CInterpolator interpolator = Started(2.0f, 0.0f, 100.0f, -4.0f);
    // t after n frames of 0.1 s: 0.2 n - 0.02 n (n - 1).
    EXPECT_NEAR(Run(interpolator, 5, 0.1f), 60.0f, 1e-3f);
    EXPECT_NEAR(interpolator.m_fSpeed, 0.0f, 1e-5f);
    // With n = 10, t = 2.0 - 1.8 = 0.2, so the value is back to 20.
    EXPECT_NEAR(Run(interpolator, 5, 0.1f), 20.0f, 1e-3f);
    // Below t = 0 the line goes on beyond the start.
    EXPECT_NEAR(Run(interpolator, 10, 0.1f), -360.0f, 1e-2f);
}

TEST_F(InterpolatorTest, StartsAnewFromItsStart)
{
    CInterpolator interpolator = Started(1.0f, 10.0f, 20.0f, 0.0f);
    // Three frames of 0.5 s at speed 1 take t to 1.5, past the end.
    Run(interpolator, 3, 0.5f);
    interpolator.Start();
    EXPECT_FLOAT_EQ(interpolator.m_fT, 0.0f);
    EXPECT_FLOAT_EQ(interpolator.m_fValue, 10.0f);
    // t = 0.25 gives 10 + 0.25 x 10 = 12.5.
    EXPECT_FLOAT_EQ(Run(interpolator, 1, 0.25f), 12.5f);
}

TEST_F(InterpolatorTest, WritesItsTargetOnlyOnceStarted)
{
    float fTarget = -1.0f;
    CInterpolator interpolator;
    interpolator.SetTarget(&fTarget);
    g_FrameDelta = 0.5f;

    // Not initialised: Set is refused, and nothing moves.
    interpolator.Set(1.0f, 0.0f, 10.0f, 0.0f);
    EXPECT_FALSE(interpolator.m_bReady);
    interpolator.UpdateTarget();
    EXPECT_FLOAT_EQ(fTarget, -1.0f);

    interpolator.m_bInit = true;
    interpolator.Set(1.0f, 0.0f, 10.0f, 0.0f);
    interpolator.UpdateTarget();
    EXPECT_FLOAT_EQ(fTarget, -1.0f);
    // Ready but not started: Step leaves t at 0.
    EXPECT_FLOAT_EQ(interpolator.Step(), 0.0f);
    EXPECT_FLOAT_EQ(interpolator.m_fT, 0.0f);

    interpolator.Start();
    interpolator.UpdateTarget();
    // The target receives 5: one frame of 0.5 s at speed 1 gives t = 0.5, halfway from 0 to 10.
    EXPECT_FLOAT_EQ(fTarget, 5.0f);

    interpolator.Clear();
    interpolator.UpdateTarget();
    // After Clear the target keeps the last value written to it.
    EXPECT_FLOAT_EQ(fTarget, 5.0f);
}

TEST_F(InterpolatorTest, LinearKindIgnoresAccelerationAndIsReadyAfterSetup)
{
    CLinearInterpolator interpolator;
    interpolator.Setup(4.0f, 8.0f);
    EXPECT_TRUE(interpolator.m_bInit);
    EXPECT_TRUE(interpolator.m_bReady);
    EXPECT_EQ(interpolator.m_eAssetType, 0xFFu);
    EXPECT_EQ(interpolator.m_Name.rfind("class CLinearInterpolator ", 0), 0u) << interpolator.m_Name;

    interpolator.m_fSpeed = 0.5f;
    interpolator.m_fAccel = 100.0f;
    interpolator.Start();
    // t = 0.5 gives 4 + 0.5 x 4 = 6. The acceleration of 100 has no effect and the speed stays
    // unchanged.
    EXPECT_FLOAT_EQ(Run(interpolator, 1, 1.0f), 6.0f);
    EXPECT_FLOAT_EQ(interpolator.m_fSpeed, 0.5f);
    // Two more frames take t to 1.5, and the value holds at the end, 8.
    EXPECT_FLOAT_EQ(Run(interpolator, 2, 1.0f), 8.0f);
    // GetValue is not limited below the start: t = -1 gives 4 - 4 = 0.
    EXPECT_FLOAT_EQ(interpolator.GetValue(-1.0f), 0.0f);
}

TEST_F(InterpolatorTest, ReadsANamedOrABareBlock)
{
    CTempDir folder;
    // The first block is introduced by a type word and a name. The second block is bare and takes
    // its name from the name keyword, and the word after it shows where the second read stops.
    folder.WriteFile("Interpolators.qs", "Interpolator fade { start 1 end 0.5 speed 2 asset_type menu }\n"
                                          "{ name pulse start 3 end 4 speed 0.5 asset_type game } next\n");
    CDataBuffer buffer;
    ASSERT_TRUE(buffer.Load("Interpolators.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));

    CInterpolator fade;
    ASSERT_TRUE(fade.Init(buffer));
    EXPECT_EQ(fade.m_Name, "fade");
    EXPECT_EQ(fade.m_eAssetType, ASSET_TYPE_MENU);
    EXPECT_FLOAT_EQ(fade.m_fStart, 1.0f);
    EXPECT_FLOAT_EQ(fade.m_fEnd, 0.5f);
    EXPECT_FLOAT_EQ(fade.m_fSpeed, 2.0f);
    EXPECT_TRUE(fade.m_bReady);

    CInterpolator pulse;
    ASSERT_TRUE(pulse.Init(buffer));
    EXPECT_EQ(pulse.m_Name, "pulse");
    EXPECT_FLOAT_EQ(pulse.m_fEnd, 4.0f);
    // Init consumed exactly the block and left the word that follows it.
    EXPECT_EQ(buffer.GetToken(), "next");
}
} // namespace

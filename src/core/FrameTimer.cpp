/*
 * Keeps the app and game clocks as global stamps and deltas, each stepped from g_Timer's
 * milliseconds; a reset moves only the stamp, so the next step measures from then.
 */
#include "core/FrameTimer.h"

#include "core/Timer.h"

u32 g_FrameStampMs = 0;
u32 g_FrameDeltaMs = 0;
float g_FrameDelta = 0.0f;

u32 g_GameStampMs = 0;
u32 g_GameDeltaMs = 0;
float g_GameDelta = 0.0f;

namespace
{
// A clock's delta is the time since its last step, which ends now.
void StepClock(u32& u32StampMs, u32& u32DeltaMs, float& f32Delta)
{
    const u32 u32Now = g_Timer.GetTimeMs();
    // The u32 difference stays correct across a wrap of the timer's count, e.g. stamp 0xFFFFFFF0
    // and now 0x10 give 32.
    u32DeltaMs = u32Now - u32StampMs;
    f32Delta = static_cast<float>(u32DeltaMs) * 0.001f;
    u32StampMs = u32Now;
}
} // namespace

void ResetFrameTimer()
{
    g_FrameStampMs = g_Timer.GetTimeMs();
}

void UpdateFrameTimer()
{
    StepClock(g_FrameStampMs, g_FrameDeltaMs, g_FrameDelta);
}

u32 GetFrameDeltaMs()
{
    return g_FrameDeltaMs;
}

float GetFrameDelta()
{
    return g_FrameDelta;
}

void ResetGameTimer()
{
    g_GameStampMs = g_Timer.GetTimeMs();
}

void UpdateGameTimer()
{
    StepClock(g_GameStampMs, g_GameDeltaMs, g_GameDelta);
}

float GetGameDelta()
{
    return g_GameDelta;
}

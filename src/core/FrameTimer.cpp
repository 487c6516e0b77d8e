#include "core/FrameTimer.h"

#include "core/Timer.h"

u32 g_FrameStampMs = 0;
u32 g_FrameDeltaMs = 0;
float g_FrameDelta = 0.0f;

void ResetFrameTimer()
{
    g_FrameStampMs = g_Timer.GetTimeMs();
}

void UpdateFrameTimer()
{
    const u32 u32Now = g_Timer.GetTimeMs();
    g_FrameDeltaMs = u32Now - g_FrameStampMs;
    g_FrameDelta = static_cast<float>(g_FrameDeltaMs) * 0.001f;
    g_FrameStampMs = u32Now;
}

u32 GetFrameDeltaMs()
{
    return g_FrameDeltaMs;
}

float GetFrameDelta()
{
    return g_FrameDelta;
}

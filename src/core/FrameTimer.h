#pragma once
// The "app" clock: the time of the last main-loop iteration, which runs
// whether or not the game is paused.

#include "core/Types.h"

extern u32 g_FrameStampMs;
extern u32 g_FrameDeltaMs;
extern float g_FrameDelta;

// The next frame delta starts now; called before the main loop and after
// long operations, so that their time never reaches a frame.
void ResetFrameTimer();
void UpdateFrameTimer();
u32 GetFrameDeltaMs();
float GetFrameDelta();

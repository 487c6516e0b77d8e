#pragma once
// The two clocks of a frame. The "app" clock times the last main-loop
// iteration and runs whether or not the game is paused. The game clock is
// what gameplay advances by: the game steps it while it runs, and restarts
// it after a pause, a level switch or a long operation, so that their time
// never reaches a step.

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

extern u32 g_GameStampMs;  // g_Timer milliseconds at the last game-time step
extern u32 g_GameDeltaMs;  // milliseconds of the last game-time step
extern float g_GameDelta;  // the same in seconds

// The next game step starts now.
void ResetGameTimer();
// Advances the game clock by the time since its last step.
void UpdateGameTimer();
// Seconds of the game clock's last step: what gameplay advances by this
// frame.
float GetGameDelta();

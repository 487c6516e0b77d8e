#pragma once
// The system millisecond counter and the timer resolution calls of the game's
// clock.

#include "platform/win32/WinTypes.h"

typedef UINT MMRESULT;

constexpr MMRESULT TIMERR_NOERROR = 0;

// Milliseconds of the monotonic clock as a 32-bit counter that wraps after
// about 49.7 days.
DWORD timeGetTime();

// The monotonic clock already has a resolution finer than a millisecond, so
// raising and restoring the resolution always succeed and change nothing.
MMRESULT timeBeginPeriod(UINT uPeriod);
MMRESULT timeEndPeriod(UINT uPeriod);

// Test seam: timeGetTime returns what the function returns; null restores the
// real clock.
void SetTickSource(DWORD (*pfnTickSource)());

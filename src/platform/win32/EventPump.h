#pragma once
// Layer-private: the one place that takes events from SDL. Each event feeds
// the input state and, when it means something to a window, the message
// queue, so both see every event once and in order. Called by PeekMessageA
// and by every device state read; without SDL's event system it does
// nothing. SDL gathers new events from the system (and updates its
// joysticks) at most once per millisecond of timeGetTime; events already in
// SDL's queue are taken at every call.

void PumpEvents();

// Forgets the key being repeated (the window lost the focus or went away).
void StopKeyRepeat();

#pragma once
// The one byte kept per key, button, pseudo-button and action: 0 up, 0x10
// pressed in this frame, 0x11 held since an earlier frame.

#include "core/Types.h"

constexpr u8 STATE_UP = 0x00;
constexpr u8 STATE_PRESSED = 0x10;
constexpr u8 STATE_HELD = 0x11;

// Down: the byte moves on from up to pressed to held; up: it is 0 at once.
inline void AdvanceState(u8& u8State, bool bDown)
{
    u8State = bDown ? static_cast<u8>((u8State >> 4) | STATE_PRESSED) : STATE_UP;
}

inline bool IsFreshPress(u8 u8State)
{
    return (u8State & STATE_HELD) == STATE_PRESSED;
}

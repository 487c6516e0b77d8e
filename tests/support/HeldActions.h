#pragma once
// The game's actions as a test holds them, frame by frame, through the
// input system's own states.

#include "input/Input.h"
#include "input/StateByte.h"

#include <algorithm>
#include <initializer_list>

// Every action up and the mouse still, as when the program starts.
inline void ReleaseActions()
{
    std::fill(std::begin(g_Input.m_u8Actions), std::end(g_Input.m_u8Actions), STATE_UP);
    g_Input.m_Mouse.ClearState();
}

// One frame's move of every action: those held go from up to pressed to
// held, any other is up.
inline void HoldOnly(std::initializer_list<Action> down)
{
    for (u32 u32Action = 0; u32Action < NUM_ACTIONS; ++u32Action)
    {
        const bool bDown = std::find(down.begin(), down.end(), static_cast<Action>(u32Action)) != down.end();
        AdvanceState(g_Input.m_u8Actions[u32Action], bDown);
    }
}

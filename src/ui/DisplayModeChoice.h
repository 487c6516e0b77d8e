#pragma once
// The display mode the options menu edits before it is applied: its size
// chosen from a fixed list of resolutions, its full-screen and vertical-sync
// flags. Nothing on the screen changes until the mode is applied.

#include "core/DisplayMode.h"
#include "core/Types.h"

struct Resolution
{
    u32 m_u32Width;
    u32 m_u32Height;
};

constexpr u32 NUM_RESOLUTIONS = 6;
extern const Resolution g_Resolutions[NUM_RESOLUTIONS];

// What the display commands edit and the apply command switches to.
extern DisplayMode g_PendingDisplayMode;

// The first resolution of that width, whatever its height; 0 when none has
// it.
u32 FindResolution(u32 u32Width);

// The resolution before or after the given one, from the first to the last
// and back. An index outside the list counts as the first.
u32 StepResolution(u32 u32Index, bool bUp);

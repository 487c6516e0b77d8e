#pragma once
// The display mode the options menu edits before it is applied: its size
// chosen from a fixed list of resolutions, its full-screen and vertical-sync
// flags. Nothing on the screen changes until the mode is applied. Each
// choice takes the option's state and the kind of call, and gives the new
// state and the text that the option shows.

#include "core/DisplayMode.h"
#include "core/Types.h"

#include <string>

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

// The resolution of a menu being shown: the current mode becomes the
// pending one whole and is shown as it is, also a size the list does not
// hold. The list entry of its width is chosen, and takes over the pending
// size only once the option is changed.
u32 ShowCurrentResolution(const DisplayMode& current, std::string& text);

// Any other call: a change steps through the list; then the chosen entry is
// the pending size and is shown.
u32 ChooseResolution(u32 u32Index, u32 u32Kind, std::string& text);

// A flag of the pending mode, "Yes" or "No": when shown, the current mode's;
// a change turns it over.
bool ChooseFlag(bool bState, u32 u32Kind, u8 u8CurrentFlag, u8& u8PendingFlag, std::string& text);

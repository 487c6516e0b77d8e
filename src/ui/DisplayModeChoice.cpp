/*
 * Backs the display-mode options of a menu: a table of resolutions, a pending display mode that
 * the options write into, and handlers that step or refresh a resolution index or a yes/no flag
 * and write the text the menu shows. ShowCurrentResolution copies the current mode into the
 * pending one. Choices made after it change only the width, the height or a flag of that copy.
 */
#include "ui/DisplayModeChoice.h"

#include "ui/MenuAction.h"

#include <cstdio>

const Resolution g_Resolutions[NUM_RESOLUTIONS] = {
    {640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 960}, {1600, 1200},
};

DisplayMode g_PendingDisplayMode = {};

namespace
{
bool IsChange(u32 u32Kind)
{
    return u32Kind == MENU_CALL_DECREMENT || u32Kind == MENU_CALL_INCREMENT;
}

void ShowSize(u32 u32Width, u32 u32Height, std::string& text)
{
    char size[32];
    std::snprintf(size, sizeof(size), "%u x %u", u32Width, u32Height);
    text = size;
}
} // namespace

u32 FindResolution(u32 u32Width)
{
    for (u32 i = 0; i < NUM_RESOLUTIONS; ++i)
    {
        if (g_Resolutions[i].m_u32Width == u32Width)
        {
            return i;
        }
    }
    // An unknown width falls back to the first entry, 640 × 480.
    return 0;
}

u32 StepResolution(u32 u32Index, bool bUp)
{
    // A script may give the option any number before it is first shown.
    const u32 u32From = u32Index < NUM_RESOLUTIONS ? u32Index : 0;
    if (bUp)
    {
        // Wraps around: stepping up from index 5 (1600 × 1200) gives 0, and stepping down from 0
        // gives 5.
        return u32From == NUM_RESOLUTIONS - 1 ? 0 : u32From + 1;
    }
    return u32From == 0 ? NUM_RESOLUTIONS - 1 : u32From - 1;
}

u32 ShowCurrentResolution(const DisplayMode& current, std::string& text)
{
    g_PendingDisplayMode = current;
    ShowSize(current.Width, current.Height, text);
    return FindResolution(current.Width);
}

u32 ChooseResolution(u32 u32Index, u32 u32Kind, std::string& text)
{
    // Only decrement and increment step the index; any other call keeps it, with out-of-range
    // numbers becoming 0.
    const u32 u32Chosen = IsChange(u32Kind) ? StepResolution(u32Index, u32Kind == MENU_CALL_INCREMENT)
                                            : (u32Index < NUM_RESOLUTIONS ? u32Index : 0);
    const Resolution& resolution = g_Resolutions[u32Chosen];
    g_PendingDisplayMode.Width = static_cast<u16>(resolution.m_u32Width);
    g_PendingDisplayMode.Height = static_cast<u16>(resolution.m_u32Height);
    ShowSize(resolution.m_u32Width, resolution.m_u32Height, text);
    return u32Chosen;
}

bool ChooseFlag(bool bState, u32 u32Kind, u8 u8CurrentFlag, u8& u8PendingFlag, std::string& text)
{
    if (u32Kind == MENU_CALL_REFRESH)
    {
        // A refresh shows the current setting instead of the state the option held.
        bState = u8CurrentFlag != 0;
    }
    else if (IsChange(u32Kind))
    {
        bState = !bState;
    }
    u8PendingFlag = bState ? 1 : 0;
    text = bState ? "Yes" : "No";
    return bState;
}

#include "ui/DisplayModeChoice.h"

const Resolution g_Resolutions[NUM_RESOLUTIONS] = {
    {640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 960}, {1600, 1200},
};

DisplayMode g_PendingDisplayMode = {};

u32 FindResolution(u32 u32Width)
{
    for (u32 i = 0; i < NUM_RESOLUTIONS; ++i)
    {
        if (g_Resolutions[i].m_u32Width == u32Width)
        {
            return i;
        }
    }
    return 0;
}

u32 StepResolution(u32 u32Index, bool bUp)
{
    // A script may give the option any number before it is first shown.
    const u32 u32From = u32Index < NUM_RESOLUTIONS ? u32Index : 0;
    if (bUp)
    {
        return u32From == NUM_RESOLUTIONS - 1 ? 0 : u32From + 1;
    }
    return u32From == 0 ? NUM_RESOLUTIONS - 1 : u32From - 1;
}

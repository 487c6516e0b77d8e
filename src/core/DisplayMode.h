#pragma once
// A display mode as the configuration stores it and the display takes it.

#include "core/Types.h"

struct DisplayMode
{
    u16 Width;
    u16 Height;
    u8 FullScreen;
    u8 VSync;
    u8 BitsPerPixel;
    u8 RefreshRate; // 0: the adapter's default
};

static_assert(sizeof(DisplayMode) == 8, "DisplayMode is an 8-byte record");

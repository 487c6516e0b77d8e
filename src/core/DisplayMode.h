#pragma once
// A display mode as the configuration stores it and the display takes it.

#include "core/Types.h"

#include <string>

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

// "Full-screen mode 1024 x 768 at 70 Hz", "Windowed mode 640 x 480": the mode
// as a message names it; a full-screen rate of 0 (the adapter's choice) and a
// window's rate are left out.
std::string DescribeDisplayMode(const DisplayMode& mode);

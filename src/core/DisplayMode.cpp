/*
 * Message text for a display mode; the rate is added only for full screen with a non-zero rate.
 */
#include "core/DisplayMode.h"

#include <cstdio>

std::string DescribeDisplayMode(const DisplayMode& mode)
{
    char text[64];
    const int nLength =
        std::snprintf(text, sizeof(text), "%s mode %u x %u", mode.FullScreen ? "Full-screen" : "Windowed",
                      static_cast<unsigned>(mode.Width), static_cast<unsigned>(mode.Height));
    // At most 30 characters (both sizes 65535), well inside the 64-byte buffer.
    std::string description(text, static_cast<size_t>(nLength));
    if (mode.FullScreen && mode.RefreshRate != 0)
    {
        description += " at " + std::to_string(mode.RefreshRate) + " Hz";
    }
    return description;
}

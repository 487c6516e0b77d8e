#pragma once
// What the whole-program tests look for in the game's pictures to find the
// player and to tell a level being played from the menus.

#include "core/Types.h"
#include "support/PngFile.h"

#include <cstddef>

// The player's shirt, a clear blue that nothing else of the levels shows.
// Every box of the figure has a dark line round its faces, so that seen from
// the side, mid-stride, the shirt shows only three or four dozen pixels at
// 640 x 480: more than SHIRT_SHOWN of them in a part of the picture mean the
// player is there.
inline constexpr size_t SHIRT_SHOWN = 24;

inline bool IsShirt(u32 u32Argb)
{
    const int r = static_cast<int>((u32Argb >> 16) & 0xFF);
    const int g = static_cast<int>((u32Argb >> 8) & 0xFF);
    const int b = static_cast<int>(u32Argb & 0xFF);
    return b > 120 && b > r + 80 && b > g + 30;
}

// A level is played, not the menus: the HUD's first life is drawn.
inline bool ShowsTheHud(const CPng& picture)
{
    size_t lifePixels = 0;
    for (u32 y = 8; y < 30 && y < picture.m_u32Height; ++y)
    {
        for (u32 x = 5; x < 30 && x < picture.m_u32Width; ++x)
        {
            lifePixels += (picture.m_Argb[static_cast<size_t>(y) * picture.m_u32Width + x] & 0xFFFFFF) == 0x40C048u;
        }
    }
    return lifePixels > 20u;
}

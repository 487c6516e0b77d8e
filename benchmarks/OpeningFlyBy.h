#pragma once
// A demo level opens with a fly-by that holds the player and hides the HUD;
// a benchmark of either waits it out before it measures. The fly-by runs on
// the game's own clock, so the wait is frames drawn, bounded in real time in
// case the level never lets go; false when it did not.

#include "world/Level.h"

#include <chrono>

template <typename DrawFrame>
bool WaitOutTheOpeningFlyBy(DrawFrame drawFrame)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (g_pCurrentLevel->m_bSpectate && std::chrono::steady_clock::now() < limit)
    {
        drawFrame();
    }
    return !g_pCurrentLevel->m_bSpectate;
}

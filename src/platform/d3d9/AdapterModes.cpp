/*
 * Lists the first display's modes of four bytes a pixel as Direct3D display modes, read straight
 * from SDL. When the simulation sets refresh rates, each screen mode repeats once per set rate,
 * with that rate in place of SDL's; otherwise SDL's own rate stays. Indices advance through the
 * rates fastest, then the screen modes, and HasAdapterMode searches that flat list.
 */
#include "platform/d3d9/AdapterModes.h"

#include "platform/d3d9/IDirect3D9.h"

#include <SDL.h>

namespace
{
constexpr int DISPLAY = 0;

// X8R8G8B8 stands for every mode of four bytes a pixel.
bool Is32Bit(const SDL_DisplayMode& mode)
{
    return SDL_BYTESPERPIXEL(mode.format) == 4;
}

void ToD3D(const SDL_DisplayMode& mode, D3DDISPLAYMODE* pMode)
{
    pMode->Width = static_cast<UINT>(mode.w);
    pMode->Height = static_cast<UINT>(mode.h);
    pMode->RefreshRate = static_cast<UINT>(mode.refresh_rate);
    pMode->Format = D3DFMT_X8R8G8B8;
}

UINT CountScreenModes()
{
    UINT u32Count = 0;
    const int s32Modes = SDL_GetNumDisplayModes(DISPLAY);
    for (int i = 0; i < s32Modes; ++i)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(DISPLAY, i, &mode) == 0 && Is32Bit(mode))
        {
            ++u32Count;
        }
    }
    return u32Count;
}

bool GetScreenMode(UINT u32Index, D3DDISPLAYMODE* pMode)
{
    const int s32Modes = SDL_GetNumDisplayModes(DISPLAY);
    for (int i = 0; i < s32Modes; ++i)
    {
        SDL_DisplayMode mode;
        // The index counts down only on modes that SDL reports and that are 32-bit, so index n is
        // the n-th such mode.
        if (SDL_GetDisplayMode(DISPLAY, i, &mode) == 0 && Is32Bit(mode) && u32Index-- == 0)
        {
            ToD3D(mode, pMode);
            return true;
        }
    }
    return false;
}
} // namespace

UINT CountAdapterModes()
{
    const std::vector<UINT>& rates = GetD3D9Simulation().m_RefreshRates;
    // With no rates set, each screen mode counts once.
    return CountScreenModes() * (rates.empty() ? 1u : static_cast<UINT>(rates.size()));
}

bool GetAdapterMode(UINT u32Index, D3DDISPLAYMODE* pMode)
{
    const std::vector<UINT>& rates = GetD3D9Simulation().m_RefreshRates;
    if (rates.empty())
    {
        return GetScreenMode(u32Index, pMode);
    }
    const UINT u32Rates = static_cast<UINT>(rates.size());
    // Example: with 3 rates, index 7 is screen mode 2 at rates[1].
    if (!GetScreenMode(u32Index / u32Rates, pMode))
    {
        return false;
    }
    pMode->RefreshRate = rates[u32Index % u32Rates];
    return true;
}

bool GetCurrentAdapterMode(D3DDISPLAYMODE* pMode)
{
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(DISPLAY, &mode) != 0)
    {
        return false;
    }
    ToD3D(mode, pMode);
    return true;
}

bool HasAdapterMode(UINT u32Width, UINT u32Height, UINT u32RefreshRate)
{
    D3DDISPLAYMODE mode;
    // The loop ends at the first index GetAdapterMode cannot fill, which is one past the last
    // listed mode.
    for (UINT u32Index = 0; GetAdapterMode(u32Index, &mode); ++u32Index)
    {
        if (mode.Width == u32Width && mode.Height == u32Height &&
            (u32RefreshRate == 0 || mode.RefreshRate == u32RefreshRate))
        {
            return true;
        }
    }
    return false;
}

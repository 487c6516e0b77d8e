#include "platform/d3d9/AdapterModes.h"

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
} // namespace

UINT CountAdapterModes()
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

bool GetAdapterMode(UINT u32Index, D3DDISPLAYMODE* pMode)
{
    const int s32Modes = SDL_GetNumDisplayModes(DISPLAY);
    for (int i = 0; i < s32Modes; ++i)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(DISPLAY, i, &mode) == 0 && Is32Bit(mode) && u32Index-- == 0)
        {
            ToD3D(mode, pMode);
            return true;
        }
    }
    return false;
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

bool HasAdapterMode(UINT u32Width, UINT u32Height)
{
    D3DDISPLAYMODE mode;
    for (UINT u32Index = 0; GetAdapterMode(u32Index, &mode); ++u32Index)
    {
        if (mode.Width == u32Width && mode.Height == u32Height)
        {
            return true;
        }
    }
    return false;
}

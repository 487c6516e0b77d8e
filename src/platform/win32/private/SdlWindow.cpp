#include "platform/win32/private/SdlWindow.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

void GetSystemDrawableSize(SDL_Window* pWindow, int* pWidth, int* pHeight)
{
    SDL_GL_GetDrawableSize(pWindow, pWidth, pHeight);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11)
    {
        return;
    }
    ::Window root = 0;
    int s32X = 0;
    int s32Y = 0;
    unsigned int u32Width = 0;
    unsigned int u32Height = 0;
    unsigned int u32Border = 0;
    unsigned int u32Depth = 0;
    if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &s32X, &s32Y, &u32Width, &u32Height,
                     &u32Border, &u32Depth))
    {
        *pWidth = static_cast<int>(u32Width);
        *pHeight = static_cast<int>(u32Height);
    }
}

#include "platform/win32/private/SdlWindow.h"

#include "platform/win32/Window.h"
#include "platform/win32/private/ConnectRetry.h"

#include <SDL_syswm.h>
#include <epoxy/gl.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace
{
struct SystemWindow
{
    SDL_Window* m_pWindow; // null once the layer let go of it
    Display* m_pDisplay;
    ::Window m_XWindow;
    bool m_bGone;
};

// Few windows ever live; a lost one stays listed after the layer destroyed
// it, so that the errors its destruction raises are recognised too.
constexpr int MAX_SYSTEM_WINDOWS = 8;
SystemWindow s_Windows[MAX_SYSTEM_WINDOWS] = {};
int (*s_pfnPreviousErrorHandler)(Display*, XErrorEvent*) = nullptr;

SystemWindow* FindByWindow(SDL_Window* pWindow)
{
    for (SystemWindow& window : s_Windows)
    {
        if (pWindow && window.m_pWindow == pWindow)
        {
            return &window;
        }
    }
    return nullptr;
}

SystemWindow* FindByXWindow(XID xid)
{
    for (SystemWindow& window : s_Windows)
    {
        if (window.m_XWindow != 0 && window.m_XWindow == xid)
        {
            return &window;
        }
    }
    return nullptr;
}

// Called by Xlib in the middle of whatever call met the error: it only
// notes what it learned.
int OnXError(Display* pDisplay, XErrorEvent* pError)
{
    SystemWindow* pWindow = FindByXWindow(pError->resourceid);
    const bool bNoSuchWindow = pError->error_code == BadWindow || pError->error_code == BadDrawable;
    if (pWindow && (bNoSuchWindow || pWindow->m_bGone))
    {
        pWindow->m_bGone = true;
        return 0;
    }
    return s_pfnPreviousErrorHandler ? s_pfnPreviousErrorHandler(pDisplay, pError) : 0;
}

bool GetX11Info(SDL_Window* pWindow, SDL_SysWMinfo* pInfo)
{
    SDL_VERSION(&pInfo->version);
    return SDL_GetWindowWMInfo(pWindow, pInfo) && pInfo->subsystem == SDL_SYSWM_X11;
}

// The drivers SDL falls back on when no window system answers.
bool ShowsNothing(const char* driver)
{
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "evdev") == 0;
}

bool IsVideoDriverAskedFor()
{
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return driver && *driver;
}

bool TryWindowSystem()
{
    const bool bVideoRan = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        return false;
    }
    if (bVideoRan || IsVideoDriverAskedFor() || !ShowsNothing(SDL_GetCurrentVideoDriver()))
    {
        return true;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

// A window manager owns the selection "WM_S<screen>" while it runs.
bool HasWindowManager(Display* pDisplay)
{
    char name[32];
    std::snprintf(name, sizeof(name), "WM_S%d", DefaultScreen(pDisplay));
    return XGetSelectionOwner(pDisplay, XInternAtom(pDisplay, name, False)) != None;
}
} // namespace

bool InitWindowSystem()
{
    return ConnectWithRetries(TryWindowSystem);
}

const char* GetDisplayName()
{
    // What SDL's X11 driver connects to.
    return XDisplayName(nullptr);
}

void GetSystemDrawableSize(SDL_Window* pWindow, int* pWidth, int* pHeight)
{
    RECT rect;
    GetSystemDrawableRect(pWindow, &rect);
    *pWidth = static_cast<int>(rect.right - rect.left);
    *pHeight = static_cast<int>(rect.bottom - rect.top);
}

void GetSystemDrawableRect(SDL_Window* pWindow, RECT* pRect)
{
    int s32X = 0;
    int s32Y = 0;
    int s32Width = 0;
    int s32Height = 0;
    SDL_GetWindowPosition(pWindow, &s32X, &s32Y);
    SDL_GL_GetDrawableSize(pWindow, &s32Width, &s32Height);
    SDL_SysWMinfo info;
    if (GetX11Info(pWindow, &info))
    {
        Display* pDisplay = info.info.x11.display;
        ::Window root = 0;
        ::Window child = 0;
        int s32LocalX = 0;
        int s32LocalY = 0;
        unsigned int u32Width = 0;
        unsigned int u32Height = 0;
        unsigned int u32Border = 0;
        unsigned int u32Depth = 0;
        if (XGetGeometry(pDisplay, info.info.x11.window, &root, &s32LocalX, &s32LocalY, &u32Width, &u32Height,
                         &u32Border, &u32Depth))
        {
            s32Width = static_cast<int>(u32Width);
            s32Height = static_cast<int>(u32Height);
            XTranslateCoordinates(pDisplay, info.info.x11.window, root, 0, 0, &s32X, &s32Y, &child);
        }
    }
    *pRect = {s32X, s32Y, s32X + s32Width, s32Y + s32Height};
}

void CoverScreenWithoutWindowManager(SDL_Window* pWindow, int nWidth, int nHeight)
{
    SDL_SysWMinfo info;
    if (!GetX11Info(pWindow, &info) || HasWindowManager(info.info.x11.display))
    {
        return;
    }
    Display* pDisplay = info.info.x11.display;
    XMoveResizeWindow(pDisplay, info.info.x11.window, 0, 0, static_cast<unsigned>(nWidth),
                      static_cast<unsigned>(nHeight));
    XRaiseWindow(pDisplay, info.info.x11.window);
    // The back buffer asks the server for the window's size next.
    XSync(pDisplay, False);
}

void WatchSystemWindow(SDL_Window* pWindow)
{
    SDL_SysWMinfo info;
    if (!GetX11Info(pWindow, &info))
    {
        return;
    }
    // Installed over SDL's own handler, which the other errors still reach;
    // SDL puts its first handler back when its video system quits, so the
    // next window installs this one again.
    const auto pfnCurrent = XSetErrorHandler(OnXError);
    if (pfnCurrent != OnXError)
    {
        s_pfnPreviousErrorHandler = pfnCurrent;
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // A free entry, else one of a lost window the layer let go of.
    SystemWindow* pEntry = nullptr;
    for (SystemWindow& window : s_Windows)
    {
        if (!window.m_pWindow && window.m_XWindow == 0)
        {
            pEntry = &window;
            break;
        }
        if (!window.m_pWindow && !pEntry)
        {
            pEntry = &window;
        }
    }
    if (pEntry)
    {
        *pEntry = {pWindow, info.info.x11.display, info.info.x11.window, false};
    }
}

void DestroySdlWindow(SDL_Window* pWindow)
{
    // SDL unbinds the GL context from the window it destroys, which hands
    // the driver's threads the work still queued. Should the display
    // connection close before every one of them has taken it up, Mesa's
    // software rasterizer waits for them forever: the work is done first.
    if (SDL_GL_GetCurrentWindow() == pWindow && SDL_GL_GetCurrentContext())
    {
        glFinish();
    }
    SystemWindow* pEntry = FindByWindow(pWindow);
    SDL_DestroyWindow(pWindow);
    if (!pEntry)
    {
        return;
    }
    pEntry->m_pWindow = nullptr;
    if (pEntry->m_bGone)
    {
        // Destroying a lost window is an error of the window system's: it
        // must come back while this handler is in place, before SDL's video
        // system may quit and put its own back.
        XSync(pEntry->m_pDisplay, False);
    }
    else
    {
        pEntry->m_XWindow = 0;
    }
}

bool IsSystemWindowGone(SDL_Window* pWindow)
{
    const SystemWindow* pEntry = FindByWindow(pWindow);
    return pEntry && pEntry->m_bGone;
}

void OnSystemWindowEvent(const SDL_SysWMmsg* pMsg)
{
    if (!pMsg || pMsg->subsystem != SDL_SYSWM_X11 || pMsg->msg.x11.event.type != DestroyNotify)
    {
        return;
    }
    SystemWindow* pEntry = FindByXWindow(pMsg->msg.x11.event.xdestroywindow.window);
    if (pEntry && pEntry->m_pWindow)
    {
        pEntry->m_bGone = true;
    }
}

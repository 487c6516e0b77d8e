#include "core/FatalError.h"

#include "app/Game.h"
#include "app/MainWindow.h"
#include "display/Display.h"
#include "platform/win32/MessageBox.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int FATAL_MESSAGE_SIZE = 512;

// A full-screen window would cover the message box: it shrinks to nothing
// before anything waits on the user.
void ReleaseGame()
{
    if (g_Display.m_bInit && g_Display.GetCurrentMode().FullScreen)
    {
        MoveWindow(g_hWnd, 0, 0, 0, 0, FALSE);
    }
    g_Game.Release();
}

void (*s_pfnRelease)() = ReleaseGame;
void (*s_pfnHandler)(const char*) = nullptr;
} // namespace

void SetFatalErrorRelease(void (*pfnRelease)())
{
    s_pfnRelease = pfnRelease ? pfnRelease : ReleaseGame;
}

void SetFatalErrorHandler(void (*pfnHandler)(const char* message))
{
    s_pfnHandler = pfnHandler;
}

void FatalError(const char* format, ...)
{
    char message[FATAL_MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);

    if (s_pfnHandler)
    {
        s_pfnHandler(message);
    }

    // Released first, so that the configuration is saved and full screen is
    // left before anything waits on the user.
    s_pfnRelease();

    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    MessageBoxA(g_hWnd, message, g_WindowTitle.c_str(), MB_OKCANCEL | MB_ICONHAND);

    fcloseall();
    std::exit(-1);
}

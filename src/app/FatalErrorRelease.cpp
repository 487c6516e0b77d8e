// What a fatal error lets go of in this game, and the caption of its message
// box. The fatal path lives below the game and knows nothing of it: this unit
// installs both before the entry point runs, as the makers register
// themselves.

#include "app/Game.h"
#include "app/MainWindow.h"
#include "core/FatalError.h"
#include "display/Display.h"

namespace
{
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

struct CFatalErrorInstaller
{
    CFatalErrorInstaller()
    {
        SetFatalErrorRelease(ReleaseGame);
        // The title is set once the window is made: it is read when the
        // error happens.
        SetFatalErrorCaption(&g_WindowTitle);
    }
};

CFatalErrorInstaller g_FatalErrorInstaller;
} // namespace

#include "app/WinMain.h"

#include "app/Game.h"
#include "app/MainWindow.h"
#include "app/UpwardHooks.h"
#include "core/Config.h"
#include "core/FatalError.h"
#include "core/FrameTimer.h"
#include "core/Log.h"
#include "input/Input.h"
#include "input/InputNames.h"
#include "platform/win32/Messages.h"

#include <chrono>
#include <thread>

namespace
{
constexpr std::chrono::milliseconds SETTLE_AFTER_SHOW(10);

// Until the quit message. No frame cap, no sleep, no fixed time step.
void RunMainLoop()
{
    while (RunMainLoopIteration())
    {
    }
}
} // namespace

bool RunMainLoopIteration()
{
    MSG msg = {};
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
        {
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Closing the window posts the quit message, which other messages may
    // still stand before: a frame drawn then would have no window to go to,
    // and every draw of it would fail.
    if (!IsWindow(g_hWnd))
    {
        return true;
    }
    UpdateFrameTimer();
    g_Input.Update();
    g_Game.Update();
    g_Game.Draw();
    return true;
}

bool StartGame(HINSTANCE hInstance, int nCmdShow)
{
    InstallUpwardHooks();
    g_hInst = hInstance;
    if (!RegisterWindowClass() || !CreateMainWindow())
    {
        return false;
    }
    // The configuration turns binding names into input codes.
    InitInputNames();
    g_Config.Load("config.ini");
    g_Log.Open("log.txt");
    // Whatever start-up cannot go on without ends the program there.
    g_Game.Init();

    ShowWindow(g_hWnd, nCmdShow);
    std::this_thread::sleep_for(SETTLE_AFTER_SHOW);
    ResetFrameTimer();
    return true;
}

int WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, char* /*pCmdLine*/, int nCmdShow)
{
    // Without a window (no window system answers) the game would have nobody
    // to play it: it says so and ends as a failure, before the configuration
    // is read, so that "config.ini" stays as the player left it.
    if (!StartGame(hInstance, nCmdShow))
    {
        FatalError("Cannot open a window on the display \"%s\"", GetDisplayName());
    }
    RunMainLoop();
    g_Game.Release();
    return 0;
}

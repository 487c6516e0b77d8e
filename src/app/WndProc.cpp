#include "app/WndProc.h"

#include "actors/DebugCamera.h"
#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "app/Game.h"
#include "app/LevelKeys.h"
#include "app/MainWindow.h"
#include "core/FatalError.h"
#include "display/Display.h"
#include "platform/win32/VirtualKeys.h"
#include "ui/Hud.h"

#include <cctype>

namespace
{
// The two display modes of Alt+Enter.
constexpr u16 TOGGLE_WINDOWED_WIDTH = 640;
constexpr u16 TOGGLE_WINDOWED_HEIGHT = 480;
constexpr u16 TOGGLE_FULL_SCREEN_WIDTH = 1024;
constexpr u16 TOGGLE_FULL_SCREEN_HEIGHT = 768;
constexpr u8 TOGGLE_FULL_SCREEN_REFRESH_RATE = 70;

bool IsFullScreenDisplay()
{
    return g_Display.m_bInit && g_Display.GetCurrentMode().FullScreen;
}

// The letter of a character message, so that Shift and Caps Lock do not
// matter.
int Letter(WPARAM wParam)
{
    return std::tolower(static_cast<unsigned char>(wParam));
}

LRESULT OnPaint(HWND hWnd)
{
    if (g_Display.m_bReady)
    {
        g_Display.Present();
        ValidateRect(hWnd, nullptr);
    }
    return 0;
}

void CheckDesktopDepth(WPARAM wParam)
{
    if (g_Display.m_bInit && !g_Display.GetCurrentMode().FullScreen && wParam != 32 && wParam != 24)
    {
        FatalError("Please set your display mode to 24 or 32 bit color");
    }
}

// Between a 640 x 480 window and 1024 x 768 full screen at 70 Hz; vertical
// sync and the colour depth stay as they are.
void ToggleDisplayMode()
{
    DisplayMode mode = g_Display.GetCurrentMode();
    if (mode.FullScreen)
    {
        mode.Width = TOGGLE_WINDOWED_WIDTH;
        mode.Height = TOGGLE_WINDOWED_HEIGHT;
        mode.FullScreen = 0;
        mode.RefreshRate = 0;
    }
    else
    {
        mode.Width = TOGGLE_FULL_SCREEN_WIDTH;
        mode.Height = TOGGLE_FULL_SCREEN_HEIGHT;
        mode.FullScreen = 1;
        mode.RefreshRate = TOGGLE_FULL_SCREEN_REFRESH_RATE;
    }
    g_Game.ChangeDisplayMode(mode);
}

// The Alt+letter debug keys; false for a letter that is none of them, which
// goes on to the default procedure.
bool OnDebugKey(int nLetter)
{
    switch (nLetter)
    {
    case 'b':
    case 'h':
        return true;
    case 'd':
        g_bShowDebugInfo = !g_bShowDebugInfo;
        return true;
    case 'f':
        g_bShowFPS = !g_bShowFPS;
        return true;
    case 'n':
        return NextLevel();
    case 'r':
        ReloadLevel();
        return true;
    case 'y':
        RestartLevelInPlace();
        return true;
    case 's':
        g_Display.SaveScreenshot();
        return true;
    case 't':
        CHud::Destroy();
        CHud::Get()->Load(HUD_FOLDER);
        return true;
    default:
        return false;
    }
}

// Shift steps the star kind, Ctrl the slash level; a held key repeats and
// keeps stepping. Before start-up found the player they do nothing.
void OnWeaponKey(WPARAM wParam)
{
    CPlayer* pPlayer = GetPlayer();
    if (!pPlayer)
    {
        return;
    }
    if (wParam == VK_SHIFT)
    {
        pPlayer->NextShuriken();
    }
    else
    {
        pPlayer->NextSlash();
    }
}

// From the player camera to the debug camera, which starts from the player
// camera's view, and back; the player camera has followed the player all
// the while.
void SwitchCamera()
{
    if (g_pCamera == &g_PlayerCamera)
    {
        g_DebugCamera.CopyFromCamera(g_PlayerCamera);
        g_pCamera = &g_DebugCamera;
    }
    else
    {
        g_pCamera = &g_PlayerCamera;
    }
}

bool IsSwallowedInFullScreen(WPARAM wParam)
{
    return wParam == SC_SIZE || wParam == SC_MOVE || wParam == SC_MAXIMIZE || wParam == SC_KEYMENU ||
           wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER;
}

// False when the command goes on to the default procedure.
bool OnSysCommand(WPARAM wParam)
{
    if (IsFullScreenDisplay())
    {
        return IsSwallowedInFullScreen(wParam);
    }
    if (wParam == SC_KEYMENU || wParam == SC_MINIMIZE)
    {
        g_Game.Pause(PAUSE_REASON_WINDOW);
    }
    else if (wParam == SC_RESTORE)
    {
        g_Game.Resume(PAUSE_REASON_WINDOW);
    }
    return false;
}

// Moving and sizing a window pauses the game for the drag; a full-screen
// display takes no part.
bool OnSizeMove(bool bEnter)
{
    if (IsFullScreenDisplay())
    {
        return true;
    }
    if (bEnter)
    {
        g_Game.Pause(PAUSE_REASON_WINDOW);
    }
    else
    {
        g_Game.Resume(PAUSE_REASON_WINDOW);
    }
    return false;
}
} // namespace

LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_MOVE:
        if (IsFullScreenDisplay())
        {
            return 0;
        }
        StoreWindowRect();
        break;
    case WM_PAINT:
        return OnPaint(hWnd);
    case WM_SETCURSOR:
        if (IsFullScreenDisplay())
        {
            SetCursor(nullptr);
            return 0;
        }
        break;
    case WM_DISPLAYCHANGE:
        CheckDesktopDepth(wParam);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SHIFT || wParam == VK_CONTROL)
        {
            OnWeaponKey(wParam);
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_PAUSE)
        {
            g_Game.TogglePause();
            return 0;
        }
        break;
    case WM_CHAR:
        if (Letter(wParam) == 'c')
        {
            SwitchCamera();
            return 0;
        }
        break;
    case WM_SYSKEYDOWN:
        if (wParam == VK_RETURN)
        {
            ToggleDisplayMode();
            return 0;
        }
        break;
    case WM_SYSCHAR:
        if (OnDebugKey(Letter(wParam)))
        {
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        if (OnSysCommand(wParam))
        {
            return 0;
        }
        break;
    case WM_ENTERMENULOOP:
        g_Game.Pause(PAUSE_REASON_WINDOW);
        return 0;
    case WM_EXITMENULOOP:
        g_Game.Resume(PAUSE_REASON_WINDOW);
        return 0;
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        if (OnSizeMove(uMsg == WM_ENTERSIZEMOVE))
        {
            return 0;
        }
        break;
    case WM_GRAPHEVENT:
        g_Music.HandleEvent();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

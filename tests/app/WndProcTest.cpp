/*
 * Drives the game's window procedure straight through Send, on a real main window the fixture
 * opens, and checks the globals each message changes: the debug text flags, the pause reasons, the
 * player's weapons, the active camera and the stored window rectangles. WndProcTest's tests start
 * with g_Game cleared and marked ready, so each reads its pause reasons from zero. The
 * parameterised cases set the reasons before one message and compare them after. The full-screen
 * tests need an X display and a 1024 x 768 mode, and skip without them.
 */
#include "app/WndProc.h"

#include "actors/DebugCamera.h"
#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "app/MainWindowFixture.h"
#include "core/Config.h"
#include "platform/win32/VirtualKeys.h"
#include "world/Level.h"

namespace
{
class WndProcTest : public MainWindowFixture
{
protected:
    // The window is opened first and g_Game cleared after it. ThePauseKeyTogglesOnRelease counts
    // on finding no pause reason at its start, whatever opening the window did.
    void SetUp() override
    {
        ASSERT_TRUE(OpenMainWindow("dummy"));
        g_Game.Clear();
        g_Game.m_bReady = true;
    }

    // Calling WndProc itself, not posting to the queue, makes its return value and its effect on
    // the globals visible at once on the next line.
    static LRESULT Send(UINT uMsg, WPARAM wParam, LPARAM lParam = 0) { return WndProc(g_hWnd, uMsg, wParam, lParam); }
};

// Destroying the main window has WndProc post a quit with code 0. PeekMessageA takes it straight
// off this thread's queue, and the ASSERT keeps msg from being read when nothing was there.
TEST_F(WndProcTest, ClosingTheWindowQuits)
{
    DestroyWindow(g_hWnd);
    MSG msg = {};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 0u);
}

// Each Alt+letter arrives as WM_SYSCHAR and flips its flag, so two sends of one letter in
// different case bring it back. Comparing with the saved value keeps the test free of the flags'
// starting values.
TEST_F(WndProcTest, AltDAndAltFFlipTheDebugTextWhateverTheCase)
{
    const u8 u8DebugInfo = g_bShowDebugInfo;
    const u8 u8Fps = g_bShowFPS;
    EXPECT_EQ(Send(WM_SYSCHAR, 'd'), 0);
    EXPECT_NE(g_bShowDebugInfo, u8DebugInfo);
    EXPECT_EQ(Send(WM_SYSCHAR, 'D'), 0);
    EXPECT_EQ(g_bShowDebugInfo, u8DebugInfo);
    EXPECT_EQ(Send(WM_SYSCHAR, 'F'), 0);
    EXPECT_NE(g_bShowFPS, u8Fps);
    EXPECT_EQ(Send(WM_SYSCHAR, 'f'), 0);
    EXPECT_EQ(g_bShowFPS, u8Fps);
}

// Pressing changes nothing; the first release sets PAUSE_REASON_KEY and the second clears it
// again.
TEST_F(WndProcTest, ThePauseKeyTogglesOnRelease)
{
    Send(WM_KEYDOWN, VK_PAUSE);
    EXPECT_EQ(g_Game.m_u8PauseReasons, 0);
    EXPECT_EQ(Send(WM_KEYUP, VK_PAUSE), 0);
    EXPECT_EQ(g_Game.m_u8PauseReasons, PAUSE_REASON_KEY);
    Send(WM_KEYUP, VK_PAUSE);
    EXPECT_EQ(g_Game.m_u8PauseReasons, 0);
}

// One message's case: the name it gets in the test's name, the message and its wParam, the pause
// reasons set beforehand and those expected afterwards.
struct WindowPauseCase
{
    const char* m_pName;
    UINT m_uMsg;
    WPARAM m_wParam;
    u8 m_u8Before;
    u8 m_u8After;
};

class WindowPauseTest : public WndProcTest, public testing::WithParamInterface<WindowPauseCase>
{
};

// Because the reasons are set directly beforehand, a case can show that only the window bit moves.
// KeyMenu on PAUSE_REASON_KEY gives BOTH, and Restore on BOTH leaves PAUSE_REASON_KEY.
TEST_P(WindowPauseTest, SetsOrClearsTheWindowReason)
{
    const WindowPauseCase& param = GetParam();
    g_Game.m_u8PauseReasons = param.m_u8Before;
    Send(param.m_uMsg, param.m_wParam);
    EXPECT_EQ(g_Game.m_u8PauseReasons, param.m_u8After);
}

constexpr u8 BOTH = PAUSE_REASON_WINDOW | PAUSE_REASON_KEY;

// The last argument names each instance after m_pName, so a failure reads as, for example,
// Messages/WindowPauseTest.SetsOrClearsTheWindowReason/RestoreKeepsThePauseKey. MoveCommand is the
// one case that changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Messages, WindowPauseTest,
    testing::Values(WindowPauseCase{"Minimise", WM_SYSCOMMAND, SC_MINIMIZE, 0, PAUSE_REASON_WINDOW},
                    WindowPauseCase{"KeyMenu", WM_SYSCOMMAND, SC_KEYMENU, PAUSE_REASON_KEY, BOTH},
                    WindowPauseCase{"Restore", WM_SYSCOMMAND, SC_RESTORE, PAUSE_REASON_WINDOW, 0},
                    WindowPauseCase{"RestoreKeepsThePauseKey", WM_SYSCOMMAND, SC_RESTORE, BOTH, PAUSE_REASON_KEY},
                    WindowPauseCase{"MoveCommand", WM_SYSCOMMAND, SC_MOVE, 0, 0},
                    WindowPauseCase{"EnterMenuLoop", WM_ENTERMENULOOP, 0, 0, PAUSE_REASON_WINDOW},
                    WindowPauseCase{"ExitMenuLoop", WM_EXITMENULOOP, 0, PAUSE_REASON_WINDOW, 0},
                    WindowPauseCase{"EnterSizeMove", WM_ENTERSIZEMOVE, 0, 0, PAUSE_REASON_WINDOW},
                    WindowPauseCase{"ExitSizeMove", WM_EXITSIZEMOVE, 0, PAUSE_REASON_WINDOW, 0}),
    [](const testing::TestParamInfo<WindowPauseCase>& caseInfo) { return std::string(caseInfo.param.m_pName); });

// Shift steps the star kind and Ctrl the slash level, each round from the
// last back to the first; before there is a player the keys do nothing.
// At the main menu, before any level was loaded, the level keys find
// nothing to step, reload or restart.
TEST_F(WndProcTest, TheLevelKeysDoNothingBeforeALevelIsLoaded)
{
    // The key goes with each failure message, so the key that loaded or set a level shows.
    for (const char cKey : {'n', 'r', 'y'})
    {
        Send(WM_SYSCHAR, static_cast<WPARAM>(cKey));
        EXPECT_EQ(g_pCurrentLevel, nullptr) << cKey;
        EXPECT_EQ(g_bLoadingLevel, 0) << cKey;
    }
}

// With g_pPlayer still unset, Shift and Ctrl only return 0. The player lives on this test's stack,
// so g_pPlayer must be unset again before the test ends.
TEST_F(WndProcTest, ShiftAndCtrlStepThePlayersWeapons)
{
    EXPECT_EQ(Send(WM_KEYDOWN, VK_SHIFT), 0);
    EXPECT_EQ(Send(WM_KEYDOWN, VK_CONTROL), 0);

    CPlayer player;
    g_pPlayer = &player;
    // Four presses from kind 0 go 1, 2, 3 and round to 0; the slash level stays untouched, and
    // Ctrl then does the same to it.
    for (u32 u32Expected : {1u, 2u, 3u, 0u})
    {
        EXPECT_EQ(Send(WM_KEYDOWN, VK_SHIFT), 0);
        EXPECT_EQ(player.m_u32ShurikenKind, u32Expected);
    }
    EXPECT_EQ(player.m_u32SlashLevel, 0u);
    for (u32 u32Expected : {1u, 2u, 3u, 0u})
    {
        EXPECT_EQ(Send(WM_KEYDOWN, VK_CONTROL), 0);
        EXPECT_EQ(player.m_u32SlashLevel, u32Expected);
    }
    EXPECT_EQ(player.m_u32ShurikenKind, 0u);
    g_pPlayer = nullptr;
}

// C hands the view to the debug camera, which starts where the player
// camera looks from; C again (in either case) hands it back.
TEST_F(WndProcTest, CSwitchesBetweenThePlayerCameraAndTheDebugCamera)
{
    // Player camera values unlike the defaults, so their copy into the debug camera can be told
    // apart.
    g_pCamera = &g_PlayerCamera;
    D3DXMatrixTranslation(&g_PlayerCamera.m_ViewMatrix, 1.0f, 2.0f, 3.0f);
    g_PlayerCamera.m_vEye = D3DXVECTOR3(10.0f, 20.0f, -200.0f);
    g_PlayerCamera.m_vAt = D3DXVECTOR3(10.0f, 20.0f, 0.0f);

    EXPECT_EQ(Send(WM_CHAR, 'c'), 0);
    EXPECT_EQ(g_pCamera, &g_DebugCamera);
    EXPECT_EQ(g_DebugCamera.m_ViewMatrix, g_PlayerCamera.m_ViewMatrix);
    EXPECT_EQ(g_DebugCamera.m_vEye, g_PlayerCamera.m_vEye);
    EXPECT_EQ(g_DebugCamera.m_vAt, g_PlayerCamera.m_vAt);

    EXPECT_EQ(Send(WM_CHAR, 'C'), 0);
    EXPECT_EQ(g_pCamera, &g_PlayerCamera);
    // The cameras and g_pCamera are globals that the later tests share, so they are put back here.
    g_pCamera = nullptr;
    g_PlayerCamera.Clear();
    g_DebugCamera.Clear();
}

TEST_F(WndProcTest, MovingTheWindowStoresItsRectangles)
{
    // SetWindowPos brings WM_MOVE to WndProc, which stores both rectangles. The client area lies 3
    // across and 26 down from the window's corner, as this window's frame puts it.
    ASSERT_TRUE(SetWindowPos(g_hWnd, HWND_TOP, 200, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    EXPECT_EQ(g_WindowRect.left, 200);
    EXPECT_EQ(g_WindowRect.top, 100);
    EXPECT_EQ(g_ClientRect.left, 203);
    EXPECT_EQ(g_ClientRect.top, 126);
}

TEST_F(WndProcTest, ADesktopDepthOtherThan24Or32BitsIsFatalForAWindowedDisplay)
{
    // Without a display the depth does not matter.
    EXPECT_EQ(Send(WM_DISPLAYCHANGE, 16), 0);
    // The block runs in a child process, so the display initialised there leaves g_Display in this
    // one as it was. 32 and 24 bits pass, and 16 ends the child with code 255 and only that line.
    EXPECT_EXIT(
        {
            g_Display.Init();
            Send(WM_DISPLAYCHANGE, 32);
            Send(WM_DISPLAYCHANGE, 24);
            Send(WM_DISPLAYCHANGE, 16);
        },
        testing::ExitedWithCode(255), "^Please set your display mode to 24 or 32 bit color\n$");
}

// With a full-screen display the window takes no part in moving, sizing or
// the system's commands, and hides the cursor.
class FullScreenWndProcTest : public MainWindowFixture
{
protected:
    // Skipping, not failing, lets the suite run where there is no X server or no such mode.
    void SetUp() override
    {
        if (!OpenMainWindow("x11"))
        {
            GTEST_SKIP() << "no X display to draw on";
        }
        ASSERT_TRUE(g_Display.Init());
        if (!g_Display.SetDisplayMode({1024, 768, 1, 0, 32, 0}))
        {
            GTEST_SKIP() << "the display offers no 1024 x 768 mode";
        }
        g_Game.m_bReady = true;
    }
};

TEST_F(FullScreenWndProcTest, IgnoresTheSystemCommandsAndDragsAndHidesTheCursor)
{
    // Every command listed, and entering or leaving a drag, returns 0 and sets no pause reason,
    // where a windowed display sets PAUSE_REASON_WINDOW on entering one.
    const RECT before = g_WindowRect;
    for (WPARAM command : {SC_SIZE, SC_MOVE, SC_MAXIMIZE, SC_KEYMENU, SC_SCREENSAVE, SC_MONITORPOWER})
    {
        EXPECT_EQ(WndProc(g_hWnd, WM_SYSCOMMAND, command, 0), 0) << command;
    }
    EXPECT_EQ(WndProc(g_hWnd, WM_ENTERSIZEMOVE, 0, 0), 0);
    EXPECT_EQ(WndProc(g_hWnd, WM_EXITSIZEMOVE, 0, 0), 0);
    EXPECT_EQ(g_Game.m_u8PauseReasons, 0);

    // A move to (5, 5) leaves the stored window rectangle where it was.
    WndProc(g_hWnd, WM_MOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(g_WindowRect.left, before.left);

    // HTCLIENT in the low word of lParam: the cursor is over the client area.
    EXPECT_EQ(WndProc(g_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(g_hWnd), MAKELPARAM(HTCLIENT, 0)), 0);
    // No cursor was set: hidden. The arrow goes back for the tests after.
    EXPECT_EQ(SetCursor(LoadCursorA(nullptr, IDC_ARROW)), nullptr);
}
} // namespace

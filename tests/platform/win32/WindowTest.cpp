/*
 * Tests the Win32 window layer over SDL: frame arithmetic, creation, sizing, style changes,
 * WM_MOVE, visibility, the cursor count, resources, classes and destruction. Each test that needs
 * a window creates a CTestWindow. That window becomes g_hWnd, and its procedure records what it
 * receives. Client coordinates are the outer rectangle shifted by AdjustWindowRect's offsets, and
 * the SDL window holds the client area.
 */
#include "platform/win32/Window.h"

#include "TestWindow.h"

#include <gtest/gtest.h>

namespace
{
constexpr DWORD MAIN_STYLE = CTestWindow::MAIN_STYLE;

// On an empty rectangle, AdjustWindowRect leaves only the frame's offsets: negative for left and
// top, positive for right and bottom.
RECT FrameAdjust(DWORD dwStyle, BOOL bMenu = FALSE)
{
    RECT rect = {0, 0, 0, 0};
    AdjustWindowRect(&rect, dwStyle, bMenu);
    return rect;
}

void ExpectRect(const RECT& rect, LONG left, LONG top, LONG right, LONG bottom)
{
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

// The entry point's way of keeping the client's top-left corner while the
// client takes a new size.
void ResizeClient(HWND hWnd, LONG width, LONG height)
{
    const RECT adjust = FrameAdjust(GetWindowLongA(hWnd, GWL_STYLE) & ~WS_VISIBLE);
    RECT window;
    GetWindowRect(hWnd, &window);
    // The client corner is the outer corner minus the negative offset; for example, an outer left
    // of 100 gives 100 + FRAME_WIDTH.
    const LONG clientLeft = window.left - adjust.left;
    const LONG clientTop = window.top - adjust.top;
    const RECT newWindow = {clientLeft + adjust.left, clientTop + adjust.top, clientLeft + width + adjust.right,
                            clientTop + height + adjust.bottom};
    // SWP_NOMOVE keeps the outer corner, and the frame does not change, so the client corner stays
    // put. Only the outer size changes, to the client size plus right - left and bottom - top.
    SetWindowPos(hWnd, nullptr, 0, 0, newWindow.right - newWindow.left, newWindow.bottom - newWindow.top,
                 SWP_NOMOVE | SWP_NOZORDER);
}

TEST(WindowTest, FrameAdjustFollowsTheStyle)
{
    ExpectRect(FrameAdjust(MAIN_STYLE), -FRAME_WIDTH, -(FRAME_WIDTH + CAPTION_HEIGHT), FRAME_WIDTH, FRAME_WIDTH);
    ExpectRect(FrameAdjust(WS_POPUP), 0, 0, 0, 0);
    // A bare border costs one unit on each side.
    ExpectRect(FrameAdjust(WS_POPUP | WS_BORDER), -1, -1, 1, 1);
    ExpectRect(FrameAdjust(MAIN_STYLE, TRUE), -FRAME_WIDTH, -(FRAME_WIDTH + CAPTION_HEIGHT + MENU_HEIGHT), FRAME_WIDTH,
               FRAME_WIDTH);
    // A null rectangle fails rather than being written through.
    EXPECT_FALSE(AdjustWindowRect(nullptr, MAIN_STYLE, FALSE));
}

TEST(WindowTest, IsCreatedHiddenAtTheDefaultPlaceWithTheCallersTitle)
{
    CTestWindow window;
    ASSERT_NE(window.Get(), nullptr);
    ASSERT_NE(window.Sdl(), nullptr);
    EXPECT_FALSE(SDL_GetWindowFlags(window.Sdl()) & SDL_WINDOW_SHOWN);
    EXPECT_STREQ(SDL_GetWindowTitle(window.Sdl()), "Test Window");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window.Get(), GWL_STYLE)), MAIN_STYLE);

    RECT rect;
    ASSERT_TRUE(GetWindowRect(window.Get(), &rect));
    // The window was created 0 by 0 at the default place. The client comes out empty, not
    // negative, though the frame does not fit.
    ExpectRect(rect, DEFAULT_WINDOW_X, DEFAULT_WINDOW_Y, DEFAULT_WINDOW_X, DEFAULT_WINDOW_Y);
    ASSERT_TRUE(GetClientRect(window.Get(), &rect));
    ExpectRect(rect, 0, 0, 0, 0);
}

TEST(WindowTest, ResizingKeepsTheClientsTopLeftCorner)
{
    CTestWindow window;
    ResizeClient(window.Get(), 640, 480);

    RECT client;
    GetClientRect(window.Get(), &client);
    ExpectRect(client, 0, 0, 640, 480);
    POINT corner = {0, 0};
    ClientToScreen(window.Get(), &corner);
    // The client corner is offset from the outer corner by the frame and caption, as computed by
    // ResizeClient.
    EXPECT_EQ(corner.x, DEFAULT_WINDOW_X + FRAME_WIDTH);
    EXPECT_EQ(corner.y, DEFAULT_WINDOW_Y + FRAME_WIDTH + CAPTION_HEIGHT);

    RECT outer;
    GetWindowRect(window.Get(), &outer);
    ExpectRect(outer, DEFAULT_WINDOW_X, DEFAULT_WINDOW_Y, DEFAULT_WINDOW_X + 640 + 2 * FRAME_WIDTH,
               DEFAULT_WINDOW_Y + 480 + 2 * FRAME_WIDTH + CAPTION_HEIGHT);

    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(window.Sdl(), &x, &y);
    SDL_GetWindowSize(window.Sdl(), &w, &h);
    // The SDL window is placed and sized as the client, not as the outer rectangle.
    EXPECT_EQ(x, corner.x);
    EXPECT_EQ(y, corner.y);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

TEST(WindowTest, FullScreenIsAPopupAtTheOriginAndTheCaptionComesBack)
{
    CTestWindow window;
    ResizeClient(window.Get(), 640, 480);

    // A popup has no frame, so after resizing, the outer and client rectangles are both 1024 by
    // 768 at the origin.
    SetWindowLongA(window.Get(), GWL_STYLE, static_cast<LONG>(WS_POPUP));
    SetWindowPos(window.Get(), nullptr, 0, 0, 1024, 768, SWP_NOZORDER);
    RECT rect;
    GetWindowRect(window.Get(), &rect);
    ExpectRect(rect, 0, 0, 1024, 768);
    POINT corner = {0, 0};
    ClientToScreen(window.Get(), &corner);
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
    GetClientRect(window.Get(), &rect);
    ExpectRect(rect, 0, 0, 1024, 768);

    // A new style keeps the outer rectangle: the frame comes out of the client.
    SetWindowLongA(window.Get(), GWL_STYLE, static_cast<LONG>(MAIN_STYLE));
    GetWindowRect(window.Get(), &rect);
    ExpectRect(rect, 0, 0, 1024, 768);
    GetClientRect(window.Get(), &rect);
    // For example, the client is 1024 - 2 * FRAME_WIDTH wide, as the outer rectangle stays fixed.
    ExpectRect(rect, 0, 0, 1024 - 2 * FRAME_WIDTH, 768 - 2 * FRAME_WIDTH - CAPTION_HEIGHT);
}

TEST(WindowTest, AMoveSendsTheClientsCornerAndASizeAloneDoesNot)
{
    CTestWindow window;
    SetWindowPos(window.Get(), nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
    // Received was cleared before the window was made, so this shows that neither creation nor a
    // resize alone reached the procedure.
    EXPECT_TRUE(CTestWindow::Received().empty());

    MoveWindow(window.Get(), 10, 20, 200, 100, TRUE);
    ASSERT_EQ(CTestWindow::Received().size(), 1u);
    const MSG& move = CTestWindow::Received()[0];
    EXPECT_EQ(move.message, WM_MOVE);
    // lParam packs the client corner, x in the low word and y in the high. The outer corner passed
    // in, 10 and 20, is shifted by the frame offsets.
    EXPECT_EQ(LOWORD(move.lParam), 10 + FRAME_WIDTH);
    EXPECT_EQ(HIWORD(move.lParam), 20 + FRAME_WIDTH + CAPTION_HEIGHT);
}

TEST(WindowTest, ShowingReportsTheFormerVisibility)
{
    CTestWindow window;
    // ShowWindow returns the former visibility: false, because the window was created hidden.
    EXPECT_FALSE(ShowWindow(window.Get(), SW_SHOWNORMAL));
    EXPECT_TRUE(SDL_GetWindowFlags(window.Sdl()) & SDL_WINDOW_SHOWN);
    EXPECT_TRUE(GetWindowLongA(window.Get(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(ShowWindow(window.Get(), SW_HIDE));
    EXPECT_FALSE(SDL_GetWindowFlags(window.Sdl()) & SDL_WINDOW_SHOWN);
}

TEST(WindowTest, CursorShowsWhileTheCountIsNotNegativeAndACursorIsSet)
{
    CTestWindow window;
    // The count and the cursor are the process's: start where a program
    // starts, whatever tests before this one left.
    for (int nCount = ShowCursor(TRUE); nCount != 0;)
    {
        // ShowCursor returns the new count, so each step moves it toward zero. For example,
        // starting at -2, the first call gives -1 and the next TRUE gives 0. Starting at 0, the
        // first call gives 1 and then FALSE gives 0.
        nCount = ShowCursor(nCount < 0 ? TRUE : FALSE);
    }
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    // A count of -1 still hides the cursor; only reaching 0 shows it again.
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    const HCURSOR hArrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(hArrow, nullptr);
    // SetCursor returns the cursor it replaces, and with no cursor it stays hidden even at count
    // 0.
    EXPECT_EQ(SetCursor(nullptr), hArrow);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // The default procedure puts the class's cursor back over the client.
    DefWindowProcA(window.Get(), WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST(WindowTest, ResourcesAreTheProgramIconAndTheStockOnes)
{
    // The instance handle does not choose the icon: 1 and nullptr return the same handle.
    const HICON hIcon = LoadIconA(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCEA(IDI_PROGRAM_ICON));
    EXPECT_NE(hIcon, nullptr);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(IDI_PROGRAM_ICON)), hIcon);
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    // Numeric ids other than the known ones, and any named resource, give nullptr.
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(8)), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, "named"), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32513)), nullptr);
}

TEST(WindowTest, ClassesAreRegisteredOnceAndWindowsNeedOne)
{
    CTestWindow window;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "testwndclass"; // class names ignore case
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    wc.lpszClassName = "OtherClass";
    wc.lpfnWndProc = nullptr;
    // A class with no window procedure is refused too.
    EXPECT_EQ(RegisterClassExA(&wc), 0);

    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "x", MAIN_STYLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

TEST(WindowTest, DestroyingSendsWmDestroyAndForgetsTheWindow)
{
    CTestWindow window;
    HWND hWnd = window.Get();
    PostMessageA(hWnd, WM_APP, 1, 2);
    ASSERT_TRUE(DestroyWindow(hWnd));
    ASSERT_EQ(CTestWindow::Received().size(), 1u);
    EXPECT_EQ(CTestWindow::Received()[0].message, WM_DESTROY);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(GetSdlWindow(hWnd), nullptr);
    EXPECT_FALSE(DestroyWindow(hWnd));
    // The handle is dead after destruction: a second destroy and a post to it both fail.
    EXPECT_FALSE(PostMessageA(hWnd, WM_APP, 0, 0));

    // The message posted before is gone with the window; the quit remains.
    MSG msg;
    // The recording procedure posted the quit on WM_DESTROY, and it is the only message left in
    // the queue.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
}
} // namespace

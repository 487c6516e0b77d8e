/*
 * Keeps the main window's outer rectangle and client rectangle in step through the fixed frame
 * offsets in g_WindowFrameAdjust. StoreWindowRect derives the client rectangle from the window's,
 * and ResizeWindow derives the window's from a client size. KeepWindowOnScreen clamps each axis
 * separately and then stores the moved rectangle back. g_WindowFrameAdjust has to hold the frame's
 * offsets before either derivation gives a usable result.
 */
#include "display/GameWindow.h"

#include <algorithm>

std::string g_WindowTitle;
RECT g_WindowFrameAdjust = {};
RECT g_WindowRect = {};
RECT g_ClientRect = {};

namespace
{
// Where the window's outer edge goes on one axis of a screen of that extent.
LONG StartOnScreen(LONG windowStart, LONG windowEnd, LONG clientStart, LONG clientEnd, LONG screenExtent)
{
    // A window that fits is clamped whole into 0 to screen minus window. Otherwise the client area
    // is clamped and the frame offset subtracted again, so the frame can lie off screen. Example:
    // window 0 to 1300, client 8 to 1292, screen 1280: the client is 1284 wide, clamp(8, 0, 0) is
    // 0, and minus 8 gives -8.
    const LONG windowExtent = windowEnd - windowStart;
    if (windowExtent <= screenExtent)
    {
        return std::clamp<LONG>(windowStart, 0, screenExtent - windowExtent);
    }
    const LONG clientExtent = clientEnd - clientStart;
    return std::clamp<LONG>(clientStart, 0, std::max<LONG>(0, screenExtent - clientExtent)) -
           (clientStart - windowStart);
}
} // namespace

bool StoreWindowRect()
{
    if (!GetWindowRect(g_hWnd, &g_WindowRect))
    {
        return false;
    }
    // The client rectangle is the window's minus the frame offsets, the inverse of what
    // ResizeWindow adds.
    g_ClientRect.left = g_WindowRect.left - g_WindowFrameAdjust.left;
    g_ClientRect.top = g_WindowRect.top - g_WindowFrameAdjust.top;
    g_ClientRect.right = g_WindowRect.right - g_WindowFrameAdjust.right;
    g_ClientRect.bottom = g_WindowRect.bottom - g_WindowFrameAdjust.bottom;
    return true;
}

bool ResizeWindow(int nWidth, int nHeight)
{
    // The client's top-left corner stays put; only its extent changes.
    g_ClientRect.right = g_ClientRect.left + nWidth;
    g_ClientRect.bottom = g_ClientRect.top + nHeight;
    g_WindowRect.left = g_ClientRect.left + g_WindowFrameAdjust.left;
    g_WindowRect.top = g_ClientRect.top + g_WindowFrameAdjust.top;
    g_WindowRect.right = g_ClientRect.right + g_WindowFrameAdjust.right;
    g_WindowRect.bottom = g_ClientRect.bottom + g_WindowFrameAdjust.bottom;
    return SetWindowPos(g_hWnd, HWND_TOP, g_WindowRect.left, g_WindowRect.top, g_WindowRect.right - g_WindowRect.left,
                        g_WindowRect.bottom - g_WindowRect.top, SWP_NOZORDER) != FALSE;
}

bool KeepWindowOnScreen(LONG screenWidth, LONG screenHeight)
{
    const LONG left =
        StartOnScreen(g_WindowRect.left, g_WindowRect.right, g_ClientRect.left, g_ClientRect.right, screenWidth);
    const LONG top =
        StartOnScreen(g_WindowRect.top, g_WindowRect.bottom, g_ClientRect.top, g_ClientRect.bottom, screenHeight);
    // No move and no re-read when both axes are already in place.
    if (left == g_WindowRect.left && top == g_WindowRect.top)
    {
        return false;
    }
    // The size is kept; the stored rectangles are then re-read from the moved window.
    SetWindowPos(g_hWnd, HWND_TOP, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return StoreWindowRect();
}

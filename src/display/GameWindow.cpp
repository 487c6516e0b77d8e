#include "display/GameWindow.h"

std::string g_WindowTitle;
RECT g_WindowFrameAdjust = {};
RECT g_WindowRect = {};
RECT g_ClientRect = {};

bool StoreWindowRect()
{
    if (!GetWindowRect(g_hWnd, &g_WindowRect))
    {
        return false;
    }
    g_ClientRect.left = g_WindowRect.left - g_WindowFrameAdjust.left;
    g_ClientRect.top = g_WindowRect.top - g_WindowFrameAdjust.top;
    g_ClientRect.right = g_WindowRect.right - g_WindowFrameAdjust.right;
    g_ClientRect.bottom = g_WindowRect.bottom - g_WindowFrameAdjust.bottom;
    return true;
}

bool ResizeWindow(int nWidth, int nHeight)
{
    g_ClientRect.right = g_ClientRect.left + nWidth;
    g_ClientRect.bottom = g_ClientRect.top + nHeight;
    g_WindowRect.left = g_ClientRect.left + g_WindowFrameAdjust.left;
    g_WindowRect.top = g_ClientRect.top + g_WindowFrameAdjust.top;
    g_WindowRect.right = g_ClientRect.right + g_WindowFrameAdjust.right;
    g_WindowRect.bottom = g_ClientRect.bottom + g_WindowFrameAdjust.bottom;
    return SetWindowPos(g_hWnd, HWND_TOP, 0, 0, g_WindowRect.right - g_WindowRect.left,
                        g_WindowRect.bottom - g_WindowRect.top, SWP_NOMOVE | SWP_NOZORDER) != FALSE;
}

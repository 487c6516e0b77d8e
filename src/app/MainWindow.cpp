#include "app/MainWindow.h"

#include "app/StringTable.h"
#include "app/WndProc.h"

std::string g_WindowTitle;
RECT g_WindowFrameAdjust = {};
RECT g_WindowRect = {};
RECT g_ClientRect = {};

namespace
{
constexpr int TITLE_BUFFER_SIZE = 100;
} // namespace

bool RegisterWindowClass()
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = 0;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = g_hInst;
    wc.hIcon = LoadIconA(g_hInst, MAKEINTRESOURCEA(IDI_PROGRAM_ICON));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = WND_CLASS_NAME;
    return RegisterClassExA(&wc) != 0;
}

bool CreateMainWindow()
{
    char title[TITLE_BUFFER_SIZE];
    LoadStringA(g_hInst, IDS_APP_TITLE, title, TITLE_BUFFER_SIZE);
    g_WindowTitle = title;

    g_WindowFrameAdjust = {};
    g_WindowRect = {};
    g_ClientRect = {};
    if (!AdjustWindowRect(&g_WindowFrameAdjust, MAIN_WINDOW_STYLE, FALSE))
    {
        return false;
    }

    g_hWnd = CreateWindowExA(0, WND_CLASS_NAME, g_WindowTitle.c_str(), MAIN_WINDOW_STYLE, CW_USEDEFAULT,
                             CW_USEDEFAULT, 0, 0, nullptr, nullptr, g_hInst, nullptr);
    StoreWindowRect();
    return g_hWnd != nullptr;
}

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

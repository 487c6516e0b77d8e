/*
 * Registers the main window's class, with the game's window procedure and the program icon. Then
 * creates the window under that class, titled from the string table, and keeps its handle, title
 * and frame sizes in the shared display globals.
 */
#include "app/MainWindow.h"

#include "app/StringTable.h"
#include "app/WndProc.h"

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

    // Adjusting an empty rect leaves only the frame that the style adds around a client area.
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

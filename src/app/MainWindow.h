#pragma once
// The one main window: its class, its creation and the rectangles the game
// keeps of it.

#include "platform/win32/Window.h"

#include <string>

constexpr const char* WND_CLASS_NAME = "CalverunWndClass";
// A caption, the system menu and the minimise box: no sizing border and no
// maximise box, so the client area is always a display mode's size.
constexpr DWORD MAIN_WINDOW_STYLE = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The product title with its build number; also the caption of the fatal
// error's message box.
extern std::string g_WindowTitle;
// What the main window's style adds around a client area.
extern RECT g_WindowFrameAdjust;
// The outer window rectangle and the client rectangle, screen coordinates.
extern RECT g_WindowRect;
extern RECT g_ClientRect;

bool RegisterWindowClass();
// Creates the main window, still hidden and without a size: the display
// sizes and shows it once it has a mode.
bool CreateMainWindow();
// Reads the window's rectangle and derives the client rectangle from it.
bool StoreWindowRect();
// Gives the client area the size, keeping its top-left corner where it is.
bool ResizeWindow(int nWidth, int nHeight);

#pragma once
// The main window as the layers below the game see it: its title, where it
// lies on the screen and the style it has while windowed. The game creates
// the window and records its moves (app/MainWindow.h); the display sizes it
// to each mode, the cursor reads where its edges are, and whatever borrows
// the title bar gives the title back.

#include "platform/win32/Window.h"

#include <string>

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

// Reads the window's rectangle and derives the client rectangle from it.
bool StoreWindowRect();
// Gives the client area the size, its top-left corner where the client
// rectangle has it: the window returns there from full screen, which put it
// in the screen's corner.
bool ResizeWindow(int nWidth, int nHeight);
// Moves a window that reaches past a screen of that size onto it: the whole
// window where it fits, else its client area from the screen's edge. False
// when it did not have to move.
bool KeepWindowOnScreen(LONG screenWidth, LONG screenHeight);

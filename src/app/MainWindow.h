#pragma once
// The one main window: its class, its title and its creation. Where it lies
// and its style are kept below the game, for the display and the cursor
// (display/WindowPlacement.h).

#include "display/WindowPlacement.h"

#include <string>

constexpr const char* WND_CLASS_NAME = "CalverunWndClass";
// The product title with its build number; also the caption of the fatal
// error's message box.
extern std::string g_WindowTitle;

bool RegisterWindowClass();
// Creates the main window, still hidden and without a size: the display
// sizes and shows it once it has a mode.
bool CreateMainWindow();

#pragma once
// The one main window: its class and its creation. Its title, where it lies
// and its style are kept below the game, for the layers that read them
// (display/GameWindow.h).

#include "display/GameWindow.h"

constexpr const char* WND_CLASS_NAME = "CalverunWndClass";

bool RegisterWindowClass();
// Creates the main window, still hidden and without a size: the display
// sizes and shows it once it has a mode.
bool CreateMainWindow();

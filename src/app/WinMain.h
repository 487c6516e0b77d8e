#pragma once
// The program's entry point: the main window, the start-up of the game, and
// the main loop of one window message at most, then one frame, until the
// quit message. It reads no command line.

#include "platform/win32/WinTypes.h"

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, char* pCmdLine, int nCmdShow);

// Everything before the main loop: the upward hooks, the main window, the
// configuration, the log, the game's start-up, and the window shown. False,
// with nothing else done, when the window cannot be made.
bool StartGame(HINSTANCE hInstance, int nCmdShow);

// One iteration of the main loop: at most one message, then one frame on the
// measured frame time, whether or not a message came. False, with no frame,
// once the quit message arrives.
bool RunMainLoopIteration();

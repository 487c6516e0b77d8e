#pragma once
// The program's entry point: the main window, the start-up of the game, and
// the main loop of one window message at most, then one frame, until the
// quit message. It reads no command line.

#include "platform/win32/WinTypes.h"

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, char* pCmdLine, int nCmdShow);

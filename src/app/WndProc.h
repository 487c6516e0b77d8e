#pragma once
// The main window's procedure: window events become pause reasons and
// display-mode changes, a repaint presents the frame, and the debug keys,
// which are always active, act here.

#include "platform/win32/Messages.h"
#include "sound/Music.h" // WM_GRAPHEVENT

LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

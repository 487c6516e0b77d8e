#pragma once
// The message box of the fatal-error path.

#include "platform/win32/WinTypes.h"

constexpr UINT MB_OK = 0x00000000u;
constexpr UINT MB_OKCANCEL = 0x00000001u;
constexpr UINT MB_ICONHAND = 0x00000010u;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Shows the text in a modal box where that cannot stall an unattended run;
// otherwise returns IDOK at once. The caller writes the text to stderr itself.
// The box belongs to hWnd, or to the main window when hWnd is null.
int MessageBoxA(HWND hWnd, const char* text, const char* caption, UINT type);

// Whether a box may be shown while the process writes its errors to the file
// descriptor: a pipe or a regular file there means the run is captured and
// unattended, so nobody would ever close the box; a terminal, /dev/null or a
// socket (a desktop session's journal) leaves it possible that someone
// watches the screen.
bool CanShowMessageBox(int nErrorDescriptor);

#pragma once
// Ends the main window that a test made as the program's exit would:
// destroyed, g_hWnd cleared, the messages it left in the queue taken, its
// class unregistered, so that the next test in the process starts with none
// of it.

#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

inline void DestroyTestWindow(HWND hWnd, const char* className)
{
    if (IsWindow(hWnd))
    {
        DestroyWindow(hWnd);
    }
    g_hWnd = nullptr;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
    }
    UnregisterClassA(className, nullptr);
}

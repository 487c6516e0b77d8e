#include "platform/win32/MessageBox.h"

// No window system is brought up yet, so there is nothing a box could be
// shown on: the fatal path's stderr copy is the message.
int MessageBoxA(HWND, const char*, const char*, UINT)
{
    return IDOK;
}

#pragma once
// The program's string table: the texts the program carries as resources
// rather than in its code.

#include "platform/win32/WinTypes.h"

// The product title with its build number: the main window's title.
constexpr UINT IDS_APP_TITLE = 103;

// Copies the string of the identifier into the buffer, cut to fit with its
// NUL, and returns the number of characters copied; 0 (an empty buffer) for
// an identifier the table does not hold.
int LoadStringA(HINSTANCE hInstance, UINT uID, char* pBuffer, int nBufferMax);

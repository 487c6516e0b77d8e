/*
 * Writes debugger output text to stderr as given, adding no newline.
 */
#include "platform/win32/DebugOutput.h"

#include <cstdio>

void OutputDebugStringA(const char* text)
{
    std::fputs(text, stderr);
}

#pragma once
// The debugger output. Nothing listens to it here, so it goes to stderr.

void OutputDebugStringA(const char* text);

#pragma once
// Layer-private: the SDL side of a window, for the parts of the layer that
// draw into it. Never include this from game code.

#include "platform/win32/WinTypes.h"

#include <SDL.h>

// The SDL window behind a live window; null for anything else. The window was
// created with SDL_WINDOW_OPENGL wherever the video driver offers OpenGL, so
// a context can be made on it.
SDL_Window* GetSdlWindow(HWND hWnd);

#pragma once
// Layer-private: the SDL side of a window, for the parts of the layer that
// draw into it. Never include this from game code.

#include "platform/win32/WinTypes.h"

#include <SDL.h>

// The SDL window behind a live window; null for anything else. The window was
// created with SDL_WINDOW_OPENGL wherever the video driver offers OpenGL, so
// a context can be made on it.
SDL_Window* GetSdlWindow(HWND hWnd);

// The size of the window's drawable as the window system has it now. SDL's own
// figure runs ahead of it after a switch to full screen: it takes the mode's
// size at once, while the window manager (if there is one) resizes the window
// later. Costs a round trip to the X server; other video drivers answer with
// SDL's figure.
void GetSystemDrawableSize(SDL_Window* pWindow, int* pWidth, int* pHeight);

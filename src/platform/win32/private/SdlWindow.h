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
// later. Costs round trips to the X server; other video drivers answer with
// SDL's figure.
void GetSystemDrawableSize(SDL_Window* pWindow, int* pWidth, int* pHeight);
// The same drawable's rectangle on the screen.
void GetSystemDrawableRect(SDL_Window* pWindow, RECT* pRect);

// SDL leaves full screen to the window manager. Without one (a bare X server)
// nothing acts on the request: the window would keep its size and place
// while the device draws for the whole screen. The window is then placed
// over the screen's top-left width x height here, as a window manager would
// have done. With a window manager, or on another video driver, nothing is
// done.
void CoverScreenWithoutWindowManager(SDL_Window* pWindow, int nWidth, int nHeight);

// SDL's video started on a window system, for windows to open on:
// SDL_InitSubSystem with SDL_INIT_VIDEO, tried again for a short while
// (ConnectWithRetries) when it fails. Where no window system answers, SDL
// falls back on a driver that shows nothing (its off-screen or dummy
// driver), and a game there would run unseen: such a driver counts as a
// failed try unless it was asked for by name (SDL's video driver hint, as
// the tests ask for the dummy driver) or SDL's video already ran on it.
// False, with SDL's video as it was, when no try reached a window system.
bool InitWindowSystem();

// The window system's side of a window (X11; other video drivers have none
// to watch). A window that another program destroys (a tool, or the X
// server) is lost: from then on IsSystemWindowGone says so, and the X errors
// that drawing into it raises are ignored instead of ending the process
// through Xlib's default handler. The layer then closes the window as the
// window system's close button does.
void WatchSystemWindow(SDL_Window* pWindow);
// The layer destroys a window: SDL_DestroyWindow, and the window system's
// side lets go of it.
void DestroySdlWindow(SDL_Window* pWindow);
bool IsSystemWindowGone(SDL_Window* pWindow);
// An SDL_SYSWMEVENT, which SDL sends while a window is watched.
void OnSystemWindowEvent(const SDL_SysWMmsg* pMsg);

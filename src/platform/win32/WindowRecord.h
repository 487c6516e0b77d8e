#pragma once
// Layer-private: what the layer keeps of each window, and the calls through
// which the event pump reports what SDL did to a window.

#include "core/Types.h"
#include "platform/win32/Window.h"

struct SDL_Window;

struct HWND__
{
    SDL_Window* m_pSdlWindow = nullptr;
    u32 m_u32SdlId = 0;
    WNDPROC m_pfnWndProc = nullptr;
    HICON m_hIcon = nullptr;
    HCURSOR m_hCursor = nullptr;
    DWORD m_u32Style = 0;
    DWORD m_u32ExStyle = 0;
    RECT m_WindowRect = {};
    bool m_bNeedsPaint = false;
    bool m_bDestroying = false;
    // The window system asked the window to close: WM_CLOSE comes before any
    // waiting message.
    bool m_bCloseRequested = false;
    // Another program destroyed the window system's side of the window.
    bool m_bLost = false;
};

// The frame that the style puts around the client area, as AdjustWindowRect
// gives it for an empty rectangle (left and top negative).
RECT GetFrameAdjust(DWORD dwStyle, bool bMenu);

// Live windows in creation order; the first one takes input that SDL does
// not address to a window.
u32 GetWindowCount();
HWND GetWindowAt(u32 index);
HWND FindWindowBySdlId(u32 u32SdlId);

// SDL placed or sized the client area; the outer rectangle follows. True when
// the place or size changed.
bool OnClientMoved(HWND hWnd, int x, int y);
bool OnClientResized(HWND hWnd, int width, int height);

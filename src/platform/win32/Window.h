#pragma once
// Window classes, windows, their geometry, icons and the mouse cursor.
//
// A window is an SDL window, created hidden and ready for an OpenGL context.
// SDL places the client area; the frame around it (caption and border) is a
// fixed model of this layer, so that the rectangles the game computes from
// the style are the same on every desktop. A window keeps its outer
// rectangle in screen coordinates, as the game sees it; the client area is
// that rectangle less the frame of the current style.

#include "platform/win32/WinTypes.h"

typedef WORD ATOM;
typedef struct HBRUSH__* HBRUSH;
typedef struct HMENU__* HMENU;

typedef LRESULT (*WNDPROC)(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

struct WNDCLASSEXA
{
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
    HICON hIconSm;
};

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000u;
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_MINIMIZE = 0x20000000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_DLGFRAME = 0x00400000u;
constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_THICKFRAME = 0x00040000u;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000u;

// The frame model: a caption adds CAPTION_HEIGHT above the client and a
// dialog frame of FRAME_WIDTH on every side; a plain border adds one pixel;
// a menu bar adds MENU_HEIGHT. A popup without a border has no frame.
constexpr LONG FRAME_WIDTH = 3;
constexpr LONG CAPTION_HEIGHT = 23;
constexpr LONG MENU_HEIGHT = 20;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);
// Where CW_USEDEFAULT puts a window's top-left corner.
constexpr int DEFAULT_WINDOW_X = 64;
constexpr int DEFAULT_WINDOW_Y = 64;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001u;
constexpr UINT SWP_NOMOVE = 0x0002u;
constexpr UINT SWP_NOZORDER = 0x0004u;
constexpr UINT SWP_NOREDRAW = 0x0008u;
constexpr UINT SWP_NOACTIVATE = 0x0010u;
constexpr UINT SWP_FRAMECHANGED = 0x0020u;
constexpr UINT SWP_SHOWWINDOW = 0x0040u;
constexpr UINT SWP_HIDEWINDOW = 0x0080u;

inline const HWND HWND_TOP = nullptr;

// Get/SetWindowLongA indices.
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

// Resource names: an integer identifier travels in the pointer's low word.
inline const char* MAKEINTRESOURCEA(WORD id)
{
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id));
}
inline const char* const IDI_APPLICATION = MAKEINTRESOURCEA(32512);
inline const char* const IDC_ARROW = MAKEINTRESOURCEA(32512);

// The program's icon resource.
constexpr WORD IDI_PROGRAM_ICON = 7;

// The program's instance and main window, stored by the entry point; the
// input and sound devices bind themselves to the main window.
extern HINSTANCE g_hInst;
extern HWND g_hWnd;

// A class name may be registered once; zero when it is taken, null or has no
// window procedure.
ATOM RegisterClassExA(const WNDCLASSEXA* pWndClass);
BOOL UnregisterClassA(const char* className, HINSTANCE hInstance);

// Creates the window hidden unless the style holds WS_VISIBLE. x, y, width
// and height are the outer rectangle; CW_USEDEFAULT for x (and y) puts it at
// the default position. Null when the class is unknown or no window can be
// made on this system: among other causes, when no window system answered
// at the display (GetDisplayName) for about a second.
HWND CreateWindowExA(DWORD dwExStyle, const char* className, const char* windowName, DWORD dwStyle, int x, int y,
                     int width, int height, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, void* pParam);
// The display that windows open on, as the user named it to the window
// system (an X display, such as ":0"); empty when none is named.
const char* GetDisplayName();
// Sends WM_DESTROY to the window procedure, then closes the window; its
// queued messages are dropped.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);

// The title in the window's frame (SDL's window title).
BOOL SetWindowTextA(HWND hWnd, const char* text);
// Returns whether the window was visible before.
BOOL ShowWindow(HWND hWnd, int nCmdShow);

BOOL GetWindowRect(HWND hWnd, RECT* pRect);
BOOL GetClientRect(HWND hWnd, RECT* pRect);
BOOL ClientToScreen(HWND hWnd, POINT* pPoint);
BOOL AdjustWindowRect(RECT* pRect, DWORD dwStyle, BOOL bMenu);
BOOL AdjustWindowRectEx(RECT* pRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);

// Moves and sizes the outer rectangle. The z-order is SDL's to keep, so
// hWndInsertAfter is not used. A new position sends WM_MOVE with the client
// area's top-left corner.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL bRepaint);

// GWL_STYLE and GWL_EXSTYLE. A new style keeps the outer rectangle, so the
// client area takes what the frame gives up or claims; a style without a
// caption or border makes the window borderless. 0 for any other index.
LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
LONG GetWindowLongA(HWND hWnd, int nIndex);

// A window needs a repaint once it is shown, exposed or resized, and WM_PAINT
// comes whenever the queue is otherwise empty until it is validated. The
// rectangle is not tracked: validating any part validates the whole client.
BOOL ValidateRect(HWND hWnd, const RECT* pRect);

// The program's icon (IDI_PROGRAM_ICON) or the stock IDI_APPLICATION
// (hInstance null); null for any other resource. Icons are shared and never
// freed. A window shows the icon of its class.
HICON LoadIconA(HINSTANCE hInstance, const char* iconName);
// The system arrow (hInstance null, IDC_ARROW); null for any other.
HCURSOR LoadCursorA(HINSTANCE hInstance, const char* cursorName);

// The pointer is visible while the display count is 0 or more and the current
// cursor is not null. ShowCursor returns the new count, SetCursor the
// previous cursor.
int ShowCursor(BOOL bShow);
HCURSOR SetCursor(HCURSOR hCursor);
BOOL GetCursorPos(POINT* pPoint);
BOOL SetCursorPos(int x, int y);

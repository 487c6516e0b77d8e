/*
 * Emulates Win32 window classes and windows on SDL. A class lends its window procedure, icon and
 * cursor to each window made from it, and each window is an HWND__ record owned by a list; the
 * record's address is the HWND. The record keeps the outer rectangle, and only the client area,
 * which is that rectangle less GetFrameAdjust's frame, is given to SDL, through ApplyGeometry.
 * SDL's own moves and resizes come back through OnClientMoved and OnClientResized. Cursor
 * visibility is a shared count plus a current cursor, applied to SDL whenever either changes.
 */
#include "platform/win32/Window.h"

#include "platform/win32/EventPump.h"
#include "platform/win32/InputState.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Messages.h"
#include "platform/win32/ProgramIcon.h"
#include "platform/win32/WindowRecord.h"
#include "platform/win32/private/SdlWindow.h"

#include <algorithm>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

// ApplyIcon hands these pixels to SDL; with null pixels it leaves the window's icon as it is.
struct HICON__
{
    const u32* m_pPixels; // null: the window system's own icon
};

struct HCURSOR__
{
    int m_nUnused;
};

HINSTANCE g_hInst = nullptr;
HWND g_hWnd = nullptr;

namespace
{
constexpr WORD STOCK_RESOURCE_ID = 32512;

// What a registration keeps; the name is copied into a std::string, so the caller's buffer need
// not outlive it.
struct WindowClass
{
    std::string m_Name;
    WNDPROC m_pfnWndProc;
    HICON m_hIcon;
    HCURSOR m_hCursor;
};

// Each record sits behind its own unique_ptr, so its address, the HWND, stays put when the vector
// grows or shrinks.
typedef std::vector<std::unique_ptr<HWND__>> WindowList;

// Never destroyed: the display and the game may still ask about the main
// window from their exit-time destructors.
std::vector<WindowClass>& Classes()
{
    static std::vector<WindowClass>& s_Classes = *new std::vector<WindowClass>();
    return s_Classes;
}

WindowList& Windows()
{
    static WindowList& s_Windows = *new WindowList();
    return s_Windows;
}

ATOM s_NextAtom = 0xC000;

// Shared icon objects: the program icon gets its pixels from LoadIconA, while the stock icon keeps
// null pixels.
HICON__ s_ProgramIcon = {nullptr};
HICON__ s_StockIcon = {nullptr};
HCURSOR__ s_Arrow = {0};
int s_nCursorCount = 0;
HCURSOR s_hCurrentCursor = &s_Arrow;

// The pointer is into Classes() and goes stale on the next registration or unregistration.
WindowClass* FindClass(const char* className)
{
    for (WindowClass& windowClass : Classes())
    {
        // Class names compare ignoring case, as the window system does.
        if (strcasecmp(windowClass.m_Name.c_str(), className) == 0)
        {
            return &windowClass;
        }
    }
    return nullptr;
}

// Searches the list instead of dereferencing the handle, so a destroyed or made-up HWND gives null
// rather than touching freed memory.
HWND__* FindRecord(HWND hWnd)
{
    for (const std::unique_ptr<HWND__>& pWindow : Windows())
    {
        if (pWindow.get() == hWnd)
        {
            return pWindow.get();
        }
    }
    return nullptr;
}

bool HasFrame(DWORD dwStyle)
{
    return (dwStyle & WS_CAPTION) != 0;
}

// E.g. WS_CAPTION with outer rectangle {100,100,740,580}: the frame is {-3,-26,3,3}, so the client
// is {103,126,737,577}, 634 by 451.
RECT ClientFromWindow(const HWND__& window)
{
    const RECT frame = GetFrameAdjust(window.m_u32Style, false);
    RECT client = {window.m_WindowRect.left - frame.left, window.m_WindowRect.top - frame.top,
                   window.m_WindowRect.right - frame.right, window.m_WindowRect.bottom - frame.bottom};
    // An outer rectangle smaller than its frame gives an empty client: {0,0,4,4} with a caption
    // would end at right 1, before left 3, so right becomes 3.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

// SDL's smallest window is 1 x 1: it stands for an empty client area.
int SdlExtent(LONG extent)
{
    return std::max(1, static_cast<int>(extent));
}

// The record is the source of truth, so every change to the rectangle or style must be followed by
// this call for SDL to match.
void ApplyGeometry(const HWND__& window)
{
    const RECT client = ClientFromWindow(window);
    SDL_SetWindowPosition(window.m_pSdlWindow, client.left, client.top);
    SDL_SetWindowSize(window.m_pSdlWindow, SdlExtent(client.right - client.left),
                      SdlExtent(client.bottom - client.top));
}

// The surface only wraps the static pixels, rows of PROGRAM_ICON_SIZE * 4 bytes, and is freed once
// SDL has the icon.
void ApplyIcon(const HWND__& window)
{
    if (!window.m_hIcon || !window.m_hIcon->m_pPixels)
    {
        return;
    }
    SDL_Surface* pSurface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<u32*>(window.m_hIcon->m_pPixels), PROGRAM_ICON_SIZE, PROGRAM_ICON_SIZE, 32,
        PROGRAM_ICON_SIZE * static_cast<int>(sizeof(u32)), SDL_PIXELFORMAT_ARGB8888);
    if (pSurface)
    {
        SDL_SetWindowIcon(window.m_pSdlWindow, pSurface);
        SDL_FreeSurface(pSurface);
    }
}

// Before video is up SDL is left alone; CreateWindowExA calls this again afterwards, so earlier
// cursor calls still take effect.
void ApplyCursorVisibility()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        SDL_ShowCursor(s_nCursorCount >= 0 && s_hCurrentCursor ? SDL_ENABLE : SDL_DISABLE);
    }
}

// Three attempts, each asking less: OpenGL with the back-buffer format, OpenGL with SDL's default
// attributes, then no OpenGL at all. The window always starts hidden.
SDL_Window* CreateSdlWindow(const char* title, const RECT& client, DWORD dwStyle)
{
    Uint32 u32Flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (!HasFrame(dwStyle))
    {
        u32Flags |= SDL_WINDOW_BORDERLESS;
    }
    const int nWidth = SdlExtent(client.right - client.left);
    const int nHeight = SdlExtent(client.bottom - client.top);
    // The window's framebuffer is the display device's back buffer: A8R8G8B8
    // with a D24S8 depth-stencil buffer.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* pWindow = SDL_CreateWindow(title, client.left, client.top, nWidth, nHeight, u32Flags);
    if (!pWindow)
    {
        // Without a framebuffer of that format the device draws into its own.
        SDL_GL_ResetAttributes();
        pWindow = SDL_CreateWindow(title, client.left, client.top, nWidth, nHeight, u32Flags);
    }
    if (!pWindow)
    {
        // A video driver without OpenGL (the dummy driver of headless runs)
        // still gives a window; only drawing into it is impossible.
        pWindow = SDL_CreateWindow(title, client.left, client.top, nWidth, nHeight, u32Flags & ~SDL_WINDOW_OPENGL);
    }
    return pWindow;
}

bool IsMinimized(const HWND__& window)
{
    return (SDL_GetWindowFlags(window.m_pSdlWindow) & SDL_WINDOW_MINIMIZED) != 0;
}

bool IsShown(const HWND__& window)
{
    return (SDL_GetWindowFlags(window.m_pSdlWindow) & SDL_WINDOW_SHOWN) != 0;
}

// Values up to 0xFFFF are MAKEINTRESOURCEA identifiers, not strings: IDC_ARROW is the pointer
// value 32512, so it must never reach strcasecmp.
bool IsIntResource(const char* name)
{
    return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFFu;
}

WORD ResourceId(const char* name)
{
    return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
}

// The client corner packed into lParam, each coordinate cut to 16 bits; with a caption, outer
// corner (100,100) sends (103,126).
void SendMove(HWND hWnd)
{
    const RECT client = ClientFromWindow(*hWnd);
    hWnd->m_pfnWndProc(hWnd, WM_MOVE, 0,
                       MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top)));
}
} // namespace

// Only a full caption, WS_BORDER and WS_DLGFRAME together, gives {-3,-26,3,3}; WS_BORDER alone
// gives one pixel a side, anything else nothing. A menu raises the top: a caption with a menu
// gives {-3,-46,3,3}.
RECT GetFrameAdjust(DWORD dwStyle, bool bMenu)
{
    RECT frame = {0, 0, 0, 0};
    if ((dwStyle & WS_CAPTION) == WS_CAPTION)
    {
        frame = {-FRAME_WIDTH, -(FRAME_WIDTH + CAPTION_HEIGHT), FRAME_WIDTH, FRAME_WIDTH};
    }
    else if (dwStyle & WS_BORDER)
    {
        frame = {-1, -1, 1, 1};
    }
    if (bMenu)
    {
        frame.top -= MENU_HEIGHT;
    }
    return frame;
}

u32 GetWindowCount()
{
    return static_cast<u32>(Windows().size());
}

HWND GetWindowAt(u32 index)
{
    return index < Windows().size() ? Windows()[index].get() : nullptr;
}

HWND FindWindowBySdlId(u32 u32SdlId)
{
    for (const std::unique_ptr<HWND__>& pWindow : Windows())
    {
        if (pWindow->m_u32SdlId == u32SdlId)
        {
            return pWindow.get();
        }
    }
    return nullptr;
}

// The outer rectangle moves by the client's displacement and keeps its size: a client at (103,126)
// reported at (113,126) moves every edge 10 to the right.
bool OnClientMoved(HWND hWnd, int x, int y)
{
    HWND__* pWindow = FindRecord(hWnd);
    if (!pWindow)
    {
        return false;
    }
    const RECT client = ClientFromWindow(*pWindow);
    const LONG dx = x - client.left;
    const LONG dy = y - client.top;
    if (dx == 0 && dy == 0)
    {
        return false;
    }
    pWindow->m_WindowRect.left += dx;
    pWindow->m_WindowRect.right += dx;
    pWindow->m_WindowRect.top += dy;
    pWindow->m_WindowRect.bottom += dy;
    return true;
}

bool OnClientResized(HWND hWnd, int width, int height)
{
    HWND__* pWindow = FindRecord(hWnd);
    if (!pWindow)
    {
        return false;
    }
    const RECT client = ClientFromWindow(*pWindow);
    // Compared through SdlExtent because an empty client was given to SDL as 1 pixel: a 1 by 1
    // report for a 0 by 0 client is no change.
    if (SdlExtent(client.right - client.left) == width && SdlExtent(client.bottom - client.top) == height)
    {
        return false;
    }
    // Only right and bottom move: a captioned client at left 103 resized to 800 wide gets right
    // 103 + 800 + 3 = 906.
    const RECT frame = GetFrameAdjust(pWindow->m_u32Style, false);
    pWindow->m_WindowRect.right = client.left + width + frame.right;
    pWindow->m_WindowRect.bottom = client.top + height + frame.bottom;
    return true;
}

SDL_Window* GetSdlWindow(HWND hWnd)
{
    HWND__* pWindow = FindRecord(hWnd);
    return pWindow ? pWindow->m_pSdlWindow : nullptr;
}

ATOM RegisterClassExA(const WNDCLASSEXA* pWndClass)
{
    // cbSize must match this WNDCLASSEXA, and a name that is an integer resource or already taken,
    // in any case, is refused.
    if (!pWndClass || pWndClass->cbSize != sizeof(WNDCLASSEXA) || !pWndClass->lpszClassName ||
        IsIntResource(pWndClass->lpszClassName) || !pWndClass->lpfnWndProc ||
        FindClass(pWndClass->lpszClassName))
    {
        return 0;
    }
    Classes().push_back({pWndClass->lpszClassName, pWndClass->lpfnWndProc, pWndClass->hIcon, pWndClass->hCursor});
    return s_NextAtom++;
}

BOOL UnregisterClassA(const char* className, HINSTANCE hInstance)
{
    const WindowClass* pClass = className && !IsIntResource(className) ? FindClass(className) : nullptr;
    if (!pClass)
    {
        return FALSE;
    }
    // pClass points into Classes(), so its distance from data() is its index. Existing windows
    // keep their own procedure, icon and cursor.
    Classes().erase(Classes().begin() + (pClass - Classes().data()));
    return TRUE;
}

HWND CreateWindowExA(DWORD dwExStyle, const char* className, const char* windowName, DWORD dwStyle, int x, int y,
                     int width, int height, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, void* pParam)
{
    const WindowClass* pClass = className && !IsIntResource(className) ? FindClass(className) : nullptr;
    if (!pClass || !InitWindowSystem())
    {
        return nullptr;
    }
    // Characters are made from keys; a text input method would only get in
    // the way of the key events.
    SDL_StopTextInput();

    auto pWindow = std::make_unique<HWND__>();
    pWindow->m_pfnWndProc = pClass->m_pfnWndProc;
    pWindow->m_hIcon = pClass->m_hIcon;
    pWindow->m_hCursor = pClass->m_hCursor;
    // WS_VISIBLE and WS_MINIMIZE are never stored: GetWindowLongA reads them from SDL's window
    // flags, so the two cannot disagree.
    pWindow->m_u32Style = dwStyle & ~(WS_VISIBLE | WS_MINIMIZE);
    pWindow->m_u32ExStyle = dwExStyle;
    const LONG left = x == CW_USEDEFAULT ? DEFAULT_WINDOW_X : x;
    // Only x is tested, so a default x also replaces whatever y holds.
    const LONG top = x == CW_USEDEFAULT ? DEFAULT_WINDOW_Y : y;
    // A negative width or height becomes 0, an empty outer rectangle.
    pWindow->m_WindowRect = {left, top, left + std::max(0, width), top + std::max(0, height)};

    pWindow->m_pSdlWindow = CreateSdlWindow(windowName ? windowName : "", ClientFromWindow(*pWindow), dwStyle);
    if (!pWindow->m_pSdlWindow)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    pWindow->m_u32SdlId = SDL_GetWindowID(pWindow->m_pSdlWindow);
    WatchSystemWindow(pWindow->m_pSdlWindow);
    ApplyIcon(*pWindow);
    // Now that video is up, applies any cursor state set before the first window.
    ApplyCursorVisibility();

    HWND hWnd = pWindow.get();
    Windows().push_back(std::move(pWindow));
    // Shown only after the push_back, because ShowWindow finds the record through the list.
    if (dwStyle & WS_VISIBLE)
    {
        ShowWindow(hWnd, SW_SHOW);
    }
    return hWnd;
}

// m_bDestroying makes a second DestroyWindow, such as one from the window procedure's WM_DESTROY,
// return FALSE instead of tearing down twice.
BOOL DestroyWindow(HWND hWnd)
{
    HWND__* pWindow = FindRecord(hWnd);
    if (!pWindow || pWindow->m_bDestroying)
    {
        return FALSE;
    }
    pWindow->m_bDestroying = true;
    // WM_DESTROY goes out while the record and SDL window still exist, so the procedure can still
    // query the window.
    pWindow->m_pfnWndProc(hWnd, WM_DESTROY, 0, 0);

    // Queued messages for the handle are dropped before the record is freed, so none is delivered
    // to a dead handle.
    GetMessageQueue().RemoveWindow(hWnd);
    DestroySdlWindow(pWindow->m_pSdlWindow);
    Windows().erase(std::find_if(Windows().begin(), Windows().end(),
                                 [hWnd](const std::unique_ptr<HWND__>& p) { return p.get() == hWnd; }));
    if (Windows().empty())
    {
        // Without a window nothing can hold keys: the next window starts with
        // the keyboard and mouse released.
        GetInputState().Reset();
        StopKeyRepeat();
        ReleaseMessageKeys();
    }
    // The video subsystem is quit once per destroyed window, as it is for a window that SDL failed
    // to create.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    return hWnd && FindRecord(hWnd) ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND hWnd, const char* text)
{
    HWND__* pWindow = FindRecord(hWnd);
    if (!pWindow)
    {
        return FALSE;
    }
    SDL_SetWindowTitle(pWindow->m_pSdlWindow, text ? text : "");
    return TRUE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    HWND__* pWindow = FindRecord(hWnd);
    if (!pWindow)
    {
        return FALSE;
    }
    const bool bWasVisible = IsShown(*pWindow);
    switch (nCmdShow)
    {
    case SW_HIDE:
        SDL_HideWindow(pWindow->m_pSdlWindow);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        SDL_ShowWindow(pWindow->m_pSdlWindow);
        SDL_MinimizeWindow(pWindow->m_pSdlWindow);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        SDL_ShowWindow(pWindow->m_pSdlWindow);
        if (IsMinimized(*pWindow))
        {
            SDL_RestoreWindow(pWindow->m_pSdlWindow);
        }
        break;
    // Every other command, SW_SHOWMAXIMIZED and SW_SHOWNA included, just shows the window.
    default:
        SDL_ShowWindow(pWindow->m_pSdlWindow);
        break;
    }
    // A repaint is owed only when the window goes from hidden to shown.
    if (!bWasVisible && IsShown(*pWindow))
    {
        pWindow->m_bNeedsPaint = true;
    }
    return bWasVisible ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hWnd, RECT* pRect)
{
    const HWND__* pWindow = FindRecord(hWnd);
    if (!pWindow || !pRect)
    {
        return FALSE;
    }
    *pRect = pWindow->m_WindowRect;
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, RECT* pRect)
{
    const HWND__* pWindow = FindRecord(hWnd);
    if (!pWindow || !pRect)
    {
        return FALSE;
    }
    const RECT client = ClientFromWindow(*pWindow);
    *pRect = {0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, POINT* pPoint)
{
    const HWND__* pWindow = FindRecord(hWnd);
    if (!pWindow || !pPoint)
    {
        return FALSE;
    }
    const RECT client = ClientFromWindow(*pWindow);
    pPoint->x += client.left;
    pPoint->y += client.top;
    return TRUE;
}

BOOL AdjustWindowRect(RECT* pRect, DWORD dwStyle, BOOL bMenu)
{
    return AdjustWindowRectEx(pRect, dwStyle, bMenu, 0);
}

BOOL AdjustWindowRectEx(RECT* pRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    if (!pRect)
    {
        return FALSE;
    }
    // E.g. client {0,0,640,480} with WS_CAPTION becomes {-3,-26,643,483}; ClientFromWindow on that
    // outer rectangle gives the same client back.
    const RECT frame = GetFrameAdjust(dwStyle, bMenu != FALSE);
    pRect->left += frame.left;
    pRect->top += frame.top;
    pRect->right += frame.right;
    pRect->bottom += frame.bottom;
    return TRUE;
}

// Only SWP_NOMOVE, SWP_NOSIZE, SWP_SHOWWINDOW and SWP_HIDEWINDOW change anything, so MoveWindow's
// bRepaint has no effect.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags)
{
    HWND__* pWindow = FindRecord(hWnd);
    if (!pWindow)
    {
        return FALSE;
    }
    const RECT old = pWindow->m_WindowRect;
    RECT rect = old;
    if (!(uFlags & SWP_NOMOVE))
    {
        rect = {x, y, x + (old.right - old.left), y + (old.bottom - old.top)};
    }
    if (!(uFlags & SWP_NOSIZE))
    {
        rect.right = rect.left + std::max(0, cx);
        rect.bottom = rect.top + std::max(0, cy);
    }
    const bool bMoved = rect.left != old.left || rect.top != old.top;
    const bool bSized = rect.right - rect.left != old.right - old.left || rect.bottom - rect.top != old.bottom - old.top;
    pWindow->m_WindowRect = rect;
    ApplyGeometry(*pWindow);
    if (bSized)
    {
        pWindow->m_bNeedsPaint = true;
    }
    if (uFlags & SWP_SHOWWINDOW)
    {
        ShowWindow(hWnd, SW_SHOW);
    }
    else if (uFlags & SWP_HIDEWINDOW)
    {
        ShowWindow(hWnd, SW_HIDE);
    }
    // WM_MOVE goes out last, after the rectangle, SDL and visibility are updated; a size-only
    // change sends nothing but asks for a repaint.
    if (bMoved)
    {
        SendMove(hWnd);
    }
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL bRepaint)
{
    return SetWindowPos(hWnd, nullptr, x, y, width, height, SWP_NOZORDER | (bRepaint ? 0u : SWP_NOREDRAW));
}

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong)
{
    HWND__* pWindow = FindRecord(hWnd);
    if (!pWindow)
    {
        return 0;
    }
    // Read before the change, so the caller gets the old value, WS_VISIBLE and WS_MINIMIZE
    // included.
    const LONG previous = GetWindowLongA(hWnd, nIndex);
    if (nIndex == GWL_STYLE)
    {
        pWindow->m_u32Style = static_cast<DWORD>(dwNewLong) & ~(WS_VISIBLE | WS_MINIMIZE);
        SDL_SetWindowBordered(pWindow->m_pSdlWindow, HasFrame(pWindow->m_u32Style) ? SDL_TRUE : SDL_FALSE);
        // The outer rectangle stays, so the client absorbs the frame change: captioned
        // {100,100,740,580} becoming a popup turns the 634 by 451 client into 640 by 480.
        ApplyGeometry(*pWindow);
    }
    else if (nIndex == GWL_EXSTYLE)
    {
        pWindow->m_u32ExStyle = static_cast<DWORD>(dwNewLong);
    }
    return previous;
}

LONG GetWindowLongA(HWND hWnd, int nIndex)
{
    const HWND__* pWindow = FindRecord(hWnd);
    if (!pWindow)
    {
        return 0;
    }
    if (nIndex == GWL_STYLE)
    {
        DWORD dwStyle = pWindow->m_u32Style;
        dwStyle |= IsShown(*pWindow) ? WS_VISIBLE : 0u;
        dwStyle |= IsMinimized(*pWindow) ? WS_MINIMIZE : 0u;
        return static_cast<LONG>(dwStyle);
    }
    if (nIndex == GWL_EXSTYLE)
    {
        return static_cast<LONG>(pWindow->m_u32ExStyle);
    }
    return 0;
}

BOOL ValidateRect(HWND hWnd, const RECT* pRect)
{
    HWND__* pWindow = FindRecord(hWnd);
    if (!pWindow)
    {
        return FALSE;
    }
    pWindow->m_bNeedsPaint = false;
    return TRUE;
}

HICON LoadIconA(HINSTANCE hInstance, const char* iconName)
{
    if (!IsIntResource(iconName))
    {
        return nullptr;
    }
    if (ResourceId(iconName) == IDI_PROGRAM_ICON)
    {
        s_ProgramIcon.m_pPixels = GetProgramIconPixels();
        return &s_ProgramIcon;
    }
    // The stock icon only for a null hInstance; string names were refused above.
    return ResourceId(iconName) == STOCK_RESOURCE_ID && !hInstance ? &s_StockIcon : nullptr;
}

HCURSOR LoadCursorA(HINSTANCE hInstance, const char* cursorName)
{
    // Compared by pointer value: only the IDC_ARROW identifier itself, with a null hInstance,
    // gives the arrow.
    return !hInstance && cursorName == IDC_ARROW ? &s_Arrow : nullptr;
}

int ShowCursor(BOOL bShow)
{
    // The count is unbounded either way: ShowCursor(FALSE) twice then ShowCursor(TRUE) once leaves
    // -1, still hidden.
    s_nCursorCount += bShow ? 1 : -1;
    ApplyCursorVisibility();
    return s_nCursorCount;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    const HCURSOR hPrevious = s_hCurrentCursor;
    s_hCurrentCursor = hCursor;
    ApplyCursorVisibility();
    return hPrevious;
}

BOOL GetCursorPos(POINT* pPoint)
{
    if (!pPoint || !SDL_WasInit(SDL_INIT_VIDEO))
    {
        return FALSE;
    }
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    *pPoint = {x, y};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_WarpMouseGlobal(x, y) == 0 ? TRUE : FALSE;
}

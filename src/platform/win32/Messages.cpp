#include "platform/win32/Messages.h"

#include "platform/win32/EventPump.h"
#include "platform/win32/InputState.h"
#include "platform/win32/MMSystem.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/VirtualKeys.h"
#include "platform/win32/WindowRecord.h"
#include "platform/win32/private/SdlWindow.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace
{
constexpr u8 KEY_DOWN = 0x80;
constexpr u8 KEY_TOGGLED = 0x01;

// Static initialisers run on the thread that runs the message loop.
const std::thread::id s_MainThreadId = std::this_thread::get_id();

// Posts from other threads (the music's decoding thread) wait here until the
// main thread next looks at its queue: the queue itself, the windows and the
// cursor belong to the main thread and take no lock.
constexpr u32 OTHER_THREAD_CAPACITY = 256;
std::mutex s_OtherThreadMutex;
std::atomic<bool> s_bOtherThreadPosts = false;

CMessageQueue& OtherThreadPosts()
{
    // Never destroyed, like the queue: a thread may still post during exit.
    static CMessageQueue& s_Posts = *new CMessageQueue(OTHER_THREAD_CAPACITY);
    return s_Posts;
}

BOOL PostFromOtherThread(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const std::lock_guard<std::mutex> lock(s_OtherThreadMutex);
    // Time and cursor are stamped when the main thread takes the post in.
    if (!OtherThreadPosts().Post(MSG{hWnd, uMsg, wParam, lParam, 0, {0, 0}}))
    {
        return FALSE;
    }
    s_bOtherThreadPosts = true;
    return TRUE;
}

// Moves other threads' posts into the queue, in the order they came. A post
// to a window that has gone since is dropped, as the window's own waiting
// messages were.
void TakeInOtherThreadPosts()
{
    if (!s_bOtherThreadPosts)
    {
        return;
    }
    const std::lock_guard<std::mutex> lock(s_OtherThreadMutex);
    MSG post;
    while (OtherThreadPosts().Take(&post, nullptr, 0, 0, true))
    {
        if (!post.hwnd || IsWindow(post.hwnd))
        {
            GetMessageQueue().Post(MakeMessage(post.hwnd, post.message, post.wParam, post.lParam));
        }
    }
    s_bOtherThreadPosts = false;
}

bool s_bQuitPosted = false;
int s_nQuitCode = 0;

// The keys by virtual key as the messages taken so far tell them: what a
// translated character follows, as the keyboard was when its key was typed.
u8 s_u8MessageKeys[256] = {};

bool IsKeyMessage(UINT uMsg)
{
    return uMsg == WM_KEYDOWN || uMsg == WM_KEYUP || uMsg == WM_SYSKEYDOWN || uMsg == WM_SYSKEYUP;
}

// The scan code a key or character message carries, 0x80 marking an
// extended key.
u8 ScanCodeOf(LPARAM lParam)
{
    return static_cast<u8>(((lParam >> 16) & 0x7F) | ((lParam & KF_EXTENDED_BIT) ? 0x80 : 0));
}

// The system key or character message in the window procedure, and whether
// the procedure has passed it on to the default procedure.
struct SystemKeyDispatch
{
    const MSG* m_pMsg;
    bool m_bDefaulted;
};
SystemKeyDispatch* s_pSystemKeyDispatch = nullptr;

LRESULT DispatchSystemKey(const MSG* pMsg)
{
    SystemKeyDispatch dispatch = {pMsg, false};
    SystemKeyDispatch* pOuter = s_pSystemKeyDispatch;
    s_pSystemKeyDispatch = &dispatch;
    const LRESULT result = pMsg->hwnd->m_pfnWndProc(pMsg->hwnd, pMsg->message, pMsg->wParam, pMsg->lParam);
    s_pSystemKeyDispatch = pOuter;
    GetInputState().OnSystemKeyDispatched(ScanCodeOf(pMsg->lParam), pMsg->message == WM_SYSCHAR,
                                          !dispatch.m_bDefaulted);
    return result;
}

void NoteDefaulted(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    SystemKeyDispatch* pDispatch = s_pSystemKeyDispatch;
    if (pDispatch && pDispatch->m_pMsg->hwnd == hWnd && pDispatch->m_pMsg->message == uMsg &&
        pDispatch->m_pMsg->wParam == wParam && pDispatch->m_pMsg->lParam == lParam)
    {
        pDispatch->m_bDefaulted = true;
    }
}

void TrackMessageKey(const MSG& msg)
{
    u8& u8Key = s_u8MessageKeys[msg.wParam & 0xFF];
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
    {
        if (msg.wParam == VK_CAPITAL && !(msg.lParam & KF_REPEAT_BIT))
        {
            u8Key ^= KEY_TOGGLED;
        }
        u8Key |= KEY_DOWN;
    }
    else
    {
        u8Key &= static_cast<u8>(~KEY_DOWN);
    }
}

bool IsMessageKeyDown(WPARAM vk)
{
    return (s_u8MessageKeys[vk] & KEY_DOWN) != 0;
}

char LetterOf(WPARAM vk, bool bSystem)
{
    if (IsMessageKeyDown(VK_CONTROL) && !bSystem)
    {
        return static_cast<char>(vk - 'A' + 1);
    }
    const bool bUpper = IsMessageKeyDown(VK_SHIFT) != ((s_u8MessageKeys[VK_CAPITAL] & KEY_TOGGLED) != 0);
    return static_cast<char>(bUpper ? vk : vk - 'A' + 'a');
}

// The character a key types, or 0 for none.
char CharacterOf(WPARAM vk, bool bSystem)
{
    if (vk >= 'A' && vk <= 'Z')
    {
        return LetterOf(vk, bSystem);
    }
    if (IsMessageKeyDown(VK_CONTROL))
    {
        return 0;
    }
    if (vk >= '0' && vk <= '9')
    {
        // What Shift makes of a digit depends on the layout, which the
        // keys alone do not tell.
        return IsMessageKeyDown(VK_SHIFT) ? 0 : static_cast<char>(vk);
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
    {
        return static_cast<char>('0' + (vk - VK_NUMPAD0));
    }
    switch (vk)
    {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return 0x08;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DIVIDE: return '/';
    case VK_DECIMAL: return '.';
    default: return 0;
    }
}

// A close request of the window system is served first, as the system this
// stands in for serves a message sent by another program before the input
// waiting in the queue: however much input waits, closing the window ends
// the game at once (the window's waiting messages go with it).
bool TakeCloseRequest(MSG* pMsg, HWND hWnd, UINT uMin, UINT uMax, bool bRemove)
{
    if (!IsInFilter(WM_CLOSE, uMin, uMax))
    {
        return false;
    }
    for (u32 i = 0; i < GetWindowCount(); ++i)
    {
        HWND hCandidate = GetWindowAt(i);
        if ((!hWnd || hCandidate == hWnd) && hCandidate->m_bCloseRequested)
        {
            *pMsg = MakeMessage(hCandidate, WM_CLOSE, 0, 0);
            if (bRemove)
            {
                hCandidate->m_bCloseRequested = false;
            }
            return true;
        }
    }
    return false;
}

bool TakePaint(MSG* pMsg, HWND hWnd, UINT uMin, UINT uMax)
{
    if (!IsInFilter(WM_PAINT, uMin, uMax))
    {
        return false;
    }
    for (u32 i = 0; i < GetWindowCount(); ++i)
    {
        HWND hCandidate = GetWindowAt(i);
        const bool bShown = (SDL_GetWindowFlags(hCandidate->m_pSdlWindow) & SDL_WINDOW_SHOWN) != 0;
        if ((!hWnd || hCandidate == hWnd) && hCandidate->m_bNeedsPaint && bShown)
        {
            *pMsg = MakeMessage(hCandidate, WM_PAINT, 0, 0);
            return true;
        }
    }
    return false;
}

LRESULT SystemCommand(HWND hWnd, WPARAM command)
{
    SDL_Window* pWindow = GetSdlWindow(hWnd);
    if (!pWindow)
    {
        return 0;
    }
    const bool bMinimized = (SDL_GetWindowFlags(pWindow) & SDL_WINDOW_MINIMIZED) != 0;
    if (command == SC_MINIMIZE && !bMinimized)
    {
        SDL_MinimizeWindow(pWindow);
    }
    else if (command == SC_RESTORE && bMinimized)
    {
        SDL_RestoreWindow(pWindow);
    }
    else if (command == SC_CLOSE)
    {
        hWnd->m_pfnWndProc(hWnd, WM_CLOSE, 0, 0);
    }
    return 0;
}

// SDL's own idea of the pointer, without asking the window system: where it
// was over the window that had it last.
POINT CachedCursorPosition()
{
    POINT point = {0, 0};
    SDL_Window* pFocus = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetMouseFocus() : nullptr;
    if (pFocus)
    {
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(pFocus, &x, &y);
        int mouseX = 0;
        int mouseY = 0;
        SDL_GetMouseState(&mouseX, &mouseY);
        point = {x + mouseX, y + mouseY};
    }
    return point;
}
} // namespace

MSG MakeMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return MSG{hWnd, uMsg, wParam, lParam, timeGetTime(), CachedCursorPosition()};
}

void ReleaseMessageKeys()
{
    for (u8& u8Key : s_u8MessageKeys)
    {
        u8Key &= static_cast<u8>(~KEY_DOWN);
    }
}

BOOL PeekMessageA(MSG* pMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (!pMsg)
    {
        return FALSE;
    }
    PumpEvents();
    TakeInOtherThreadPosts();
    const bool bRemove = (wRemoveMsg & PM_REMOVE) != 0;
    if (TakeCloseRequest(pMsg, hWnd, wMsgFilterMin, wMsgFilterMax, bRemove))
    {
        return TRUE;
    }
    if (GetMessageQueue().Take(pMsg, hWnd, wMsgFilterMin, wMsgFilterMax, bRemove))
    {
        if (bRemove && IsKeyMessage(pMsg->message))
        {
            TrackMessageKey(*pMsg);
        }
        return TRUE;
    }
    // A window stays in need of paint until it is validated, so WM_PAINT is
    // never removed here.
    if (TakePaint(pMsg, hWnd, wMsgFilterMin, wMsgFilterMax))
    {
        return TRUE;
    }
    // WM_QUIT ignores the number filter but belongs to no window.
    if (s_bQuitPosted && !hWnd)
    {
        *pMsg = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(s_nQuitCode), 0);
        if (bRemove)
        {
            s_bQuitPosted = false;
        }
        return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG* pMsg)
{
    if (!pMsg || !IsKeyMessage(pMsg->message))
    {
        return FALSE;
    }
    const bool bSystem = pMsg->message == WM_SYSKEYDOWN;
    if (pMsg->message == WM_KEYDOWN || bSystem)
    {
        const char character = CharacterOf(pMsg->wParam & 0xFF, bSystem);
        if (character)
        {
            if (bSystem)
            {
                GetInputState().ExpectSystemCharacter(ScanCodeOf(pMsg->lParam));
            }
            GetMessageQueue().PostFront(MakeMessage(pMsg->hwnd, bSystem ? WM_SYSCHAR : WM_CHAR,
                                                    static_cast<u8>(character), pMsg->lParam));
        }
    }
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* pMsg)
{
    if (!pMsg || !IsWindow(pMsg->hwnd))
    {
        return 0;
    }
    if (pMsg->message == WM_SYSKEYDOWN || pMsg->message == WM_SYSCHAR)
    {
        return DispatchSystemKey(pMsg);
    }
    return pMsg->hwnd->m_pfnWndProc(pMsg->hwnd, pMsg->message, pMsg->wParam, pMsg->lParam);
}

BOOL PostMessageA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (std::this_thread::get_id() != s_MainThreadId)
    {
        return PostFromOtherThread(hWnd, uMsg, wParam, lParam);
    }
    if (hWnd && !IsWindow(hWnd))
    {
        return FALSE;
    }
    return GetMessageQueue().Post(MakeMessage(hWnd, uMsg, wParam, lParam)) ? TRUE : FALSE;
}

void PostQuitMessage(int nExitCode)
{
    s_bQuitPosted = true;
    s_nQuitCode = nExitCode;
}

LRESULT DefWindowProcA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    NoteDefaulted(hWnd, uMsg, wParam, lParam);
    if (!IsWindow(hWnd))
    {
        return 0;
    }
    switch (uMsg)
    {
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_PAINT:
        ValidateRect(hWnd, nullptr);
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT)
        {
            SetCursor(hWnd->m_hCursor);
            return TRUE;
        }
        return FALSE;
    case WM_SYSCOMMAND:
        return SystemCommand(hWnd, wParam & 0xFFF0u);
    default:
        return 0;
    }
}

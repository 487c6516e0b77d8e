#pragma once
// The window messages and the program's message queue.
//
// Window-system events become messages in one queue, in the order they
// arrived; PeekMessageA hands out one message per call. Events are fetched
// whenever PeekMessageA runs and whenever an input device reads its state
// (from the system itself at most once a millisecond), so the devices see
// input at once even while messages wait in the queue. Key messages follow the keyboard by position (scan code in
// lParam) and by the layout (the virtual key of letters), characters come
// from the key, not from a text input method, and holding a key repeats its
// key-down message after REPEAT_DELAY_MS every REPEAT_INTERVAL_MS, modifier
// keys included, as long as it is the last key pressed. Alt (held, or the key
// itself) and F10 turn key messages into their system forms. Losing the focus
// reports every key and mouse button released to the input devices.
//
// Motion comes coalesced: a WM_MOVE or WM_SETCURSOR still waiting in the
// queue for the same window takes the news instead of a second message, and
// an auto-repeat of a key whose message still waits adds to its repeat count,
// so that input never piles up faster than the keys change. A close request
// of the window system (its close button, a quit, the window destroyed by
// another program) is taken before anything else that waits, and never finds
// the queue full.
// WM_PAINT and WM_QUIT are not queued: WM_PAINT comes when nothing else
// waits and a shown window needs painting, WM_QUIT after that once it was
// posted.

#include "platform/win32/Window.h"

struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

constexpr UINT WM_NULL = 0x0000u;
constexpr UINT WM_DESTROY = 0x0002u;
constexpr UINT WM_MOVE = 0x0003u;
constexpr UINT WM_PAINT = 0x000Fu;
constexpr UINT WM_CLOSE = 0x0010u;
constexpr UINT WM_QUIT = 0x0012u;
constexpr UINT WM_SETCURSOR = 0x0020u;
constexpr UINT WM_DISPLAYCHANGE = 0x007Eu;
constexpr UINT WM_KEYDOWN = 0x0100u;
constexpr UINT WM_KEYUP = 0x0101u;
constexpr UINT WM_CHAR = 0x0102u;
constexpr UINT WM_SYSKEYDOWN = 0x0104u;
constexpr UINT WM_SYSKEYUP = 0x0105u;
constexpr UINT WM_SYSCHAR = 0x0106u;
constexpr UINT WM_SYSCOMMAND = 0x0112u;
constexpr UINT WM_MOUSEMOVE = 0x0200u;
constexpr UINT WM_ENTERMENULOOP = 0x0211u;
constexpr UINT WM_EXITMENULOOP = 0x0212u;
constexpr UINT WM_ENTERSIZEMOVE = 0x0231u;
constexpr UINT WM_EXITSIZEMOVE = 0x0232u;
constexpr UINT WM_APP = 0x8000u;

// WM_SYSCOMMAND commands (wParam).
constexpr WPARAM SC_SIZE = 0xF000u;
constexpr WPARAM SC_MOVE = 0xF010u;
constexpr WPARAM SC_MINIMIZE = 0xF020u;
constexpr WPARAM SC_MAXIMIZE = 0xF030u;
constexpr WPARAM SC_CLOSE = 0xF060u;
constexpr WPARAM SC_KEYMENU = 0xF100u;
constexpr WPARAM SC_RESTORE = 0xF120u;
constexpr WPARAM SC_SCREENSAVE = 0xF140u;
constexpr WPARAM SC_MONITORPOWER = 0xF170u;

// WM_SETCURSOR: the low word of lParam is the hit-test code.
constexpr WORD HTCLIENT = 1;

// Key message lParam: bits 0-15 repeat count, 16-23 scan code, 24 extended
// key, 29 Alt held, 30 the key was down before, 31 the key is being released.
constexpr LPARAM KF_EXTENDED_BIT = 1 << 24;
constexpr LPARAM KF_ALTDOWN_BIT = 1 << 29;
constexpr LPARAM KF_REPEAT_BIT = 1 << 30;
constexpr LPARAM KF_UP_BIT = static_cast<LPARAM>(1u << 31);

constexpr DWORD REPEAT_DELAY_MS = 500;
constexpr DWORD REPEAT_INTERVAL_MS = 33;

// PeekMessageA removal.
constexpr UINT PM_NOREMOVE = 0x0000u;
constexpr UINT PM_REMOVE = 0x0001u;

// Posted messages wait in a queue of this many; posting to a full queue
// fails, and input that finds it full is dropped.
constexpr UINT MESSAGE_QUEUE_CAPACITY = 10000;

constexpr WORD LOWORD(LPARAM value)
{
    return static_cast<WORD>(static_cast<std::uintptr_t>(value) & 0xFFFFu);
}
constexpr WORD HIWORD(LPARAM value)
{
    return static_cast<WORD>((static_cast<std::uintptr_t>(value) >> 16) & 0xFFFFu);
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high)
{
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}

// Takes the first message for hWnd (null: any window and the thread's own
// messages) whose number lies in [wMsgFilterMin, wMsgFilterMax] (both 0: any)
// without waiting; FALSE when there is none.
BOOL PeekMessageA(MSG* pMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// A key-down message of a key that types a character puts WM_CHAR (or, for
// the system form, WM_SYSCHAR) first in the queue. Letters follow Shift and
// Caps Lock as of the messages taken so far, and Ctrl turns them into control
// characters; digits, the space, Enter, Tab, Escape, Backspace and the keypad
// digits and operators type their character; other keys, and digits with
// Shift, type none.
// TRUE for every key message.
BOOL TranslateMessage(const MSG* pMsg);
// Calls the window procedure of the message's window; 0 for a message without
// a live window. A WM_SYSKEYDOWN or WM_SYSCHAR that the procedure does not
// pass on to DefWindowProcA is a combination the window handled: its key
// reads released to the keyboard device until it is let go.
LRESULT DispatchMessageA(const MSG* pMsg);
// Appends a message for a live window, or for the thread when hWnd is null.
// Any thread may post: a post from another thread than the main one joins the
// queue when the main thread next looks for messages (and is dropped when its
// window has gone by then).
BOOL PostMessageA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// WM_QUIT with the code, once nothing else waits.
void PostQuitMessage(int nExitCode);

// WM_CLOSE destroys the window; WM_SYSCOMMAND minimises, restores and closes;
// WM_PAINT validates; anything else is accepted with 0.
LRESULT DefWindowProcA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

#include "platform/win32/EventPump.h"

#include "platform/win32/InputState.h"
#include "platform/win32/KeyMap.h"
#include "platform/win32/MMSystem.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Messages.h"
#include "platform/win32/private/SdlWindow.h"
#include "platform/win32/VirtualKeys.h"
#include "platform/win32/WindowRecord.h"

#include <SDL.h>

namespace
{
constexpr u8 SCAN_LEFT_ALT = 0x38;
constexpr u8 SCAN_RIGHT_ALT = 0xB8;
constexpr s32 WHEEL_DELTA = 120;

// The last key pressed repeats while it is held, as a keyboard's typematic
// repeat does; SDL's own repeats are not used, since they leave out the
// modifier keys.
struct KeyRepeat
{
    bool m_bActive = false;
    HWND m_hWnd = nullptr;
    KeyMapping m_Key = {};
    u8 m_u8VirtualKey = 0;
    DWORD m_u32NextMs = 0;
};

KeyRepeat s_Repeat;

bool s_bGathered = false;
DWORD s_u32GatheredMs = 0;

// Where input goes that SDL does not address to one of our windows.
HWND TargetWindow(Uint32 u32WindowId)
{
    HWND hWnd = FindWindowBySdlId(u32WindowId);
    return hWnd ? hWnd : GetWindowAt(0);
}

bool IsAltHeld()
{
    const CInputState& state = GetInputState();
    return state.IsKeyDown(SCAN_LEFT_ALT) || state.IsKeyDown(SCAN_RIGHT_ALT);
}

bool IsAlt(u8 u8ScanCode)
{
    return u8ScanCode == SCAN_LEFT_ALT || u8ScanCode == SCAN_RIGHT_ALT;
}

LPARAM KeyParam(const KeyMapping& key, WORD u16Repeat, bool bWasDown, bool bUp)
{
    LPARAM lParam = u16Repeat | (static_cast<LPARAM>(key.m_u8ScanCode & 0x7F) << 16);
    if (key.m_u8ScanCode & 0x80)
    {
        lParam |= KF_EXTENDED_BIT;
    }
    if (IsAltHeld())
    {
        lParam |= KF_ALTDOWN_BIT;
    }
    if (bWasDown)
    {
        lParam |= KF_REPEAT_BIT;
    }
    if (bUp)
    {
        lParam |= KF_UP_BIT;
    }
    return lParam;
}

// Alt held, Alt itself and F10 make the system forms.
bool IsSystemKey(u8 u8VirtualKey)
{
    return IsAltHeld() || u8VirtualKey == VK_MENU || u8VirtualKey == VK_F1 + 9;
}

MSG KeyMessage(HWND hWnd, const KeyMapping& key, u8 u8VirtualKey, bool bDown, WORD u16Repeat, bool bWasDown)
{
    const bool bSystem = IsSystemKey(u8VirtualKey);
    const UINT uMsg = bDown ? (bSystem ? WM_SYSKEYDOWN : WM_KEYDOWN) : (bSystem ? WM_SYSKEYUP : WM_KEYUP);
    return MakeMessage(hWnd, uMsg, u8VirtualKey, KeyParam(key, u16Repeat, bWasDown, !bDown));
}

void OnKey(const SDL_KeyboardEvent& event)
{
    KeyMapping key;
    if (event.repeat || !LookUpKey(event.keysym.scancode, &key))
    {
        return;
    }
    const bool bDown = event.state == SDL_PRESSED;
    const u8 u8VirtualKey = VirtualKeyForKeycode(event.keysym.sym, key.m_u8VirtualKey);
    const bool bWithAlt = bDown && IsAltHeld() && !IsAlt(key.m_u8ScanCode);
    GetInputState().SetKey(key.m_u8ScanCode, bDown);
    if (bWithAlt)
    {
        GetInputState().HoldForWindow(key.m_u8ScanCode);
    }
    const HWND hWnd = TargetWindow(event.windowID);
    if (hWnd)
    {
        GetMessageQueue().Post(KeyMessage(hWnd, key, u8VirtualKey, bDown, 1, !bDown));
    }

    if (bDown)
    {
        s_Repeat = {true, hWnd, key, u8VirtualKey, timeGetTime() + REPEAT_DELAY_MS};
    }
    else if (s_Repeat.m_bActive && s_Repeat.m_Key.m_u8ScanCode == key.m_u8ScanCode)
    {
        StopKeyRepeat();
    }
}

void RepeatHeldKey()
{
    if (!s_Repeat.m_bActive || !IsWindow(s_Repeat.m_hWnd))
    {
        return;
    }
    const DWORD u32Now = timeGetTime();
    const s32 s32Late = static_cast<s32>(u32Now - s_Repeat.m_u32NextMs);
    if (s32Late < 0)
    {
        return;
    }
    // A late pump reports the repeats it missed in the count, not as a burst.
    const DWORD u32Count = 1 + static_cast<DWORD>(s32Late) / REPEAT_INTERVAL_MS;
    const WORD u16Count = static_cast<WORD>(u32Count > 0xFFFF ? 0xFFFF : u32Count);
    // While the game is slower than the repeat, the key's message still
    // waits: it takes the count, so that a held key never fills the queue.
    const MSG msg = KeyMessage(s_Repeat.m_hWnd, s_Repeat.m_Key, s_Repeat.m_u8VirtualKey, true, u16Count, true);
    CMessageQueue& queue = GetMessageQueue();
    if (!queue.FoldKeyRepeat(msg))
    {
        queue.Post(msg);
    }
    s_Repeat.m_u32NextMs = u32Now + REPEAT_INTERVAL_MS;
}

void OnWindowEvent(const SDL_WindowEvent& event)
{
    const HWND hWnd = FindWindowBySdlId(event.windowID);
    if (!hWnd)
    {
        return;
    }
    CMessageQueue& queue = GetMessageQueue();
    switch (event.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        hWnd->m_bCloseRequested = true;
        break;
    case SDL_WINDOWEVENT_MOVED:
        if (OnClientMoved(hWnd, event.data1, event.data2))
        {
            const LPARAM lParam = MAKELPARAM(static_cast<WORD>(event.data1), static_cast<WORD>(event.data2));
            queue.PostCoalesced(MakeMessage(hWnd, WM_MOVE, 0, lParam));
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        OnClientResized(hWnd, event.data1, event.data2);
        hWnd->m_bNeedsPaint = true;
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        hWnd->m_bNeedsPaint = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        queue.Post(MakeMessage(hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0));
        break;
    case SDL_WINDOWEVENT_RESTORED:
        queue.Post(MakeMessage(hWnd, WM_SYSCOMMAND, SC_RESTORE, 0));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        GetInputState().SetFocused(false);
        ReleaseMessageKeys();
        StopKeyRepeat();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        GetInputState().SetFocused(true);
        break;
    default:
        break;
    }
}

// SDL numbers the buttons left 1, middle 2, right 3, then the extra ones.
u32 MouseButtonIndex(Uint8 u8SdlButton)
{
    switch (u8SdlButton)
    {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return static_cast<u32>(u8SdlButton) - 1;
    }
}

void OnMouseMotion(const SDL_MouseMotionEvent& event)
{
    GetInputState().AddMouseMotion(event.xrel, event.yrel);
    const HWND hWnd = FindWindowBySdlId(event.windowID);
    if (hWnd)
    {
        GetMessageQueue().PostCoalesced(MakeMessage(hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWnd),
                                                    MAKELPARAM(HTCLIENT, static_cast<WORD>(WM_MOUSEMOVE))));
    }
}

void OnMouseWheel(const SDL_MouseWheelEvent& event)
{
    const s32 s32Sign = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    GetInputState().AddMouseWheel(event.y * WHEEL_DELTA * s32Sign);
}

void OnQuit()
{
    for (u32 i = 0; i < GetWindowCount(); ++i)
    {
        GetWindowAt(i)->m_bCloseRequested = true;
    }
}

// A window that another program destroyed closes as its close button
// would close it, once.
void CloseLostWindows()
{
    for (u32 i = 0; i < GetWindowCount(); ++i)
    {
        HWND hWnd = GetWindowAt(i);
        if (!hWnd->m_bLost && IsSystemWindowGone(hWnd->m_pSdlWindow))
        {
            hWnd->m_bLost = true;
            hWnd->m_bCloseRequested = true;
        }
    }
}

void HandleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(event.key);
        break;
    case SDL_MOUSEMOTION:
        OnMouseMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        GetInputState().SetMouseButton(MouseButtonIndex(event.button.button), event.button.state == SDL_PRESSED);
        break;
    case SDL_MOUSEWHEEL:
        OnMouseWheel(event.wheel);
        break;
    case SDL_WINDOWEVENT:
        OnWindowEvent(event.window);
        break;
    case SDL_QUIT:
        OnQuit();
        break;
    case SDL_SYSWMEVENT:
        OnSystemWindowEvent(event.syswm.msg);
        break;
    default:
        break;
    }
}
} // namespace

void PumpEvents()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
    {
        return;
    }
    // Asking the system for news costs microseconds (the joystick hot-plug
    // check alone is a system call), and a frame reads several devices:
    // once per millisecond is enough. What already waits in SDL's queue is
    // taken every time.
    const DWORD u32Now = timeGetTime();
    if (!s_bGathered || u32Now != s_u32GatheredMs)
    {
        SDL_PumpEvents();
        s_bGathered = true;
        s_u32GatheredMs = u32Now;
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    {
        HandleEvent(event);
    }
    CloseLostWindows();
    RepeatHeldKey();
}

void StopKeyRepeat()
{
    s_Repeat = KeyRepeat();
}

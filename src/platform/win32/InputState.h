#pragma once
// Layer-private: the keyboard and mouse as the event pump last saw them, read
// by the DirectInput devices. While the window system has no focus, every
// key and button reads released.
//
// A key pressed while Alt is held may be a combination that the window
// handles (Alt+Enter, the Alt+letter keys): the keyboard device does not see
// it down until the window procedure has passed its messages on to the
// default procedure. One that the window procedure handled stays hidden
// until the key is let go, so that the combination never reaches the game
// as the key alone. The pump sees the key before the message loop hands its
// messages out, hence the wait.

#include "core/Types.h"

class CInputState
{
public:
    static constexpr u32 NUM_KEYS = 256;
    static constexpr u32 NUM_MOUSE_BUTTONS = 8;
    static constexpr u8 DOWN = 0x80;

    // A key pressed or let go; either ends what held it back from the device.
    void SetKey(u8 u8ScanCode, bool bDown);
    bool IsKeyDown(u8 u8ScanCode) const { return m_u8Keys[u8ScanCode] != 0; }
    // The 256 key bytes as the keyboard device reads them: a key held back
    // for the window reads released.
    void CopyDeviceKeys(u8* pKeys) const;

    // The key just pressed went down while Alt was held.
    void HoldForWindow(u8 u8ScanCode);
    // Translating the key's system key message made a system character,
    // whose dispatch decides instead.
    void ExpectSystemCharacter(u8 u8ScanCode);
    // The key's system key or system character message was dispatched;
    // bHandled: the window procedure did not pass it on to the default
    // procedure.
    void OnSystemKeyDispatched(u8 u8ScanCode, bool bCharacter, bool bHandled);

    void SetMouseButton(u32 u32Button, bool bDown);
    const u8* GetMouseButtons() const { return m_u8MouseButtons; }
    void AddMouseMotion(s32 s32X, s32 s32Y);
    void AddMouseWheel(s32 s32Z);
    // Motion and wheel summed since the last call, which starts new sums.
    void TakeMouseMotion(s32* pX, s32* pY, s32* pZ);

    void SetFocused(bool bFocused);
    bool IsFocused() const { return m_bFocused; }

    // Every key and button up, motion forgotten: the layer starts afresh.
    void Reset();

private:
    void ReleaseAll();

    // Why a key that is down reads released to the device.
    enum Hold : u8
    {
        HOLD_NONE,
        HOLD_UNTIL_DEFAULTED, // its system key message is still to come
        HOLD_UNTIL_CHARACTER, // its system character is still to come
        HOLD_UNTIL_RELEASED,  // the window handled it
    };

    u8 m_u8Keys[NUM_KEYS] = {};
    u8 m_u8Holds[NUM_KEYS] = {};
    u8 m_u8MouseButtons[NUM_MOUSE_BUTTONS] = {};
    s32 m_s32MouseX = 0;
    s32 m_s32MouseY = 0;
    s32 m_s32MouseZ = 0;
    bool m_bFocused = true;
};

CInputState& GetInputState();

#pragma once
// Layer-private: the keyboard and mouse as the event pump last saw them, read
// by the DirectInput devices. While the window system has no focus, every
// key and button reads released.

#include "core/Types.h"

class CInputState
{
public:
    static constexpr u32 NUM_KEYS = 256;
    static constexpr u32 NUM_MOUSE_BUTTONS = 8;
    static constexpr u8 DOWN = 0x80;

    void SetKey(u8 u8ScanCode, bool bDown);
    bool IsKeyDown(u8 u8ScanCode) const { return m_u8Keys[u8ScanCode] != 0; }
    const u8* GetKeys() const { return m_u8Keys; }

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

    u8 m_u8Keys[NUM_KEYS] = {};
    u8 m_u8MouseButtons[NUM_MOUSE_BUTTONS] = {};
    s32 m_s32MouseX = 0;
    s32 m_s32MouseY = 0;
    s32 m_s32MouseZ = 0;
    bool m_bFocused = true;
};

CInputState& GetInputState();

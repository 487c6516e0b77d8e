#pragma once
// The system keyboard as state bytes by DirectInput scan code.

#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/dinput8/DInput.h"

constexpr u32 NUM_KEYBOARD_KEYS = 256;

class CKeyboard : public CStdInterface
{
public:
    CKeyboard();
    ~CKeyboard();
    CKeyboard(const CKeyboard&) = delete;
    CKeyboard& operator=(const CKeyboard&) = delete;

    bool Clear() override;
    bool Release() override;

    // Creates the device through g_Input and binds it to g_hWnd, shared and
    // in the foreground; the first poll acquires it.
    bool Init();
    // A failed read leaves the state bytes as they were.
    bool Poll();

    IDirectInputDevice8A* m_pDID;
    u8 m_u8RawState[NUM_KEYBOARD_KEYS];
    u8 m_u8State[NUM_KEYBOARD_KEYS];
};

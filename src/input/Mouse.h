#pragma once
// The system mouse as state bytes: buttons 0-7, then the wheel turned up (8)
// and down (9) in this poll; and the motion of the last poll.

#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/dinput8/DInput.h"

constexpr u32 NUM_MOUSE_STATES = 10;
constexpr u32 NUM_MOUSE_BUTTONS = 8;
constexpr u32 MOUSE_WHEEL_UP = 8;
constexpr u32 MOUSE_WHEEL_DOWN = 9;

class CMouse : public CStdInterface
{
public:
    CMouse();
    ~CMouse();
    CMouse(const CMouse&) = delete;
    CMouse& operator=(const CMouse&) = delete;

    bool Clear() override;
    bool Release() override;

    // Creates the device through g_Input and binds it to g_hWnd, shared and
    // in the foreground; the first poll acquires it.
    bool Init();
    // A failed poll leaves the state bytes and motion as they were.
    bool Poll();
    void ClearState();

    IDirectInputDevice8A* m_pDID;
    DIMOUSESTATE2 m_MS;
    u8 m_u8State[NUM_MOUSE_STATES];
    s32 m_s32X;
    s32 m_s32Y;
    s32 m_s32Z;
};

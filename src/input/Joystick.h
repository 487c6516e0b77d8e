#pragma once
// One attached game controller as state bytes: buttons 0-31, then the stick
// pushed right (32), left (33), down (34) and up (35) beyond its dead zone;
// with a constant-force effect when the controller has force feedback.

#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/dinput8/DInput.h"

#include <string>

constexpr u32 NUM_JOYSTICK_STATES = 36;
constexpr u32 NUM_JOYSTICK_BUTTONS = 32;
constexpr u32 JOYSTICK_RIGHT = 32;
constexpr u32 JOYSTICK_LEFT = 33;
constexpr u32 JOYSTICK_DOWN = 34;
constexpr u32 JOYSTICK_UP = 35;

// Axes read from -JOYSTICK_AXIS_RANGE to JOYSTICK_AXIS_RANGE, 0 inside the
// dead zone (in ten-thousandths of the range).
constexpr LONG JOYSTICK_AXIS_RANGE = 1000;
constexpr DWORD JOYSTICK_DEAD_ZONE = 3000;

class CJoystick : public CStdInterface
{
public:
    CJoystick();
    ~CJoystick();
    CJoystick(const CJoystick&) = delete;
    CJoystick& operator=(const CJoystick&) = delete;

    bool Clear() override;
    bool Release() override;

    // Creates the device of the enumerated instance through g_Input, held
    // exclusively by g_hWnd in the foreground, sets up its axes and, with
    // force feedback, its effect. A failure leaves the object clear.
    bool Init(const DIDEVICEINSTANCEA* pDIDI);
    // A failed poll leaves the state bytes as they were.
    bool Poll();
    bool InitFeedbackEffect();
    // Plays the effect once, for duration x 100000 microseconds at gain x
    // 10000 (at most 10000); only for a joystick in use with an effect.
    bool PlayFeedbackEffect(float fDuration, float fGain);

    IDirectInputDevice8A* m_pDID;
    IDirectInputEffect* m_pDIEffect;
    bool m_bForceFeedback;
    bool m_bInUse;
    std::string m_ProductName;
    std::string m_DisplayName;
    DIJOYSTATE m_JS;
    u8 m_u8State[NUM_JOYSTICK_STATES];
    bool m_bXAxis;
    bool m_bYAxis;
    bool m_bZAxis;
    bool m_bRzAxis;

private:
    // Lets go of a device whose set-up failed; always false.
    bool FailInit();
};

// Sets up each axis of the joystick given as the context: its range and dead
// zone, and which axis it is.
BOOL EnumObjectsCallback(LPCDIDEVICEOBJECTINSTANCEA pdidoi, LPVOID pContext);

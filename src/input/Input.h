#pragma once
// The seven actions that gameplay reads, computed once a frame from the
// keyboard, the mouse and the selected joystick through one binding each.
//
// An input code names one key, button or pseudo-button: the device in the
// high byte (1 keyboard, 2 mouse, 3 joystick), its index in the low byte
// (scan code, mouse state, joystick state); 0 is no input.

#include "core/StdInterface.h"
#include "core/Types.h"
#include "input/Joystick.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "platform/dinput8/DInput.h"

#include <string>

enum Action : u32
{
    ACTION_MOVE_UP,
    ACTION_MOVE_LEFT,
    ACTION_MOVE_DOWN,
    ACTION_MOVE_RIGHT,
    ACTION_JUMP,
    ACTION_ATTACK_SWORD,
    ACTION_ATTACK_SHURIKEN,
    NUM_ACTIONS
};

// The action names in action order, then an empty one.
extern const std::string g_ActionNames[NUM_ACTIONS + 1];

constexpr u32 MAX_JOYSTICKS = 8;
constexpr u16 INPUT_DEVICE_KEYBOARD = 0x100;
constexpr u16 INPUT_DEVICE_MOUSE = 0x200;
constexpr u16 INPUT_DEVICE_JOYSTICK = 0x300;

class CInput : public CStdInterface
{
public:
    CInput();
    ~CInput();
    CInput(const CInput&) = delete;
    CInput& operator=(const CInput&) = delete;

    bool Clear() override;
    bool Release() override;

    // DirectInput, the keyboard, the mouse and up to MAX_JOYSTICKS attached
    // game controllers, with their display names. A failure lets go of what
    // was made and leaves the object not ready: the game then runs without
    // input.
    bool Init();
    // Polls and maps the bindings to the action states; false, touching
    // nothing, when not ready. While the hold-off is set, the actions read 0
    // until one of them is pressed afresh.
    bool Update();
    // The code of the first fresh press (keyboard, then mouse, then the
    // selected joystick), or 0; with bPoll the devices are polled first.
    u16 GetPressedCode(bool bPoll);
    void PlayFeedbackEffect(float fDuration, float fGain);
    void ClearState();

    IDirectInput8A* GetInterface() const { return m_pDI; }

    CKeyboard m_Keyboard;
    CMouse m_Mouse;
    CJoystick m_Joysticks[MAX_JOYSTICKS];
    IDirectInput8A* m_pDI;
    u16 m_u16Bindings[NUM_ACTIONS];
    u8 m_u8Actions[NUM_ACTIONS];
    bool m_bHoldOff;
    u32 m_u32JoystickCount = 0;
    s32 m_s32SelectedJoystick;

private:
    // The selected joystick, or null when none is selected.
    CJoystick* SelectedJoystick();
    void ReleaseDevices();
    void NameJoysticks();
    // The state byte a binding reads; false when it reads nothing this frame.
    bool ReadBinding(u16 u16Code, const CJoystick* pJoystick, u8* pState) const;
    void ApplyHoldOff();
};

extern CInput g_Input;

// The enumeration callback of Init: one joystick per attached controller.
BOOL EnumJoysticks(LPCDIDEVICEINSTANCEA pDIDI, LPVOID pContext);

#include "app/BindingSet.h"

#include "core/Config.h"
#include "input/Input.h"

#include <cstring>

void SelectBindingSet(CInput& input, const CConfig& config)
{
    const bool bJoystick = input.m_u32JoystickCount > 0;
    if (bJoystick)
    {
        input.m_s32SelectedJoystick = 0;
    }
    // Case counts: "keyboard" names no device and so means the joystick.
    const bool bJoypad = bJoystick && config.m_InputDevice != "Keyboard";
    static_assert(sizeof(input.m_u16Bindings) == sizeof(config.m_u16KeyboardBindings));
    const u16* pBindings = bJoypad ? config.m_u16JoypadBindings : config.m_u16KeyboardBindings;
    std::memcpy(input.m_u16Bindings, pBindings, sizeof(input.m_u16Bindings));
    if (bJoypad)
    {
        // Nothing else marks a joystick in use.
        input.m_Joysticks[input.m_s32SelectedJoystick].m_bInUse = true;
    }
}

/*
 * Rebinds the configured device's actions from the menu. A code's high byte names its device and
 * its low byte the input. BindInput writes an accepted code into both the configuration's set and
 * g_Input's live set. A cancel code or an unusable one leaves both untouched.
 */
#include "ui/InputBinding.h"

#include "core/Config.h"
#include "input/Input.h"
#include "input/InputNames.h"
#include "ui/InputDeviceChoice.h"

const char* const KEY_UNAVAILABLE = "Key Unavailable";

namespace
{
constexpr u8 CANCEL_INDEX = 1;

// The set of the configured device, which the menu shows and rebinds.
u16* ConfiguredBindings()
{
    return IsKeyboardConfigured() ? g_Config.m_u16KeyboardBindings : g_Config.m_u16JoypadBindings;
}

// The device whose codes the configured set takes.
u16 ConfiguredDevice()
{
    return IsKeyboardConfigured() ? INPUT_DEVICE_KEYBOARD : INPUT_DEVICE_JOYSTICK;
}

// A code is bindable only when its high byte is the configured device's and it has a name that the
// configuration can keep.
bool IsBindableCode(u16 u16Code)
{
    if ((u16Code & 0xFF00u) != ConfiguredDevice())
    {
        return false;
    }
    const std::string* pName = GetInputName(u16Code);
    return pName && CConfig::CanKeepInputName(*pName);
}
} // namespace

bool IsBindableAction(u32 u32Action)
{
    return u32Action < NUM_ACTIONS;
}

const char* WaitingForInputText()
{
    return IsKeyboardConfigured() ? "press a key" : "press a button";
}

const char* ConfiguredBindingName(u32 u32Action)
{
    if (!IsBindableAction(u32Action))
    {
        return KEY_UNAVAILABLE;
    }
    const std::string* pName = GetInputName(ConfiguredBindings()[u32Action]);
    return pName ? pName->c_str() : KEY_UNAVAILABLE;
}

BindOutcome BindInput(u32 u32Action, u16 u16Code)
{
    // Input is held off on every outcome, cancel included.
    g_Input.m_bHoldOff = true;
    // Cancel is tested on the low byte alone, before the device check, so an index of 1 on any
    // device cancels.
    if ((u16Code & 0xFFu) == CANCEL_INDEX)
    {
        return BIND_CANCELLED;
    }
    if (!IsBindableAction(u32Action) || !IsBindableCode(u16Code))
    {
        // An unusable action or code keeps the menu waiting rather than failing, so the player can
        // simply press again.
        return BIND_WAITING;
    }
    ConfiguredBindings()[u32Action] = u16Code;
    g_Input.m_u16Bindings[u32Action] = u16Code;
    return BIND_DONE;
}

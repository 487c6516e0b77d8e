/*
 * Turns the options menu's device number into the live input setup: joysticks take 0 to N - 1 and
 * the keyboard takes N, where N is the input system's joystick count. Stepping and finding only
 * compute numbers. UseInputDevice applies one: it names the device in the configuration, copies
 * that kind's stored binding set into the live bindings and, for a joystick, marks it selected.
 */
#include "ui/InputDeviceChoice.h"

#include "core/Config.h"
#include "input/Input.h"

#include <cstring>

const char* const KEYBOARD_DEVICE_NAME = "Keyboard";

namespace
{
constexpr size_t SHOWN_NAME_LENGTH = 25;

u32 JoystickCount()
{
    return g_Input.m_u32JoystickCount;
}

void UseBindings(const u16* pBindings)
{
    static_assert(sizeof(g_Input.m_u16Bindings) == sizeof(g_Config.m_u16KeyboardBindings));
    std::memcpy(g_Input.m_u16Bindings, pBindings, sizeof(g_Input.m_u16Bindings));
}
} // namespace

bool IsKeyboardConfigured()
{
    return g_Config.m_InputDevice == KEYBOARD_DEVICE_NAME;
}

u32 FindConfiguredInputDevice()
{
    if (IsKeyboardConfigured())
    {
        return JoystickCount();
    }
    for (u32 i = 0; i < JoystickCount(); ++i)
    {
        if (g_Input.m_Joysticks[i].m_DisplayName == g_Config.m_InputDevice)
        {
            return i;
        }
    }
    return 0;
}

u32 StepInputDevice(u32 u32Index, bool bUp)
{
    if (bUp)
    {
        return u32Index + 1;
    }
    // With 2 joysticks, down from 0 gives 2, the keyboard, and up from 2 gives 3, which
    // UseInputDevice wraps to joystick 0.
    return u32Index == 0 ? JoystickCount() : u32Index - 1;
}

u32 UseInputDevice(u32 u32Index, std::string& text)
{
    const u32 u32Keyboard = JoystickCount();
    // Any number past the keyboard, as stepping up from it yields, falls back to joystick 0.
    const u32 u32Device = u32Index > u32Keyboard ? 0 : u32Index;
    if (u32Device == u32Keyboard)
    {
        text = KEYBOARD_DEVICE_NAME;
        g_Config.m_InputDevice = KEYBOARD_DEVICE_NAME;
        UseBindings(g_Config.m_u16KeyboardBindings);
        return u32Device;
    }
    const CJoystick& joystick = g_Input.m_Joysticks[u32Device];
    g_Config.m_InputDevice = joystick.m_DisplayName;
    text = ShortJoystickName(joystick.m_DisplayName);
    g_Input.m_s32SelectedJoystick = static_cast<s32>(u32Device);
    UseBindings(g_Config.m_u16JoypadBindings);
    return u32Device;
}

std::string ShortJoystickName(const std::string& name)
{
    if (name.size() <= SHOWN_NAME_LENGTH)
    {
        return name;
    }
    const size_t length = name[SHOWN_NAME_LENGTH - 1] == ' ' ? SHOWN_NAME_LENGTH - 1 : SHOWN_NAME_LENGTH;
    return name.substr(0, length) + "...";
}

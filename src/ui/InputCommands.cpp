// The input commands: the device the player plays with, and rebinding an
// action to the next input pressed.

#include "input/Input.h"
#include "ui/InputBinding.h"
#include "ui/InputDeviceChoice.h"
#include "ui/Menu.h"
#include "ui/MenuCommandActions.h"
#include "ui/MenuCommands.h"
#include "ui/MenuOption.h"

namespace
{
void StopWaiting(CMenuOption& option)
{
    g_bWaitingForInput = false;
    option.m_pOwner->m_bCapturing = false;
}

void StartWaiting(CMenuOption& option)
{
    g_bWaitingForInput = true;
    option.m_Element.m_Text = WaitingForInputText();
    option.m_pOwner->m_bCapturing = true;
}

void TakePressedInput(CMenuOption& option, u32 u32Action)
{
    const u16 u16Code = g_Input.GetPressedCode(false);
    if (u16Code == 0)
    {
        return;
    }
    switch (BindInput(u32Action, u16Code))
    {
    case BIND_CANCELLED:
        g_bWaitingForInput = false;
        // The option shows its binding again.
        option.m_pOwner->RefreshOptions();
        option.m_pOwner->m_bCapturing = false;
        break;
    case BIND_DONE:
        StopWaiting(option);
        option.m_Element.m_Text = ConfiguredBindingName(u32Action);
        break;
    case BIND_WAITING:
        break;
    }
}
} // namespace

void ChooseInputDevice(CMenuOption* pOption, u32 u32Kind)
{
    if (u32Kind == MENU_CALL_SELECT)
    {
        return;
    }
    u32& u32Index = pOption->m_Data[0].m_u32Value;
    if (u32Kind == MENU_CALL_REFRESH)
    {
        u32Index = FindConfiguredInputDevice();
    }
    else if (u32Kind == MENU_CALL_DECREMENT || u32Kind == MENU_CALL_INCREMENT)
    {
        u32Index = StepInputDevice(u32Index, u32Kind == MENU_CALL_INCREMENT);
    }
    u32Index = UseInputDevice(u32Index, pOption->m_Element.m_Text);
    // The binding options show the new device's set; a refresh is already
    // one of all the options.
    if (u32Kind != MENU_CALL_REFRESH)
    {
        pOption->m_pOwner->RefreshOptions();
    }
}

void SetInput(CMenuOption* pOption, u32 u32Kind)
{
    const u32 u32Action = pOption->m_Data[0].m_u32Value;
    if (u32Kind == MENU_CALL_REFRESH)
    {
        pOption->m_Element.m_Text = ConfiguredBindingName(u32Action);
    }
    else if (g_bWaitingForInput)
    {
        TakePressedInput(*pOption, u32Action);
    }
    else if (u32Kind == MENU_CALL_SELECT && IsBindableAction(u32Action))
    {
        StartWaiting(*pOption);
    }
}

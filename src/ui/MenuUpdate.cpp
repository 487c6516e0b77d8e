// A menu's frame: its events, then the player's keys and joystick buttons.

#include "ui/Menu.h"

#include "input/Input.h"
#include "input/StateByte.h"

namespace
{
// What the arrows asked for this frame; at most one of them counts.
enum Navigation
{
    NAVIGATION_NONE,
    NAVIGATION_PREVIOUS,
    NAVIGATION_NEXT,
    NAVIGATION_CHANGE_DOWN,
    NAVIGATION_CHANGE_UP
};

// The key and the joystick button of each navigation, by layout.
struct NavigationInput
{
    Navigation m_eNavigation;
    u32 m_u32Key[2];    // vertical, horizontal
    u32 m_u32Button[2]; // vertical, horizontal
};

// In the order they are tested: the first fresh press wins.
constexpr NavigationInput NAVIGATION_INPUTS[] = {
    {NAVIGATION_PREVIOUS, {MENU_KEY_UP, MENU_KEY_LEFT}, {JOYSTICK_UP, JOYSTICK_LEFT}},
    {NAVIGATION_NEXT, {MENU_KEY_DOWN, MENU_KEY_RIGHT}, {JOYSTICK_DOWN, JOYSTICK_RIGHT}},
    {NAVIGATION_CHANGE_DOWN, {MENU_KEY_LEFT, MENU_KEY_UP}, {JOYSTICK_LEFT, JOYSTICK_UP}},
    {NAVIGATION_CHANGE_UP, {MENU_KEY_RIGHT, MENU_KEY_DOWN}, {JOYSTICK_RIGHT, JOYSTICK_DOWN}},
};

constexpr u32 JOYSTICK_SELECT_BUTTON = 0;

// Menus read the selected joystick, else the first one, else nothing.
const u8* MenuJoystickStates()
{
    static const u8 s_u8Released[NUM_JOYSTICK_STATES] = {};
    const s32 s32Selected = g_Input.m_s32SelectedJoystick;
    if (s32Selected >= 0 && s32Selected < static_cast<s32>(MAX_JOYSTICKS) && g_Input.m_Joysticks[s32Selected].m_bReady)
    {
        return g_Input.m_Joysticks[s32Selected].m_u8State;
    }
    if (g_Input.m_Joysticks[0].m_bReady)
    {
        return g_Input.m_Joysticks[0].m_u8State;
    }
    return s_u8Released;
}

Navigation ReadNavigation(u32 u32Layout, const u8* pKeys, const u8* pButtons)
{
    const u32 u32Column = u32Layout == MENU_LAYOUT_HORIZONTAL ? 1 : 0;
    for (const NavigationInput& input : NAVIGATION_INPUTS)
    {
        if (IsFreshPress(pKeys[input.m_u32Key[u32Column]]) || IsFreshPress(pButtons[input.m_u32Button[u32Column]]))
        {
            return input.m_eNavigation;
        }
    }
    return NAVIGATION_NONE;
}
} // namespace

void CMenu::Update()
{
    m_EventList.Update();
    if (m_bFinishing && m_pCurrentExitList)
    {
        m_pCurrentExitList->Update();
    }
    const u8* pKeys = g_Input.m_Keyboard.m_u8State;
    const u8* pButtons = MenuJoystickStates();
    if (m_Options.empty())
    {
        UpdateEscapeOnly(pKeys);
        return;
    }
    if (m_u32Selection >= m_Options.size())
    {
        m_u32Selection = 0;
    }
    m_Options[m_u32Selection]->m_bPressed = false;
    m_EscapeOption.m_bPressed = false;
    const CMenuOption& selected = *m_Options[m_u32Selection];
    m_Selector.m_fX = selected.m_vPosition.x + m_vSelectorOffset.x;
    m_Selector.m_fY = selected.m_vPosition.y + m_vSelectorOffset.y;
    UpdateSelected(pKeys, pButtons);
}

void CMenu::GetInputStates(const u8*& pButtons, const u8*& pKeys) const
{
    pButtons = MenuJoystickStates();
    pKeys = g_Input.m_Keyboard.m_u8State;
}

void CMenu::UpdateEscapeOnly(const u8* pKeys)
{
    // Cleared here as on any menu, so that what watches the flag sees one
    // press once, not at every later showing.
    m_EscapeOption.m_bPressed = false;
    if (IsFreshPress(pKeys[MENU_KEY_ESCAPE]))
    {
        PressEscape();
    }
}

void CMenu::PressEscape()
{
    m_EscapeOption.CallAction(MENU_CALL_SELECT);
    m_EscapeOption.m_bPressed = true;
}

void CMenu::UpdateSelected(const u8* pKeys, const u8* pButtons)
{
    const Navigation eNavigation = m_bCapturing ? NAVIGATION_NONE : ReadNavigation(m_u32Layout, pKeys, pButtons);
    const u32 u32Count = static_cast<u32>(m_Options.size());
    if (eNavigation == NAVIGATION_PREVIOUS)
    {
        m_u32Selection = m_u32Selection == 0 ? u32Count - 1 : m_u32Selection - 1;
    }
    else if (eNavigation == NAVIGATION_NEXT)
    {
        m_u32Selection = m_u32Selection + 1 >= u32Count ? 0 : m_u32Selection + 1;
    }
    else if (!m_bCapturing && IsFreshPress(pKeys[MENU_KEY_ESCAPE]))
    {
        PressEscape();
    }
    CMenuOption& option = *m_Options[m_u32Selection];
    const bool bEnter = IsFreshPress(pKeys[MENU_KEY_ENTER]) || IsFreshPress(pButtons[JOYSTICK_SELECT_BUTTON]);
    if (bEnter)
    {
        option.Activate();
    }
    else if (!option.m_pAction)
    {
        return;
    }
    else if (eNavigation == NAVIGATION_CHANGE_DOWN)
    {
        option.CallAction(MENU_CALL_DECREMENT);
    }
    else if (eNavigation == NAVIGATION_CHANGE_UP)
    {
        option.CallAction(MENU_CALL_INCREMENT);
    }
    else if (option.m_bConstant)
    {
        option.CallAction(MENU_CALL_CONSTANT);
    }
}

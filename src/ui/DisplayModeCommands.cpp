// The display commands edit g_PendingDisplayMode and show the edited value
// in their option; only "ApplyDisplayMode" changes the screen.

#include "display/Display.h"
#include "ui/DisplayModeChoice.h"
#include "ui/MenuCommandActions.h"
#include "ui/MenuGameHooks.h"
#include "ui/MenuOption.h"

void SetDisplayResolution(CMenuOption* pOption, u32 u32Kind)
{
    u32& u32Index = pOption->m_Data[0].m_u32Value;
    std::string& text = pOption->m_Element.m_Text;
    u32Index = u32Kind == MENU_CALL_REFRESH ? ShowCurrentResolution(g_Display.GetCurrentMode(), text)
                                            : ChooseResolution(u32Index, u32Kind, text);
}

void SetDisplayVSync(CMenuOption* pOption, u32 u32Kind)
{
    bool& bState = pOption->m_Data[0].m_bValue;
    bState = ChooseFlag(bState, u32Kind, g_Display.GetCurrentMode().VSync, g_PendingDisplayMode.VSync,
                        pOption->m_Element.m_Text);
}

void SetDisplayFullScreen(CMenuOption* pOption, u32 u32Kind)
{
    bool& bState = pOption->m_Data[0].m_bValue;
    bState = ChooseFlag(bState, u32Kind, g_Display.GetCurrentMode().FullScreen, g_PendingDisplayMode.FullScreen,
                        pOption->m_Element.m_Text);
}

void ApplyDisplayMode(CMenuOption*, u32 u32Kind)
{
    if (u32Kind == MENU_CALL_SELECT)
    {
        g_MenuGameHooks.m_pChangeDisplayMode(g_PendingDisplayMode);
    }
}

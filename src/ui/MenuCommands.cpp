// The command table, and the commands that lead elsewhere: to another menu,
// a level or out of the program, and the player's choice of shuriken. The
// input and display commands have files of their own.

#include "ui/MenuCommands.h"

#include "actors/Player.h"
#include "core/DataBuffer.h"
#include "input/Input.h"
#include "platform/win32/Messages.h"
#include "ui/MenuCommandActions.h"
#include "ui/MenuGameHooks.h"
#include "ui/MenuManager.h"
#include "ui/MenuOption.h"
#include "world/Level.h"

const MenuCommand g_MenuCommands[NUM_MENU_COMMANDS] = {
    {GoToMenu, "GoToMenu"},
    {GoBack, "GoBack"},
    {StartGame, "StartGame"},
    {LoadLevel, "LoadLevel"},
    {CloseApp, "CloseApp"},
    {SetPlayerShuriken, "SetPlayerShuriken"},
    {ChooseInputDevice, "ChooseInputDevice"},
    {SetInput, "SetInput"},
    {SetDisplayResolution, "SetDisplayResolution"},
    {SetDisplayVSync, "SetDisplayVSync"},
    {SetDisplayFullScreen, "SetDisplayFullScreen"},
    {ApplyDisplayMode, "ApplyDisplayMode"},
};

bool g_bWaitingForInput = false;

MenuAction FindMenuCommand(const char* pName)
{
    for (const MenuCommand& command : g_MenuCommands)
    {
        if (CDataBuffer::CompareToken(pName, command.m_pName))
        {
            return command.m_pAction;
        }
    }
    return nullptr;
}

void GoToMenu(CMenuOption* pOption, u32 u32Kind)
{
    if (u32Kind != MENU_CALL_SELECT)
    {
        return;
    }
    CMenuManager::Get()->ShowMenu(pOption->m_Data[0].m_String.c_str());
    // The press that chose the option is held, not fresh, in the next menu.
    g_Input.Update();
}

// An option that only leads elsewhere through its sub-options names one of
// these, so that its Enter runs them.
void GoBack(CMenuOption*, u32)
{
}

void StartGame(CMenuOption*, u32)
{
}

void LoadLevel(CMenuOption* pOption, u32 u32Kind)
{
    if (u32Kind == MENU_CALL_SELECT)
    {
        g_MenuGameHooks.m_pLoadLevel(pOption->m_Data[0].m_String.c_str(), true);
    }
}

void CloseApp(CMenuOption*, u32 u32Kind)
{
    if (u32Kind == MENU_CALL_SELECT)
    {
        PostQuitMessage(0);
    }
}

void SetPlayerShuriken(CMenuOption* pOption, u32 u32Kind)
{
    CPlayer* pPlayer = AsPlayer(g_pPlayer);
    const u32 u32ShurikenKind = pOption->m_Data[0].m_u32Value;
    // A kind past the four the player throws would pick no emitter.
    if (u32Kind == MENU_CALL_SELECT && pPlayer && u32ShurikenKind < NUM_SHURIKEN_KINDS)
    {
        pPlayer->m_u32ShurikenKind = u32ShurikenKind;
    }
}

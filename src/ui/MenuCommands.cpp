#include "ui/MenuCommands.h"

#include "core/DataBuffer.h"

namespace
{
// An option that only leads elsewhere through its sub-options names one of
// these, so that its Enter runs them.
void GoBack(CMenuOption*, u32) {}
void StartGame(CMenuOption*, u32) {}
} // namespace

const MenuCommand g_MenuCommands[NUM_MENU_COMMANDS] = {
    {nullptr, "GoToMenu"},
    {GoBack, "GoBack"},
    {StartGame, "StartGame"},
    {nullptr, "LoadLevel"},
    {nullptr, "CloseApp"},
    {nullptr, "SetPlayerShuriken"},
    {nullptr, "ChooseInputDevice"},
    {nullptr, "SetInput"},
    {nullptr, "SetDisplayResolution"},
    {nullptr, "SetDisplayVSync"},
    {nullptr, "SetDisplayFullScreen"},
    {nullptr, "ApplyDisplayMode"},
};

MenuAction FindMenuCommand(const char* pName)
{
    for (const MenuCommand& command : g_MenuCommands)
    {
        if (command.m_pAction && CDataBuffer::CompareToken(command.m_pName, pName))
        {
            return command.m_pAction;
        }
    }
    return nullptr;
}

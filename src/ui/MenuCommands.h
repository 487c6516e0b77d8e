#pragma once
// The commands that a menu option runs: a script names one after the
// option's "action" keyword, and the menu calls it with the option and what
// the player did. A command keeps its own state in the option's data slots.

#include "core/Types.h"
#include "ui/MenuAction.h"

struct MenuCommand
{
    MenuAction m_pAction;
    const char* m_pName;
};

constexpr u32 NUM_MENU_COMMANDS = 12;
extern const MenuCommand g_MenuCommands[NUM_MENU_COMMANDS];

// The action of the command with that name, compared ignoring case; null
// when no command has it.
MenuAction FindMenuCommand(const char* pName);

// Set while a "SetInput" option waits for an input: one for all of them.
// The waiting option's menu captures the keys meanwhile.
extern bool g_bWaitingForInput;

#pragma once
// The commands that a menu option runs: a script names one after the
// option's "action" keyword, and the menu calls it with the option and what
// the player did. A command keeps its own state in the option's data slots.

#include "core/Types.h"

class CMenuOption;

// What the player did to the option the menu calls.
enum MenuCallKind : u32
{
    MENU_CALL_DECREMENT, // change down
    MENU_CALL_INCREMENT, // change up
    MENU_CALL_SELECT,    // Enter, joystick button 0, or Escape for the escape option
    MENU_CALL_REFRESH,   // the menu is shown
    MENU_CALL_CONSTANT   // every frame while a constant option is selected
};

using MenuAction = void (*)(CMenuOption* pOption, u32 u32CallKind);

struct MenuCommand
{
    MenuAction m_pAction; // null while the command does nothing a script can ask for
    const char* m_pName;
};

constexpr u32 NUM_MENU_COMMANDS = 12;
extern const MenuCommand g_MenuCommands[NUM_MENU_COMMANDS];

// The action of the command with that name, compared ignoring case; null
// when no command has it.
MenuAction FindMenuCommand(const char* pName);

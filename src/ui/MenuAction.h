#pragma once
// How a menu option's action is called: with its option and the kind of
// call. The actions are the commands of the command table (MenuCommands.h).

#include "core/Types.h"

class CMenuOption;

enum MenuCallKind : u32
{
    MENU_CALL_DECREMENT, // change down
    MENU_CALL_INCREMENT, // change up
    MENU_CALL_SELECT,    // Enter, joystick button 0, or Escape for the escape option
    MENU_CALL_REFRESH,   // the menu is shown
    MENU_CALL_CONSTANT,  // every frame while a constant option is selected
};

typedef void (*MenuAction)(CMenuOption* pOption, u32 u32Kind);

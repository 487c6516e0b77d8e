#pragma once
// The menu that gameplay asked for, kept until the game acts on it. Menus
// are not loaded yet: the name is logged and kept, and no asset is looked up.
// SetPendingMenu (core/CurrentGame.h) sets it.

#include <string>

// The name last asked for; empty when nothing is pending.
const std::string& GetPendingMenu();
void ClearPendingMenu();

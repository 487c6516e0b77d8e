// The menus that gameplay below the game asks for by name.

#include "core/CurrentGame.h"
#include "ui/MenuManager.h"

void SetPendingMenu(const char* pName)
{
    CMenuManager::Get()->ShowMenu(pName);
}

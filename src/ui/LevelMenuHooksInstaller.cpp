// Fills the world's record of what a level asks of the menus.

#include "core/AssetRegistry.h"
#include "ui/Menu.h"
#include "ui/MenuManager.h"
#include "world/LevelMenuHooks.h"

namespace
{
CAsset* MakeMenu()
{
    return new CMenu;
}

CMenu* FindMenu(const std::string& name)
{
    CMenu* pMenu = nullptr;
    FindAsset<CMenu>(g_AssetRegistry, name, pMenu, true);
    return pMenu;
}

void ShowMenu(CMenu* pMenu)
{
    CMenuManager::Get()->SetNextMenu(pMenu);
}

class CLevelMenuHooksInstaller
{
public:
    CLevelMenuHooksInstaller() { g_LevelMenuHooks = {MakeMenu, FindMenu, ShowMenu}; }
};

CLevelMenuHooksInstaller g_LevelMenuHooksInstaller;
} // namespace

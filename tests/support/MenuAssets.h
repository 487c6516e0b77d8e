#pragma once
// Menus for tests whose gameplay asks for one by name: empty menus filed in
// the global registry, and the names of the menus the manager shows and
// holds pending.

#include "core/AssetRegistry.h"
#include "ui/Menu.h"
#include "ui/MenuManager.h"

#include <initializer_list>
#include <string>

inline void FileEmptyMenus(std::initializer_list<const char*> names)
{
    for (const char* pName : names)
    {
        CMenu* pMenu = new CMenu;
        pMenu->m_Name = pName;
        pMenu->m_eAssetType = ASSET_TYPE_MENU;
        g_AssetRegistry.AddAsset(pMenu);
    }
}

// The menu on show; empty when there is none.
inline std::string CurrentMenuName()
{
    const CMenu* pMenu = CMenuManager::Get()->m_pCurrent;
    return pMenu ? pMenu->m_Name : std::string();
}

// Empty when nothing is pending.
inline std::string PendingMenuName()
{
    const CMenu* pMenu = CMenuManager::Get()->m_pPending;
    return pMenu ? pMenu->m_Name : std::string();
}

// The manager as the program starts: nothing current, nothing pending.
inline void ForgetMenus()
{
    CMenuManager::Get()->m_pCurrent = nullptr;
    CMenuManager::Get()->m_pPending = nullptr;
}

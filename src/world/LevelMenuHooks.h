#pragma once
// What a level asks of the menus, through one narrow record: a new menu for
// its "menu" directive, a menu found by name for a teleporter, and a menu
// made pending. The menus live above the world and fill the record in
// before the entry point runs (ui/LevelMenuHooksInstaller.cpp).

#include <string>

class CAsset;
class CMenu;

struct LevelMenuHooks
{
    // A new, empty menu, to be filed and read by the caller.
    CAsset* (*m_pMakeMenu)() = nullptr;
    // The menu asset of that name; its absence ends the program.
    CMenu* (*m_pFindMenu)(const std::string& name) = nullptr;
    // The menu becomes pending: it is shown at the start of the next frame.
    void (*m_pShowMenu)(CMenu* pMenu) = nullptr;
};

extern LevelMenuHooks g_LevelMenuHooks;

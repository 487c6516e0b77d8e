#pragma once
// What the menu commands ask of the game object, which sits above the
// menus: a level switch and a display-mode change. The game installs both
// before the entry point runs; without them the commands do nothing.

#include "core/DisplayMode.h"

struct MenuGameHooks
{
    // Switches to the named level behind the loading screen.
    void (*m_pLoadLevel)(const char* pName) = nullptr;
    void (*m_pChangeDisplayMode)(const DisplayMode& mode) = nullptr;
};

extern MenuGameHooks g_MenuGameHooks;

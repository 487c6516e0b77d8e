#pragma once
// What the menu commands and the level events ask of the game object, which
// sits above them: a level switch and a display-mode change. The game fills
// the record in at start-up (app/UpwardHooks.cpp); until then the commands
// and events do nothing.

#include "core/DisplayMode.h"

struct MenuGameHooks
{
    // Switches to the named level at once, inside the call; a switch asked
    // for during a switch is dropped, and one asked for by a menu of the
    // level during its frame runs when that frame is over. With
    // bShowLoading the loading screen shows while it runs.
    void (*m_pLoadLevel)(const char* pName, bool bShowLoading) = [](const char*, bool) {};
    void (*m_pChangeDisplayMode)(const DisplayMode& mode) = [](const DisplayMode&) {};
};

extern MenuGameHooks g_MenuGameHooks;

#pragma once
// What the layers below the game ask of the game itself: a menu and a pause.
// The game fills the record in at start-up (app/UpwardHooks.cpp); until then
// both do nothing.

struct CurrentGameHooks
{
    // Asks for the menu of that name next (the player's death asks for one);
    // the game acts on it at the start of its next frame.
    void (*m_pSetPendingMenu)(const char* pName) = [](const char*) {};
    // Holds the game for a menu or a scripted event, or lets it run again:
    // the Pause key cannot let go of such a hold, and letting go lets go of
    // the key's pause as well. The window's own reason is left alone.
    void (*m_pSetScriptedPause)(bool bPaused) = [](bool) {};
};

extern CurrentGameHooks g_CurrentGameHooks;

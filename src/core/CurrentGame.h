#pragma once
// The few things that code below the game asks of it: a menu and a pause.
// The game (app) owns both and defines these; the layers below it reach
// them here and know nothing else of the game object.

// Asks the game for the menu of that name next (the player's death asks for
// one); the game acts on it at the start of its next frame.
void SetPendingMenu(const char* pName);

// Holds the game for a menu or a scripted event, or lets it run again: the
// Pause key cannot let go of such a hold, and letting go lets go of the
// key's pause as well. The window's own reason is left alone.
void SetScriptedPause(bool bPaused);

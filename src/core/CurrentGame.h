#pragma once
// What code below the game itself reads of the running game (the game
// clock's step of this frame and the level being played) and the few things
// it asks of it (a menu, a pause). The game (app) owns all of them and
// defines these; the layers below it reach them here and know nothing else
// of the game object.

class CLevel;

// Seconds of the game clock's last step: what gameplay advances by this
// frame.
float GetGameDelta();

// The level being played; null before the first level and between levels.
CLevel* GetCurrentLevel();

// Asks the game for the menu of that name next (the player's death asks for
// one); the game acts on it at the start of its next frame.
void SetPendingMenu(const char* pName);

// Pauses or resumes the game for the reason that the Pause key and scripted
// events share; the window's own reason is left alone.
void SetScriptedPause(bool bPaused);

#pragma once
// The two things of the running game that code below the game itself reads:
// the game clock's step of this frame and the level being played. The game
// (app) owns both and defines these; the layers below it read them here and
// know nothing else of the game object.

class CLevel;

// Seconds of the game clock's last step: what gameplay advances by this
// frame.
float GetGameDelta();

// The level being played; null before the first level and between levels.
CLevel* GetCurrentLevel();

// Asks the game for the menu of that name next (the player's death asks for
// one); the game acts on it at the start of its next frame.
void SetPendingMenu(const char* pName);

#pragma once
// The debug keys that change the level under the running game: Alt+N steps
// to the next level, Alt+R reads the current one again from its folder
// around the player, Alt+Y starts it again with the player where it was.
// Each does nothing without a current level, and nothing while a level
// switch is under way: a key that reaches the window while a level is being
// read must not touch it.

// False when the key is not the game's: no current level, or the current
// level is not among the level assets.
bool NextLevel();
void ReloadLevel();
void RestartLevelInPlace();

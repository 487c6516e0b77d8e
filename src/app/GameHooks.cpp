// What the layers below the game ask of it through core/CurrentGame.h, on
// the one game object.

#include "app/Game.h"

#include "core/CurrentGame.h"

void SetScriptedPause(bool bPaused)
{
    if (bPaused)
    {
        g_Game.Pause(PAUSE_REASON_GAME);
    }
    else
    {
        // "Resume" on the pause menu lets the game run, also when the Pause
        // key had paused it before the menu came.
        g_Game.Resume(PAUSE_REASON_GAME | PAUSE_REASON_KEY);
    }
}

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
        g_Game.Resume(PAUSE_REASON_GAME);
    }
}

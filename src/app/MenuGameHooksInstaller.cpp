// The menus sit below the game object and reach it through these hooks,
// installed before the entry point runs, as the makers register themselves.

#include "app/Game.h"
#include "ui/MenuGameHooks.h"

namespace
{
void LoadLevelBehindLoadingScreen(const char* pName)
{
    g_Game.LoadLevel(pName, true);
}

void ChangeDisplayMode(const DisplayMode& mode)
{
    g_Game.ChangeDisplayMode(mode);
}

struct CMenuGameHooksInstaller
{
    CMenuGameHooksInstaller()
    {
        g_MenuGameHooks.m_pLoadLevel = LoadLevelBehindLoadingScreen;
        g_MenuGameHooks.m_pChangeDisplayMode = ChangeDisplayMode;
    }
};

CMenuGameHooksInstaller g_MenuGameHooksInstaller;
} // namespace

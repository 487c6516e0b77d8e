// The menus and the level events sit below the game object and reach it
// through these hooks, installed before the entry point runs, as the makers
// register themselves.

#include "app/Game.h"
#include "ui/MenuGameHooks.h"

namespace
{
void LoadLevel(const char* pName, bool bShowLoading)
{
    g_Game.LoadLevel(pName, bShowLoading);
}

void ChangeDisplayMode(const DisplayMode& mode)
{
    g_Game.ChangeDisplayMode(mode);
}

struct CMenuGameHooksInstaller
{
    CMenuGameHooksInstaller()
    {
        g_MenuGameHooks.m_pLoadLevel = LoadLevel;
        g_MenuGameHooks.m_pChangeDisplayMode = ChangeDisplayMode;
    }
};

CMenuGameHooksInstaller g_MenuGameHooksInstaller;
} // namespace

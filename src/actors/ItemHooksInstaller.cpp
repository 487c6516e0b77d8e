/*
 * Points the item hook at a function that adds points to the player's score. A static object's
 * constructor installs it during static initialisation.
 */
#include "actors/ItemHooksInstaller.h"

#include "actors/Player.h"
#include "world/Item.h"

namespace
{
void AddToPlayerScore(CLevelObject& player, u32 u32Points)
{
    // Points for an object that is not the player are dropped.
    if (CPlayer* pPlayer = AsPlayer(&player))
    {
        pPlayer->AddScore(u32Points);
    }
}

struct CItemHooksInstaller
{
    CItemHooksInstaller() { InstallItemHooks(); }
};

CItemHooksInstaller g_ItemHooksInstaller;
} // namespace

void InstallItemHooks()
{
    g_ItemHooks.m_pAddPlayerScore = &AddToPlayerScore;
}

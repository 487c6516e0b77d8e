#include "actors/ItemHooksInstaller.h"

#include "actors/Player.h"
#include "actors/ProjectileHooks.h"
#include "world/Item.h"

namespace
{
// A taken item gives nothing more, should its touch be reported again.
bool ItemOf(const CLevelObject& object, u32& u32Type, f32& f32Value)
{
    const CItem* pItem = dynamic_cast<const CItem*>(&object);
    if (!pItem || pItem->m_bDead)
    {
        return false;
    }
    u32Type = pItem->m_u32ItemType;
    f32Value = pItem->m_f32Value;
    return true;
}

struct CItemHooksInstaller
{
    CItemHooksInstaller() { InstallItemHooks(); }
};

CItemHooksInstaller g_ItemHooksInstaller;
} // namespace

void InstallItemHooks()
{
    g_PlayerHooks.m_pItemOf = &ItemOf;
    g_ItemHooks.m_pAddPlayerScore = &AddToPlayerScore;
}

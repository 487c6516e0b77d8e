/*
 * Passes a projectile's questions to the hooks in g_ProjectileHooks and to g_pPlayer, and returns
 * a no-op answer when a hook or the player is missing.
 */
#include "actors/ProjectileHooks.h"

#include "actors/Player.h"
#include "world/Level.h"
#include "world/LevelObject.h"

#include <cmath>
#include <limits>

ProjectileHooks g_ProjectileHooks;

void AddToPlayerScore(CLevelObject& player, u32 u32Points)
{
    CPlayer* pPlayer = AsPlayer(&player);
    if (!pPlayer)
    {
        return;
    }
    // The score stops at its largest value rather than wrap to nothing.
    const u32 u32Room = std::numeric_limits<u32>::max() - pPlayer->m_u32Score;
    pPlayer->m_u32Score += u32Points < u32Room ? u32Points : u32Room;
}

CLevelObject* ProjectilePlayer()
{
    return g_pPlayer;
}

bool EnemyDeflectsProjectiles(const CLevelObject& enemy)
{
    // An unset hook means no enemy deflects.
    return g_ProjectileHooks.m_pEnemyDeflects && g_ProjectileHooks.m_pEnemyDeflects(enemy);
}

void AddPlayerScore(CLevelObject& player, u32 u32Points)
{
    if (g_ProjectileHooks.m_pAddPlayerScore)
    {
        g_ProjectileHooks.m_pAddPlayerScore(player, u32Points);
    }
}

bool IsFarAboveOrBelowPlayer(const D3DXVECTOR3& pathPos, f32 f32Distance)
{
    const CLevelObject* pPlayer = ProjectilePlayer();
    return pPlayer && std::fabs(pathPos.y - pPlayer->m_PathPos.y) > f32Distance;
}

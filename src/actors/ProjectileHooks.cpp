#include "actors/ProjectileHooks.h"

#include "world/Level.h"
#include "world/LevelObject.h"

#include <cmath>

ProjectileHooks g_ProjectileHooks;

CLevelObject* ProjectilePlayer()
{
    return g_pPlayer;
}

bool IsPlayerSlashing(const CLevelObject& player)
{
    return g_ProjectileHooks.m_pIsPlayerSlashing && g_ProjectileHooks.m_pIsPlayerSlashing(player);
}

bool EnemyDeflectsProjectiles(const CLevelObject& enemy)
{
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

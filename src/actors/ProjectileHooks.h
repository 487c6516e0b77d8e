#pragma once
// What a projectile asks of the player and of enemies, each through one
// narrow hook: whether the player's sword is out, whether an enemy turns
// shots back, the score, and where the player is. The player and the
// enemies fill the function pointers in; until then no one slashes or
// deflects and nothing is scored. The player is g_pPlayer, which may be
// null: then nothing is asked of it.

#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

class CLevelObject;

struct ProjectileHooks
{
    bool (*m_pIsPlayerSlashing)(const CLevelObject& player) = nullptr;
    bool (*m_pEnemyDeflects)(const CLevelObject& enemy) = nullptr; // "deflect_projectiles"
    void (*m_pAddPlayerScore)(CLevelObject& player, u32 u32Points) = nullptr;
};

extern ProjectileHooks g_ProjectileHooks;

// The player, or null.
CLevelObject* ProjectilePlayer();
bool IsPlayerSlashing(const CLevelObject& player);
bool EnemyDeflectsProjectiles(const CLevelObject& enemy);
void AddPlayerScore(CLevelObject& player, u32 u32Points);
// Whether the path position lies more than the distance above or below the
// player's; never while there is no player.
bool IsFarAboveOrBelowPlayer(const D3DXVECTOR3& pathPos, f32 f32Distance);

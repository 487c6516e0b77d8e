#pragma once
// What a projectile asks of the player and of enemies, each through one
// narrow hook: whether an enemy turns shots back, the score, and where the
// player is. The enemies fill their function pointer in; until then no
// enemy deflects. The score goes to the player's own by default. The player
// is g_pPlayer, which may be null: then nothing is asked of it.

#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

class CLevelObject;

// Adds the points to the score of the player that the object is; nothing
// for any other object.
void AddToPlayerScore(CLevelObject& player, u32 u32Points);

struct ProjectileHooks
{
    bool (*m_pEnemyDeflects)(const CLevelObject& enemy) = nullptr; // "deflect_projectiles"
    void (*m_pAddPlayerScore)(CLevelObject& player, u32 u32Points) = &AddToPlayerScore;
};

extern ProjectileHooks g_ProjectileHooks;

// The player, or null.
CLevelObject* ProjectilePlayer();
bool EnemyDeflectsProjectiles(const CLevelObject& enemy);
void AddPlayerScore(CLevelObject& player, u32 u32Points);
// Whether the path position lies more than the distance above or below the
// player's; never while there is no player.
bool IsFarAboveOrBelowPlayer(const D3DXVECTOR3& pathPos, f32 f32Distance);

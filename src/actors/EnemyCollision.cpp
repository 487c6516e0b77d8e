// What an enemy does when a contact starts: pushed off other enemies, hurt
// by the player's sword and shots, shots turned back, its points to the
// player once beaten; and its knock-back.

#include "actors/Enemy.h"

#include "actors/ActorHooks.h"
#include "actors/Player.h"
#include "actors/Projectile.h"
#include "sound/Sound3D.h"
#include "sound/SoundBuffer.h"
#include "world/Level.h"

#include <algorithm>
#include <cmath>

void CEnemy::OnCollide(CLevelObject* pOther)
{
    if (pOther->m_eType == LEVEL_OBJECT_ENEMY)
    {
        const CEnemy* pEnemy = static_cast<const CEnemy*>(pOther);
        // The push needs no hurt time running, both enemies alive, the other not thrown by this
        // one, and physics style 1. The contact direction is added to the velocity.
        if (m_f32HurtTimer == 0.0f && !m_bDead && !pEnemy->m_bDead && pEnemy->m_pThrower != this &&
            m_ePhysicsStyle == 1)
        {
            m_Velocity += m_vCollisionDir;
        }
        return;
    }
    // The sound and effect play for any other contact, before it is known whether it hurts.
    PlayEventSound(EVENT_DAMAGE);
    StartDamageEffect();
    bool bHit = false;
    if (pOther->m_eType == LEVEL_OBJECT_PLAYER)
    {
        // During the hurt time a sword contact does nothing further, so one swing hurts once.
        if (m_f32HurtTimer != 0.0f)
        {
            return;
        }
        bHit = TakeSlash(*pOther);
    }
    else if (pOther->m_eType == LEVEL_OBJECT_PROJECTILE)
    {
        bHit = TakeShot(*pOther);
    }
    if (bHit && m_bBoss)
    {
        g_ActorHooks.m_pSetBoss(*this);
    }
    CPlayer* pPlayer = AsPlayer(g_pPlayer);
    // Points go to the player on a hit that leaves health at or below zero.
    if (bHit && m_f32StatHealth <= 0.0f && pPlayer)
    {
        pPlayer->AddScore(m_u32Points);
    }
    // m_f32Health mirrors the working health after each contact that is not with an enemy.
    m_f32Health = m_f32StatHealth;
}

void CEnemy::StartDamageEffect()
{
    CEffect& effect = m_Effects[EVENT_DAMAGE];
    // An effect that is already playing is left to finish, not restarted.
    if (!effect.m_bInit || effect.m_bPlaying)
    {
        return;
    }
    effect.Reset();
    effect.SetTransform(m_EffectAttach[EVENT_DAMAGE] == EFFECT_ATTACH_FEET ? m_PositionMtx : m_CenterMatrix);
    effect.Play();
}

bool CEnemy::TakeSlash(CLevelObject& player)
{
    // Only a contact of the sword's reach hurts; a touch hurts the player.
    const CPlayer* pPlayer = AsPlayer(&player);
    if (!pPlayer || player.m_u32CollisionMode != COLLISION_MODE_SLASH)
    {
        return false;
    }
    m_f32HurtTimer = SLASH_HURT_TIME;
    // The slash level is clamped to the last damage entry. For example, level 5 with three levels
    // uses index 2.
    m_f32StatHealth -= pPlayer->m_f32SlashDamage[std::min(pPlayer->m_u32SlashLevel, NUM_SLASH_LEVELS - 1)];
    KnockBack(10.0f, SLASH_HURT_TIME);
    return true;
}

bool CEnemy::TakeShot(const CLevelObject& shot)
{
    const CProjectile& projectile = static_cast<const CProjectile&>(shot);
    const ProjectileStage& stage = projectile.CurrentStage();
    // Such a shot turns itself back from the enemy and does no harm.
    if (m_bDeflectProjectiles && stage.m_bDeflectable && !stage.m_bForPlayer)
    {
        if (m_pReflectSound)
        {
            if (CSoundBuffer* pVoice = m_pReflectSound->GetNextBuffer())
            {
                pVoice->Play();
            }
        }
        return false;
    }
    const CLevelObject* pOwner = projectile.m_pOwner;
    // Only the player's shots hurt, and each shot only once until the reset.
    if (!pOwner || pOwner->m_eType != LEVEL_OBJECT_PLAYER || WasHitBy(&shot))
    {
        return false;
    }
    m_f32StatHealth -= stage.m_f32Damage;
    KnockBack(projectile.m_f32Mass * 0.4f, 1.0f);
    // Recorded so that the same pooled shot cannot hurt again while it passes through.
    m_HitList.push_back(const_cast<CLevelObject*>(&shot));
    return true;
}

void CEnemy::KnockBack(f32 f32Power, f32 f32FlashDuration)
{
    D3DXVECTOR3 push = m_vCollisionDir;
    // The push is always upward and at least 5 before the 1.5 boost: a contact y of 2 gives 7.5.
    push.y = std::max(std::fabs(push.y), 5.0f) * 1.5f;
    m_bAirborne = 1;
    push.x = std::fabs(push.x);
    // x points away from the player: negative when the enemy is at or behind the player's path
    // position.
    if (g_pPlayer && m_PathPos.x <= g_pPlayer->m_PathPos.x)
    {
        push.x = -push.x;
    }
    // Heavier enemies move less. A power of 10 on mass 1 scales the push by 75.
    m_Velocity += push * (f32Power * 7.5f * m_f32InvMass);
    // t is a quarter of the power: a slash's 10 gives t = 2.5 and a tint of (1.25, 0.25, 0).
    const f32 t = f32Power * 0.25f;
    if (f32FlashDuration < 0.0f)
    {
        f32FlashDuration = t;
    }
    if (m_bFlash)
    {
        SetTint(0.5f * t, 0.1f * t, 0.0f, f32FlashDuration, false);
    }
}

/*
 * Runs a walking, jumping enemy that fires one shot per jump on the way down. Each update first
 * asks ShouldFire, which follows the jump through m_bJumping and m_f32FireThreshold. It then keeps
 * the walking velocity while grounded, and on timer runs while grounded lets Decide choose whether
 * to jump and turn toward the player. Decide arms the rising phase, ShouldFire turns it into a
 * fire threshold at the top of the jump, and Fire spends it.
 */
#include "ai/AIMPellarkLindo.h"

#include "actors/Enemy.h"
#include "ai/EmitterKeyword.h"
#include "core/DataBuffer.h"
#include "core/RandomTables.h"
#include "world/Level.h"

#include <cmath>

CAIMPellarkLindoMaker g_AIMPellarkLindoMaker;

bool CAIMPellarkLindo::ParseKeywords(CDataBuffer& buffer)
{
    if (ReadEmitterKeyword(buffer, m_Emitter))
    {
        return true;
    }
    if (buffer.IsToken("projectile_delay"))
    {
        m_f32ProjectileDelayMin = buffer.GetFloat();
        m_f32ProjectileDelayMax = buffer.GetFloat();
        return true;
    }
    return CAIModule::ParseKeywords(buffer);
}

void CAIMPellarkLindo::Reset()
{
    CAIModule::Reset();
    m_bJumping = 0;
    // FLT_MAX means no shot is armed, since no falling speed can exceed it.
    m_f32FireThreshold = FLT_MAX;
}

void CAIMPellarkLindo::Update(CEnemy* pOwner)
{
    CEnemy& owner = *pOwner;
    if (owner.m_bDead || !g_pPlayer)
    {
        return;
    }
    const CLevelObject& player = *g_pPlayer;
    if (ShouldFire(owner))
    {
        Fire(owner, player);
    }
    if (!owner.m_bAirborne)
    {
        owner.m_Velocity.x = owner.m_bFlipped ? -owner.m_f32Move : owner.m_f32Move;
    }
    // TickTimer runs first, so a timer run that comes while airborne is used up with no decision.
    if (TickTimer() && !owner.m_bAirborne)
    {
        Decide(owner, player);
    }
}

bool CAIMPellarkLindo::ShouldFire(const CEnemy& owner)
{
    const f32 f32Rise = owner.m_Velocity.y;
    if (m_bJumping)
    {
        // At the top of the jump, with a jump speed of 400, the threshold becomes 200, and the
        // shot fires once the fall is faster than 200.
        if (f32Rise <= 0.0f)
        {
            m_bJumping = 0;
            m_f32FireThreshold = owner.m_f32Jump * 0.5f;
        }
        return false;
    }
    // It fires when airborne and falling at least as fast as the threshold; resetting the
    // threshold afterwards limits it to one shot per jump.
    if (!owner.m_bAirborne || f32Rise > -m_f32FireThreshold)
    {
        return false;
    }
    m_f32FireThreshold = FLT_MAX;
    return true;
}

void CAIMPellarkLindo::Fire(CEnemy& owner, const CLevelObject& player)
{
    // The emitter mirrors for an owner facing left: the aim is given as if
    // facing right.
    D3DXVECTOR3 aim = player.m_PathPos - owner.m_PathPos;
    // The owner is turned toward the player before firing.
    owner.m_bFlipped = aim.x < 0.0f ? 1 : 0;
    aim.x = std::fabs(aim.x);
    m_Emitter.Update(owner, &aim, 0.0f);
}

void CAIMPellarkLindo::Decide(CEnemy& owner, const CLevelObject& player)
{
    const s32 s32Draw = g_RandomIntTable.Draw();
    // A draw divisible by 3 jumps at any distance; otherwise it jumps only within JUMP_DISTANCE
    // along path x.
    if (s32Draw % 3 == 0 || std::fabs(player.m_PathPos.x - owner.m_PathPos.x) <= JUMP_DISTANCE)
    {
        owner.m_Velocity.y = owner.m_f32Jump;
        // Airborne is set here, so from the next frame ShouldFire and the walking step treat the
        // owner as in the air.
        owner.m_bAirborne = 1;
        m_bJumping = 1;
        m_f32FireThreshold = RISING_THRESHOLD;
    }
    owner.m_bFlipped = owner.m_PathPos.x > player.m_PathPos.x ? 1 : 0;
    owner.m_Velocity.x = owner.m_bFlipped ? -owner.m_f32Move : owner.m_f32Move;
}

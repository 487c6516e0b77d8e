/*
 * Runs a flying enemy as a small state machine: start, patrol, hover, then dive. Update sets up
 * the flight once and kills the owner as soon as it stops flying. It then hands the squared
 * distance to the player to the current state's function; lock and attack distances are stored
 * squared so no root is needed. Patrol and Hover both switch to Attack when a projectile touches
 * the owner. Attack sets the dive velocity once, and after that Update only checks that the owner
 * still flies.
 */
#include "ai/AIMPajaro.h"

#include "actors/Enemy.h"
#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/MathHelpers.h"
#include "world/Level.h"

CAIMPajaroMaker g_AIMPajaroMaker;

namespace
{
D3DXVECTOR3 WorldPosition(const CLevelObject& object)
{
    // Reads the translation row of the world matrix.
    return D3DXVECTOR3(object.m_WorldMtx.m[3][0], object.m_WorldMtx.m[3][1], object.m_WorldMtx.m[3][2]);
}

bool IsTouchedByShot(const CEnemy& owner)
{
    // Only the object the owner last collided with counts, and only if it is a projectile.
    return owner.m_pCollisionPartner && owner.m_pCollisionPartner->m_eType == LEVEL_OBJECT_PROJECTILE;
}
} // namespace

bool CAIMPajaro::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("lock_anim"))
    {
        m_s32LockAnim = static_cast<s32>(buffer.GetU32());
        return true;
    }
    if (buffer.IsToken("turn_speed"))
    {
        m_f32TurnSpeed = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("range"))
    {
        m_f32Range = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("attack_speed"))
    {
        m_f32AttackSpeed = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("lock_dist"))
    {
        const f32 f32Dist = buffer.GetFloat();
        // Stored squared: lock_dist 160 keeps 25600.
        m_f32LockDistSq = f32Dist * f32Dist;
        return true;
    }
    if (buffer.IsToken("attack_dist"))
    {
        const f32 f32Dist = buffer.GetFloat();
        m_f32AttackDistSq = f32Dist * f32Dist;
        return true;
    }
    if (buffer.IsToken("projectile"))
    {
        CProjectileEmitter* pEmitter = nullptr;
        // The found emitter is copied into this module, so each bird fires from its own copy.
        FindAsset<CProjectileEmitter>(g_AssetRegistry, buffer.GetString(), pEmitter, true);
        m_Emitter = *pEmitter;
        return true;
    }
    return CAIModule::ParseKeywords(buffer);
}

void CAIMPajaro::Reset()
{
    CAIModule::Reset();
    m_u32State = STATE_START;
    // FLT_MAX marks that there is no patrol centre until Start sets one.
    m_f32PatrolX = FLT_MAX;
}

void CAIMPajaro::Update(CEnemy* pOwner)
{
    CEnemy& owner = *pOwner;
    if (m_u32State == STATE_START)
    {
        // Start runs on the first update after a reset, and that same frame goes on into patrol.
        Start(owner);
    }
    if (!IsFlying(owner))
    {
        // Landing, hitting a ceiling or wall, or touching the player ends it, and this covers a
        // dive too.
        owner.Kill();
        return;
    }
    D3DXVECTOR3 toPlayer(0.0f, 0.0f, 0.0f);
    if (g_pPlayer)
    {
        toPlayer = g_pPlayer->m_PathPos - owner.m_PathPos;
    }
    // Without a player the distance is FLT_MAX, so it never locks on or attacks, and a hover goes
    // back to patrol.
    const f32 f32DistSq = g_pPlayer ? D3DXVec3LengthSq(&toPlayer) : FLT_MAX;
    if (m_u32State == STATE_PATROL)
    {
        Patrol(owner, f32DistSq);
    }
    else if (m_u32State == STATE_HOVER)
    {
        Hover(owner, f32DistSq);
    }
}

void CAIMPajaro::Start(CEnemy& owner)
{
    m_u32State = STATE_PATROL;
    m_f32PatrolX = owner.m_PathPos.x;
    owner.m_Velocity.x = owner.m_f32Move;
    owner.m_Velocity.y = 0.0f;
    owner.m_bGravity = 0;
    owner.m_bDrag = 0;
    owner.m_bSmoothTurning = 1;
}

bool CAIMPajaro::IsFlying(const CEnemy& owner)
{
    return owner.m_bAirborne && !owner.m_bHitCeiling && !owner.m_bHitWall &&
           (!g_pPlayer || owner.m_pCollisionPartner != g_pPlayer);
}

void CAIMPajaro::Patrol(CEnemy& owner, f32 f32DistSq)
{
    if (IsTouchedByShot(owner))
    {
        Attack(owner);
        return;
    }
    // Gravity is off and vertical speed is zeroed each patrol frame, so the bird keeps its height.
    owner.m_Velocity.y = 0.0f;
    if (f32DistSq < m_f32LockDistSq)
    {
        m_u32State = STATE_HOVER;
        owner.m_Velocity.x = 0.0f;
        return;
    }
    const f32 f32Move = owner.m_f32Move;
    // With a move speed of zero it never turns.
    if (f32Move != 0.0f)
    {
        // It turns only at the ends. With range 120 about x 500, it heads left at 620 or beyond
        // and right at 380 or below; in between, velocity is left as it was.
        if (owner.m_PathPos.x >= m_f32PatrolX + m_f32Range)
        {
            owner.m_bFlipped = 1;
            owner.m_Velocity.x = -f32Move;
        }
        else if (owner.m_PathPos.x <= m_f32PatrolX - m_f32Range)
        {
            owner.m_bFlipped = 0;
            owner.m_Velocity.x = f32Move;
        }
    }
    if (m_Emitter.m_bInit)
    {
        // It fires only once the emitter reports itself initialised, and it passes no aim vector.
        m_Emitter.Update(owner, nullptr, 0.0f);
    }
}

void CAIMPajaro::Hover(CEnemy& owner, f32 f32DistSq)
{
    if (IsTouchedByShot(owner))
    {
        Attack(owner);
        return;
    }
    // Leaving lock range resumes patrol at move speed in the facing direction; the patrol centre
    // stays where Start put it.
    if (f32DistSq > m_f32LockDistSq)
    {
        m_u32State = STATE_PATROL;
        owner.m_Velocity.x = owner.m_bFlipped ? -owner.m_f32Move : owner.m_f32Move;
        return;
    }
    FacePlayer(owner);
    // The attack check comes after turning to face, so a dive starting here already faces the
    // player.
    if (f32DistSq < m_f32AttackDistSq)
    {
        Attack(owner);
    }
}

void CAIMPajaro::Attack(CEnemy& owner)
{
    FacePlayer(owner);
    m_u32State = STATE_DIVE;
    // Path facing and smooth turning are switched off for the dive, and the owner spins about its
    // x axis at DIVE_SPIN.
    owner.m_bFacePath = 0;
    owner.m_bSmoothTurning = 0;
    owner.m_RotationSpeeds = D3DXVECTOR3(DIVE_SPIN, 0.0f, 0.0f);
    if (!g_pPlayer)
    {
        return;
    }
    D3DXVECTOR3 toPlayer = g_pPlayer->m_PathPos - owner.m_PathPos;
    // Normalising makes attack_speed the dive's full speed in any direction. Only x and y velocity
    // are set, so depth motion is left as it was.
    D3DXVec3Normalize(&toPlayer, &toPlayer);
    owner.m_Velocity.x = toPlayer.x * m_f32AttackSpeed;
    owner.m_Velocity.y = toPlayer.y * m_f32AttackSpeed;
}

void CAIMPajaro::FacePlayer(CEnemy& owner)
{
    if (!g_pPlayer)
    {
        return;
    }
    D3DXVECTOR3 direction = WorldPosition(*g_pPlayer) - WorldPosition(owner);
    D3DXVec3Normalize(&direction, &direction);
    // It uses world positions, so the aim includes depth, unlike the path-space distances.
    owner.SetOrientation(direction, VEC_UP);
}

/*
 * Drives a ground enemy that keeps a set distance from the player along the path and sometimes
 * breaks off into a leaping charge. Each Update measures the path-x gap to the player. If a charge
 * is running, Charge continues it; otherwise, on the ground, Walk picks between walking in,
 * backing off and starting a charge, with DrawsCharge drawing from the shared random table.
 * m_bCharging and m_f32ChargeTimer carry a charge across frames. Facing is turned toward the
 * player only while no charge runs, so a charge keeps its direction.
 */
#include "ai/AIMGorilla.h"

#include "actors/Enemy.h"
#include "ai/EmitterKeyword.h"
#include "core/DataBuffer.h"
#include "core/FrameTimer.h"
#include "core/RandomTables.h"
#include "world/Level.h"

#include <cmath>

CAIMGorillaMaker g_AIMGorillaMaker;

namespace
{
// The speed along the way the owner faces.
f32 Facing(const CEnemy& owner, f32 f32Speed)
{
    return owner.m_bFlipped ? -f32Speed : f32Speed;
}
} // namespace

// Emitter keywords are tried first, then the two charge keys; any other token falls through to the
// base module, whose result is returned.
bool CAIMGorilla::ParseKeywords(CDataBuffer& buffer)
{
    if (ReadEmitterKeyword(buffer, m_Emitter))
    {
        return true;
    }
    if (buffer.IsToken("charge_speed"))
    {
        m_f32ChargeSpeed = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("charge_improbability"))
    {
        m_u32ChargeImprobability = buffer.GetU32();
        return true;
    }
    return CAIModule::ParseKeywords(buffer);
}

void CAIMGorilla::Reset()
{
    CAIModule::Reset();
    m_bCharging = 0;
    m_f32ChargeTimer = 0.0f;
}

void CAIMGorilla::Update(CEnemy* pOwner)
{
    CEnemy& owner = *pOwner;
    if (owner.m_bDead || !g_pPlayer)
    {
        return;
    }
    const CLevelObject& player = *g_pPlayer;
    // Only path x counts, so a player straight above or below reads as distance 0.
    const f32 f32Distance = std::fabs(player.m_PathPos.x - owner.m_PathPos.x);
    // At scale 0.5 the near distance is 20 units.
    const f32 f32Near = owner.m_fScale * NEAR_DISTANCE;
    if (m_bCharging)
    {
        Charge(owner, player, f32Distance, f32Near);
    }
    else if (!owner.m_bAirborne)
    {
        Walk(owner, f32Distance, f32Near);
    }
    if (!m_bCharging)
    {
        // This runs after Charge in the same frame, so a charge that just ended already has the
        // owner turned toward the player's side.
        owner.m_bFlipped = owner.m_PathPos.x > player.m_PathPos.x ? 1 : 0;
    }
}

void CAIMGorilla::Charge(CEnemy& owner, const CLevelObject& player, f32 f32Distance, f32 f32Near)
{
    m_f32ChargeTimer -= GetGameDelta();
    const f32 xOwner = owner.m_PathPos.x;
    const f32 xPlayer = player.m_PathPos.x;
    // Ahead means on the side the owner faces, equality included. The charge goes on while the
    // player is ahead or still near, and ends once the timer runs out or the owner has passed the
    // player by more than the near distance.
    const bool bPlayerAhead = owner.m_bFlipped ? xPlayer <= xOwner : xOwner <= xPlayer;
    if (m_f32ChargeTimer > 0.0f && (f32Distance < f32Near || bPlayerAhead))
    {
        owner.m_Velocity.x = Facing(owner, m_f32ChargeSpeed);
        return;
    }
    // Velocity is left as the charge last set it; Walk takes over on a later grounded frame.
    m_bCharging = 0;
}

void CAIMGorilla::Walk(CEnemy& owner, f32 f32Distance, f32 f32Near)
{
    // While the owner reports a busy module it stands still and draws no charge.
    if (owner.IsModuleBusy())
    {
        owner.m_Velocity.x = 0.0f;
        return;
    }
    if (f32Distance > f32Near)
    {
        owner.m_Velocity.x = Facing(owner, owner.m_f32Move);
        return;
    }
    // Exactly at the near distance, velocity keeps whatever it was last frame.
    if (f32Distance == f32Near)
    {
        return;
    }
    if (DrawsCharge())
    {
        m_bCharging = 1;
        m_f32ChargeTimer = CHARGE_TIME;
        // A charge is a leap: the owner's jump speed upward and the charge speed the way it faces.
        owner.m_Velocity.y = owner.m_f32Jump;
        owner.m_Velocity.x = Facing(owner, m_f32ChargeSpeed);
        return;
    }
    // Closer than near with no charge drawn: back away from the player at move speed.
    owner.m_Velocity.x = -Facing(owner, owner.m_f32Move);
}

bool CAIMGorilla::DrawsCharge() const
{
    if (m_u32ChargeImprobability == 0)
    {
        return false;
    }
    // In 64 bits: the largest improbability plus one must not wrap to 0.
    const u64 u64Sides = static_cast<u64>(m_u32ChargeImprobability) + 1;
    // A negative draw becomes a large u32 here. With improbability 30 there are 31 sides, and only
    // values divisible by 31 charge.
    const u64 u64Value = static_cast<u32>(g_RandomIntTable.Draw());
    return u64Value % u64Sides == 0;
}

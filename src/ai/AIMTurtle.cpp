#include "ai/AIMTurtle.h"

#include "actors/Enemy.h"
#include "core/DataBuffer.h"

#include <algorithm>

CAIMTurtleMaker g_AIMTurtleMaker;

namespace
{
// How far inside its range a turtle found outside is put back.
constexpr f32 RANGE_MARGIN = 0.01f;
} // namespace

bool CAIMTurtle::Init(CDataBuffer& buffer)
{
    m_bAuto = true;
    return CAIModule::Init(buffer);
}

bool CAIMTurtle::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("h_range"))
    {
        m_f32MinX = buffer.GetFloat();
        m_f32MaxX = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("auto"))
    {
        m_bAuto = buffer.ReadBool();
        return true;
    }
    return CAIModule::ParseKeywords(buffer);
}

void CAIMTurtle::Reset()
{
    CAIModule::Reset();
    m_bWasGrounded = false;
}

void CAIMTurtle::Update(CEnemy* pOwner)
{
    CEnemy& owner = *pOwner;
    const bool bTurn = m_bAuto ? ShouldTurnAuto(owner) : ShouldTurnInRange(owner);
    owner.m_Velocity.x = owner.m_bFlipped ? -owner.m_f32Move : owner.m_f32Move;
    if (bTurn)
    {
        owner.m_Velocity.x = -owner.m_Velocity.x;
        owner.m_bFlipped = owner.m_bFlipped ? 0 : 1;
    }
    m_vLastPos = owner.m_PathPos;
    m_bWasGrounded = !owner.m_bAirborne;
}

bool CAIMTurtle::ShouldTurnInRange(CEnemy& owner) const
{
    f32& x = owner.m_PathPos.x;
    if (m_f32MinX < x && x < m_f32MaxX)
    {
        return false;
    }
    // A range narrower than the margins leaves it at the upper bound.
    x = std::min(std::max(x, m_f32MinX + RANGE_MARGIN), m_f32MaxX - RANGE_MARGIN);
    return true;
}

bool CAIMTurtle::ShouldTurnAuto(CEnemy& owner) const
{
    const D3DXVECTOR3& velocity = owner.m_Velocity;
    if (velocity.x == 0.0f)
    {
        return true; // stopped by a wall
    }
    if (velocity.y < 0.0f)
    {
        // Walked off an edge: back onto it. A turtle that was falling
        // already (spawned aloft, popped out, thrown) falls on.
        if (!m_bWasGrounded)
        {
            return false;
        }
        owner.m_PathPos = m_vLastPos;
        return true;
    }
    const CLevelObject* pPartner = owner.m_pCollisionPartner;
    return pPartner && pPartner->m_eType != LEVEL_OBJECT_PROJECTILE &&
           (owner.m_PathPos.x - pPartner->m_PathPos.x) * velocity.x < 0.0f;
}

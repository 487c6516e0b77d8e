// An enemy's frame: removal, freezing, the level object's update and the
// modules, death, turning and growing in.

#include "actors/Enemy.h"

#include "actors/Player.h"
#include "core/FrameTimer.h"
#include "core/MathHelpers.h"
#include "world/BSpline.h"
#include "world/Level.h"

#include <algorithm>
#include <cmath>

void CEnemy::Update()
{
    if (!m_bRemove)
    {
        m_bRemove = ShouldRemove() ? 1 : 0;
    }
    if (IsFrozen())
    {
        return;
    }
    const D3DXVECTOR3 previousDirection = m_Direction;
    const u8 bWasFlipped = m_bFlipped;
    CLevelObject::Update();
    UpdateModules();
    if (m_bRemove || m_bDead)
    {
        return;
    }
    if (m_f32StatHealth <= 0.0f)
    {
        Kill();
        return;
    }
    if (m_bSmoothTurning)
    {
        TurnAround(bWasFlipped != m_bFlipped, previousDirection);
    }
    GrowIn();
    m_pCollisionPartner = nullptr;
}

void CEnemy::UpdateModules()
{
    if (m_bModulesDisabled)
    {
        return;
    }
    for (const std::unique_ptr<CAIModule>& pModule : m_Modules)
    {
        pModule->Update(this);
    }
}

void CEnemy::GrowIn()
{
    if (m_fScale >= m_f32TargetScale)
    {
        return;
    }
    m_fScale = std::min(m_f32TargetScale, m_fScale + GROW_SPEED * GetGameDelta());
    CDisplayObject3D::UpdateWorldMatrix();
}

void CEnemy::TurnAround(bool bStarted, const D3DXVECTOR3& previousDirection)
{
    if (bStarted && m_pPath)
    {
        // The tangent is a chord of the path, neither level nor of length
        // 1: the angle is taken on the ground plane between unit vectors,
        // and rounding must not carry the cosine past 1.
        D3DXVECTOR3 tangent;
        m_pPath->GetPoint(m_PathPos.x, nullptr, &tangent);
        if (m_bFlipped)
        {
            tangent = -tangent;
        }
        tangent.y = 0.0f;
        D3DXVec3Normalize(&tangent, &tangent);
        const f32 f32Cos = std::clamp(D3DXVec3Dot(&tangent, &m_Direction), -1.0f, 1.0f);
        m_f32TurnLeft = std::acos(f32Cos);
        SetOrientation(previousDirection, VEC_UP);
        m_RotationSpeeds.y = m_bFlipped ? -m_f32TurnSpeed : m_f32TurnSpeed;
        m_bFacePath = 0;
        m_bTurning = true;
        return;
    }
    if (!m_bTurning)
    {
        return;
    }
    m_f32TurnLeft -= std::fabs(GetGameDelta() * m_RotationSpeeds.y);
    if (m_f32TurnLeft <= 0.0f)
    {
        // Once, at the end of the turn: a spin that a module or the block
        // sets later is not the turn's to stop.
        m_bFacePath = 1;
        m_RotationSpeeds.y = 0.0f;
        m_bTurning = false;
    }
}

bool CEnemy::ShouldRemove()
{
    if (m_bScrollDeath && g_pPlayer && g_pPlayer->m_PathPos.x - m_PathPos.x > SCROLL_DEATH_DISTANCE)
    {
        return true;
    }
    const CLevel* pLevel = g_pCurrentLevel;
    if (m_pPath && pLevel && m_pPath == pLevel->m_pPath && m_PathPos.y < m_pPath->m_f32FallLimit)
    {
        return true;
    }
    return m_bDead && IsDoneShowing();
}

bool CEnemy::IsDoneShowing()
{
    for (const CEffect& effect : m_Effects)
    {
        if (effect.m_bPlaying)
        {
            return false;
        }
    }
    for (const std::unique_ptr<CAIModule>& pModule : m_Modules)
    {
        if (pModule->HasPendingEffects())
        {
            return false;
        }
    }
    if (!m_pBreakApart)
    {
        return true;
    }
    if (m_pBreakApart->m_bActive && !m_pBreakApart->m_bFinished)
    {
        return false;
    }
    if (m_pBreakApart->m_bFinished)
    {
        // Ready for the next death of this copy.
        m_pBreakApart->m_bActive = false;
        m_pBreakApart->Reset();
    }
    return true;
}

void CEnemy::Kill()
{
    if (!m_bDead)
    {
        ClearTint();
        PlayEventSound(DeathSoundSlot());
        if (m_pBreakApart)
        {
            m_pBreakApart->m_bActive = true;
            m_pBreakApart->m_Orientation = m_WorldMtx;
        }
        m_bDead = 1;
    }
    for (u32 u32Slot : {EVENT_MOVE, EVENT_AURA})
    {
        if (m_Effects[u32Slot].m_bPlaying)
        {
            m_Effects[u32Slot].FadeOut();
        }
    }
}

u32 CEnemy::DeathSoundSlot() const
{
    // A star of the player's that kills an enemy may have a death of its own.
    const CLevelObject* pPartner = m_pCollisionPartner;
    if (!pPartner || pPartner->m_eType != LEVEL_OBJECT_PROJECTILE)
    {
        return EVENT_DESTROY;
    }
    const CPlayer* pPlayer = AsPlayer(pPartner->GetProjectileOwner());
    if (!pPlayer || pPlayer->m_u32ShurikenKind >= NUM_SHURIKEN_KINDS)
    {
        return EVENT_DESTROY;
    }
    const u32 u32Slot = EVENT_SHURI_DEATH_0 + pPlayer->m_u32ShurikenKind;
    return m_Effects[u32Slot].m_bInit ? u32Slot : EVENT_DESTROY;
}

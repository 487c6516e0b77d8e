/*
 * Update drives a cycle on the module's timer. When nothing is held or thrown, a tick resets the
 * copy from the template, places it in the owner's hands and adds it to the level. Carry then
 * keeps it in the hands each frame and throws it on a later tick, once the player is near and the
 * copy has grown to full size. Once the copy's m_bRemove is set, the holding and throwing flags
 * clear so that the next tick spawns again. Grabbing and throwing each set m_f32BusyTime, which
 * counts down every frame and feeds IsBusy.
 */
#include "ai/AIEnemyProjectile.h"

#include "actors/ActorHooks.h"
#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FrameTimer.h"
#include "core/MathHelpers.h"
#include "world/BSpline.h"
#include "world/Level.h"

#include <algorithm>
#include <cmath>

CAIEnemyProjectileMaker g_AIEnemyProjectileMaker;

bool CAIEnemyProjectile::Init(CDataBuffer& buffer)
{
    const bool bVerified = CAIModule::Init(buffer);
    if (bVerified)
    {
        // Nothing thrown yet: the first run of the timer makes a copy.
        m_HeldEnemy.m_bRemove = 1;
    }
    return bVerified;
}

bool CAIEnemyProjectile::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("enemy_to_throw"))
    {
        ReadTemplate(buffer);
        return true;
    }
    if (buffer.IsToken("grab_delay"))
    {
        m_f32GrabDelay = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("throw_delay"))
    {
        m_f32ThrowDelay = buffer.GetFloat();
        return true;
    }
    // The hand keywords are tried before the base module's, so a word that both know goes to the
    // hands.
    return m_Hands.ParseKeywords(buffer) || CAIModule::ParseKeywords(buffer);
}

void CAIEnemyProjectile::ReadTemplate(CDataBuffer& buffer)
{
    FindAsset<CEnemy>(g_AssetRegistry, buffer.GetString(), m_pTemplate, true);
    // A second name replaces the first rather than adding its modules.
    m_HeldEnemy.m_Modules.clear();
    m_pTemplate->CopyFrom(m_HeldEnemy);
}

void CAIEnemyProjectile::Reset()
{
    CAIModule::Reset();
    m_bHolding = false;
    m_bThrowing = false;
    m_f32BusyTime = 0.0f;
    // The copy is reset only once a template has been named; without one it keeps its state.
    if (m_pTemplate)
    {
        m_HeldEnemy.ResetFrom(*m_pTemplate);
    }
    // With no current level the copy is not removed from anything.
    if (CLevel* pLevel = g_pCurrentLevel)
    {
        pLevel->RemoveObject(&m_HeldEnemy);
    }
}

void CAIEnemyProjectile::Update(CEnemy* pOwner)
{
    CEnemy& owner = *pOwner;
    // Counts down by the game delta and stops at zero, e.g. a 0.6 grab delay at 0.1 s frames stays
    // busy for 6 frames.
    m_f32BusyTime = std::max(0.0f, m_f32BusyTime - GetGameDelta());
    // Carrying runs every frame, before the busy and timer checks, so the copy follows the hands
    // even while the module waits.
    if (m_bHolding && !m_bThrowing)
    {
        Carry(owner);
    }
    // While any owner module is busy, or the timer has not fired, nothing is spawned and the
    // removal check waits too.
    if (owner.IsModuleBusy() || !TickTimer())
    {
        return;
    }
    if (!m_bHolding && !m_bThrowing && !owner.m_bDead)
    {
        SpawnHeldEnemy(owner);
    }
    if (m_HeldEnemy.m_bRemove)
    {
        // The thrown copy has left the level: the next run makes another.
        m_bHolding = false;
        m_bThrowing = false;
    }
}

void CAIEnemyProjectile::Carry(CEnemy& owner)
{
    m_Hands.Walk(owner);
    m_Hands.Hold(owner, m_HeldEnemy);
    m_HeldEnemy.m_f32TargetScale = owner.m_f32TargetScale;
    // If either one dies while held, the copy is thrown at once, with no check of the distance or
    // the size.
    if (owner.m_bDead || m_HeldEnemy.m_bDead)
    {
        StartThrow(owner);
        return;
    }
    // Grown in to its size before it flies.
    if (TickTimer() && g_pPlayer && std::fabs(g_pPlayer->m_PathPos.x - owner.m_PathPos.x) < THROW_DISTANCE &&
        m_HeldEnemy.m_fScale == m_HeldEnemy.m_f32TargetScale)
    {
        StartThrow(owner);
    }
}

void CAIEnemyProjectile::SpawnHeldEnemy(CEnemy& owner)
{
    m_HeldEnemy.ResetFrom(*m_pTemplate);
    // The spawn hook is given the template, not the copy.
    g_ActorHooks.m_pSpawned(*m_pTemplate);
    PlaceInHands(owner);
    m_HeldEnemy.m_f32TargetScale = owner.m_f32TargetScale;
    // Starting at SPAWN_SCALE under the owner's target scale makes it grow in; Carry waits for the
    // two to match.
    m_HeldEnemy.m_fScale = SPAWN_SCALE;
    m_HeldEnemy.m_pPath = owner.m_pPath;
    m_HeldEnemy.m_bAirborne = 1;
    m_HeldEnemy.TriggerEvent(EVENT_SPAWN);
    // The copy's own modules and movement are switched off while it is held, so the hands alone
    // place it.
    m_HeldEnemy.m_bModulesDisabled = 1;
    m_HeldEnemy.m_bMovement = 0;
    m_HeldEnemy.m_pThrower = &owner;
    if (CLevel* pLevel = g_pCurrentLevel)
    {
        pLevel->AddObject(&m_HeldEnemy);
    }
    m_bHolding = true;
    m_bThrowing = false;
    m_Hands.TakeUp(owner);
    m_f32BusyTime = m_f32GrabDelay;
}

void CAIEnemyProjectile::PlaceInHands(const CEnemy& owner)
{
    // The hold offset scales with the owner, e.g. foot 10, hold y 34 and scale 0.5 give a height
    // of 27.
    const f32 f32Height = owner.m_PathPos.y + m_Hands.m_vHoldPos.y * owner.m_fScale;
    m_HeldEnemy.m_PathPos = D3DXVECTOR3(owner.m_PathPos.x, f32Height, 0.0f);
    // Without a path only the path position is set; the world matrix and facing keep their old
    // values.
    if (!owner.m_pPath)
    {
        return;
    }
    D3DXVECTOR3 point;
    D3DXVECTOR3 tangent;
    owner.m_pPath->GetPoint(owner.m_PathPos.x, &point, &tangent);
    D3DXMatrixTranslation(&m_HeldEnemy.m_PositionMtx, point.x, f32Height, point.z);
    // The tangent is flattened so that the copy stays upright and faces along the path on a slope.
    tangent.y = 0.0f;
    D3DXVec3Normalize(&tangent, &tangent);
    m_HeldEnemy.SetOrientation(tangent, VEC_UP);
}

void CAIEnemyProjectile::StartThrow(CEnemy& owner)
{
    m_Hands.Launch(owner, m_HeldEnemy);
    // Airborne again at launch; a boom-box module bursts only once this clears on landing.
    m_HeldEnemy.m_bAirborne = 1;
    m_Hands.AfterThrow(owner);
    m_bHolding = false;
    // Throwing holds off a new spawn until Update sees the copy's removal.
    m_bThrowing = true;
    m_f32BusyTime = m_f32ThrowDelay;
}

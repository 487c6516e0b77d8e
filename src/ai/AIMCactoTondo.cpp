/*
 * Each update first runs the sleep effect. With a live owner not yet awake it then sleeps: it
 * emits, keeps the effect playing and wakes once Sees finds the player. Otherwise, awake or dead,
 * it sets the owner's heading on timer ticks while on the ground. Chase puts it back to sleep once
 * the player is past the reaction distance. m_bSleepFading pairs with the effect's playing flag so
 * that the fade starts only once per sleep.
 */
#include "ai/AIMCactoTondo.h"

#include "actors/Enemy.h"
#include "ai/EmitterKeyword.h"
#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "world/Level.h"

#include <cmath>

CAIMCactoTondoMaker g_AIMCactoTondoMaker;

namespace
{
// The height of the object's centre.
f32 CentreHeight(const CLevelObject& object)
{
    // _42 is the y of the centre matrix's translation.
    return object.m_CenterMatrix._42;
}
} // namespace

bool CAIMCactoTondo::ParseKeywords(CDataBuffer& buffer)
{
    if (ReadEmitterKeyword(buffer, m_Emitter))
    {
        return true;
    }
    if (buffer.IsToken("reaction_dist"))
    {
        m_f32ReactionDist = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("sleep_effect"))
    {
        CEffect* pEffect = nullptr;
        FindAsset<CEffect>(g_AssetRegistry, buffer.GetString(), pEffect, true);
        // The registered effect is copied into the module, so each module plays and fades its own.
        m_SleepEffect = *pEffect;
        return true;
    }
    if (buffer.IsToken("proj_dir"))
    {
        buffer.GetVector3(m_vProjDir);
        return true;
    }
    return CAIModule::ParseKeywords(buffer);
}

void CAIMCactoTondo::Reset()
{
    CAIModule::Reset();
    m_bAwake = 0;
}

void CAIMCactoTondo::DrawEffects()
{
    if (m_SleepEffect.m_bPlaying)
    {
        m_SleepEffect.Render();
    }
}

void CAIMCactoTondo::Update(CEnemy* pOwner)
{
    CEnemy& owner = *pOwner;
    // The effect updates before the player and death checks, so its fade goes on finishing in
    // every case.
    if (m_SleepEffect.m_bPlaying)
    {
        m_SleepEffect.Update();
    }
    if (!g_pPlayer)
    {
        return;
    }
    const CLevelObject& player = *g_pPlayer;
    // A dead owner fades the effect and skips sleeping, falling through to the timer and chase.
    if (owner.m_bDead)
    {
        FadeSleepEffect();
    }
    else if (!m_bAwake)
    {
        Sleep(owner, player);
        return;
    }
    // The heading is set only on ground ticks, so a hop in the air keeps its horizontal speed.
    if (TickTimer() && !owner.m_bAirborne)
    {
        Chase(owner, player);
    }
}

void CAIMCactoTondo::Sleep(CEnemy& owner, const CLevelObject& player)
{
    // The emitter fires only if its keyword set it up.
    if (m_Emitter.m_bInit)
    {
        m_Emitter.Update(owner, &m_vProjDir, 0.0f);
    }
    // It restarts only when stopped, so after a finished fade it plays again on the next sleep.
    if (!m_SleepEffect.m_bPlaying && m_SleepEffect.m_bInit)
    {
        m_SleepEffect.Reset();
        m_SleepEffect.AttachTo(&owner.m_CenterMatrix);
        m_SleepEffect.Play();
        m_bSleepFading = false;
    }
    if (Sees(owner, player))
    {
        m_bAwake = 1;
        FadeSleepEffect();
        // The hop sets only vertical speed; the horizontal heading comes with a later timer tick
        // on the ground.
        owner.m_Velocity.y = WAKE_HOP_SPEED;
        return;
    }
    // Asleep, it stands still along the path.
    owner.m_Velocity.x = 0.0f;
}

void CAIMCactoTondo::FadeSleepEffect()
{
    if (m_SleepEffect.m_bPlaying && !m_bSleepFading)
    {
        m_SleepEffect.FadeOut();
        m_bSleepFading = true;
    }
}

bool CAIMCactoTondo::Sees(const CEnemy& owner, const CLevelObject& player) const
{
    if (std::fabs(player.m_PathPos.x - owner.m_PathPos.x) >= m_f32ReactionDist)
    {
        return false;
    }
    // Each centre lies halfway up its object.
    const f32 f32PlayerCentre = CentreHeight(player);
    // A centre 30 above a foot at 0 gives a height of 60.
    const f32 f32PlayerHeight = 2.0f * (f32PlayerCentre - player.m_PathPos.y);
    const f32 f32OwnerCentre = CentreHeight(owner);
    const f32 f32OwnerHeight = 2.0f * (f32OwnerCentre - owner.m_PathPos.y);
    const f32 f32OwnerFoot = owner.m_PathPos.y;
    // E.g. owner foot 0, player foot -40 and centre -20 (height 40): the owner's reach of -5 lies
    // between -20 and 20, so the player is seen.
    const f32 f32OwnerReach = f32OwnerFoot - HEIGHT_OVERLAP;
    const f32 f32PlayerReach = f32PlayerCentre - HEIGHT_OVERLAP;
    return (f32PlayerCentre < f32OwnerReach && f32OwnerReach < f32PlayerCentre + f32PlayerHeight) ||
           (f32OwnerFoot < f32PlayerReach && f32PlayerReach < f32OwnerFoot + f32OwnerHeight);
}

void CAIMCactoTondo::Chase(CEnemy& owner, const CLevelObject& player)
{
    if (m_bAwake)
    {
        // Above a player on the ground it goes on the way it goes, so as
        // not to turn back and forth over the player's head.
        const bool bKeepGoing =
            !player.m_bAirborne && CentreHeight(player) < CentreHeight(owner) && owner.m_Velocity.x != 0.0f;
        if (!bKeepGoing)
        {
            // Moves at the owner's own m_f32Move speed, heading to +x when the two x values are
            // equal.
            owner.m_Velocity.x = owner.m_PathPos.x <= player.m_PathPos.x ? owner.m_f32Move : -owner.m_f32Move;
        }
    }
    // Only a distance strictly beyond it sends the owner back to sleep, while waking needs a
    // distance strictly below it.
    if (std::fabs(player.m_PathPos.x - owner.m_PathPos.x) > m_f32ReactionDist)
    {
        m_bAwake = 0;
    }
}

/*
 * Lets an enemy pick up one level object that touches it, carry it and throw it toward the player.
 * Update is the only entry point. With empty hands it scans the level on each timer run, through
 * TryGrab and CanGrab. Once something is held, Carry runs every frame, and a throw or the loss of
 * the object clears m_pHeld. A held object has its movement switched off, and an enemy also has
 * its modules disabled; Drop, called from Reset, turns both back on. CarryHands does the
 * animation, holding and launching.
 */
#include "ai/AIMGrab.h"

#include "actors/Enemy.h"
#include "world/Level.h"

#include <cmath>

CAIMGrabMaker g_AIMGrabMaker;

bool CAIMGrab::ParseKeywords(CDataBuffer& buffer)
{
    // Hand keywords are tried first, and the short-circuit keeps the base module from reading a
    // token the hands already took.
    return m_Hands.ParseKeywords(buffer) || CAIModule::ParseKeywords(buffer);
}

void CAIMGrab::Reset()
{
    CAIModule::Reset();
    Drop();
}

void CAIMGrab::Drop()
{
    if (!m_pHeld)
    {
        return;
    }
    // Left as carried it would hang in the air for good.
    if (m_pHeld->m_eType == LEVEL_OBJECT_ENEMY)
    {
        static_cast<CEnemy*>(m_pHeld)->m_bModulesDisabled = 0;
    }
    m_pHeld->m_bMovement = 1;
    m_pHeld = nullptr;
}

void CAIMGrab::Update(CEnemy* pOwner)
{
    CEnemy& owner = *pOwner;
    if (m_pHeld)
    {
        Carry(owner);
        return;
    }
    // While the owner reports a busy module, no grab is tried and the timer does not tick.
    if (owner.IsModuleBusy())
    {
        return;
    }
    // TickTimer runs before the death check, so the timer advances even for a dead owner, but a
    // dead owner never grabs.
    if (TickTimer() && !owner.m_bDead)
    {
        TryGrab(owner);
    }
}

void CAIMGrab::TryGrab(CEnemy& owner)
{
    CLevel* pLevel = g_pCurrentLevel;
    if (!pLevel)
    {
        return;
    }
    // The first object in level order that passes wins, and the scan stops there.
    for (CLevelObject* pObject : pLevel->m_Objects)
    {
        if (CanGrab(owner, *pObject))
        {
            m_Hands.TakeUp(owner);
            m_pHeld = pObject;
            if (pObject->m_eType == LEVEL_OBJECT_ENEMY)
            {
                // Disabling a held enemy's modules also marks it as taken, which CanGrab checks so
                // that two grabbers never share it.
                static_cast<CEnemy*>(pObject)->m_bModulesDisabled = 1;
            }
            pObject->m_bMovement = 0;
            return;
        }
    }
}

bool CAIMGrab::CanGrab(CEnemy& owner, CLevelObject& object)
{
    if (!object.m_bGrabTarget || &object == &owner || object.m_bDead || object.m_bRemove)
    {
        return false;
    }
    if (object.m_eType == LEVEL_OBJECT_ENEMY)
    {
        // Grown in to its size, and not in another's hands.
        const CEnemy& enemy = static_cast<const CEnemy&>(object);
        if (enemy.m_fScale != enemy.m_f32TargetScale || enemy.m_bModulesDisabled)
        {
            return false;
        }
    }
    return CLevelObject::Collide(&object, &owner, COLLISION_MODE_BODY, COLLISION_MODE_BODY);
}

void CAIMGrab::Carry(CEnemy& owner)
{
    m_Hands.Walk(owner);
    // Gone from the level, it may be its spawn point's again: let go.
    if (m_pHeld->m_bDead || m_pHeld->m_bRemove)
    {
        m_pHeld = nullptr;
        m_Hands.AfterLoss(owner);
        return;
    }
    m_Hands.Hold(owner, *m_pHeld);
    // A dying or removed owner throws at once, whatever the player's distance.
    if (owner.m_bDead || owner.m_bRemove)
    {
        Throw(owner);
        return;
    }
    // TickTimer runs first, so carrying also uses up timer runs. The throw happens on a run where
    // the player is less than 50 units away along path x.
    if (TickTimer() && g_pPlayer && std::fabs(g_pPlayer->m_PathPos.x - owner.m_PathPos.x) < THROW_DISTANCE)
    {
        Throw(owner);
    }
}

void CAIMGrab::Throw(CEnemy& owner)
{
    m_Hands.Launch(owner, *m_pHeld);
    // m_pHeld is cleared between Launch and AfterThrow, so AfterThrow runs with empty hands.
    m_pHeld = nullptr;
    m_Hands.AfterThrow(owner);
}

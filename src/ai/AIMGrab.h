#pragma once
// Picks up a grab target that comes to touch its owner, carries it in the
// owner's hands and throws it at the player once the player is near. It
// tries at each run of its timer ("delay"), and only a contact that starts
// in its own test counts; an enemy still growing in, or carried by another,
// is left alone. What it holds drops from its hands when it dies.
//
//     ai_module CAIMGrab { delay 0.5 hold_pos 0 34 0 throw_direction 1 1 0
//                          throw_power 150 grab_animset 1 walk_animset 2
//                          throw_animset 3 }
//
// The hand keywords are CarryHands'.

#include "actors/AIModule.h"
#include "ai/CarryHands.h"

class CLevel;
class CLevelObject;

class CAIMGrab : public CAIModule
{
public:
    // How near the player must be along the path for a throw.
    static constexpr f32 THROW_DISTANCE = 50.0f;

    bool ParseKeywords(CDataBuffer& buffer) override;
    void Update(CEnemy* pOwner) override;
    // Empty hands: what it held gets its own motion back where it is.
    void Reset() override;
    bool IsBusy() override { return m_pHeld != nullptr; }

    CLevelObject* m_pHeld = nullptr; // not owned
    CarryHands m_Hands;

private:
    void TryGrab(CEnemy& owner);
    // Whether the object may be taken up now: the contact test runs last,
    // as it records the contact.
    static bool CanGrab(CEnemy& owner, CLevelObject& object);
    void Carry(CEnemy& owner);
    void Throw(CEnemy& owner);
    void Drop();
};

class CAIMGrabMaker : public CClassMaker<CAIModule, CAIMGrab>
{
public:
    CAIMGrabMaker() : CClassMaker<CAIModule, CAIMGrab>("CAIMGrab") {}
};

extern CAIMGrabMaker g_AIMGrabMaker;

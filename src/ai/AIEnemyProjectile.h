#pragma once
// Makes a copy of another enemy ("enemy_to_throw") in its owner's hands,
// lets it grow in, carries it and throws it at the player once the player
// is near; the next copy comes only after the thrown one has left the
// level. One copy per module, the same object each time. While it takes
// up a copy it is busy for "grab_delay" seconds, after a throw for
// "throw_delay", and the owner's other modules start nothing meanwhile.
//
//     ai_module CAIEnemyProjectile { enemy_to_throw boom-box delay 1
//         grab_delay 0.6 throw_delay 0.8 hold_pos 0 34 0
//         throw_direction 1 1.2 0 throw_power 170 }
//
// The hand keywords are CarryHands'. A block without "enemy_to_throw" is
// refused. The copy lives in the module: like every enemy in a level, its
// owner goes only after the level has let go of its objects.

#include "actors/AIModule.h"
#include "actors/Enemy.h"
#include "ai/CarryHands.h"

class CAIEnemyProjectile : public CAIModule
{
public:
    // How near the player must be along the path for a throw.
    static constexpr f32 THROW_DISTANCE = 150.0f;
    // The display scale a new copy grows in from.
    static constexpr f32 SPAWN_SCALE = 0.1f;

    CAIEnemyProjectile() = default;
    CAIEnemyProjectile(const CAIEnemyProjectile&) = default;

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    // Whether there is an enemy to throw.
    bool VerifyParseData() override { return m_pTemplate != nullptr; }
    void Update(CEnemy* pOwner) override;
    // Nothing held or thrown; the copy leaves the level.
    void Reset() override;
    bool HasPendingEffects() override { return false; }
    bool IsBusy() override { return m_f32BusyTime > 0.0f; }

    CEnemy* m_pTemplate = nullptr; // registered, not owned
    CEnemy m_HeldEnemy;            // the copy that is made, carried and thrown
    CarryHands m_Hands;
    f32 m_f32GrabDelay = 0.0f;
    f32 m_f32ThrowDelay = 0.0f;
    f32 m_f32BusyTime = 0.0f;
    bool m_bThrowing = false;
    bool m_bHolding = false;

private:
    void ReadTemplate(CDataBuffer& buffer);
    void Carry(CEnemy& owner);
    void SpawnHeldEnemy(CEnemy& owner);
    void PlaceInHands(const CEnemy& owner);
    void StartThrow(CEnemy& owner);
};

class CAIEnemyProjectileMaker : public CClassMaker<CAIModule, CAIEnemyProjectile>
{
public:
    CAIEnemyProjectileMaker() : CClassMaker<CAIModule, CAIEnemyProjectile>("CAIEnemyProjectile") {}
};

extern CAIEnemyProjectileMaker g_AIEnemyProjectileMaker;

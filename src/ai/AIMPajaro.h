#pragma once
// A bird: flies to and fro within "range" of where it started, hovers
// facing the player once the player is within "lock_dist", and dives at
// the player within "attack_dist" or as soon as a shot touches it, spinning
// as it goes at "attack_speed". It lives only while it flies: the ground, a
// ceiling, a wall or the player ends it. A "projectile" emitter fires by
// its own timing while it patrols.
//
//     ai_module CAIMPajaro { range 120 lock_dist 160 attack_dist 90
//                            attack_speed 220 projectile bird-drop }
//
// "turn_speed" and "lock_anim" are read and kept for nothing.

#include "actors/AIModule.h"
#include "actors/ProjectileEmitter.h"
#include "core/Types.h"

#include <cfloat>

class CAIMPajaro : public CAIModule
{
public:
    static constexpr u32 STATE_START = 0;
    static constexpr u32 STATE_PATROL = 1;
    static constexpr u32 STATE_HOVER = 2;
    static constexpr u32 STATE_DIVE = 3;
    // Radians a second about its facing axis while it dives.
    static constexpr f32 DIVE_SPIN = 6.0f;

    bool ParseKeywords(CDataBuffer& buffer) override;
    void Update(CEnemy* pOwner) override;
    void Reset() override;

    u32 m_u32State = STATE_START;
    f32 m_f32TurnSpeed = 0.0f;
    f32 m_f32PatrolX = FLT_MAX; // path x it patrols about, from its first update
    f32 m_f32Range = 0.0f;
    f32 m_f32LockDistSq = 0.0f;
    f32 m_f32AttackDistSq = 0.0f;
    f32 m_f32AttackSpeed = 0.0f;
    CProjectileEmitter m_Emitter;
    s32 m_s32LockAnim = -1;

private:
    void Start(CEnemy& owner);
    // Still in the air and touching nothing that ends a flight.
    static bool IsFlying(const CEnemy& owner);
    void Patrol(CEnemy& owner, f32 f32DistSq);
    void Hover(CEnemy& owner, f32 f32DistSq);
    void Attack(CEnemy& owner);
    static void FacePlayer(CEnemy& owner);
};

class CAIMPajaroMaker : public CClassMaker<CAIModule, CAIMPajaro>
{
public:
    CAIMPajaroMaker() : CClassMaker<CAIModule, CAIMPajaro>("CAIMPajaro") {}
};

extern CAIMPajaroMaker g_AIMPajaroMaker;

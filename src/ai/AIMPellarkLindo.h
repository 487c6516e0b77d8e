#pragma once
// Walks toward the player and, every "delay" seconds on the ground, turns
// to it and jumps when a random draw allows or when the player is within
// 110 units; each jump gives one shot at the player on the way down, once
// the fall is half as fast as the jump.
//
//     ai_module CAIMPellarkLindo { projectile seed delay 1.5 }

#include "actors/AIModule.h"
#include "actors/ProjectileEmitter.h"
#include "core/Types.h"

#include <cfloat>

class CLevelObject;

class CAIMPellarkLindo : public CAIModule
{
public:
    // Within this many units along the path it always jumps.
    static constexpr f32 JUMP_DISTANCE = 110.0f;
    // The threshold while rising: no fall is this fast.
    static constexpr f32 RISING_THRESHOLD = 10000.0f;

    bool ParseKeywords(CDataBuffer& buffer) override;
    void Update(CEnemy* pOwner) override;
    void Reset() override;
    bool HasPendingEffects() override { return m_Emitter.HasActiveProjectiles(); }

    CProjectileEmitter m_Emitter;
    f32 m_f32ProjectileDelayMin = 0.0f; // read, not used
    f32 m_f32ProjectileDelayMax = 0.0f; // read, not used
    f32 m_f32FireThreshold = FLT_MAX;   // the falling speed that fires
    u8 m_bJumping = 0;                  // rising: the shot is not armed yet

private:
    // Arms the shot at the top of a jump, and says when the fall fires it.
    bool ShouldFire(const CEnemy& owner);
    void Fire(CEnemy& owner, const CLevelObject& player);
    void Decide(CEnemy& owner, const CLevelObject& player);
};

class CAIMPellarkLindoMaker : public CClassMaker<CAIModule, CAIMPellarkLindo>
{
public:
    CAIMPellarkLindoMaker() : CClassMaker<CAIModule, CAIMPellarkLindo>("CAIMPellarkLindo") {}
};

extern CAIMPellarkLindoMaker g_AIMPellarkLindoMaker;

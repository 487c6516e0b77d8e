#pragma once
// Keeps the player at arm's length (40 units times its scale): walks up
// from afar, backs away when closer, and from close by sometimes charges,
// leaping at "charge_speed" for up to 1.4 s. The chance of a charge on a
// close frame on the ground is one in "charge_improbability" + 1; 0 never
// charges. Its emitter is read but never fired.
//
//     ai_module CAIMGorilla { charge_speed 300 charge_improbability 30 }

#include "actors/AIModule.h"
#include "actors/ProjectileEmitter.h"
#include "core/Types.h"

class CLevelObject;

class CAIMGorilla : public CAIModule
{
public:
    // Seconds a charge lasts at most.
    static constexpr f32 CHARGE_TIME = 1.4f;
    // The near distance at display scale 1.
    static constexpr f32 NEAR_DISTANCE = 40.0f;

    bool ParseKeywords(CDataBuffer& buffer) override;
    void Update(CEnemy* pOwner) override;
    void Reset() override;
    bool HasPendingEffects() override { return m_Emitter.HasActiveProjectiles(); }
    // The charge holds the owner's other modules back.
    bool IsBusy() override { return m_bCharging != 0; }

    CProjectileEmitter m_Emitter;
    f32 m_f32ChargeSpeed = 0.0f;
    u32 m_u32ChargeImprobability = 0;
    f32 m_f32ChargeTimer = 0.0f; // seconds left of the charge
    u8 m_bCharging = 0;

private:
    void Charge(CEnemy& owner, const CLevelObject& player, f32 f32Distance, f32 f32Near);
    void Walk(CEnemy& owner, f32 f32Distance, f32 f32Near);
    // The next draw of the random table says charge.
    bool DrawsCharge() const;
};

class CAIMGorillaMaker : public CClassMaker<CAIModule, CAIMGorilla>
{
public:
    CAIMGorillaMaker() : CClassMaker<CAIModule, CAIMGorilla>("CAIMGorilla") {}
};

extern CAIMGorillaMaker g_AIMGorillaMaker;

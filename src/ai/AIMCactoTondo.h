#pragma once
// Sleeps with its "sleep_effect" playing and shoots along "proj_dir" by its
// emitter's own delay until the player comes within "reaction_dist" along
// the path at a height that overlaps its own; then it hops awake and heads
// for the player every "delay" seconds, and falls asleep again once the
// player is out of reach.
//
//     ai_module CAIMCactoTondo { reaction_dist 150 sleep_effect snore
//         projectile needle proj_dir 0 1 0 delay 0.5 }

#include "actors/AIModule.h"
#include "actors/ProjectileEmitter.h"
#include "core/Types.h"
#include "particles/Effect.h"
#include "platform/d3dx9/D3DX9Math.h"

class CLevelObject;

class CAIMCactoTondo : public CAIModule
{
public:
    // The upward speed of the hop on waking.
    static constexpr f32 WAKE_HOP_SPEED = 100.0f;
    // How far into the other's height one must reach to be seen.
    static constexpr f32 HEIGHT_OVERLAP = 5.0f;

    bool ParseKeywords(CDataBuffer& buffer) override;
    void Update(CEnemy* pOwner) override;
    // Asleep again, the timer at the delay.
    void Reset() override;
    // The sleep effect still shows.
    bool HasPendingEffects() override { return m_SleepEffect.m_bPlaying; }
    void DrawEffects() override;

    u8 m_bAwake = 0;
    f32 m_f32ReactionDist = 0.0f;
    CEffect m_SleepEffect;
    CProjectileEmitter m_Emitter;
    D3DXVECTOR3 m_vProjDir = D3DXVECTOR3(0.0f, 0.0f, 0.0f);

private:
    bool m_bSleepFading = false;

    // Fades the sleep effect once: fading it again would start its light's
    // fade anew every frame.
    void FadeSleepEffect();
    void Sleep(CEnemy& owner, const CLevelObject& player);
    // Whether the player is near enough, by path x, and at a height where
    // one of the two reaches into the other.
    bool Sees(const CEnemy& owner, const CLevelObject& player) const;
    void Chase(CEnemy& owner, const CLevelObject& player);
};

class CAIMCactoTondoMaker : public CClassMaker<CAIModule, CAIMCactoTondo>
{
public:
    CAIMCactoTondoMaker() : CClassMaker<CAIModule, CAIMCactoTondo>("CAIMCactoTondo") {}
};

extern CAIMCactoTondoMaker g_AIMCactoTondoMaker;

#pragma once
// A fixed gun: pinned where it was put, tilted by "rotation" degrees from
// straight up in the plane of the path, it fires bursts of
// "shots_per_burst" shots "delay" seconds apart with a pause of "warmup"
// seconds (the delay when not given) between bursts. With "show_warmup"
// the gun glows in "warmup_color" through each burst and the glow fades
// during the pause.
//
//     ai_module CAIMTurret { projectile turret-shot rotation -30 delay 0.2
//         warmup 2 shots_per_burst 3 show_warmup True warmup_color 1 0.5 0 }

#include "actors/AIModule.h"
#include "actors/ProjectileEmitter.h"
#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

class CAIMTurret : public CAIModule
{
public:
    // The states.
    static constexpr u32 STATE_ORIENT = 0;
    static constexpr u32 STATE_FIRE = 1;

    bool ParseKeywords(CDataBuffer& buffer) override;
    // A warm-up of 0 takes the delay.
    bool VerifyParseData() override;
    void Update(CEnemy* pOwner) override;
    // Orients again, and the first burst comes a warm-up later.
    void Reset() override;

    f32 m_f32AttackDistSq = 0.0f; // read, not used
    D3DXVECTOR3 m_vUp = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 m_vAim = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    f32 m_f32Rotation = 0.0f; // radians from straight up
    f32 m_f32Warmup = 0.0f;   // seconds of pause after a burst
    u32 m_u32ShotsPerBurst = 1;
    u32 m_u32ShotCount = 0; // shots of the current burst so far
    D3DXVECTOR3 m_vWarmupColor = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    u8 m_bShowWarmup = 0;
    u32 m_u32State = STATE_ORIENT;
    CProjectileEmitter m_Emitter;

private:
    void Orient(CEnemy& owner);
    // Counts the timer down; true for a shot, which also starts the next
    // wait and the glow.
    bool ShouldFire(CEnemy& owner);
};

class CAIMTurretMaker : public CClassMaker<CAIModule, CAIMTurret>
{
public:
    CAIMTurretMaker() : CClassMaker<CAIModule, CAIMTurret>("CAIMTurret") {}
};

extern CAIMTurretMaker g_AIMTurretMaker;

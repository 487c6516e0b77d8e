#pragma once
// Turns a projectile prototype into shots. An emitter owns a pool of 30
// copies of its prototype, fires at most once per delay, and at each firing
// launches one pooled copy per direction from its owner's position plus an
// offset, with an optional aim and spread angle. The slots are used in
// turn: the 31st shot reuses the first slot, flying or not. The blocks of
// "Scripts/ProjectileEmitters.qs":
//
//     projectile_emitter slash-2 { asset_type game  source sword-wave-2
//         dir 1 0.3 0  dir 1 0 0  dir 1 -0.3 0  offset 0 30 0  delay 0.3 }
//
// A "dir" is a bend of the stage's direction, not a direction of its own:
// it is normalised, added to the shot's unit velocity, and the sum is
// scaled back to the stage's speed. With no "dir" one shot flies along the
// stage's direction. Whoever fires holds the emitter by value: a copy
// copies the pool.

#include "actors/Projectile.h"
#include "core/Asset.h"
#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <vector>

class CProjectileEmitter : public CStdInterface, public CAsset
{
public:
    static constexpr u32 POOL_SIZE = 30;

    CProjectileEmitter();
    CProjectileEmitter(const CProjectileEmitter&) = default;
    CProjectileEmitter& operator=(const CProjectileEmitter&) = default;
    ~CProjectileEmitter() override = default;

    bool Clear() override;
    bool Release() override;

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    // An emitter without a source ends the program.
    bool VerifyParsedData() override;

    // Fires from the owner once the delay has passed since the last firing:
    // facing the way the owner faces, scaled as the owner when it is larger
    // than 1, each shot bent by its direction entry and then by the aim
    // when one is given, and turned about z by the angle (radians).
    void Update(CLevelObject& owner, const D3DXVECTOR3* pAim, f32 f32Angle);
    // Whether a shot of the pool is out in the level.
    bool HasActiveProjectiles() const;

    f32 m_f32Delay;    // seconds between two firings at least
    f32 m_f32LastFire; // clock seconds of the last firing
    CProjectile* m_pSource; // the prototype; not owned
    D3DXVECTOR3 m_vOffset;  // path space, not mirrored
    std::vector<D3DXVECTOR3> m_Directions; // normalised
    u32 m_u32PoolCursor;
    u32 m_u32PoolSize;
    std::vector<CProjectile> m_Pool;

private:
    void Fire(CLevelObject& owner, const D3DXVECTOR3& direction, const D3DXVECTOR3* pAim, f32 f32Angle);
};

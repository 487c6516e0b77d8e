#pragma once
// A head that fires at the player every "delay" seconds and warns before
// each shot by its figure's frame-swap sets: set 1 from 2 s before the
// shot, set 2 from 0.5 s before it, set 0 after it.
//
//     ai_module CAIMSnakeHead { projectile spit delay 3 }

#include "actors/AIModule.h"
#include "actors/ProjectileEmitter.h"
#include "core/Types.h"

class CAIMSnakeHead : public CAIModule
{
public:
    // The warning levels, which are also the frame-swap sets shown.
    static constexpr u32 WARN_NONE = 0;
    static constexpr u32 WARN_FIRST = 1;
    static constexpr u32 WARN_LAST = 2;
    // Seconds before the shot at which each warning starts.
    static constexpr f32 FIRST_WARNING_TIME = 2.0f;
    static constexpr f32 LAST_WARNING_TIME = 0.5f;

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Update(CEnemy* pOwner) override;
    void Reset() override;

    CProjectileEmitter m_Emitter;
    u32 m_u32WarnLevel = WARN_NONE;

private:
    void Fire(CEnemy& owner);
    void Warn(CEnemy& owner);
};

class CAIMSnakeHeadMaker : public CClassMaker<CAIModule, CAIMSnakeHead>
{
public:
    CAIMSnakeHeadMaker() : CClassMaker<CAIModule, CAIMSnakeHead>("CAIMSnakeHead") {}
};

extern CAIMSnakeHeadMaker g_AIMSnakeHeadMaker;

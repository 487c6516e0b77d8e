#pragma once
// Rides along the level path at a fixed "speed" (units a second, below 0
// backwards), without gravity or drag, facing its way, and comes round
// again past either end of the path.

#include "actors/AIModule.h"
#include "core/Types.h"

class CAIMPathFollwer : public CAIModule
{
public:
    // The states.
    static constexpr u32 STATE_START = 0;
    static constexpr u32 STATE_FOLLOWING = 1;

    bool ParseKeywords(CDataBuffer& buffer) override;
    void Update(CEnemy* pOwner) override;
    void Reset() override;

    u32 m_u32State = STATE_START;
    f32 m_f32Speed = 0.0f;

private:
    void Follow(CEnemy& owner) const;
};

class CAIMPathFollwerMaker : public CClassMaker<CAIModule, CAIMPathFollwer>
{
public:
    CAIMPathFollwerMaker() : CClassMaker<CAIModule, CAIMPathFollwer>("CAIMPathFollwer") {}
};

extern CAIMPathFollwerMaker g_AIMPathFollwerMaker;

#pragma once
// A trigger that fires once its time has passed, counted on the "app" clock
// (which runs while the game is paused) or on the game clock.
//
// Block: "length" <seconds>, "time_source" "app" | "game" | <number>, "loop".

#include "core/Types.h"
#include "events/Trigger.h"

// Which delta advances a timer; any other value never advances it.
constexpr u32 TIME_SOURCE_APP = 0;
constexpr u32 TIME_SOURCE_GAME = 1;

class CTTimer : public CTrigger
{
public:
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    bool Update() override;
    void Reset() override;

    f32 m_f32Length = 0.0f;  // seconds
    f32 m_f32Elapsed = 0.0f; // seconds
    u32 m_u32TimeSource = TIME_SOURCE_APP;

private:
    f32 TimeDelta() const;
};

class CTTimerMaker : public CClassMaker<CTrigger, CTTimer>
{
public:
    CTTimerMaker() : CClassMaker<CTrigger, CTTimer>("CTTimer") {}
};

extern CTTimerMaker g_TTimerMaker;

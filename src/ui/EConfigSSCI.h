#pragma once
// An event that programs and starts one animatable value of a screen-space
// element: the channel named by "var", of the element named after
// "interpolator" (a registered element) or "menu_option" (a menu's option).
// "time" gives the speed that takes the value from start to end in that
// many seconds, in place of "speed"; it must be above 0.
//
//     Event CEConfigSSCI { var color_a  interpolator Panel
//         start 1  end 0  time 2  startTrigger ... }
//
// The channel is taken when the element is named, so "var" comes first.

#include "core/Types.h"
#include "events/Event.h"

#include <limits>

class CInterpolator;
class CScreenSpaceController;

// No channel named yet.
constexpr u32 SSCI_VAR_NONE = 13;

class CEConfigSSCI : public CEvent
{
public:
    // The keywords, then the speed from the time when one was given.
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    // Beyond the base's check: a channel, a speed, two different ends and a
    // target.
    bool VerifyParseData(CDataBuffer& buffer) override;
    void Start() override;

    CInterpolator* m_pTarget = nullptr; // one channel of an element
    u32 m_u32Var = SSCI_VAR_NONE;
    f32 m_f32Speed = 0.0f;
    f32 m_f32Start = 0.0f;
    f32 m_f32End = 0.0f;
    f32 m_f32Accel = 0.0f;
    f32 m_f32Time = std::numeric_limits<f32>::max(); // unset

private:
    bool ReadVar(CDataBuffer& buffer);
    // The channel of var of the element; a channel not named yet ends the
    // program.
    void SetTarget(CDataBuffer& buffer, CScreenSpaceController* pElement);
};

class CEConfigSSCIMaker : public CClassMaker<CEvent, CEConfigSSCI>
{
public:
    CEConfigSSCIMaker() : CClassMaker<CEvent, CEConfigSSCI>("CEConfigSSCI") {}
};

extern CEConfigSSCIMaker g_EConfigSSCIMaker;

#pragma once
// An event that grows or shrinks a screen-space element about its centre:
// its corner starts at "pos" with the size ("width" a, "height" a) and moves
// so that the centre stays put while the size goes to ("width" b, "height"
// b), at the event's speed and acceleration.
//
//     Event CEZoomSSC { controller Title  pos 100 100  width 200 400
//         height 100 200  speed 1  start 0  end 1  startTrigger ... }
//
// "start" and "end" move nothing; they must differ, the speed must not
// be 0, and "pos" must be given.

#include "core/Types.h"
#include "events/Event.h"

#include <limits>

class CScreenSpaceController;

class CEZoomSSC : public CEvent
{
public:
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    // Beyond the base's check: a speed, two different ends, an element and
    // its corner ("pos").
    bool VerifyParseData(CDataBuffer& buffer) override;
    // Programs and starts the element's position and size channels.
    void Start() override;

    CScreenSpaceController* m_pController = nullptr; // not owned
    f32 m_f32PosX = std::numeric_limits<f32>::max();
    f32 m_f32PosY = std::numeric_limits<f32>::max();
    f32 m_f32WidthA = 0.0f;
    f32 m_f32WidthB = 0.0f;
    f32 m_f32HeightA = 0.0f;
    f32 m_f32HeightB = 0.0f;
    f32 m_f32Speed = 0.0f;
    f32 m_f32Start = 0.0f;
    f32 m_f32End = 0.0f;
    f32 m_f32Accel = 0.0f;
};

class CEZoomSSCMaker : public CClassMaker<CEvent, CEZoomSSC>
{
public:
    CEZoomSSCMaker() : CClassMaker<CEvent, CEZoomSSC>("CEZoomSSC") {}
};

extern CEZoomSSCMaker g_EZoomSSCMaker;

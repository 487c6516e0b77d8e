#pragma once
// An event that sets the player camera's mode when it starts: following the
// player, scrolling along the level path at "speed" path units a second, or
// flying with its eye on "follow_path" and its look-at point on "look_path"
// at "speed" path fractions a second:
//
//     Event CEConfigureCamera fly True speed 0.2
//         look_path flyby_look follow_path flyby_eye startTrigger CTTimer
//
// With several modes set, follow wins over scroll and scroll over fly. The
// two paths are looked up when the event starts; a missing one ends the
// program.

#include "core/Types.h"
#include "events/Event.h"

#include <string>

class CEConfigureCamera : public CEvent
{
public:
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Start() override;

    bool m_bScroll = false;
    bool m_bFollow = false;
    bool m_bFly = false;
    f32 m_f32Speed = 0.0f;
    std::string m_LookPathName;
    std::string m_FollowPathName;

private:
    void StartFlying() const;
};

class CEConfigureCameraMaker : public CClassMaker<CEvent, CEConfigureCamera>
{
public:
    CEConfigureCameraMaker() : CClassMaker<CEvent, CEConfigureCamera>("CEConfigureCamera") {}
};

extern CEConfigureCameraMaker g_EConfigureCameraMaker;

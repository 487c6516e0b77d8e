#pragma once
// An event that switches to another level when it starts, or starts the
// current one afresh under its own name:
//
//     Event CEChangeLevel level tiny eye_catch False
//         startTrigger CTPlayerPos pos 5900
//
// The switch runs at once, inside Start: when the event sits in the level's
// own list, that list is let go under it and stops its walk (CEventList).
// In the list of a menu that the level filed, it runs once the menu's frame
// is over, since it deletes the menu.
// A reload with no level loaded does nothing.

#include "events/Event.h"

#include <string>

class CEChangeLevel : public CEvent
{
public:
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    bool VerifyParseData(CDataBuffer& buffer) override;
    void Start() override;

    std::string m_LevelName;
    bool m_bReload = false;
    bool m_bEyeCatch = true; // the loading screen shows during the switch
};

class CEChangeLevelMaker : public CClassMaker<CEvent, CEChangeLevel>
{
public:
    CEChangeLevelMaker() : CClassMaker<CEvent, CEChangeLevel>("CEChangeLevel") {}
};

extern CEChangeLevelMaker g_EChangeLevelMaker;

#pragma once
// An event that starts a menu's exit sequence: from the menu's next update
// on, the named exit list runs beside its event list every frame. An exit
// list the menu does not have leaves the current one (none after the menu
// was shown), so nothing more runs.
//
//     Event CEFinishMenu { menu main  exit_list start-game
//         next_menu main-ingame  startTrigger ... }

#include "events/Event.h"

#include <string>

class CEFinishMenu : public CEvent
{
public:
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    // A menu of that name must be registered: the look-up is fatal.
    void Start() override;

    std::string m_MenuName;
    std::string m_NextMenu = "INVALID"; // handed to the menu
    std::string m_ExitListName;
};

class CEFinishMenuMaker : public CClassMaker<CEvent, CEFinishMenu>
{
public:
    CEFinishMenuMaker() : CClassMaker<CEvent, CEFinishMenu>("CEFinishMenu") {}
};

extern CEFinishMenuMaker g_EFinishMenuMaker;

#pragma once
// An event that makes a menu the pending one, so that it becomes current at
// the start of the next frame. It never finishes: a looping start trigger
// shows the menu again at every firing, also while it is current.
//
//     Event CEShowMenu { menu main  startTrigger ... }

#include "events/Event.h"

#include <string>

class CEShowMenu : public CEvent
{
public:
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    // A menu of that name must be registered: the look-up is fatal.
    void Start() override;
    void End() override {}

    std::string m_MenuName;
    bool m_bRemoveTop = true; // read and kept
    bool m_bRemove = false;   // read and kept
};

class CEShowMenuMaker : public CClassMaker<CEvent, CEShowMenu>
{
public:
    CEShowMenuMaker() : CClassMaker<CEvent, CEShowMenu>("CEShowMenu") {}
};

extern CEShowMenuMaker g_EShowMenuMaker;

#pragma once
// An event that looks up a menu and the menu its finishing leads to, both
// as fatal look-ups, and does nothing more: a script check that both
// exist.
//
//     Event CEExitMenu { menu credits  startTrigger ... }

#include "events/Event.h"

#include <string>

class CEExitMenu : public CEvent
{
public:
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Start() override;

    std::string m_MenuName;
};

class CEExitMenuMaker : public CClassMaker<CEvent, CEExitMenu>
{
public:
    CEExitMenuMaker() : CClassMaker<CEvent, CEExitMenu>("CEExitMenu") {}
};

extern CEExitMenuMaker g_EExitMenuMaker;

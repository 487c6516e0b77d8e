#pragma once
// A trigger that fires when a menu option without an action is activated
// (Enter or joystick button 0 on it). The menu keeps the option's pressed
// flag for one update of the lists, so the trigger fires once an activation.
//
//     startTrigger CTOptionActive { option main Start }

#include "events/Trigger.h"

class CMenuOption;

class CTOptionActive : public CTrigger
{
public:
    // An option is required: without one the program ends.
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    bool Update() override;

    CMenuOption* m_pOption = nullptr; // not owned
};

class CTOptionActiveMaker : public CClassMaker<CTrigger, CTOptionActive>
{
public:
    CTOptionActiveMaker() : CClassMaker<CTrigger, CTOptionActive>("CTOptionActive") {}
};

extern CTOptionActiveMaker g_TOptionActiveMaker;

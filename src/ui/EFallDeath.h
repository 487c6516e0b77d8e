#pragma once
// An event that kills the player when it starts, as falling into a pit
// does; the player's own update then handles the death:
//
//     Event CEFallDeath startTrigger CTFallDeath extents 2400 -50 2600 -400
//
// With a trigger that fires at every entry (CTFallDeath), it kills again at
// every fall.

#include "events/Event.h"

class CEFallDeath : public CEvent
{
public:
    bool Init(CDataBuffer& buffer) override;
    void Start() override;
};

class CEFallDeathMaker : public CClassMaker<CEvent, CEFallDeath>
{
public:
    CEFallDeathMaker() : CClassMaker<CEvent, CEFallDeath>("CEFallDeath") {}
};

extern CEFallDeathMaker g_EFallDeathMaker;

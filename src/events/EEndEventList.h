#pragma once
// An event that marks its list finished when it starts; the list's other
// events go on being updated. Its owners read the flag (the HUD).

#include "events/Event.h"

class CEEndEventList : public CEvent
{
public:
    bool Init(CDataBuffer& buffer) override;
    void Start() override;
};

class CEEndEventListMaker : public CClassMaker<CEvent, CEEndEventList>
{
public:
    CEEndEventListMaker() : CClassMaker<CEvent, CEEndEventList>("CEEndEventList") {}
};

extern CEEndEventListMaker g_EEndEventListMaker;

#pragma once
// Dies on the ground: the owner bursts in the first update in which it
// stands, so that a thrown one bursts where it lands.

#include "actors/AIModule.h"

class CAIMBoomBox : public CAIModule
{
public:
    void Update(CEnemy* pOwner) override;
};

class CAIMBoomBoxMaker : public CClassMaker<CAIModule, CAIMBoomBox>
{
public:
    CAIMBoomBoxMaker() : CClassMaker<CAIModule, CAIMBoomBox>("CAIMBoomBox") {}
};

extern CAIMBoomBoxMaker g_AIMBoomBoxMaker;

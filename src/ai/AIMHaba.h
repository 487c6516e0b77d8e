#pragma once
// Hops toward the player: each time it stands on the ground it faces the
// player and jumps with the owner's jump and move speeds.

#include "actors/AIModule.h"

class CAIMHaba : public CAIModule
{
public:
    void Update(CEnemy* pOwner) override;
};

class CAIMHabaMaker : public CClassMaker<CAIModule, CAIMHaba>
{
public:
    CAIMHabaMaker() : CClassMaker<CAIModule, CAIMHaba>("CAIMHaba") {}
};

extern CAIMHabaMaker g_AIMHabaMaker;

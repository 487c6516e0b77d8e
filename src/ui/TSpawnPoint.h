#pragma once
// A trigger that fires once every spawn point it names is spent: none
// loops, none has a spawn left to make and all their enemies are back in
// their pools. It names any number of the level's points, which must not
// loop (such a point is never spent); with none it fires at once:
//
//     endTrigger CTSpawnPoint spawn_point arena_a spawn_point arena_b

#include "events/Trigger.h"

#include <vector>

class CSpawnPoint;

class CTSpawnPoint : public CTrigger
{
public:
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    bool Update() override;

    std::vector<CSpawnPoint*> m_SpawnPoints; // registry assets, not owned

private:
    void ReadSpawnPoint(CDataBuffer& buffer);
    bool AreAllExhausted() const;
};

class CTSpawnPointMaker : public CClassMaker<CTrigger, CTSpawnPoint>
{
public:
    CTSpawnPointMaker() : CClassMaker<CTrigger, CTSpawnPoint>("CTSpawnPoint") {}
};

extern CTSpawnPointMaker g_TSpawnPointMaker;

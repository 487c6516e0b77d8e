#pragma once
// What the level asks of a spawn point: it reads one at its "spawn_point"
// directive, runs it once a frame after its objects and resets it when the
// player restarts from a respawn point. Spawn points make enemies, which
// live a layer above the level: the world's hooks make the points.

#include "core/Asset.h"
#include "core/StdInterface.h"

class CLevelSpawner : public CStdInterface, public CAsset
{
public:
    virtual void Update() = 0;
    virtual void Reset() = 0;
    // A one-shot point that made its whole quota and has every enemy back:
    // a restart leaves it spent.
    virtual bool IsSpentForGood() const = 0;
};

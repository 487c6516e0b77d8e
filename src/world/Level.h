#pragma once
// The level as the objects that live in it see it: its gravity and drag, its
// bounce factor, whether the player's path runs backwards, and its moving
// platforms. The game's current level is g_Game.m_pCurrentLevel.
//
// Loading a level from its folder and running its frame come with the level
// loader; what is here is what level objects read while they move.

#include "core/StdInterface.h"
#include "core/Types.h"
#include "world/BasicForce.h"

#include <vector>

class CLevelObject;
class CMovingPlatform;

class CLevel : public CStdInterface
{
public:
    CLevel() { CLevel::Clear(); }
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;
    ~CLevel() = default;

    // The defaults; the drag vector stays as it was.
    bool Clear() override;

    u8 m_bUseBackwardsPath;
    CBasicForce m_Gravity;
    CBasicForce m_Drag;
    f32 m_f32Bounce;
    std::vector<CMovingPlatform*> m_Platforms; // not owned
};

// Whether the object is so far from the player along the path, or above or
// below it, that it may rest while off screen too. Nothing is far while
// there is no player.
bool IsFarFromPlayer(const CLevelObject* pObject);

// The player, once there is one: most gameplay code reads it.
extern CLevelObject* g_pPlayer;

#pragma once
// The level as the objects that live in it and the drawing see it: its
// gravity and drag, its bounce factor, whether the player's path runs
// backwards, its moving platforms, its lights and the base colour of cel
// shading. The game's current level is g_Game.m_pCurrentLevel.
//
// Loading a level from its folder and running its frame come with the level
// loader; what is here is what level objects read while they move and what
// animated meshes read while they draw.

#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/d3d9/D3D9Records.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "world/BasicForce.h"

#include <vector>

class CLevelObject;
class CMovingPlatform;

class CLevel : public CStdInterface
{
public:
    // Lights handed to the device, and the fewest the cel-shaded meshes read.
    static constexpr u32 NUM_LEVEL_LIGHTS = 3;

    CLevel() { CLevel::Clear(); }
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;
    ~CLevel() = default;

    // The defaults; the drag vector stays as it was.
    bool Clear() override;

    // A level without lights of its own gets the default light; black
    // copies of it make up the three.
    void CompleteLights();
    // The first three lights on the device, each enabled unless it is
    // black; the device's further lights off. Failures are logged.
    void SetupLights() const;

    u8 m_bUseBackwardsPath;
    CBasicForce m_Gravity;
    CBasicForce m_Drag;
    f32 m_f32Bounce;
    std::vector<CMovingPlatform*> m_Platforms; // not owned
    // Light every surface gets in cel shading, before the lights; a loaded
    // level starts at (0.1, 0.1, 0.1, 1).
    D3DXVECTOR4 m_CelShadeBaseColor;
    std::vector<D3DLIGHT9> m_Lights;
};

// Whether the object is so far from the player along the path, or above or
// below it, that it may rest while off screen too. Nothing is far while
// there is no player.
bool IsFarFromPlayer(const CLevelObject* pObject);

// The player, once there is one: most gameplay code reads it.
extern CLevelObject* g_pPlayer;

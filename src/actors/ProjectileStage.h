#pragma once
// One stage in the life of a projectile: how fast and which way it flies,
// what it does to what it meets and to the level's geometry, which effects
// it shows and for how long. A projectile's block lists its stages in
// order, each starting as a copy of the one before:
//
//     stage { speed 400 direction 1 0 0 length 0.3 destroy False
//             travel_effect star-trail }
//     stage { seek True length 2 } final
//
// Stage keywords: "for_player", "deflect", "deflectable", "destroy",
// "bounce", "check_level_collisions", "die_on_level", "seek",
// "complex_seek", "seek_player", "persistant", "use_gravity", "draw_mesh"
// (bool each); "turn_speed", "speed", "damage", "length" (seconds),
// "expansion_speed" (also spelt "expantion_speed"); "radius" r or
// "radius no_interpolation"; "direction" x y z; "travel_effect" and
// "collision_effect" with an effect's name. Any other word ends the stage;
// a "}" that ends it is consumed.

#include "core/Types.h"
#include "particles/Effect.h"
#include "platform/d3dx9/D3DX9Math.h"

class CDataBuffer;

struct ProjectileStage
{
    // Reads stage keywords until a word that is none; a missing effect ends
    // the program.
    void Read(CDataBuffer& buffer);

    u32 m_u32Index = 0; // position in the projectile's stage list
    bool m_bForPlayer = false; // the player takes it without invulnerability; never deflected
    bool m_bDeflect = false;   // deflects other projectiles
    bool m_bDeflectable = true; // the projectile's own contact handling runs
    bool m_bDestroy = true;     // dies at the end of the stage instead of going on
    bool m_bBounce = false;
    bool m_bCheckLevelCollisions = true;
    bool m_bDieOnLevel = false;
    bool m_bSeek = false;
    bool m_bComplexSeek = false; // homes the same as m_bSeek
    bool m_bSeekPlayer = false;  // the target is the player from the stage's start
    bool m_bPersistant = false;  // contacts do not destroy it
    bool m_bUseGravity = false;
    bool m_bDrawMesh = true;
    f32 m_f32TurnSpeed = 0.0f; // kept; nothing turns by it
    f32 m_f32Speed = 0.0f;     // units per second
    f32 m_f32Damage = 0.0f;    // below 0 heals
    f32 m_f32Radius = -1.0f;   // the bounding radius it grows or shrinks to; 0 or less keeps it
    f32 m_f32ExpansionSpeed = 0.0f; // radius change per second
    D3DXVECTOR3 m_Direction = D3DXVECTOR3(1.0f, 0.0f, 0.0f); // flying right; normalised
    CEffect m_TravelEffect;
    CEffect m_CollisionEffect;
    f32 m_f32Length = 0.0f; // seconds

    bool Homes() const { return m_bSeek || m_bComplexSeek; }
};

// The record every projectile's first stage and final stage start from.
ProjectileStage InitDefaultProjectileStage();
const ProjectileStage& DefaultProjectileStage();

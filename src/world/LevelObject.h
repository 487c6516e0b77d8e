#pragma once
// The base of everything that lives and moves in a level: the player,
// enemies, projectiles, items, teleporters and moving platforms. A level
// object is a 3D display object with a motion state (its second base), a
// position in path space (distance along its path, height, depth), health,
// sixteen event slots that each hold an effect and a sound, a tint that
// fades in or out, a bounding sphere with collision boxes, and a contact
// list. The block:
//
//     LevelObject <name> { asset_type level  GBoxMesh <mesh>
//         PathPosition 100 0 0  StartingHealth 3  MaxHealth 3
//         Upright True  Indestructible False  Flipped False  Movement True
//         grab_target False  seekable False  check_level_collisions True
//         effect move <effect> <feet>  sound damage <3D sound>
//         physics_style A  scale_center True  bounding_sphere True
//         points 100  rotation_speeds 0 1 0
//         Mass 1  InitialVelocity 0 0 0  Gravity True  DragForce True
//         Bounce 0.5 }
//
// Copies take every member: the mesh and the animation controller are
// shared, effects are copied with their own particle systems, the sounds
// are shared.

#include "core/Types.h"
#include "graphics/CollisionMesh.h"
#include "graphics/DisplayObject3D.h"
#include "particles/Effect.h"
#include "platform/d3d9/D3D9Records.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "world/BSpline.h"
#include "world/ContactList.h"
#include "world/PhysicsObject.h"

#include <list>

class CSound3D;

// Type codes.
constexpr u32 LEVEL_OBJECT_PLAIN = 0;
constexpr u32 LEVEL_OBJECT_PLAYER = 1;
constexpr u32 LEVEL_OBJECT_ENEMY = 2;
constexpr u32 LEVEL_OBJECT_PROJECTILE = 3;
constexpr u32 LEVEL_OBJECT_ITEM = 4;
constexpr u32 LEVEL_OBJECT_TELEPORTER = 5;
constexpr u32 LEVEL_OBJECT_MOVING_PLATFORM = 6;

// Event slots: "move" plays by itself while the object walks, "aura" runs
// while it lives; subclasses play the others. The player names 10 to 13.
constexpr u32 EVENT_MOVE = 0;
constexpr u32 EVENT_DAMAGE = 1;
constexpr u32 EVENT_DESTROY = 2;
constexpr u32 EVENT_SPAWN = 3;
constexpr u32 EVENT_MERGE = 4;
constexpr u32 EVENT_SHURI_DEATH_0 = 5;
constexpr u32 EVENT_AURA = 9;
constexpr u32 NUM_EVENT_SLOTS = 16;

// Where a slot's effect attaches.
constexpr u32 EFFECT_ATTACH_FEET = 0;
constexpr u32 EFFECT_ATTACH_CENTER = 1;
constexpr u32 EFFECT_ATTACH_OWN = 3; // the slot's own choice

// Collision modes, a bit each: the body and the sword's slash.
constexpr u32 COLLISION_MODE_BODY = 1;
constexpr u32 COLLISION_MODE_SLASH = 2;

// The mesh pointer of an object that has none.
CBaseMesh* const NO_MESH = reinterpret_cast<CBaseMesh*>(1);

class CLevelObject : public CDisplayObject3D, public CPhysicsObject
{
public:
    CLevelObject();
    CLevelObject(const CLevelObject&) = default;
    CLevelObject& operator=(const CLevelObject&) = default;
    ~CLevelObject() override = default;

    // Level objects in existence, of every kind and wherever they are held:
    // a level never lists more than these at once.
    static size_t CountInExistence() { return CExistenceCount::s_Count; }

    bool Clear() override;
    bool Setup() override;
    // Nothing when dead; off-screen objects other than moving platforms are
    // not drawn.
    bool Draw() override;
    bool IsFlipped() override { return m_bFlipped != 0; }
    // Once a frame with the game's frame time: the tint, effects and
    // animation, then motion in physics sub-steps of at most 1/210 s.
    virtual void Update();
    // The physics step of one sub-step stays callable on a level object.
    using CPhysicsObject::Update;
    // A contact with the other object started (or the pixel test reported
    // it); nothing in the base.
    virtual void OnCollide(CLevelObject* pOther) {}
    // Slots that no kind of level object fills and nothing calls: kept so
    // that a new kind has them to override.
    virtual void Hook7(u32 u32Argument) {}
    // Back to the starting state for a restart or respawn: still, airborne,
    // alive, untinted, no contacts.
    virtual void Reset();
    // The particle systems of every playing effect but the aura, and the
    // aura's.
    virtual void DrawEffects();
    virtual void DrawAura();
    virtual bool HasBoundingSphere() { return m_bBoundingSphere != 0; }
    // The sphere and the collision boxes from the mesh, with a bounding
    // sphere; otherwise a sphere of radius 0.5 at the origin.
    virtual void UpdateBoundingSphere();
    virtual void Hook13() {}
    virtual void Hook14() {}
    // Whether the object turns projectiles back on contact: a projectile
    // in a deflecting stage; the player and enemies answer for themselves.
    virtual bool DeflectsProjectiles() const { return false; }
    // Whether the object swings a sword now: only the player does.
    virtual bool IsSlashing() const { return false; }
    // Who fired or last deflected a projectile; null for anything else.
    virtual CLevelObject* GetProjectileOwner() const { return nullptr; }

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;

    // Fades to (r, g, b, 1) over the given seconds and holds it, or starts
    // there and fades out.
    void SetTint(f32 r, f32 g, f32 b, f32 f32Seconds, bool bHold);
    void ClearTint();
    // The current tint colour: the ambient colour of the flash material.
    D3DXCOLOR GetTint() const { return D3DXCOLOR(m_FlashMaterial.Ambient); }
    // Makes the colour the current tint at once, outside any fade.
    void ShowTint(const D3DXCOLOR& colour);
    // Starts the slot's effect (attach mode: feet, centre, or the slot's
    // own), following the matrix or copied from it once; false when the
    // slot has none, true at once when it already plays.
    bool StartEventEffect(u32 u32Slot, u32 u32Attach, bool bFollow);
    // Plays the slot's sound on its next voice at the listener; false when
    // the slot has none.
    bool PlayEventSound(u32 u32Slot);
    void TriggerEvent(u32 u32Slot);
    bool AreEffectsDone() const;
    // The slot of an event name, or -1.
    static s32 FindEventSlot(const char* pName);

    void UpdateWorldMatrix();

    // --- Physics against the level's geometry -----------------------------

    // One sub-step of dt seconds: integrate, move along the path, then meet
    // floors or ceilings, walls and platforms.
    void StepPhysics(f32 f32Delta);
    void MoveOnSlope(f32 f32Delta);
    void FindFloor(const PolygonPtrList* pTriangles);
    void FindCeiling(const PolygonPtrList* pTriangles);
    void CollideWalls();
    void FindPlatform();
    // Puts the object on the highest floor at or below its height.
    void DropToFloor();

    // --- Contacts ----------------------------------------------------------

    // Whether a and b touch in the given modes; a contact is recorded in
    // both.
    static bool TestCollision(CLevelObject* a, CLevelObject* b, u32 u32ModeA, u32 u32ModeB);
    // True only when a contact between a and b starts.
    static bool Collide(CLevelObject* a, CLevelObject* b, u32 u32ModeA, u32 u32ModeB);
    static void RecordCollision(CLevelObject* a, CLevelObject* b, const D3DXVECTOR3& centreA,
                                const D3DXVECTOR3& centreB);
    // Drops the contacts whose objects are flagged for removal.
    void PurgeContactList();
    void GetCollisionCentre(D3DXVECTOR3& centre) const;

    D3DXVECTOR3 m_PrevWorldPos;
    D3DXVECTOR3 m_PathPos; // distance along the path, height, depth
    D3DXVECTOR3 m_LastGroundPos;
    D3DXVECTOR3 m_WorldPos;
    CBSpline* m_pPath; // not owned
    D3DXVECTOR3 m_FloorNormal;
    PathSample m_PathSample;
    u8 m_bKeepOnScreen;
    D3DXMATRIX m_CenterMatrix; // at the bounding-sphere centre: effects attach here
    u8 m_bScaleCenter;
    D3DXVECTOR3 m_RotationSpeeds; // radians per second about facing, up and side
    u8 m_bFacePath;
    u8 m_bCheckLevelCollisions;
    f32 m_f32Health;
    f32 m_f32MaxHealth; // 0 or less: indestructible
    f32 m_f32PrevHealth;
    u32 m_u32Points;
    u8 m_bGrabTarget;
    u8 m_bUpright;
    u8 m_bIndestructible;
    u8 m_bFlipped;
    u8 m_bRemove;
    u8 m_bDead;
    u8 m_bSeekable;
    u8 m_bMovement;
    u32 m_ePhysicsStyle; // 1 "A": collision responses push it; 0 "B"
    u32 m_eType;
    f32 m_f32HurtTimer;
    f32 m_f32MotionScale;
    D3DXCOLOR m_TintTarget;
    D3DMATERIAL9 m_FlashMaterial; // its ambient colour is the current tint
    u8 m_bTintHold;
    f32 m_f32TintTimer;
    f32 m_f32TintDuration;
    u8 m_bBoundingSphere;
    D3DXVECTOR3 m_BoundCenter; // object space
    f32 m_f32BoundRadius;
    f32 m_f32BoundRadiusSq;
    CContactList m_ContactList;
    u8 m_bHitWall;
    u8 m_bHitCeiling;
    CCollisionMesh m_CollisionMesh;
    D3DXVECTOR3 m_vCollisionPoint;
    D3DXVECTOR3 m_vCollisionDir;
    CLevelObject* m_pCollisionPartner;
    u32 m_u32CollisionMode;
    CLevelObject* m_pPlatform; // the moving platform it stands on
    CEffect m_Effects[NUM_EVENT_SLOTS];
    CSound3D* m_pSounds[NUM_EVENT_SLOTS]; // shared with the sound assets
    u32 m_EffectAttach[NUM_EVENT_SLOTS];

protected:
    // The matrix at the bounding-sphere centre, from the world matrix.
    void UpdateCenterMatrix();
    // Far from the player and off screen: the object rests this frame.
    bool IsFrozen() const;
    // The tint, the playing effects, the aura and the walking effect.
    void UpdateEffects(f32 f32Delta);

private:
    // One more object for each made or copied, one less for each destroyed.
    struct CExistenceCount
    {
        CExistenceCount() { ++s_Count; }
        CExistenceCount(const CExistenceCount&) { ++s_Count; }
        CExistenceCount& operator=(const CExistenceCount&) { return *this; }
        ~CExistenceCount() { --s_Count; }
        static inline size_t s_Count = 0;
    };

    [[no_unique_address]] CExistenceCount m_ExistenceCount;

    // Where the path puts the object: world x and z from the path position,
    // the path sample kept; the floor triangles of that stretch, or null.
    const PolygonPtrList* QueryPath();
    bool HasEffect(u32 u32Slot) const { return m_Effects[u32Slot].m_bInit; }
    bool HasRealMesh() const { return m_pMesh && m_pMesh != NO_MESH; }
    // Whether the translation of the world matrix projects strictly inside
    // (-limit, limit) on both axes for the active camera.
    bool IsWithinScreen(f32 f32Limit) const;
    // No fade running, a zeroed flash material whose colour is the target.
    // A cleared tint rests on "none" (alpha 1); a new or reset object on
    // (0, 0, 0, 0), which is no tint either.
    void StopTint(const D3DXCOLOR& target);
    void UpdateTint(f32 f32Delta);
    void UpdateRotation(f32 f32Delta);
    void ReadEffect(CDataBuffer& buffer, u32 u32Slot);
    void ReadSound(CDataBuffer& buffer, u32 u32Slot);
    // The slot named by the current token, which is consumed; -1 (and
    // nothing consumed) for a word that names none.
    virtual s32 ReadEventSlot(CDataBuffer& buffer);
};

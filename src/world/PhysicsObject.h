#pragma once
// The motion state of a level object in path space: its velocity, mass,
// bounce and the switches for gravity and drag, and the forces that act on
// it in the next integration. The step that moves a level object and
// corrects it against the level's geometry belongs to the level object,
// which carries this as its second base.
//
// Keywords, read after the level object's own: "Mass" f (greater than 0),
// "InitialVelocity" x y z, "Gravity" bool, "DragForce" bool (a switch; the
// drag vector is the level's), "Bounce" f.

#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <vector>

class CBasicForce;
class CDataBuffer;

// Motion runs in sub-steps of at most this many seconds of game time.
constexpr f32 PHYSICS_STEP = 1.0f / 210.0f;
// The game time that the physics spends in one frame is at most this: a
// stall (a slow disk, a busy machine) must not be made up in thousands of
// sub-steps. At 4 frames a second and more nothing is cut.
constexpr f32 MAX_PHYSICS_FRAME_TIME = 0.25f;

// The game's frame time as the physics spends it.
f32 PhysicsFrameTime();

class CPhysicsObject
{
public:
    CPhysicsObject();
    CPhysicsObject(const CPhysicsObject&) = default;
    CPhysicsObject& operator=(const CPhysicsObject&) = default;

    // Back to a new object's motion state: still, on the ground, no forces,
    // mass 1, no bounce, gravity and drag on. Nothing calls it: level
    // objects reset their physics part in their own Clear and Reset.
    void Init();

    // Integrate, then the forces are spent.
    virtual void Update(f32 f32Delta);

    // One physics keyword; false for any other word, which is left unread.
    // A mass of 0 or less ends the program with a script error.
    bool ParseKeywords(CDataBuffer& buffer);

    // Still, no forces, on the ground; the force slots are freed.
    void ResetMotion();
    // Velocity from gravity (while airborne), the level's drag and the
    // active forces over dt seconds; a dt of exactly 0 stands for the game's
    // frame time.
    void Integrate(f32 f32Delta);
    // Counts the force in for the next integration; it is not owned.
    void AddForce(CBasicForce* pForce);
    // Pushes the object down a sloped surface with the given strength: the
    // push is the surface's downhill direction (straight down projected
    // onto the surface of that normal, so a level floor pushes nothing),
    // written into the caller's force, which is then counted in as one of
    // the forces. Nothing calls it.
    void Bounce(CBasicForce& push, const D3DXVECTOR3& surfaceNormal, f32 f32Strength);

    D3DXVECTOR3 m_Velocity;     // path space: x along the path, y up, z depth
    D3DXVECTOR3 m_PrevVelocity; // before the latest integration
    f32 m_f32Mass;
    f32 m_f32InvMass;
    f32 m_f32Bounce; // restitution on landing
    u32 m_u32NumForces;
    std::vector<CBasicForce*> m_Forces; // the first m_u32NumForces are active
    u8 m_bAirborne;
    u8 m_bGravity;
    u8 m_bDrag;

protected:
    ~CPhysicsObject() = default;
};

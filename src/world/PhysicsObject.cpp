/*
 * Advances a path-space velocity over one step: gravity while airborne, the level's drag along x,
 * and the forces counted in since the last step. Forces are pointers collected by AddForce and
 * spent by Update, so each force acts in one integration only. Their slots stay allocated for
 * reuse until ResetMotion frees them.
 */
#include "world/PhysicsObject.h"

#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "core/FrameTimer.h"
#include "world/BasicForce.h"
#include "world/Level.h"

#include <algorithm>

namespace
{
// Path-x speeds closer to 0 than this feel no drag.
constexpr f32 DRAG_THRESHOLD = 1e-10f;
} // namespace

// A stall of 0.5 s is cut to 0.25 s; normal frames pass unchanged.
f32 PhysicsFrameTime()
{
    return std::min(GetGameDelta(), MAX_PHYSICS_FRAME_TIME);
}

CPhysicsObject::CPhysicsObject()
    : m_Velocity(0.0f, 0.0f, 0.0f), m_PrevVelocity(0.0f, 0.0f, 0.0f), m_f32Mass(1.0f), m_f32InvMass(1.0f),
      m_f32Bounce(0.0f), m_u32NumForces(0), m_bAirborne(0), m_bGravity(1), m_bDrag(1)
{
}

void CPhysicsObject::Init()
{
    ResetMotion();
    m_f32Mass = 1.0f;
    m_f32InvMass = 1.0f;
    m_f32Bounce = 0.0f;
    m_bGravity = 1;
    m_bDrag = 1;
}

void CPhysicsObject::Update(f32 f32Delta)
{
    Integrate(f32Delta);
    m_u32NumForces = 0;
}

bool CPhysicsObject::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("Mass"))
    {
        const f32 f32Mass = buffer.GetFloat();
        // The inverse mass scales drag and forces: a mass of 0 would make it
        // infinite and a negative one would turn drag into a push.
        if (!(f32Mass > 0.0f))
        {
            // The negated test also catches a NaN mass, because NaN compares false with 0.
            FatalError("CPhysicsObject::ParseKeywords - \"Mass\" must be greater than 0, not %g\n%s",
                       static_cast<double>(f32Mass), buffer.GetErrorInfo());
        }
        m_f32Mass = f32Mass;
        m_f32InvMass = 1.0f / f32Mass;
        return true;
    }
    if (buffer.IsToken("InitialVelocity"))
    {
        buffer.GetVector3(m_Velocity);
        m_PrevVelocity = m_Velocity;
        return true;
    }
    if (buffer.IsToken("Gravity"))
    {
        m_bGravity = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("DragForce"))
    {
        m_bDrag = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("Bounce"))
    {
        m_f32Bounce = buffer.GetFloat();
        return true;
    }
    return false;
}

void CPhysicsObject::ResetMotion()
{
    m_Velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    m_PrevVelocity = m_Velocity;
    m_u32NumForces = 0;
    m_bAirborne = 0;
    // Swapping with an empty vector frees the capacity, not just the contents.
    std::vector<CBasicForce*>().swap(m_Forces);
}

void CPhysicsObject::AddForce(CBasicForce* pForce)
{
    // Slots past the count but inside the vector are reused, so a steady number of forces per step
    // allocates only the first time. A force added twice counts twice.
    if (m_u32NumForces < m_Forces.size())
    {
        m_Forces[m_u32NumForces] = pForce;
    }
    else
    {
        m_Forces.push_back(pForce);
    }
    ++m_u32NumForces;
}

void CPhysicsObject::Bounce(CBasicForce& push, const D3DXVECTOR3& surfaceNormal, f32 f32Strength)
{
    const D3DXVECTOR3 down(0.0f, -1.0f, 0.0f);
    const f32 f32NormalSquared = D3DXVec3Dot(&surfaceNormal, &surfaceNormal);
    D3DXVECTOR3 downhill = down;
    if (f32NormalSquared > 0.0f)
    {
        // This removes the part of down that lies along the normal. Dividing by the squared length
        // lets the normal have any length. A normal of (1, 1, 0) gives down·n = -1, |n|² = 2 and
        // downhill (0.5, -0.5, 0). A zero normal leaves straight down.
        downhill -= surfaceNormal * (D3DXVec3Dot(&down, &surfaceNormal) / f32NormalSquared);
    }
    push.m_vForce = f32Strength * downhill;
    AddForce(&push);
}

void CPhysicsObject::Integrate(f32 f32Delta)
{
    m_PrevVelocity = m_Velocity;
    // Only an exact 0 is replaced, and it is replaced by the uncapped game frame time.
    if (f32Delta == 0.0f)
    {
        f32Delta = GetGameDelta();
    }
    const CLevel* pLevel = g_pCurrentLevel;
    // Gravity is an acceleration: the mass does not divide it.
    if (pLevel && m_bGravity && m_bAirborne)
    {
        m_Velocity += f32Delta * pLevel->m_Gravity.m_vForce;
    }
    // Drag and forces are divided by the mass. With mass 2 and a 0.01 s step, a force of (10, 0,
    // 0) adds 0.05 to x.
    const f32 k = f32Delta * m_f32InvMass;
    if (pLevel && m_bDrag)
    {
        // Drag acts against the motion along the path and never turns it
        // round: only x is held at 0.
        const D3DXVECTOR3& drag = pLevel->m_Drag.m_vForce;
        // The drag vector is added while x moves forward and subtracted while x moves back; y and
        // z take the change without clamping. With x at 0.1 and k·drag.x at -0.3, x would become
        // -0.2, so it is held at 0.
        if (m_Velocity.x > DRAG_THRESHOLD)
        {
            m_Velocity += k * drag;
            if (m_Velocity.x < 0.0f)
            {
                m_Velocity.x = 0.0f;
            }
        }
        else if (m_Velocity.x < -DRAG_THRESHOLD)
        {
            m_Velocity -= k * drag;
            if (m_Velocity.x > 0.0f)
            {
                m_Velocity.x = 0.0f;
            }
        }
    }
    D3DXVECTOR3 sum(0.0f, 0.0f, 0.0f);
    for (u32 i = 0; i < m_u32NumForces; ++i)
    {
        sum += m_Forces[i]->m_vForce;
    }
    m_Velocity += k * sum;
}

/*
 * Reads a fixed gun's settings, aims it once, then fires bursts along that aim. The first Update
 * runs Orient, which pins the owner, works out m_vAim and m_vUp and moves to the fire state. From
 * then on, ShouldFire decides each frame whether the emitter shoots along m_vAim.
 */
#include "ai/AIMTurret.h"

#include "actors/Enemy.h"
#include "ai/EmitterKeyword.h"
#include "core/DataBuffer.h"
#include "core/FrameTimer.h"
#include "core/MathHelpers.h"
#include "world/BSpline.h"

CAIMTurretMaker g_AIMTurretMaker;

namespace
{
constexpr f32 RADIANS_PER_DEGREE = 0.017453292f;
} // namespace

bool CAIMTurret::ParseKeywords(CDataBuffer& buffer)
{
    if (ReadEmitterKeyword(buffer, m_Emitter))
    {
        return true;
    }
    if (buffer.IsToken("attack_dist"))
    {
        const f32 f32Distance = buffer.GetFloat();
        // Kept squared: 50 becomes 2500.
        m_f32AttackDistSq = f32Distance * f32Distance;
        return true;
    }
    if (buffer.IsToken("rotation"))
    {
        // Degrees to radians: -30 becomes about -0.524.
        m_f32Rotation = buffer.GetFloat() * RADIANS_PER_DEGREE;
        return true;
    }
    if (buffer.IsToken("warmup"))
    {
        m_f32Warmup = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("show_warmup"))
    {
        m_bShowWarmup = buffer.ReadBool() ? 1 : 0;
        return true;
    }
    if (buffer.IsToken("warmup_color"))
    {
        buffer.GetVector3(m_vWarmupColor);
        return true;
    }
    if (buffer.IsToken("shots_per_burst"))
    {
        m_u32ShotsPerBurst = buffer.GetU32();
        return true;
    }
    return CAIModule::ParseKeywords(buffer);
}

bool CAIMTurret::VerifyParseData()
{
    if (m_f32Warmup == 0.0f)
    {
        m_f32Warmup = m_f32Delay;
    }
    return true;
}

void CAIMTurret::Reset()
{
    m_u32State = STATE_ORIENT;
    m_f32Timer = m_f32Warmup;
    m_u32ShotCount = 0;
}

void CAIMTurret::Update(CEnemy* pOwner)
{
    CEnemy& owner = *pOwner;
    if (m_u32State == STATE_ORIENT)
    {
        Orient(owner);
        return;
    }
    if (ShouldFire(owner))
    {
        m_Emitter.Update(owner, &m_vAim, 0.0f);
    }
}

void CAIMTurret::Orient(CEnemy& owner)
{
    // The owner gets no movement, gravity, drag or turning of its own, so the orientation set
    // below stays.
    owner.m_bMovement = 0;
    owner.m_bGravity = 0;
    owner.m_bDrag = 0;
    owner.m_bFacePath = 0;
    owner.m_bSmoothTurning = 0;
    // Without a path the tangent stays +x.
    D3DXVECTOR3 tangent(1.0f, 0.0f, 0.0f);
    if (owner.m_pPath)
    {
        owner.m_pPath->GetPoint(owner.m_PathPos.x, nullptr, &tangent);
    }
    // The side axis lies level across the path: tilting about it keeps the
    // gun in the path's plane.
    D3DXVECTOR3 side;
    D3DXVec3Cross(&side, &tangent, &VEC_UP);
    D3DXVec3Normalize(&side, &side);
    D3DXMATRIX rotation;
    // Turning up about the side axis by the rotation gives the aim, so a rotation of 0 aims
    // straight up. The up vector is then side × aim, at right angles to both.
    D3DXMatrixRotationAxis(&rotation, &side, m_f32Rotation);
    D3DXVec3TransformNormal(&m_vAim, &VEC_UP, &rotation);
    D3DXVec3Cross(&m_vUp, &side, &m_vAim);
    owner.SetOrientation(m_vAim, m_vUp);
    m_u32State = STATE_FIRE;
}

bool CAIMTurret::ShouldFire(CEnemy& owner)
{
    // The timer is set afresh after a shot, so the part of a frame past zero is dropped.
    m_f32Timer -= GetGameDelta();
    if (m_f32Timer > 0.0f)
    {
        return false;
    }
    ++m_u32ShotCount;
    const D3DXVECTOR3& c = m_vWarmupColor;
    // Take shots_per_burst 3, delay 0.2 and warmup 2. Shots 1 and 2 each wait 0.2 s; shot 3 ends
    // the burst and waits 2 s. With 1 shot per burst this branch is taken every time, so every
    // wait is the warm-up and the glow-up below never runs.
    if (m_u32ShotCount == m_u32ShotsPerBurst)
    {
        m_f32Timer = m_f32Warmup;
        m_u32ShotCount = 0;
        if (m_bShowWarmup)
        {
            // Full colour at once, fading away through the pause.
            owner.SetTint(c.x, c.y, c.z, m_f32Warmup, false);
        }
        return true;
    }
    m_f32Timer = m_f32Delay;
    if (m_bShowWarmup && m_u32ShotCount == 1)
    {
        // Glows up through the burst and holds.
        owner.SetTint(c.x, c.y, c.z, static_cast<f32>(m_u32ShotsPerBurst) * m_f32Delay, true);
    }
    return true;
}

#include "actors/PlayerCamera.h"

#include "core/FrameTimer.h"
#include "world/BSpline.h"
#include "world/LevelObject.h"

constinit f32 g_FlyEyeParam = 0.0f;
constinit f32 g_FlyLookParam = 0.0f;

namespace
{
const D3DXVECTOR3 UP(0.0f, 1.0f, 0.0f);

// Moves a fraction of a path on, back to the start once past the end.
void AdvanceWrapping(f32& f32Param, f32 f32Step)
{
    f32Param += f32Step;
    if (f32Param > 1.0f)
    {
        f32Param -= 1.0f;
    }
}

D3DXVECTOR3 PointAtFraction(const CBSpline& path, f32 f32Param)
{
    D3DXVECTOR3 point;
    path.GetPoint(f32Param * path.m_f32Length, &point);
    return point;
}
} // namespace

bool CPlayerCamera::Clear()
{
    CCamera::Clear();
    const D3DXVECTOR3 zero(0.0f, 0.0f, 0.0f);
    m_vOffset = zero;
    // Follow sets these; zero until then.
    m_f32Distance = 0.0f;
    m_vLook = zero;
    m_vAt = zero;
    m_vEye = zero;
    m_pTarget = nullptr;
    m_f32LockMax = 0.0f;
    m_f32LockMin = 0.0f;
    m_LockStack.clear();
    m_pLookPath = nullptr;
    m_pFollowPath = nullptr;
    m_f32Speed = 0.2f;
    m_u32Mode = PLAYER_CAMERA_FOLLOW;
    m_f32PathParam = 100.0f;
    SetPlaceholderView();
    return true;
}

void CPlayerCamera::Update()
{
    switch (m_u32Mode)
    {
    case PLAYER_CAMERA_FOLLOW:
        UpdateFollow();
        break;
    case PLAYER_CAMERA_SCROLL:
        UpdateScroll();
        break;
    case PLAYER_CAMERA_FLY:
        UpdateFly();
        break;
    default:
        break;
    }
}

void CPlayerCamera::Follow(CLevelObject* pTarget, const D3DXVECTOR3& offset, f32 f32Distance)
{
    m_pTarget = pTarget;
    m_vOffset = offset;
    m_f32Distance = f32Distance;
    if (m_pTarget)
    {
        const D3DXMATRIX& world = m_pTarget->m_WorldMtx;
        m_vLook = D3DXVECTOR3(world._41, world._42, world._43);
    }
    SetPlaceholderView();
    RegisterAdjustables();
    m_bInit = true;
    m_bReady = true;
}

void CPlayerCamera::LockExtents(f32 f32Min, f32 f32Max)
{
    m_LockStack.emplace_back(f32Min, f32Max);
    m_bLocked = true;
    m_f32LockMin = f32Min;
    m_f32LockMax = f32Max;
}

void CPlayerCamera::UnlockExtents()
{
    if (!m_LockStack.empty())
    {
        m_LockStack.pop_back();
    }
    if (m_LockStack.empty())
    {
        m_bLocked = false;
        m_f32LockMin = 0.0f;
        m_f32LockMax = 0.0f;
        return;
    }
    m_f32LockMin = m_LockStack.back().first;
    m_f32LockMax = m_LockStack.back().second;
}

void CPlayerCamera::SnapToTarget()
{
    if (!HasTargetOnPath())
    {
        return;
    }
    m_vLook = m_pTarget->m_PathPos;
    m_f32PathParam = m_vLook.x;
    PlaceBesidePath();
}

void CPlayerCamera::RestartScroll(f32 f32PathX)
{
    if (m_u32Mode == PLAYER_CAMERA_SCROLL)
    {
        m_f32PathParam = f32PathX;
    }
}

void CPlayerCamera::SetFollowMode(CLevelObject* pTarget, const D3DXVECTOR3& offset, f32 f32Distance)
{
    m_pTarget = pTarget;
    m_vOffset = offset;
    m_f32Distance = f32Distance;
    m_u32Mode = PLAYER_CAMERA_FOLLOW;
}

void CPlayerCamera::SetScrollMode(f32 f32Speed)
{
    m_f32Speed = f32Speed;
    m_u32Mode = PLAYER_CAMERA_SCROLL;
}

void CPlayerCamera::SetFlyMode(CBSpline* pLookPath, CBSpline* pFollowPath, f32 f32Speed)
{
    m_pLookPath = pLookPath;
    m_pFollowPath = pFollowPath;
    m_f32Speed = f32Speed;
    m_u32Mode = PLAYER_CAMERA_FLY;
}

// The game updates the camera only while a level runs and the player is on
// its path; anything else leaves the view as it was.
bool CPlayerCamera::HasTargetOnPath() const
{
    return m_pTarget && m_pTarget->m_pPath;
}

void CPlayerCamera::UpdateFollow()
{
    if (!HasTargetOnPath())
    {
        return;
    }
    D3DXVECTOR3 target = m_pTarget->m_PathPos;
    if (m_bLocked)
    {
        if (target.x < m_f32LockMin)
        {
            target.x = m_f32LockMin;
        }
        else if (target.x > m_f32LockMax)
        {
            target.x = m_f32LockMax;
        }
    }
    m_f32PathParam = target.x;
    EaseLook(target);
    PlaceBesidePath();
}

void CPlayerCamera::UpdateScroll()
{
    if (!HasTargetOnPath())
    {
        return;
    }
    m_f32PathParam += m_f32Speed * GetGameDelta();
    EaseLook(D3DXVECTOR3(m_f32PathParam, m_pTarget->m_PathPos.y, m_pTarget->m_PathPos.z));
    PlaceBesidePath();
}

// Flying is a show that runs on the "app" clock, paused game or not.
void CPlayerCamera::UpdateFly()
{
    if (!m_pLookPath || !m_pFollowPath)
    {
        return;
    }
    const f32 f32Step = g_FrameDelta * m_f32Speed;
    AdvanceWrapping(g_FlyEyeParam, f32Step);
    AdvanceWrapping(g_FlyLookParam, f32Step);
    m_vEye = PointAtFraction(*m_pFollowPath, g_FlyEyeParam);
    m_vAt = PointAtFraction(*m_pLookPath, g_FlyLookParam);
    LookFromEye();
}

// Not limited: a frame longer than 1/EASE_RATE carries the look position
// past its target.
void CPlayerCamera::EaseLook(const D3DXVECTOR3& target)
{
    m_vLook += (target - m_vLook) * (EASE_RATE * GetGameDelta());
}

void CPlayerCamera::PlaceBesidePath()
{
    D3DXVECTOR3 point;
    D3DXVECTOR3 tangent;
    m_pTarget->m_pPath->GetPoint(m_vLook.x, &point, &tangent);
    D3DXVec3Normalize(&tangent, &tangent);
    const D3DXVECTOR3 base(point.x, m_vLook.y, point.z);
    // Points away from the viewer: the eye stands on the other side.
    const D3DXVECTOR3 side(-tangent.z, 0.0f, tangent.x);
    const D3DXVECTOR3 lookOffset = m_vOffset.x * tangent + m_vOffset.y * UP;
    m_vAt = base + lookOffset;
    // The zoom scales only the eye's offset from the path, so that the view
    // never depends on where the level lies in the world.
    m_vEye = base + (lookOffset - m_f32Distance * side) * (1.0f + m_vOffset.z);
    LookFromEye();
}

void CPlayerCamera::LookFromEye()
{
    D3DXMatrixLookAtLH(&m_ViewMatrix, &m_vEye, &m_vAt, &UP);
    m_vViewVector = m_vEye - m_vAt;
}

/*
 * Moves an enemy along its spline at a fixed speed. The first update after a reset only turns off
 * gravity and drag and sets the path-x velocity. Each later update places the owner at the spline
 * point for its path x, turns it along the flattened tangent, and wraps path x back into the
 * spline's length.
 */
#include "ai/AIMPathFollwer.h"

#include "actors/Enemy.h"
#include "core/DataBuffer.h"
#include "core/MathHelpers.h"
#include "world/BSpline.h"

CAIMPathFollwerMaker g_AIMPathFollwerMaker;

bool CAIMPathFollwer::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("speed"))
    {
        m_f32Speed = buffer.GetFloat();
        return true;
    }
    return CAIModule::ParseKeywords(buffer);
}

void CAIMPathFollwer::Reset()
{
    m_u32State = STATE_START;
    CAIModule::Reset();
}

void CAIMPathFollwer::Update(CEnemy* pOwner)
{
    CEnemy& owner = *pOwner;
    if (m_u32State == STATE_START)
    {
        owner.m_bGravity = 0;
        owner.m_bDrag = 0;
        owner.m_Velocity.x = m_f32Speed;
        m_u32State = STATE_FOLLOWING;
        // The setup frame does not place the owner on the path.
        return;
    }
    if (owner.m_pPath)
    {
        Follow(owner);
    }
}

void CAIMPathFollwer::Follow(CEnemy& owner) const
{
    const CBSpline& path = *owner.m_pPath;
    D3DXVECTOR3 point;
    D3DXVECTOR3 tangent;
    path.GetPoint(owner.m_PathPos.x, &point, &tangent);
    D3DXMatrixTranslation(&owner.m_PositionMtx, point.x, point.y, point.z);
    // The base world-matrix update is called directly, right after the new translation is set.
    owner.CDisplayObject3D::UpdateWorldMatrix();
    // The tangent is flattened to the horizontal plane so slopes do not tilt the owner, and it is
    // reversed for a negative speed so the owner faces its way of travel.
    tangent.y = 0.0f;
    if (m_f32Speed < 0.0f)
    {
        tangent = -tangent;
    }
    D3DXVec3Normalize(&tangent, &tangent);
    owner.SetOrientation(tangent, VEC_UP);
    // Past an end it comes round by as much as it overshot.
    f32& x = owner.m_PathPos.x;
    // Only one wrap is applied. On a length of 1000, x 1012 becomes 12 and x -5 becomes 995.
    // Either wrap resets path z to 0.
    if (x > path.m_f32Length)
    {
        x -= path.m_f32Length;
        owner.m_PathPos.z = 0.0f;
    }
    else if (x < 0.0f)
    {
        x = path.m_f32Length + x;
        owner.m_PathPos.z = 0.0f;
    }
}

/*
 * Builds the view matrix once from the level path's point and tangent a little past the starting
 * point, then marks the camera ready.
 */
#include "actors/StartCamera.h"

#include "world/BSpline.h"
#include "world/Level.h"

CStartCamera g_StartCamera;

void CStartCamera::View(const CLevel& level)
{
    const D3DXVECTOR3& start = level.m_StartingPoint;
    D3DXVECTOR3 point;
    D3DXVECTOR3 tangent;
    level.m_pPath->GetPoint(start.x + LOOK_AHEAD, &point, &tangent);
    D3DXVec3Normalize(&tangent, &tangent);
    // The viewer's side of a path that runs along +x is -z.
    const D3DXVECTOR3 side(-tangent.z, 0.0f, tangent.x);
    const D3DXVECTOR3 at(point.x, start.y + LOOK_HEIGHT, point.z);
    // For a path along +x the side is (0,0,1), so with the path point at z the eye sits at z-380,
    // 120 above the starting height and 50 above the point it looks at.
    const D3DXVECTOR3 eye = at - DISTANCE * side + D3DXVECTOR3(0.0f, EYE_RISE, 0.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&m_ViewMatrix, &eye, &at, &up);
    m_vViewVector = eye - at;
    m_bInit = m_bReady = true;
}

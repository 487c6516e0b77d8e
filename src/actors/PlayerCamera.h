#pragma once
// The game camera. It follows a level object (the player) along the
// object's level path from the viewer's side, scrolls along that path at a
// set speed, or flies with its eye and its look-at point each on a path of
// their own. While locked, the path x it follows keeps within the extents
// on top of its lock stack, so that a stretch of the level stays in view.

#include "core/Adjustable.h"
#include "core/Types.h"
#include "graphics/Camera.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <deque>
#include <utility>

class CBSpline;
class CLevelObject;

enum PlayerCameraMode : u32
{
    PLAYER_CAMERA_FOLLOW = 0,
    PLAYER_CAMERA_SCROLL = 1,
    PLAYER_CAMERA_FLY = 2,
};

class CPlayerCamera : public CCamera, public CAdjustable
{
public:
    // How fast the look position closes on its target: this share of the
    // gap per second. A frame longer than 1/EASE_RATE overshoots.
    static constexpr f32 EASE_RATE = 5.0f;

    CPlayerCamera() { CPlayerCamera::Clear(); }
    CPlayerCamera(const CPlayerCamera&) = delete;
    CPlayerCamera& operator=(const CPlayerCamera&) = delete;
    ~CPlayerCamera() override = default;

    // The defaults, the placeholder view and an empty lock stack.
    bool Clear() override;
    // The routine of the mode; an unknown mode does nothing.
    void Update() override;

    void RegisterAdjustables() override {}
    void UnregisterAdjustables() override {}

    // Takes the target, the offset and the distance, and starts easing from
    // the target's world position; the mode stays. The view stays the
    // placeholder until the next Update.
    void Follow(CLevelObject* pTarget, const D3DXVECTOR3& offset, f32 f32Distance);
    // Pushes the extents; they bound the followed path x until unlocked.
    void LockExtents(f32 f32Min, f32 f32Max);
    // Pops the top extents: the ones below bound again, or with none left
    // the lock is off.
    void UnlockExtents();
    // Places the camera on the target at once, past any lock.
    void SnapToTarget();
    // Moves the scroll position to the path x while the camera scrolls; in
    // its other modes nothing changes.
    void RestartScroll(f32 f32PathX);

    void SetFollowMode(CLevelObject* pTarget, const D3DXVECTOR3& offset, f32 f32Distance);
    void SetScrollMode(f32 f32Speed);
    void SetFlyMode(CBSpline* pLookPath, CBSpline* pFollowPath, f32 f32Speed);

    // x along the path's tangent, y up; z scales the eye's distance from
    // the look-at point by 1 + z.
    D3DXVECTOR3 m_vOffset;
    f32 m_f32Distance;  // from the eye to the side of the path
    D3DXVECTOR3 m_vLook; // eased look position, in path space
    CLevelObject* m_pTarget; // not owned
    f32 m_f32LockMax;
    f32 m_f32LockMin;
    D3DXVECTOR3 m_vAt;  // world
    D3DXVECTOR3 m_vEye; // world
    std::deque<std::pair<f32, f32>> m_LockStack; // (min, max), the top at the back
    CBSpline* m_pLookPath;   // fly mode: the look-at point runs on it; not owned
    CBSpline* m_pFollowPath; // fly mode: the eye runs on it; not owned
    // Scrolling: path units per second; flying: path fractions per second.
    f32 m_f32Speed;
    u32 m_u32Mode;
    // The camera's path x: the clamped target x when following, the scroll
    // position when scrolling.
    f32 m_f32PathParam;

private:
    bool HasTargetOnPath() const;
    void UpdateFollow();
    void UpdateScroll();
    void UpdateFly();
    void EaseLook(const D3DXVECTOR3& target);
    // Eye and look-at point beside the path at the look position.
    void PlaceBesidePath();
    void LookFromEye();
};

extern CPlayerCamera g_PlayerCamera;

// Fly mode's places on its two paths, as fractions of their lengths. They
// run on from level to level.
extern f32 g_FlyEyeParam;
extern f32 g_FlyLookParam;

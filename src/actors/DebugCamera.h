#pragma once
// A camera that flies free, steered with keys, to look at a level from
// anywhere. Numpad 8 and 5 move it up and down, 4 and 6 left and right,
// plus and minus back and forth; H and K turn it left and right, J and U
// tilt it up and down; Shift halves every rate, and Shift with R puts it
// back at the origin.

#include "core/Types.h"
#include "graphics/Camera.h"
#include "platform/d3dx9/D3DX9Math.h"

class CPlayerCamera;

class CDebugCamera : public CCamera
{
public:
    // Radians a turn or tilt key turns the view by per second.
    static constexpr f32 TURN_RATE = 1.57f;

    CDebugCamera() { CDebugCamera::Clear(); }
    ~CDebugCamera() override = default;

    // At the origin looking along +x, upright, with the placeholder view;
    // ready.
    bool Clear() override;
    // One frame of game time of the keys held.
    void Update() override;
    // Takes the player camera's view, so that flying starts from it.
    void CopyFromCamera(const CPlayerCamera& camera);

    D3DXVECTOR3 m_vAt;
    D3DXVECTOR3 m_vEye;
    D3DXVECTOR3 m_vUp;

private:
    // Eye and look-at point together.
    void Move(const D3DXVECTOR3& direction, f32 f32Distance);
    // The look-at point about the eye.
    void Turn(const D3DXMATRIX& rotation);
};

extern CDebugCamera g_DebugCamera;

// Units per second that the move keys fly.
extern f32 g_DebugCameraSpeed;

/*
 * Flies a free camera from the keyboard state, one frame per Update. Update reads the held keys
 * and scales a step by game time, g_DebugCameraSpeed and the Shift rate. It then moves the eye and
 * look-at point together, or turns the look-at point about the eye. Last, it rebuilds the
 * left-handed view matrix from eye, look-at point and up. Clear puts the camera back at the
 * origin, and CopyFromCamera takes over the player camera's view with an upright up vector.
 */
#include "actors/DebugCamera.h"

#include "actors/PlayerCamera.h"
#include "core/FrameTimer.h"
#include "input/Input.h"

// constinit sets it before any dynamic initialiser, so a camera built during start-up already
// reads the default speed.
constinit f32 g_DebugCameraSpeed = 100.0f;

namespace
{
// Keyboard scan codes of the keys that steer.
enum DebugCameraKey : u8
{
    KEY_R = 0x13,
    KEY_U = 0x16,
    KEY_H = 0x23,
    KEY_J = 0x24,
    KEY_K = 0x25,
    KEY_LEFT_SHIFT = 0x2A,
    KEY_RIGHT_SHIFT = 0x36,
    KEY_NUMPAD_MINUS = 0x4A,
    KEY_NUMPAD_4 = 0x4B,
    KEY_NUMPAD_5 = 0x4C,
    KEY_NUMPAD_6 = 0x4D,
    KEY_NUMPAD_PLUS = 0x4E,
    KEY_NUMPAD_8 = 0x48,
};

// Any state but up counts: the camera moves from the frame of the press on.
bool IsDown(u8 u8Key)
{
    return g_Input.m_Keyboard.m_u8State[u8Key] != 0;
}

// +1 while the first key is down, else -1 while the second is, else 0.
f32 KeyPair(u8 u8Plus, u8 u8Minus)
{
    // The first key wins when both are held: numpad 8 and 5 together move up.
    if (IsDown(u8Plus))
    {
        return 1.0f;
    }
    return IsDown(u8Minus) ? -1.0f : 0.0f;
}

D3DXVECTOR3 Normalized(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}

D3DXMATRIX Rotation(const D3DXVECTOR3& axis, f32 f32Angle)
{
    D3DXMATRIX rotation;
    D3DXMatrixRotationAxis(&rotation, &axis, f32Angle);
    return rotation;
}

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    D3DXVECTOR3 out;
    D3DXVec3Cross(&out, &a, &b);
    return out;
}
} // namespace

bool CDebugCamera::Clear()
{
    CCamera::Clear();
    m_vAt = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
    m_vEye = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    m_vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    SetPlaceholderView();
    m_bInit = true;
    m_bReady = true;
    return true;
}

void CDebugCamera::Update()
{
    const bool bShift = IsDown(KEY_LEFT_SHIFT) || IsDown(KEY_RIGHT_SHIFT);
    const f32 f32Rate = bShift ? 0.5f : 1.0f;
    const f32 f32Delta = GetGameDelta();
    // Example: with Shift held, a frame of 1/60 s and speed 100 give 0.5 × (1/60) × 100 ≈ 0.83
    // units.
    const f32 f32Step = f32Rate * f32Delta * g_DebugCameraSpeed;
    // The reset comes before the moves, so this frame's other keys then act from the origin.
    if (bShift && IsDown(KEY_R))
    {
        Clear();
    }
    Move(m_vUp, f32Step * KeyPair(KEY_NUMPAD_8, KEY_NUMPAD_5));
    // Up crossed with the backward vector eye − at points to the camera's left. At the start,
    // (0,1,0) × (−1,0,0) = (0,0,1), so numpad 4 moves left.
    Move(Normalized(Cross(m_vUp, m_vEye - m_vAt)), f32Step * KeyPair(KEY_NUMPAD_4, KEY_NUMPAD_6));
    // Along eye − at, which is backward: plus backs away from the look-at point and minus closes
    // in, while the distance between them stays the same.
    Move(Normalized(m_vEye - m_vAt), f32Step * KeyPair(KEY_NUMPAD_PLUS, KEY_NUMPAD_MINUS));

    const f32 f32Turn = TURN_RATE * f32Rate * f32Delta;
    if (const f32 f32Sign = KeyPair(KEY_H, KEY_K); f32Sign != 0.0f)
    {
        Turn(Rotation(m_vUp, -f32Sign * f32Turn));
    }
    if (const f32 f32Sign = KeyPair(KEY_J, KEY_U); f32Sign != 0.0f)
    {
        // Tilting turns the up vector with the sight, about the eye's
        // sideways axis.
        const D3DXMATRIX rotation = Rotation(Normalized(Cross(m_vUp, m_vAt - m_vEye)), -f32Sign * f32Turn);
        // The axis was taken from the old up vector; up is turned only after this, by the same
        // matrix.
        Turn(rotation);
        // Turning up with the sight keeps it at right angles to the sight, so LookAt gets a
        // consistent frame after each tilt.
        D3DXVec3TransformNormal(&m_vUp, &m_vUp, &rotation);
    }
    // Rebuilt every frame, even when no key is held.
    D3DXMatrixLookAtLH(&m_ViewMatrix, &m_vEye, &m_vAt, &m_vUp);
}

void CDebugCamera::CopyFromCamera(const CPlayerCamera& camera)
{
    m_bInit = camera.m_bInit;
    m_bReady = camera.m_bReady;
    m_ViewMatrix = camera.m_ViewMatrix;
    m_vViewVector = camera.m_vViewVector;
    m_bLocked = camera.m_bLocked;
    m_vEye = camera.m_vEye;
    m_vAt = camera.m_vAt;
    // The player camera's up vector is not taken: flying always starts upright.
    m_vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
}

void CDebugCamera::Move(const D3DXVECTOR3& direction, f32 f32Distance)
{
    // Skips the sum when neither key of the pair is held.
    if (f32Distance == 0.0f)
    {
        return;
    }
    const D3DXVECTOR3 shift = direction * f32Distance;
    m_vEye += shift;
    m_vAt += shift;
}

void CDebugCamera::Turn(const D3DXMATRIX& rotation)
{
    // Only the sight's direction turns. The eye stays put and the distance to the look-at point is
    // kept, because TransformNormal ignores translation and a rotation keeps lengths.
    D3DXVECTOR3 sight = m_vAt - m_vEye;
    D3DXVec3TransformNormal(&sight, &sight, &rotation);
    m_vAt = m_vEye + sight;
}

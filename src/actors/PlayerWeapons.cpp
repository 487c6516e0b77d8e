// The player's two weapons: throwing stars, limited by the star control's
// lock-out and a cool-down that grows while the button is held, and the
// sword's slash emitters, which fire with every slash.

#include "actors/Player.h"

#include "core/FrameTimer.h"
#include "core/Timer.h"
#include "graphics/AnimatedMesh.h"
#include "input/Input.h"

#include <algorithm>

f32 g_ShurikenCooldownScale = 1.0f;
u32 g_WaveThrowCounter = 0;

namespace
{
constexpr f32 COOLDOWN_RISE = 0.4f; // per second while the button is held
constexpr f32 COOLDOWN_FALL = 1.2f; // per second after it is let go
constexpr f32 COOLDOWN_MIN = 1.0f;
constexpr f32 COOLDOWN_MAX = 2.5f;

constexpr f32 WAVE_SPREAD = 0.17453293f; // ten degrees, in radians
constexpr u32 WAVE_CYCLE = 4;

constexpr f32 DIAGONAL = 0.707f;
// The slash leaves the sword a little below the hand.
constexpr f32 SLASH_DROP = 10.0f;

constexpr f32 FEEDBACK_DURATION = 1.0f;
constexpr f32 FEEDBACK_GAIN = 4.0f;

// The hand's bone matrix in the world, when the player's mesh is an
// animated one that has the bone.
const D3DXMATRIX* HandMatrix(const CPlayer& player, bool bRight)
{
    if (!player.m_pMesh || player.m_pMesh == NO_MESH)
    {
        return nullptr;
    }
    const CAnimatedMesh* pMesh = dynamic_cast<const CAnimatedMesh*>(player.m_pMesh);
    if (!pMesh)
    {
        return nullptr;
    }
    return bRight ? pMesh->m_pRightHandMatrix : pMesh->m_pLeftHandMatrix;
}

// Where the hand is, seen from the player's world position, in the plane of
// the path.
D3DXVECTOR3 HandOffset(const CPlayer& player, const D3DXMATRIX& hand, f32 f32Drop)
{
    return D3DXVECTOR3(hand._41 - player.m_WorldMtx._41, hand._42 - player.m_WorldMtx._42 - f32Drop, 0.0f);
}

// The wave star fans out: 0, -10, 0, +10 degrees, then again.
f32 NextWaveAngle()
{
    if (g_WaveThrowCounter >= WAVE_CYCLE)
    {
        g_WaveThrowCounter = 0;
    }
    const u32 u32Step = g_WaveThrowCounter++;
    if (u32Step == 1)
    {
        return -WAVE_SPREAD;
    }
    return u32Step == 3 ? WAVE_SPREAD : 0.0f;
}

// The bend of a thrown star by the held directions; false for none. The
// bend is added to a shot that flies the way the player faces.
bool ShurikenAim(const CPlayer& player, D3DXVECTOR3& aim)
{
    const bool bSideways = player.m_Controls[CONTROL_BACK].m_bHeld || player.m_Controls[CONTROL_FORWARD].m_bHeld;
    if (player.m_Controls[CONTROL_UP].m_bHeld)
    {
        aim = bSideways ? D3DXVECTOR3(DIAGONAL, DIAGONAL, 0.0f) : D3DXVECTOR3(-1.0f, 1.0f, 0.0f);
        return true;
    }
    if (player.m_Controls[CONTROL_DOWN].m_bHeld)
    {
        if (bSideways)
        {
            aim = D3DXVECTOR3(DIAGONAL, -DIAGONAL, 0.0f);
            return true;
        }
        if (player.m_bAirborne)
        {
            aim = D3DXVECTOR3(-1.0f, -1.0f, 0.0f);
            return true;
        }
    }
    return false;
}
} // namespace

void CPlayer::UpdateShurikenCooldown()
{
    const f32 f32Delta = GetGameDelta();
    if (m_Controls[CONTROL_SHURIKEN].m_bHeld)
    {
        g_ShurikenCooldownScale += COOLDOWN_RISE * f32Delta;
    }
    else
    {
        g_ShurikenCooldownScale -= COOLDOWN_FALL * f32Delta;
    }
    g_ShurikenCooldownScale = std::clamp(g_ShurikenCooldownScale, COOLDOWN_MIN, COOLDOWN_MAX);
}

void CPlayer::ThrowShuriken()
{
    CProjectileEmitter& emitter = m_ShurikenEmitters[m_u32ShurikenKind];
    ControlState& control = m_Controls[CONTROL_SHURIKEN];
    if (control.m_f32LockOut != 0.0f || g_Timer.GetTime() - emitter.m_f32LastFire < emitter.m_f32Delay)
    {
        return;
    }
    if (const D3DXMATRIX* pHand = HandMatrix(*this, false))
    {
        emitter.m_vOffset = HandOffset(*this, *pHand, 0.0f);
    }
    const f32 f32Angle = m_u32ShurikenKind == SHURIKEN_WAVE ? NextWaveAngle() : 0.0f;
    D3DXVECTOR3 aim;
    const bool bAim = ShurikenAim(*this, aim);
    emitter.Update(*this, bAim ? &aim : nullptr, f32Angle);
    control.m_f32LockOut = g_ShurikenCooldownScale * emitter.m_f32Delay;
    // Only a selected joystick shakes.
    g_Input.PlayFeedbackEffect(FEEDBACK_DURATION, FEEDBACK_GAIN);
}

void CPlayer::FireSlashEmitter()
{
    CProjectileEmitter& emitter = m_SlashEmitters[m_u32SlashLevel];
    if (!emitter.m_bInit)
    {
        return;
    }
    if (const D3DXMATRIX* pHand = HandMatrix(*this, true))
    {
        emitter.m_vOffset = HandOffset(*this, *pHand, SLASH_DROP);
    }
    const D3DXVECTOR3 aim = m_Controls[CONTROL_UP].m_bHeld ? D3DXVECTOR3(0.0f, 1.0f, 0.0f) : D3DXVECTOR3(1.0f, 0.0f, 0.0f);
    emitter.Update(*this, &aim, 0.0f);
}

bool CPlayer::IsSlashing() const
{
    return (m_u32State & (PLAYER_SLASH | PLAYER_AIR_SLASH | PLAYER_CROUCH_SLASH)) != 0;
}

void CPlayer::NextShuriken()
{
    m_u32ShurikenKind = m_u32ShurikenKind + 1 < NUM_SHURIKEN_KINDS ? m_u32ShurikenKind + 1 : 0;
}

void CPlayer::NextSlash()
{
    m_u32SlashLevel = m_u32SlashLevel + 1 < NUM_SLASH_LEVELS ? m_u32SlashLevel + 1 : 0;
}

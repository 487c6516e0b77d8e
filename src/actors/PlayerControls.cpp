// How the player moves: the action states become control records with
// press, hold, double-tap and release timing; one state handler a frame
// turns them into velocities, animations, sounds and effects; the slash
// starts from any of them; the feet's bones tell when a step lands.

#include "actors/Player.h"

#include "core/FrameTimer.h"
#include "core/Timer.h"
#include "graphics/AnimatedMesh.h"
#include "input/Input.h"
#include "input/StateByte.h"
#include "sound/Sound3D.h"
#include "sound/SoundBuffer.h"
#include "world/Level.h"

#include <algorithm>
#include <cmath>

namespace
{
// Cross-fade times, seconds.
constexpr f32 FADE_SLASH = 0.02f;
constexpr f32 FADE_SHORT = 0.05f;
constexpr f32 FADE_QUICK = 0.1f;
constexpr f32 FADE_NORMAL = 0.25f;
constexpr f32 FADE_SLOW = 0.5f;

// Without a direction held the player slides on this long after the last
// release, so that a quick change of direction keeps the run.
constexpr f32 RUN_RELEASE_GRACE = 0.1f;
// Air control, units per second squared.
constexpr f32 AIR_ACCELERATION = 600.0f;
// Sword lock-outs after a slash ends, seconds.
constexpr f32 SLASH_LOCK_OUT = 0.1f;
constexpr f32 CROUCH_SLASH_LOCK_OUT = 0.05f;
// A foot counts as lifted above this height over the player's feet.
constexpr f32 FOOT_LIFT = 2.0f;

constexpr u32 STAND_OR_WALK = PLAYER_STAND | PLAYER_WALK;
constexpr u32 WALK_OR_RUN = PLAYER_WALK | PLAYER_RUN;
constexpr u32 ANY_JUMP = PLAYER_JUMP | PLAYER_RUN_JUMP;

void UpdateControl(ControlState& control, f32 f32Now, f32 f32Delta)
{
    control.m_f32LockOut = std::max(0.0f, control.m_f32LockOut - f32Delta);
    control.m_bDoubleTap = false;
    if (!(control.m_u8Action & STATE_PRESSED))
    {
        if (!control.m_bReleased)
        {
            control.m_f32LastRelease = f32Now;
            control.m_bReleased = true;
            control.m_bPressed = false;
            control.m_bHeld = false;
        }
        return;
    }
    if (control.m_bPressed)
    {
        // The press becomes a hold on the next frame.
        control.m_bPressed = false;
        control.m_bHeld = true;
    }
    else if (control.m_f32LockOut == 0.0f && IsFreshPress(control.m_u8Action))
    {
        // A press during the lock-out, and the hold that follows it, are
        // never reported.
        if (f32Now - control.m_f32LastPress < control.m_f32DoubleTapWindow)
        {
            control.m_bDoubleTap = true;
        }
        else
        {
            control.m_f32LastPress = f32Now;
        }
        control.m_bPressed = true;
    }
    control.m_bReleased = false;
}

// The foot's step flag for this frame: it arms while coming down above the
// lift height and steps once it starts to rise again near the ground,
// closer to the body along x than before.
void TrackFoot(const D3DXMATRIX* pBone, const D3DXVECTOR3& body, bool& bArmed, bool& bStep, D3DXVECTOR3& last)
{
    if (!pBone)
    {
        return;
    }
    bStep = false;
    const D3DXVECTOR3 foot(pBone->_41, pBone->_42, pBone->_43);
    const f32 h = foot.y - body.y;
    if (!bArmed)
    {
        bArmed = last.y > foot.y && h > FOOT_LIFT;
    }
    else if (last.y < foot.y && h < FOOT_LIFT && std::fabs(foot.x - body.x) < std::fabs(last.x - body.x))
    {
        bArmed = false;
        bStep = true;
    }
    last = foot;
}
} // namespace

// --- Controls ----------------------------------------------------------------------

void CPlayer::ReadControls()
{
    const CLevel* pLevel = g_pCurrentLevel;
    const bool bBackwards = pLevel && pLevel->m_bUseBackwardsPath;
    const u8* pActions = g_Input.m_u8Actions;
    m_Controls[CONTROL_SWORD].m_u8Action = pActions[ACTION_ATTACK_SWORD];
    m_Controls[CONTROL_SHURIKEN].m_u8Action = pActions[ACTION_ATTACK_SHURIKEN];
    m_Controls[CONTROL_UP].m_u8Action = pActions[ACTION_MOVE_UP];
    m_Controls[CONTROL_JUMP].m_u8Action = pActions[ACTION_JUMP];
    m_Controls[CONTROL_BACK].m_u8Action = pActions[bBackwards ? ACTION_MOVE_RIGHT : ACTION_MOVE_LEFT];
    m_Controls[CONTROL_FORWARD].m_u8Action = pActions[bBackwards ? ACTION_MOVE_LEFT : ACTION_MOVE_RIGHT];
    m_Controls[CONTROL_DOWN].m_u8Action = pActions[ACTION_MOVE_DOWN];

    const f32 f32Now = g_Timer.GetTime();
    const f32 f32Delta = GetGameDelta();
    for (ControlState& control : m_Controls)
    {
        UpdateControl(control, f32Now, f32Delta);
    }
}

void CPlayer::UpdateState()
{
    if (m_u32State & PLAYER_AIR_SLASH)
    {
        UpdateAirSlash();
    }
    else if (m_u32State & PLAYER_SLASH)
    {
        UpdateSlash();
    }
    else if (m_u32State & ANY_JUMP)
    {
        UpdateJump();
    }
    else if (m_u32State & PLAYER_CROUCH)
    {
        UpdateCrouch();
    }
    else if (m_u32State & WALK_OR_RUN)
    {
        UpdateMove();
    }
    else if (m_u32State & PLAYER_HURT)
    {
        UpdateHurt();
    }
    else if (m_u32State & PLAYER_STAND)
    {
        UpdateStand();
    }
    else if (m_u32State & PLAYER_CROUCH_SLASH)
    {
        UpdateCrouchSlash();
    }
}

void CPlayer::PlayEvent(u32 u32Slot)
{
    PlayEventSound(u32Slot);
    StartEventEffect(u32Slot, EFFECT_ATTACH_OWN, false);
}

// --- State handlers ------------------------------------------------------------------

void CPlayer::UpdateStand()
{
    m_Velocity.x = 0.0f;
    const ControlState& back = m_Controls[CONTROL_BACK];
    const ControlState& forward = m_Controls[CONTROL_FORWARD];
    if (back.m_bDoubleTap || back.m_bHeld || forward.m_bDoubleTap || forward.m_bHeld)
    {
        m_u32State = (m_u32State & ~STAND_OR_WALK) | PLAYER_RUN;
        SetAnimation(ANIM_RUN, FADE_NORMAL);
    }
    if (IsHeld(CONTROL_DOWN))
    {
        SetAnimation(ANIM_CROUCH, FADE_NORMAL);
        m_u32State = (m_u32State & ~PLAYER_STAND) | PLAYER_CROUCH;
    }
    if (IsPressed(CONTROL_JUMP))
    {
        m_Velocity.y = m_f32JumpSpeed;
        m_u32State = (m_u32State & ~PLAYER_STAND) | PLAYER_JUMP;
        SetAnimation(ANIM_JUMP, FADE_NORMAL);
        PlayEvent(EVENT_JUMP);
    }
    if (IsPressed(CONTROL_SWORD))
    {
        Slash();
    }
    if (IsHeld(CONTROL_SHURIKEN))
    {
        PlayAnimationOnce(ANIM_THROW, FADE_NORMAL);
        ThrowShuriken();
    }
}

void CPlayer::UpdateCrouch()
{
    m_Velocity.x = 0.0f;
    if (IsHeld(CONTROL_BACK))
    {
        m_bFlipped = 1;
    }
    if (IsHeld(CONTROL_FORWARD))
    {
        m_bFlipped = 0;
    }
    if (m_Controls[CONTROL_DOWN].m_bReleased)
    {
        m_u32State = (m_u32State & ~PLAYER_CROUCH) | PLAYER_STAND;
        // Standing up with a direction held shows a step of walking.
        const bool bDirection =
            m_Controls[CONTROL_FORWARD].m_u8Action != 0 || m_Controls[CONTROL_BACK].m_u8Action != 0;
        SetAnimation(bDirection ? ANIM_WALK : ANIM_STAND, FADE_NORMAL);
    }
    if (IsPressed(CONTROL_SWORD))
    {
        Slash();
    }
    if (IsHeld(CONTROL_SHURIKEN))
    {
        PlayAnimationOnce(ANIM_CROUCH_THROW, FADE_SHORT);
        ThrowShuriken();
    }
    if (IsPressed(CONTROL_JUMP))
    {
        m_u32State = (m_u32State & ~PLAYER_CROUCH) | PLAYER_JUMP;
        m_Velocity.y = m_f32JumpSpeed;
        SetAnimation(ANIM_JUMP, FADE_NORMAL);
    }
}

void CPlayer::UpdateMove()
{
    const f32 f32Speed = (m_u32State & PLAYER_WALK)  ? m_f32WalkSpeed
                         : (m_u32State & PLAYER_RUN) ? m_f32RunSpeed
                                                     : 0.0f;
    const bool bBack = IsHeld(CONTROL_BACK);
    const bool bForward = IsHeld(CONTROL_FORWARD);
    if (bBack)
    {
        m_Velocity.x = -f32Speed;
        m_bFlipped = 1;
    }
    else if (bForward)
    {
        m_Velocity.x = f32Speed;
        m_bFlipped = 0;
    }

    if (IsPressed(CONTROL_SWORD))
    {
        Slash();
    }
    else if (IsHeld(CONTROL_SHURIKEN))
    {
        PlayAnimationOnce(ANIM_THROW, FADE_SLOW);
        ThrowShuriken();
    }

    if (!bBack && !bForward)
    {
        StopAfterRelease();
    }
    else if (IsHeld(CONTROL_DOWN))
    {
        m_u32State = (m_u32State & ~WALK_OR_RUN) | PLAYER_CROUCH;
        SetAnimation(ANIM_CROUCH, FADE_NORMAL);
    }
    else if (IsPressed(CONTROL_JUMP))
    {
        m_Velocity.y = m_f32JumpSpeed;
        m_u32State |= (m_u32State & PLAYER_RUN) ? PLAYER_RUN_JUMP : PLAYER_JUMP;
        m_u32State &= ~WALK_OR_RUN;
        SetAnimation(ANIM_JUMP, FADE_NORMAL);
        PlayEvent(EVENT_JUMP);
    }
    else if (m_bAirborne)
    {
        // Walked off an edge: falling, with the double jump still there.
        const bool bRunning = (m_u32State & PLAYER_RUN) != 0;
        m_u32State |= bRunning ? PLAYER_RUN_JUMP : PLAYER_JUMP;
        SetAnimation(ANIM_FALL, bRunning ? FADE_NORMAL : FADE_SLOW);
        m_u32State &= ~WALK_OR_RUN;
    }

    if (m_Controls[CONTROL_BACK].m_bDoubleTap || m_Controls[CONTROL_FORWARD].m_bDoubleTap)
    {
        m_u32State = (m_u32State & ~PLAYER_WALK) | PLAYER_RUN;
        SetAnimation(ANIM_RUN, FADE_NORMAL);
    }
}

void CPlayer::StopAfterRelease()
{
    const f32 f32Now = g_Timer.GetTime();
    if (f32Now - m_Controls[CONTROL_BACK].m_f32LastRelease > RUN_RELEASE_GRACE &&
        f32Now - m_Controls[CONTROL_FORWARD].m_f32LastRelease > RUN_RELEASE_GRACE)
    {
        m_u32State = (m_u32State & ~WALK_OR_RUN) | PLAYER_STAND;
        SetAnimation(ANIM_STAND, FADE_NORMAL);
    }
}

void CPlayer::UpdateJump()
{
    if (IsPressed(CONTROL_JUMP) && m_bCanDoubleJump && !m_bHitCeiling)
    {
        DoubleJump();
    }
    SteerInAir();
    if (m_Velocity.x > 0.0f)
    {
        m_bFlipped = 0;
    }
    else if (m_Velocity.x < 0.0f)
    {
        m_bFlipped = 1;
    }

    bool bSlashed = false;
    if (IsPressed(CONTROL_SWORD))
    {
        Slash();
        bSlashed = true;
    }
    else if (IsHeld(CONTROL_SHURIKEN))
    {
        PlayAnimationOnce(ANIM_THROW, FADE_SHORT);
        ThrowShuriken();
    }

    if (m_Velocity.y == 0.0f && !m_bAirborne)
    {
        m_u32State &= ~ANY_JUMP;
        if (std::fabs(m_Velocity.x) > m_f32WalkSpeed)
        {
            m_u32State |= PLAYER_RUN;
            SetAnimation(ANIM_RUN, FADE_QUICK);
        }
        else
        {
            m_u32State |= PLAYER_STAND;
            SetAnimation(ANIM_STAND, FADE_QUICK);
        }
        PlayEvent(EVENT_LAND);
    }
    if (!bSlashed && m_Velocity.y < 0.0f)
    {
        SetAnimation(ANIM_FALL, FADE_NORMAL);
    }
}

void CPlayer::DoubleJump()
{
    m_Velocity.y = m_f32JumpSpeed;
    m_bCanDoubleJump = false;
    // Turning round in the air: a velocity against the held direction
    // becomes half the run speed its way.
    if (IsHeld(CONTROL_BACK) && m_Velocity.x > 0.0f)
    {
        m_Velocity.x = -0.5f * m_f32RunSpeed;
        m_bFlipped = 1;
    }
    else if (IsHeld(CONTROL_FORWARD) && m_Velocity.x < 0.0f)
    {
        m_Velocity.x = 0.5f * m_f32RunSpeed;
        m_bFlipped = 0;
    }
    SetAnimation(ANIM_JUMP, FADE_NORMAL);
    PlayEvent(EVENT_DOUBLE_JUMP);
}

void CPlayer::SteerInAir()
{
    // A jump from standing or walking keeps to the walk speed; one from a
    // run may reach the run speed.
    const f32 f32Limit = (m_u32State & PLAYER_JUMP) ? m_f32WalkSpeed : m_f32RunSpeed;
    const f32 f32Step = AIR_ACCELERATION * GetGameDelta();
    if (IsHeld(CONTROL_BACK))
    {
        m_Velocity.x = std::max(m_Velocity.x - f32Step, -f32Limit);
    }
    else if (IsHeld(CONTROL_FORWARD))
    {
        m_Velocity.x = std::min(m_Velocity.x + f32Step, f32Limit);
    }
}

void CPlayer::UpdateHurt()
{
    if (m_bAirborne)
    {
        return;
    }
    m_u32State = (m_u32State & ~PLAYER_HURT) | PLAYER_STAND;
    SetAnimation(ANIM_STAND, FADE_QUICK);
    PlayEventSound(EVENT_LAND);
    StartEventEffect(EVENT_LAND, EFFECT_ATTACH_FEET, false);
}

// --- The slash ---------------------------------------------------------------------

void CPlayer::Slash()
{
    if (IsHeld(CONTROL_UP))
    {
        // Out of a jump the jump bits stay: the jump resumes after the slash.
        m_u32State |= PLAYER_SLASH;
        SetAnimation(ANIM_UP_SLASH, FADE_SLASH);
        m_f32SlashTimer = m_f32SlashDurations[ANIM_UP_SLASH - ANIM_SLASH];
    }
    else if (m_u32State & ANY_JUMP)
    {
        m_u32State |= PLAYER_AIR_SLASH;
        SetAnimation(ANIM_SLASH, FADE_SLASH);
        m_f32SlashTimer = m_f32SlashDurations[ANIM_AIR_SLASH_LENGTH - ANIM_SLASH];
    }
    else if (m_u32State & PLAYER_CROUCH)
    {
        m_u32State = PLAYER_CROUCH_SLASH;
        SetAnimation(ANIM_CROUCH_SLASH, FADE_SLASH);
        m_f32SlashTimer = m_f32SlashDurations[ANIM_CROUCH_SLASH - ANIM_SLASH];
    }
    else
    {
        m_u32State |= PLAYER_SLASH;
        SetAnimation(ANIM_SLASH, FADE_SLASH);
        m_f32SlashTimer = m_f32SlashDurations[0];
    }
    PlayEventSound(EVENT_SLASH);
    StartEventEffect(EVENT_SLASH, EFFECT_ATTACH_OWN, true);
    StartSwordEffect();
    FireSlashEmitter();
}

void CPlayer::StartSwordEffect()
{
    // The trail follows the sword hand: only an animated mesh has one, and
    // a block without "sword_effect" shows none.
    if (m_pMesh->m_eMeshType != MESH_ANIMATED || !m_SwordEffect.m_bInit)
    {
        return;
    }
    const D3DXMATRIX* pHand = static_cast<const CAnimatedMesh*>(m_pMesh)->m_pRightHandMatrix;
    if (!pHand)
    {
        return;
    }
    m_SwordEffect.Reset();
    m_SwordEffect.AttachTo(pHand);
    m_SwordEffect.Play();
}

void CPlayer::FadeSwordEffect()
{
    if (m_SwordEffect.m_bPlaying)
    {
        m_SwordEffect.FadeOut();
    }
}

void CPlayer::UpdateSlash()
{
    m_Velocity.x = 0.0f;
    m_f32SlashTimer -= GetGameDelta();
    if (m_f32SlashTimer > 0.0f)
    {
        return;
    }
    // Back to what the player did before: stand, walk or run.
    m_u32State &= ~PLAYER_SLASH;
    m_Controls[CONTROL_SWORD].m_f32LockOut = SLASH_LOCK_OUT;
    const u32 u32Set = (m_u32State & PLAYER_RUN) ? ANIM_RUN : (m_u32State & PLAYER_WALK) ? ANIM_WALK : ANIM_STAND;
    SetAnimation(u32Set, FADE_QUICK);
    m_f32SlashTimer = 0.0f;
    FadeSwordEffect();
}

void CPlayer::UpdateAirSlash()
{
    m_f32SlashTimer -= GetGameDelta();
    if (m_f32SlashTimer <= 0.0f)
    {
        m_u32State &= ~PLAYER_AIR_SLASH;
        SetAnimation(ANIM_JUMP, FADE_NORMAL);
        m_f32SlashTimer = 0.0f;
        FadeSwordEffect();
    }
    if (m_bAirborne)
    {
        return;
    }
    // Landed during the slash: the first grounded frame lands, then the
    // player stands still until the slash ends.
    if (m_Velocity.x != 0.0f)
    {
        PlayEvent(EVENT_LAND);
    }
    m_Velocity.x = 0.0f;
}

void CPlayer::UpdateCrouchSlash()
{
    m_f32SlashTimer -= GetGameDelta();
    if (m_f32SlashTimer > 0.0f)
    {
        return;
    }
    SetAnimation(ANIM_CROUCH, FADE_NORMAL);
    m_Controls[CONTROL_SWORD].m_f32LockOut = CROUCH_SLASH_LOCK_OUT;
    m_u32State = PLAYER_CROUCH;
    m_f32SlashTimer = 0.0f;
    FadeSwordEffect();
}

// --- Foot steps --------------------------------------------------------------------

void CPlayer::UpdateFootSteps()
{
    FootStepState& steps = m_FootSteps;
    if (steps.m_EffectRight.m_bPlaying)
    {
        steps.m_EffectRight.Update();
    }
    if (steps.m_EffectLeft.m_bPlaying)
    {
        steps.m_EffectLeft.Update();
    }
    if (m_bAirborne || !(m_u32State & WALK_OR_RUN) || m_pMesh->m_eMeshType != MESH_ANIMATED)
    {
        return;
    }
    const CAnimatedMesh& mesh = *static_cast<const CAnimatedMesh*>(m_pMesh);
    const D3DXVECTOR3 body(m_WorldMtx._41, m_WorldMtx._42, m_WorldMtx._43);
    TrackFoot(mesh.m_pRightFootMatrix, body, steps.m_bArmedRight, steps.m_bStepRight, steps.m_vLastRight);
    TrackFoot(mesh.m_pLeftFootMatrix, body, steps.m_bArmedLeft, steps.m_bStepLeft, steps.m_vLastLeft);
    if (steps.m_bStepLeft)
    {
        PlayFootStep(steps.m_pSoundLeft, steps.m_EffectLeft, mesh.m_pLeftFootMatrix);
    }
    if (steps.m_bStepRight)
    {
        PlayFootStep(steps.m_pSoundRight, steps.m_EffectRight, mesh.m_pRightFootMatrix);
    }
}

void CPlayer::PlayFootStep(CSound3D* pSound, CEffect& effect, const D3DXMATRIX* pFoot)
{
    // What the block does not name stays silent and unseen.
    if (pSound)
    {
        if (CSoundBuffer* pVoice = pSound->GetNextBuffer())
        {
            pVoice->Play();
        }
    }
    if (effect.m_bInit && !effect.m_bPlaying)
    {
        effect.Reset();
        effect.AttachTo(pFoot);
        effect.Play();
    }
}

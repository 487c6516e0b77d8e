// The player as an asset (its block and checks), its frame, the ground
// search along the path and the mouse-wheel skip that uses it.

#include "actors/Player.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "core/MathHelpers.h"
#include "core/Timer.h"
#include "input/Input.h"
#include "platform/d3dx9/ID3DXAnimationController.h"
#include "sound/Sound3D.h"
#include "sound/SoundSystem.h"
#include "world/BSpline.h"

#include <cfloat>

// Seconds. ClearControls copies it into the back and forward records, so a change to it reaches
// them only at their next clear.
f32 g_DoubleTapWindow = 0.05f;

namespace
{
// The player's event names after the level object's, from slot 10 on.
const char* const PLAYER_EVENT_NAMES[] = {"slash", "jump", "double_jump", "land"};

// The wheel moves the player this far along the path per try.
constexpr f32 SKIP_STEP = 200.0f;

// The ray direction GetGroundHeight casts from the path point, straight up along y.
const D3DXVECTOR3 VERTICAL(0.0f, 1.0f, 0.0f);

// An index keyword's index, below the count; any other ends the program
// with the message, which takes the reader's position.
u32 ReadIndex(CDataBuffer& buffer, u32 u32Count, const char* pMessage)
{
    // For example, with a count of 4 the indices 0 to 3 pass and 4 is fatal.
    const u32 u32Index = buffer.GetU32();
    if (u32Index >= u32Count)
    {
        FatalError(pMessage, buffer.GetErrorInfo());
    }
    return u32Index;
}

template <class T>
T& FindFatal(CDataBuffer& buffer)
{
    // The lookup with its last argument true must fill the pointer, since it is dereferenced
    // unchecked; callers copy the asset into a member or keep its address.
    T* pAsset = nullptr;
    FindAsset<T>(g_AssetRegistry, buffer.GetString(), pAsset, true);
    return *pAsset;
}
} // namespace

CPlayer::CPlayer()
{
    CPlayer::Clear();
}

bool CPlayer::Clear()
{
    // The name is set before the base Clear runs, and the rest of the player's defaults after it.
    m_Name = "Zandrel";
    const bool bResult = CLevelObject::Clear();
    m_f32Health = 100.0f;
    m_f32MaxHealth = 100.0f;
    // Kept on screen and seekable by other objects, with health at its 100 maximum.
    m_bKeepOnScreen = 1;
    m_bSeekable = 1;
    m_eType = LEVEL_OBJECT_PLAYER;

    m_f32WalkSpeed = 60.0f;
    m_f32RunSpeed = 120.0f;
    m_f32JumpSpeed = 170.0f;
    m_f32JumpHeight = 40.0f;
    m_u32State = PLAYER_STAND;
    ClearFootSteps();
    m_SwordEffect.Clear();
    m_bCanDoubleJump = true;
    ClearControls();
    m_f32SlashTimer = 0.0f;
    // Durations come from the animation sets in Init and damage from the block, so both start at 0
    // here.
    for (u32 i = 0; i < NUM_SLASH_LEVELS; ++i)
    {
        m_f32SlashDurations[i] = 0.0f;
        m_f32SlashDamage[i] = 0.0f;
    }
    m_u32ShurikenKind = SHURIKEN_WAVE;
    m_u32SlashLevel = 0;
    // Three lives and three continues, as a new game gives.
    m_u32Continues = 3;
    m_u32Lives = 3;
    m_u32Score = 0;
    m_Enemies.clear();
    m_bGameOver = false;
    return bResult;
}

void CPlayer::ClearFootSteps()
{
    FootStepState& steps = m_FootSteps;
    steps.m_bStepLeft = false;
    steps.m_bStepRight = false;
    steps.m_bArmedLeft = false;
    steps.m_bArmedRight = false;
    steps.m_vLastLeft = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    steps.m_vLastRight = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    steps.m_pSoundRight = nullptr;
    steps.m_pSoundLeft = nullptr;
    steps.m_EffectRight.Clear();
    steps.m_EffectLeft.Clear();
}

void CPlayer::ClearControls()
{
    for (ControlState& control : m_Controls)
    {
        // Value-initialising zeroes every flag and time, including the double-tap window.
        control = ControlState{};
    }
    // Only the directions know a double tap: it starts a run.
    m_Controls[CONTROL_BACK].m_f32DoubleTapWindow = g_DoubleTapWindow;
    m_Controls[CONTROL_FORWARD].m_f32DoubleTapWindow = g_DoubleTapWindow;
}

bool CPlayer::Release()
{
    return CLevelObject::Release();
}

// --- The block -------------------------------------------------------------------

bool CPlayer::Init(CDataBuffer& buffer)
{
    // Only a block that reads is set up, adjustables registered and marked ready; a failed read
    // returns false with both flags untouched.
    if (!ReadBlock(buffer, "Player"))
    {
        return false;
    }
    Setup();
    RegisterAdjustables();
    if (m_pAnimController)
    {
        // Sets 10 to 13, in slash order. A set the mesh lacks leaves its
        // slash at 0: it ends on the next frame.
        for (u32 i = 0; i < NUM_SLASH_LEVELS; ++i)
        {
            ID3DXAnimationSet* pSet = nullptr;
            // Set indices ANIM_SLASH + i are 10 to 13; GetPeriod gives seconds as a double, and
            // Release drops the reference GetAnimationSet added.
            if (SUCCEEDED(m_pAnimController->GetAnimationSet(ANIM_SLASH + i, &pSet)))
            {
                m_f32SlashDurations[i] = static_cast<f32>(pSet->GetPeriod());
                pSet->Release();
            }
        }
    }
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CPlayer::ParseKeywords(CDataBuffer& buffer)
{
    struct Speed
    {
        const char* m_pKeyword;
        f32 CPlayer::*m_pField;
    };
    // Each entry pairs a keyword with the float member it fills, so a new speed needs only a row
    // here and the field.
    static const Speed SPEEDS[] = {
        {"walk_speed", &CPlayer::m_f32WalkSpeed},
        {"run_speed", &CPlayer::m_f32RunSpeed},
        {"jump_height", &CPlayer::m_f32JumpHeight},
        {"jump_speed", &CPlayer::m_f32JumpSpeed},
    };
    for (const Speed& speed : SPEEDS)
    {
        if (buffer.IsToken(speed.m_pKeyword))
        {
            this->*speed.m_pField = buffer.GetFloat();
            return true;
        }
    }
    if (buffer.IsToken("shuriken"))
    {
        const u32 u32Index =
            ReadIndex(buffer, NUM_SHURIKEN_KINDS, "CPlayer::ParseKeywords - Invalid Shuriken Index: %s");
        // Copy-assigns the found emitter into the array slot, while the foot-step sounds below
        // keep only the asset's address.
        m_ShurikenEmitters[u32Index] = FindFatal<CProjectileEmitter>(buffer);
        return true;
    }
    if (buffer.IsToken("slash"))
    {
        const u32 u32Index = ReadIndex(buffer, NUM_SLASH_LEVELS, "CPlayer::ParseKeywords - Invalid Slash Index: %s");
        m_SlashEmitters[u32Index] = FindFatal<CProjectileEmitter>(buffer);
        return true;
    }
    if (buffer.IsToken("slash_damage"))
    {
        const u32 u32Index =
            ReadIndex(buffer, NUM_SLASH_LEVELS, "CPlayer::ParseKeywords - Invalid Slash Damage Index: %s");
        m_f32SlashDamage[u32Index] = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("sword_effect"))
    {
        m_SwordEffect = FindFatal<CEffect>(buffer);
        return true;
    }
    // Foot-step keywords are tried before the level object's own; false only when neither knows
    // the token.
    return ParseFootStepKeywords(buffer) || CLevelObject::ParseKeywords(buffer);
}

bool CPlayer::ParseFootStepKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("foot_step_effect_left"))
    {
        m_FootSteps.m_EffectLeft = FindFatal<CEffect>(buffer);
        return true;
    }
    if (buffer.IsToken("foot_step_effect_right"))
    {
        m_FootSteps.m_EffectRight = FindFatal<CEffect>(buffer);
        return true;
    }
    if (buffer.IsToken("foot_step_sound_left"))
    {
        m_FootSteps.m_pSoundLeft = &FindFatal<CSound3D>(buffer);
        return true;
    }
    if (buffer.IsToken("foot_step_sound_right"))
    {
        m_FootSteps.m_pSoundRight = &FindFatal<CSound3D>(buffer);
        return true;
    }
    return false;
}

s32 CPlayer::ReadEventSlot(CDataBuffer& buffer)
{
    const std::string name = buffer.GetToken();
    // The level object's names win; the player's four names are tried only while no slot is found,
    // mapping index i to slot 10 + i, so "land" gives 13.
    s32 s32Slot = FindEventSlot(name.c_str());
    for (u32 i = 0; s32Slot < 0 && i < sizeof(PLAYER_EVENT_NAMES) / sizeof(PLAYER_EVENT_NAMES[0]); ++i)
    {
        if (CDataBuffer::CompareToken(name.c_str(), PLAYER_EVENT_NAMES[i]))
        {
            s32Slot = static_cast<s32>(EVENT_SLASH + i);
        }
    }
    // The token is consumed only when it named a slot, leaving an unknown one for the caller with
    // a negative result.
    if (s32Slot >= 0)
    {
        buffer.NextToken();
    }
    return s32Slot;
}

bool CPlayer::VerifyParsedData()
{
    // Every kind of star can be chosen at any time; the slashes may go without.
    for (u32 i = 0; i < NUM_SHURIKEN_KINDS; ++i)
    {
        // An emitter whose m_bInit is unset was never filled by a "shuriken" line.
        if (!m_ShurikenEmitters[i].m_bInit)
        {
            FatalError("Shuriken %d was assigned to the player %s", static_cast<int>(i), m_Name.c_str());
        }
    }
    if (!m_pMesh)
    {
        FatalError("CDisplayObject3D::VerifyParsedData - \"%s\" was not assigned a mesh", m_Name.c_str());
    }
    return CAsset::VerifyParsedData();
}

// --- The frame -------------------------------------------------------------------

void CPlayer::Update()
{
    // The base update comes first, so the death test below sees this frame's position and health.
    CLevelObject::Update();
    if (m_SwordEffect.m_bPlaying)
    {
        m_SwordEffect.Update();
    }
    // The dead player keeps being checked each frame until its effects end; a living one dies on
    // falling out or at zero health, and either way skips the rest of the frame.
    if (!m_bRemove)
    {
        if (m_bDead)
        {
            // Gone once the death's effects have played out.
            m_bRemove = AreEffectsDone() ? 1 : 0;
        }
        else if (HasFallenOut() || m_f32Health <= 0.0f)
        {
            Die();
        }
    }
    if (m_bDead || m_bRemove)
    {
        return;
    }
    UpdateHurtFlash();
    PlaceListener();
    ReadControls();
    UpdateShurikenCooldown();
    UpdateFootSteps();
    // Any state outside the two jumps restores the double jump, so landing or standing re-arms it.
    if (!(m_u32State & (PLAYER_RUN_JUMP | PLAYER_JUMP)))
    {
        m_bCanDoubleJump = true;
    }
    UpdateState();
    // The skip runs after the state handler, so a jump made this frame can be moved to new ground.
    SkipAlongPath();
}

bool CPlayer::HasFallenOut() const
{
    // Without a path the player never falls out.
    return m_pPath && m_PathPos.y < m_pPath->m_f32FallLimit;
}

void CPlayer::PlaceListener()
{
    // The sound system logs a failure itself.
    const D3DXVECTOR3 position(m_WorldMtx._41, m_WorldMtx._42, m_WorldMtx._43);
    g_Sound.SetListenerPosition(&position);
}

// --- The path ----------------------------------------------------------------------

f32 CPlayer::GetGroundHeight(f32 f32X, const CBSpline& path) const
{
    // GetPoint supplies the path point at x and the triangles listed there; no list means no
    // ground.
    D3DXVECTOR3 point;
    const PolygonPtrList* pTriangles = nullptr;
    path.GetPoint(f32X, &point, nullptr, &pTriangles);
    f32 f32Best = -FLT_MAX;
    if (!pTriangles)
    {
        return f32Best;
    }
    for (const Polygon* pTriangle : *pTriangles)
    {
        D3DXVECTOR3 hit;
        // Each triangle is taken as the plane through its first vertex with its normal, and the
        // highest hit wins.
        if (IntersectRayPlane(point, VERTICAL, pTriangle->m_Vertices[0], pTriangle->m_Normal, false, &hit) &&
            hit.y > f32Best)
        {
            f32Best = hit.y;
        }
    }
    return f32Best;
}

void CPlayer::SkipAlongPath()
{
    if (!m_pPath)
    {
        return;
    }
    const u8* pMouse = g_Input.m_Mouse.m_u8State;
    // Both wheel directions are tested, so with both bytes set the forward skip runs first and the
    // back skip starts from its result.
    if (pMouse[MOUSE_WHEEL_UP] != 0)
    {
        SkipToGround(SKIP_STEP);
    }
    if (pMouse[MOUSE_WHEEL_DOWN] != 0)
    {
        SkipToGround(-SKIP_STEP);
    }
}

void CPlayer::SkipToGround(f32 f32Step)
{
    f32 x = m_PathPos.x;
    // For example, from x 150 on a path of length 500 a forward skip tries 350 and then 550; if
    // neither has ground, m_PathPos stays as it was.
    while (f32Step > 0.0f ? x < m_pPath->m_f32Length : x > 0.0f)
    {
        x += f32Step;
        const f32 f32Ground = GetGroundHeight(x, *m_pPath);
        if (f32Ground != -FLT_MAX)
        {
            // Only x and y change: y lands on the ground height found, z is kept.
            m_PathPos = D3DXVECTOR3(x, f32Ground, m_PathPos.z);
            return;
        }
    }
}

void CPlayer::PlayAnimation()
{
    RestoreAnimController();
    // The frame-animation record restarts at set 0, frame 0, timed from now.
    m_dLastTime = g_Timer.GetTimeDouble();
    m_FrameAnim.m_u32Set = 0;
    m_FrameAnim.m_u32Frame = 0;
    m_FrameAnim.m_bFinished = false;
    m_FrameAnim.m_fFrameStart = g_Timer.GetTime();
    // Run outranks walk; any other state, jumps included, shows standing, blended in over 0.25
    // seconds.
    const u32 u32Set = (m_u32State & PLAYER_RUN) ? ANIM_RUN : (m_u32State & PLAYER_WALK) ? ANIM_WALK : ANIM_STAND;
    SetAnimation(u32Set, 0.25f);
}

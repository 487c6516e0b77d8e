// A level object's block, its frame (tint, effects, animation, motion), its
// drawing and its reset. The physics step is in LevelObjectPhysics.cpp, the
// contact tests in LevelObjectCollision.cpp.

#include "world/LevelObject.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FrameTimer.h"
#include "core/MathHelpers.h"
#include "core/Timer.h"
#include "graphics/BaseMesh.h"
#include "graphics/Camera.h"
#include "sound/Sound3D.h"
#include "sound/SoundBuffer3D.h"
#include "world/Level.h"

#include <algorithm>
#include <cfloat>

namespace
{
// The event names of the slots that scripts can fill, in slot order.
const char* const EVENT_SLOT_NAMES[] = {
    "move",          "damage",        "destroy",       "spawn",         "merge",
    "shuri_death_0", "shuri_death_1", "shuri_death_2", "shuri_death_3", "aura",
};

// A far object is frozen while it lies outside this square of the screen,
// and any object but a platform is drawn only inside the larger one.
constexpr f32 FREEZE_SCREEN_LIMIT = 1.2f;
// IsWithinScreen compares projected x and y against these limits with strict bounds.
constexpr f32 DRAW_SCREEN_LIMIT = 2.0f;

// The motion scale relaxes back to 1 at this rate per second.
constexpr f32 MOTION_SCALE_RELAX = 0.5f;

// The tint a finished flash without hold returns to.
const D3DXCOLOR NO_COLOUR(0.0f, 0.0f, 0.0f, 0.0f);

// Only the ambient colour is written; every other material member keeps its value, zero after the
// material has been reset.
void SetMaterialColour(D3DMATERIAL9& material, const D3DXCOLOR& colour)
{
    material.Ambient = colour;
}
} // namespace

// The qualified call runs this class's Clear, whatever type is being built.
CLevelObject::CLevelObject()
{
    CLevelObject::Clear();
}

// Returns the base class's result. Health starts at 0 here, so Init marks the object
// indestructible unless the block gives MaxHealth.
bool CLevelObject::Clear()
{
    const bool bResult = CDisplayObject3D::Clear();
    const D3DXVECTOR3 zero(0.0f, 0.0f, 0.0f);
    m_PrevWorldPos = zero;
    m_PathPos = zero;
    m_LastGroundPos = zero;
    m_WorldPos = zero;
    m_pPath = nullptr;
    m_FloorNormal = zero;
    m_PathSample = PathSample();
    m_bKeepOnScreen = 0;
    m_CenterMatrix = MATRIX_IDENTITY;
    m_bScaleCenter = 1;
    m_RotationSpeeds = zero;
    m_bFacePath = 1;
    m_bCheckLevelCollisions = 1;
    m_f32Health = 0.0f;
    m_f32MaxHealth = 0.0f;
    m_f32PrevHealth = 0.0f;
    m_u32Points = 0;
    m_bGrabTarget = 0;
    m_bUpright = 1;
    m_bIndestructible = 0;
    m_bFlipped = 0;
    m_bRemove = 0;
    m_bDead = 0;
    m_bSeekable = 0;
    m_bMovement = 1;
    // 1 is the style the "A" keyword selects; "B" selects 0.
    m_ePhysicsStyle = 1;
    m_eType = LEVEL_OBJECT_PLAIN;
    m_f32HurtTimer = 0.0f;
    m_f32MotionScale = 1.0f;
    StopTint(NO_COLOUR);
    m_bBoundingSphere = 0;
    m_BoundCenter = zero;
    // Radius and squared radius are kept in step: 0.5 × 0.5 = 0.25.
    m_f32BoundRadius = 0.5f;
    m_f32BoundRadiusSq = 0.25f;
    m_ContactList.clear();
    m_bHitWall = 0;
    m_bHitCeiling = 0;
    m_vCollisionPoint = zero;
    m_vCollisionDir = zero;
    m_pCollisionPartner = nullptr;
    m_u32CollisionMode = 0;
    m_pPlatform = nullptr;
    // Every slot starts with no sound and with its effect attached at the centre.
    for (u32 i = 0; i < NUM_EVENT_SLOTS; ++i)
    {
        m_pSounds[i] = nullptr;
        m_EffectAttach[i] = EFFECT_ATTACH_CENTER;
    }
    return bResult;
}

// The sphere is taken from m_pMesh, so it is updated after the base setup.
bool CLevelObject::Setup()
{
    CDisplayObject3D::Setup();
    UpdateBoundingSphere();
    return true;
}

// --- The block -------------------------------------------------------------------

bool CLevelObject::Init(CDataBuffer& buffer)
{
    // Any block with MaxHealth at 0 or below, or none at all, ends up indestructible, even if the
    // block set Indestructible false.
    if (!ReadBlock(buffer, "LevelObject"))
    {
        return false;
    }
    Setup();
    if (m_f32MaxHealth <= 0.0f)
    {
        m_bIndestructible = 1;
    }
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CLevelObject::ParseKeywords(CDataBuffer& buffer)
{
    // Each flag keyword maps to a byte member, and any true value is stored as 1.
    struct Flag
    {
        const char* m_pKeyword;
        u8 CLevelObject::*m_pField;
    };
    static const Flag FLAGS[] = {
        {"Upright", &CLevelObject::m_bUpright},
        {"Indestructible", &CLevelObject::m_bIndestructible},
        {"Flipped", &CLevelObject::m_bFlipped},
        {"Movement", &CLevelObject::m_bMovement},
        {"grab_target", &CLevelObject::m_bGrabTarget},
        {"seekable", &CLevelObject::m_bSeekable},
        {"check_level_collisions", &CLevelObject::m_bCheckLevelCollisions},
        {"scale_center", &CLevelObject::m_bScaleCenter},
        {"bounding_sphere", &CLevelObject::m_bBoundingSphere},
    };
    for (const Flag& flag : FLAGS)
    {
        if (buffer.IsToken(flag.m_pKeyword))
        {
            this->*flag.m_pField = buffer.ReadBool() ? 1 : 0;
            return true;
        }
    }
    if (buffer.IsToken("PathPosition"))
    {
        buffer.GetVector3(m_PathPos);
        return true;
    }
    if (buffer.IsToken("StartingHealth"))
    {
        m_f32Health = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("MaxHealth"))
    {
        m_f32MaxHealth = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("points"))
    {
        m_u32Points = buffer.GetU32();
        return true;
    }
    if (buffer.IsToken("rotation_speeds"))
    {
        buffer.GetVector3(m_RotationSpeeds);
        return true;
    }
    // A selects style 1 and B style 0; Clear defaults to style 1.
    if (buffer.IsToken("physics_style"))
    {
        // Another word is left for the next keyword.
        if (buffer.IsToken("A"))
        {
            m_ePhysicsStyle = 1;
        }
        else if (buffer.IsToken("B"))
        {
            m_ePhysicsStyle = 0;
        }
        return true;
    }
    // Layout: effect, slot name, effect asset name, then optionally <center> or <feet>. An unknown
    // slot name returns false with that word unread, which ends the block.
    if (buffer.IsToken("effect"))
    {
        const s32 s32Slot = ReadEventSlot(buffer);
        if (s32Slot < 0)
        {
            return false;
        }
        ReadEffect(buffer, static_cast<u32>(s32Slot));
        return true;
    }
    if (buffer.IsToken("sound"))
    {
        const s32 s32Slot = ReadEventSlot(buffer);
        if (s32Slot < 0)
        {
            return false;
        }
        ReadSound(buffer, static_cast<u32>(s32Slot));
        return true;
    }
    // Physics keywords are tried before display keywords, so a word both know goes to physics.
    if (CPhysicsObject::ParseKeywords(buffer))
    {
        return true;
    }
    return CDisplayObject3D::ParseKeywords(buffer);
}

// Returns the slot index, for example "destroy" gives 2 and "aura" gives 9, or -1 when no name
// matches.
s32 CLevelObject::FindEventSlot(const char* pName)
{
    for (u32 i = 0; i < sizeof(EVENT_SLOT_NAMES) / sizeof(EVENT_SLOT_NAMES[0]); ++i)
    {
        if (CDataBuffer::CompareToken(pName, EVENT_SLOT_NAMES[i]))
        {
            return static_cast<s32>(i);
        }
    }
    return -1;
}

// Looks at the current word and consumes it only when it names a slot.
s32 CLevelObject::ReadEventSlot(CDataBuffer& buffer)
{
    const s32 s32Slot = FindEventSlot(buffer.GetToken().c_str());
    if (s32Slot >= 0)
    {
        buffer.NextToken();
    }
    return s32Slot;
}

// The found effect is copied into the slot, so each object plays its own copy. Without an
// attachment word, the slot keeps its previous attachment, which is the centre after Clear.
void CLevelObject::ReadEffect(CDataBuffer& buffer, u32 u32Slot)
{
    CEffect* pEffect = nullptr;
    FindAsset<CEffect>(g_AssetRegistry, buffer.GetString(), pEffect, true);
    m_Effects[u32Slot] = *pEffect;
    if (buffer.IsToken("<center>"))
    {
        m_EffectAttach[u32Slot] = EFFECT_ATTACH_CENTER;
    }
    else if (buffer.IsToken("<feet>"))
    {
        m_EffectAttach[u32Slot] = EFFECT_ATTACH_FEET;
    }
}

// Stores a pointer to the shared sound asset; nothing is copied.
void CLevelObject::ReadSound(CDataBuffer& buffer, u32 u32Slot)
{
    FindAsset<CSound3D>(g_AssetRegistry, buffer.GetString(), m_pSounds[u32Slot], true);
}

// --- The frame -------------------------------------------------------------------

void CLevelObject::Update()
{
    const f32 f32Delta = GetGameDelta();
    // Recorded even for a frozen object, so the previous health always describes the last frame.
    m_f32PrevHealth = m_f32Health;
    if (IsFrozen())
    {
        return;
    }
    // The first box follows the object rather than the mesh's own matrix.
    if (HasRealMesh() && !m_pMesh->m_bSkinned && HasBoundingSphere() && !m_CollisionMesh.m_Boxes.empty())
    {
        m_CollisionMesh.m_Boxes[0].m_pMatrix = &m_WorldMtx;
    }
    UpdateAnimation();
    UpdateEffects(f32Delta);
    // A dead object still animates and runs its effects, so its death effects can finish for
    // AreEffectsDone.
    if (m_bDead)
    {
        return;
    }
    // Relaxes towards 1 and clamps there. For example, 0.2 with a 0.1 s delta becomes 0.25.
    if (m_f32MotionScale < 1.0f)
    {
        m_f32MotionScale = std::min(1.0f, m_f32MotionScale + MOTION_SCALE_RELAX * f32Delta);
    }
    else if (m_f32MotionScale > 1.0f)
    {
        m_f32MotionScale = std::max(1.0f, m_f32MotionScale - MOTION_SCALE_RELAX * f32Delta);
    }
    UpdateCenterMatrix();
    UpdateRotation(f32Delta);

    // An object without movement only follows the path's height; its x and z stay as they were.
    if (!m_bMovement)
    {
        m_PrevWorldPos = m_WorldPos;
        QueryPath();
        m_WorldPos.y = m_PathPos.y;
        UpdateWorldMatrix();
        return;
    }
    m_f32HurtTimer = std::max(0.0f, m_f32HurtTimer - f32Delta);
    m_bHitWall = 0;
    m_bHitCeiling = 0;
    // Splits the frame's physics time into full steps plus one shorter last step. With a step of
    // 0.01 and 0.025 left, the steps are 0.01, 0.01 and 0.005.
    for (f32 f32Left = PhysicsFrameTime(); f32Left > 0.0f; f32Left -= PHYSICS_STEP)
    {
        StepPhysics(PHYSICS_STEP < f32Left ? PHYSICS_STEP : f32Left);
    }
    UpdateWorldMatrix();
}

bool CLevelObject::IsFrozen() const
{
    // An object near the player never freezes, whether on screen or not.
    return IsFarFromPlayer(this) && !IsWithinScreen(FREEZE_SCREEN_LIMIT);
}

bool CLevelObject::IsWithinScreen(f32 f32Limit) const
{
    // Without a camera every object counts as on screen.
    if (!g_pCamera)
    {
        return true;
    }
    const D3DXVECTOR3 position(m_WorldMtx.m[3][0], m_WorldMtx.m[3][1], m_WorldMtx.m[3][2]);
    D3DXVECTOR3 projected;
    g_pCamera->IsPointOnScreen(position, projected);
    return projected.x > -f32Limit && projected.x < f32Limit && projected.y > -f32Limit && projected.y < f32Limit;
}

// The centre matrix is a translation to the bound centre followed by the world matrix. With
// scale_center off, the 3×3 part is divided by the scale, so an object at scale 2 has it halved;
// the translation is kept. The division is skipped when the scale is 0.
void CLevelObject::UpdateCenterMatrix()
{
    D3DXMATRIX centre;
    D3DXMatrixTranslation(&centre, m_BoundCenter.x, m_BoundCenter.y, m_BoundCenter.z);
    D3DXMatrixMultiply(&m_CenterMatrix, &centre, &m_WorldMtx);
    if (!m_bScaleCenter && m_fScale != 0.0f)
    {
        // Effects attached here keep their own size.
        const f32 f32Unscale = 1.0f / m_fScale;
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
            {
                m_CenterMatrix.m[row][column] *= f32Unscale;
            }
        }
    }
}

// Speeds are per second and applied about three axes in turn: the facing direction, up, and the
// side axis (direction × up).
void CLevelObject::UpdateRotation(f32 f32Delta)
{
    if (!HasRealMesh())
    {
        return;
    }
    if (m_RotationSpeeds.x != 0.0f)
    {
        RotateAxis(m_RotationSpeeds.x * f32Delta, m_Direction);
    }
    if (m_RotationSpeeds.y != 0.0f)
    {
        RotateAxis(m_RotationSpeeds.y * f32Delta, VEC_UP);
    }
    if (m_RotationSpeeds.z != 0.0f)
    {
        D3DXVECTOR3 side;
        D3DXVec3Cross(&side, &m_Direction, &VEC_UP);
        RotateAxis(m_RotationSpeeds.z * f32Delta, side);
    }
}

void CLevelObject::UpdateWorldMatrix()
{
    // The facing comes from the path tangent at the object's path x. Flipped objects negate its
    // horizontal part, and y is dropped so the object stays level. The orientation is only set
    // when upright or airborne. Otherwise the previous orientation stays.
    if (m_bFacePath && m_pPath)
    {
        D3DXVECTOR3 tangent;
        m_pPath->GetPoint(m_PathPos.x, nullptr, &tangent);
        if (m_bFlipped)
        {
            tangent.x = -tangent.x;
            tangent.z = -tangent.z;
        }
        tangent.y = 0.0f;
        D3DXVec3Normalize(&tangent, &tangent);
        if (m_bUpright || m_bAirborne)
        {
            SetOrientation(tangent, VEC_UP);
        }
    }
    D3DXMatrixTranslation(&m_PositionMtx, m_WorldPos.x, m_WorldPos.y, m_WorldPos.z);
    CDisplayObject3D::UpdateWorldMatrix();
}

// --- Tint, effects and sounds ----------------------------------------------------------

void CLevelObject::SetTint(f32 r, f32 g, f32 b, f32 f32Seconds, bool bHold)
{
    m_TintTarget = D3DXCOLOR(r, g, b, 1.0f);
    m_f32TintTimer = f32Seconds;
    m_f32TintDuration = f32Seconds;
    m_bTintHold = bHold ? 1 : 0;
    // The material is cleared, so a held tint starts from no colour.
    m_FlashMaterial = D3DMATERIAL9();
    if (!bHold)
    {
        SetMaterialColour(m_FlashMaterial, m_TintTarget);
    }
}

void CLevelObject::ClearTint()
{
    StopTint(TINT_NONE);
}

// Sets the colour directly without touching the timer; while a tint is running, the next
// UpdateTint overwrites it.
void CLevelObject::ShowTint(const D3DXCOLOR& colour)
{
    SetMaterialColour(m_FlashMaterial, colour);
}

// Ends any running tint at once and shows the given target; a later UpdateTint does nothing until
// SetTint runs again.
void CLevelObject::StopTint(const D3DXCOLOR& target)
{
    m_f32TintTimer = 0.0f;
    m_f32TintDuration = 0.0f;
    m_FlashMaterial = D3DMATERIAL9();
    m_TintTarget = target;
    m_bTintHold = 0;
    SetMaterialColour(m_FlashMaterial, m_TintTarget);
}

void CLevelObject::UpdateTint(f32 f32Delta)
{
    // A zero-second tint never runs here, so timer and duration are both positive below and the
    // division is defined.
    if (m_f32TintTimer <= 0.0f)
    {
        return;
    }
    m_f32TintTimer = std::max(0.0f, m_f32TintTimer - f32Delta);
    // On the last tick a held tint rests at the target and a flash clears to no colour.
    if (m_f32TintTimer == 0.0f)
    {
        SetMaterialColour(m_FlashMaterial, m_bTintHold ? m_TintTarget : NO_COLOUR);
        m_f32TintDuration = 0.0f;
        return;
    }
    f32 f = m_f32TintTimer / m_f32TintDuration;
    if (m_bTintHold)
    {
        f = 1.0f - f;
    }
    SetMaterialColour(m_FlashMaterial, m_TintTarget * f);
}

void CLevelObject::UpdateEffects(f32 f32Delta)
{
    UpdateTint(f32Delta);
    for (CEffect& effect : m_Effects)
    {
        if (effect.m_bPlaying)
        {
            effect.Update();
        }
    }
    if (m_bDead)
    {
        return;
    }
    // The aura restarts whenever it stops, so it loops while the object is alive.
    if (HasEffect(EVENT_AURA) && !m_Effects[EVENT_AURA].m_bPlaying)
    {
        CEffect& aura = m_Effects[EVENT_AURA];
        aura.Reset();
        aura.AttachTo(&m_CenterMatrix);
        aura.Play();
    }
    if (!HasEffect(EVENT_MOVE))
    {
        return;
    }
    CEffect& steps = m_Effects[EVENT_MOVE];
    // The move effect and its sound start once, when the object is grounded with nonzero x
    // velocity. Otherwise the effect fades out and all move sounds stop.
    if (!m_bAirborne && m_Velocity.x != 0.0f)
    {
        if (!steps.m_bPlaying)
        {
            steps.Reset();
            steps.AttachTo(&m_WorldMtx);
            steps.Play();
            PlayEventSound(EVENT_MOVE);
        }
    }
    else
    {
        if (steps.m_bPlaying)
        {
            steps.FadeOut();
        }
        if (m_pSounds[EVENT_MOVE])
        {
            m_pSounds[EVENT_MOVE]->StopAll();
        }
    }
}

// Returns false when the slot has no effect. A playing effect is left running and counts as
// success. EFFECT_ATTACH_OWN uses the slot's configured attachment. Feet uses the position-only
// matrix, centre uses the centre matrix, and any other mode plays with no transform set. bFollow
// ties the effect to the matrix; otherwise it takes a copy of the current transform.
bool CLevelObject::StartEventEffect(u32 u32Slot, u32 u32Attach, bool bFollow)
{
    if (!HasEffect(u32Slot))
    {
        return false;
    }
    CEffect& effect = m_Effects[u32Slot];
    if (effect.m_bPlaying)
    {
        return true;
    }
    effect.Reset();
    const u32 u32Mode = u32Attach == EFFECT_ATTACH_OWN ? m_EffectAttach[u32Slot] : u32Attach;
    const D3DXMATRIX* pMatrix = u32Mode == EFFECT_ATTACH_FEET     ? &m_PositionMtx
                                : u32Mode == EFFECT_ATTACH_CENTER ? &m_CenterMatrix
                                                                  : nullptr;
    if (pMatrix && bFollow)
    {
        effect.AttachTo(pMatrix);
    }
    else if (pMatrix)
    {
        effect.SetTransform(*pMatrix);
    }
    effect.Play();
    return true;
}

// Returns true whenever the slot has a sound, even if no buffer was free to play it.
bool CLevelObject::PlayEventSound(u32 u32Slot)
{
    if (!m_pSounds[u32Slot])
    {
        return false;
    }
    if (CSoundBuffer* pVoice = m_pSounds[u32Slot]->GetNextBuffer())
    {
        pVoice->Play();
        // At the listener: event sounds are not placed in the world.
        const D3DXVECTOR3 atListener(0.0f, 0.0f, 0.0f);
        static_cast<CSoundBuffer3D*>(pVoice)->SetPosition(&atListener);
    }
    return true;
}

void CLevelObject::TriggerEvent(u32 u32Slot)
{
    PlayEventSound(u32Slot);
    StartEventEffect(u32Slot, EFFECT_ATTACH_OWN, true);
}

// Only a dead object can be done, and only once none of its effects is still playing.
bool CLevelObject::AreEffectsDone() const
{
    if (!m_bDead)
    {
        return false;
    }
    for (const CEffect& effect : m_Effects)
    {
        if (effect.m_bPlaying)
        {
            return false;
        }
    }
    return true;
}

// The aura is drawn separately by DrawAura, so the caller chooses when it is drawn.
void CLevelObject::DrawEffects()
{
    for (u32 i = 0; i < NUM_EVENT_SLOTS; ++i)
    {
        if (i != EVENT_AURA && m_Effects[i].m_bPlaying)
        {
            m_Effects[i].Render();
        }
    }
}

void CLevelObject::DrawAura()
{
    if (m_Effects[EVENT_AURA].m_bPlaying)
    {
        m_Effects[EVENT_AURA].Render();
    }
}

// --- Drawing, bounding sphere, reset ------------------------------------------------------

bool CLevelObject::Draw()
{
    // Returns false whenever nothing was drawn.
    if (m_bDead || !HasRealMesh())
    {
        return false;
    }
    // Platforms are large: their centre may be far off screen while they
    // still show.
    if (m_eType != LEVEL_OBJECT_MOVING_PLATFORM && !IsWithinScreen(DRAW_SCREEN_LIMIT))
    {
        return false;
    }
    // GBox meshes take the flash material as their effect material; other meshes are drawn with
    // GetTint's colour.
    if (m_pMesh->m_eMeshType == MESH_GBOX)
    {
        m_pMesh->SetEffectMaterial(&m_FlashMaterial);
        return CDisplayObject3D::Draw();
    }
    return DrawWithTint(GetTint());
}

void CLevelObject::UpdateBoundingSphere()
{
    // Without bounding_sphere or a real mesh, the sphere falls back to the origin with radius 0.5.
    // The squared radius is always recomputed to match.
    if (m_bBoundingSphere && HasRealMesh())
    {
        m_pMesh->GetBoundingSphere(&m_BoundCenter, &m_f32BoundRadius);
        m_pMesh->CreateCollisionBoxes(&m_CollisionMesh);
    }
    else
    {
        m_BoundCenter = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        m_f32BoundRadius = 0.5f;
    }
    m_f32BoundRadiusSq = m_f32BoundRadius * m_f32BoundRadius;
}

void CLevelObject::Reset()
{
    for (u32 i = 0; i < NUM_EVENT_SLOTS; ++i)
    {
        if (HasEffect(i))
        {
            m_Effects[i].Stop();
            m_Effects[i].Reset();
        }
    }
    ResetMotion();
    m_vCollisionPoint = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    m_vCollisionDir = m_vCollisionPoint;
    m_pCollisionPartner = nullptr;
    m_u32CollisionMode = 0;
    m_bRemove = 0;
    m_bDead = 0;
    m_f32MotionScale = 1.0f;
    m_bKeepOnScreen = 0;
    m_pPlatform = nullptr;
    StopTint(NO_COLOUR);
    m_bGravity = 1;
    m_bDrag = 1;
    m_bAirborne = 1;
    m_bHitWall = 0;
    m_bHitCeiling = 0;
    m_PathSample = PathSample();
    // Puts the object far beyond any real position until it is placed again.
    m_WorldPos = D3DXVECTOR3(FLT_MAX, FLT_MAX, FLT_MAX);
    // Only a frame animation that is active and on a set other than 0 goes back to set 0, frame 0,
    // with its frame clock restarted.
    if (m_FrameAnim.m_bActive && m_FrameAnim.m_u32Set != 0)
    {
        m_FrameAnim.m_u32Set = 0;
        m_FrameAnim.m_u32Frame = 0;
        m_FrameAnim.m_bFinished = false;
        m_FrameAnim.m_fFrameStart = g_Timer.GetTime();
    }
    m_ContactList.clear();
}

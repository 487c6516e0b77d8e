// A projectile's block, its stages, its flight and its contacts.

#include "actors/Projectile.h"

#include "actors/Player.h"
#include "core/DataBuffer.h"
#include "core/FrameTimer.h"
#include "world/Level.h"

#include <algorithm>
#include <cmath>

namespace
{
// Homing adds this much of the unit aim to the unit velocity each frame.
constexpr f32 SEEK_PULL = 3.0f;

// The comparison is exact. It finds a stage with no direction of its own, and two objects standing
// at the same place.
bool IsZero(const D3DXVECTOR3& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Whether the path position lies more than the distance above or below the
// player's; never while there is no player.
bool IsFarAboveOrBelowPlayer(const D3DXVECTOR3& pathPos, f32 f32Distance)
{
    // With no player this is false, so no shot is removed for its height.
    return g_pPlayer && std::fabs(pathPos.y - g_pPlayer->m_PathPos.y) > f32Distance;
}

bool IsPlaying(const CEffect* pEffect)
{
    return pEffect && pEffect->m_bPlaying;
}
} // namespace

// Computes v - 2(v·n)/(n·n)·n, so n need not be of unit length. Example: v=(3,-4,0), n=(0,2,0)
// gives v·n=-8 and n·n=4, so the factor is -4 and the result is (3,4,0). A zero normal returns v
// unchanged.
D3DXVECTOR3 ReflectVelocity(const D3DXVECTOR3& v, const D3DXVECTOR3& n)
{
    const f32 f32LengthSq = D3DXVec3Dot(&n, &n);
    if (f32LengthSq == 0.0f)
    {
        return v;
    }
    return v - n * (2.0f * D3DXVec3Dot(&v, &n) / f32LengthSq);
}

CProjectile::CProjectile()
{
    CProjectile::Clear();
}

// The base part is copied first. CopyOwnFields then points the effect pointers at this copy's own
// stages.
CProjectile::CProjectile(const CProjectile& other) : CLevelObject(other)
{
    CopyOwnFields(other);
}

CProjectile& CProjectile::operator=(const CProjectile& other)
{
    if (this != &other)
    {
        CLevelObject::operator=(other);
        CopyOwnFields(other);
    }
    return *this;
}

void CProjectile::CopyOwnFields(const CProjectile& other)
{
    // m_Stages must be copied before OwnEffect runs, because OwnEffect indexes this object's
    // stages by the positions found in the other's.
    m_Stages = other.m_Stages;
    m_FinalStage = other.m_FinalStage;
    m_bHasFinalStage = other.m_bHasFinalStage;
    m_bInFinalStage = other.m_bInFinalStage;
    m_u32Stage = other.m_u32Stage;
    m_f32StageTimer = other.m_f32StageTimer;
    m_pOwner = other.m_pOwner;
    m_pSeekTarget = other.m_pSeekTarget;
    // The source's effect pointers point into its own stages. The copy gets the effect in the same
    // slot of its own stages, so it never points into the object it was copied from.
    m_pTravelEffect = OwnEffect(other, other.m_pTravelEffect);
    m_pCollisionEffect = OwnEffect(other, other.m_pCollisionEffect);
    m_f32SavedRadius = other.m_f32SavedRadius;
    m_pSavedMesh = other.m_pSavedMesh;
    m_bDrawFlipped = other.m_bDrawFlipped;
    m_bMirrored = other.m_bMirrored;
    m_bShowCollisionEffect = other.m_bShowCollisionEffect;
}

// Gives back the effect in this object that sits where pEffect sits in other: either the final
// stage or the stage with the same index. It returns null for null, and for an effect found in
// neither place.
CEffect* CProjectile::OwnEffect(const CProjectile& other, const CEffect* pEffect)
{
    if (!pEffect)
    {
        return nullptr;
    }
    if (pEffect == &other.m_FinalStage.m_TravelEffect)
    {
        return &m_FinalStage.m_TravelEffect;
    }
    if (pEffect == &other.m_FinalStage.m_CollisionEffect)
    {
        return &m_FinalStage.m_CollisionEffect;
    }
    for (size_t i = 0; i < other.m_Stages.size(); ++i)
    {
        if (pEffect == &other.m_Stages[i].m_TravelEffect)
        {
            return &m_Stages[i].m_TravelEffect;
        }
        if (pEffect == &other.m_Stages[i].m_CollisionEffect)
        {
            return &m_Stages[i].m_CollisionEffect;
        }
    }
    return nullptr;
}

bool CProjectile::Clear()
{
    // The base result is returned, but the fields below are set whatever it was.
    const bool bResult = CLevelObject::Clear();
    m_eType = LEVEL_OBJECT_PROJECTILE;
    // A projectile has no mesh until its block names one.
    m_pMesh = NO_MESH;
    m_Stages.clear();
    m_FinalStage = DefaultProjectileStage();
    m_bHasFinalStage = false;
    m_bInFinalStage = false;
    m_u32Stage = 0;
    m_f32StageTimer = 0.0f;
    m_pOwner = nullptr;
    m_pSeekTarget = nullptr;
    m_pTravelEffect = nullptr;
    m_pCollisionEffect = nullptr;
    m_f32SavedRadius = 0.0f;
    m_pSavedMesh = nullptr;
    m_bDrag = 0;
    m_bDrawFlipped = true;
    m_bMirrored = false;
    m_bShowCollisionEffect = false;
    m_bCheckLevelCollisions = 1;
    return bResult;
}

// --- The block -------------------------------------------------------------------

bool CProjectile::Init(CDataBuffer& buffer)
{
    if (!ReadBlock(buffer, "projectile"))
    {
        return false;
    }
    // Setup runs only when the block gave a mesh.
    if (m_pMesh != NO_MESH)
    {
        Setup();
    }
    // The radius and mesh read here are kept. Reset takes the radius back from them after Expand
    // has changed it, and stages that draw the mesh take the mesh back after a stage set NO_MESH.
    m_f32SavedRadius = m_f32BoundRadius;
    m_pSavedMesh = m_pMesh;
    m_bInFinalStage = false;
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CProjectile::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("stage"))
    {
        // Each stage starts as a copy of the one before it, so its block only needs to list what
        // differs; the first stage starts from the default. Its index is its position: the third
        // "stage" gets 2.
        ProjectileStage stage = m_Stages.empty() ? DefaultProjectileStage() : m_Stages.back();
        stage.m_u32Index = static_cast<u32>(m_Stages.size());
        stage.Read(buffer);
        m_Stages.push_back(stage);
        // "final" right after a stage makes a copy of that stage the final stage.
        if (buffer.IsToken("final"))
        {
            m_FinalStage = m_Stages.back();
            m_bHasFinalStage = true;
        }
        return true;
    }
    if (buffer.IsToken("final_stage"))
    {
        // This reads over whatever final stage is already there: the default from Clear, or the
        // copy made by a stage marked final.
        m_FinalStage.Read(buffer);
        m_bHasFinalStage = true;
        return true;
    }
    if (buffer.IsToken("draw_flipped"))
    {
        m_bDrawFlipped = buffer.ReadBool();
        return true;
    }
    return CLevelObject::ParseKeywords(buffer);
}

bool CProjectile::VerifyParsedData()
{
    // The stage code indexes m_Stages without checking its size, so a block must give at least one
    // stage.
    return !m_Stages.empty();
}

// --- Launch and stages ---------------------------------------------------------------

void CProjectile::Reset()
{
    CLevelObject::Reset();
    // Expand grows or shrinks the radius during a flight. The saved radius is what each new flight
    // starts from.
    m_f32BoundRadius = m_f32SavedRadius;
    m_f32BoundRadiusSq = m_f32SavedRadius * m_f32SavedRadius;
    // With no effect pointers left, the next StartStageEffects call restarts the stage effects
    // instead of matching them by name.
    m_pTravelEffect = nullptr;
    m_pCollisionEffect = nullptr;
    m_bShowCollisionEffect = false;
    m_u32Stage = 0;
    m_bInFinalStage = false;
    m_bDrag = 0;
}

void CProjectile::Launch(CBSpline* pPath, const D3DXVECTOR3& pathPos, bool bFacingLeft)
{
    m_pPath = pPath;
    m_PathPos = pathPos;
    m_bMirrored = bFacingLeft;
    // Only the velocity is mirrored for a left-facing shot. The drawing turns as well only when
    // draw_flipped allows it.
    m_bFlipped = (bFacingLeft && m_bDrawFlipped) ? 1 : 0;
    // The path position's x is a place along the path, and GetPoint turns it into world x and z; y
    // is kept as it is. Without a path, x and z are taken as world coordinates.
    D3DXVECTOR3 point(pathPos.x, 0.0f, pathPos.z);
    if (pPath)
    {
        pPath->GetPoint(pathPos.x, &point);
    }
    m_WorldPos = D3DXVECTOR3(point.x, pathPos.y, point.z);
    m_PrevWorldPos = m_WorldPos;
    UpdateWorldMatrix();
    // Effects attached at the centre start where the shot is, not where
    // this slot's previous shot ended.
    UpdateCenterMatrix();
    // A new flight picks a new target and always begins at the first stage.
    m_pSeekTarget = nullptr;
    m_u32Stage = 0;
    EnterStage();
    PlayEventSound(EVENT_SPAWN);
    StartEventEffect(EVENT_SPAWN, EFFECT_ATTACH_OWN, true);
    // A slot that is fired again must not stay marked for removal from its last flight.
    m_bRemove = 0;
    JoinCurrentLevel();
}

void CProjectile::JoinCurrentLevel()
{
    CLevel* pLevel = g_pCurrentLevel;
    if (!pLevel)
    {
        return;
    }
    // A slot fired again while its shot is still listed stays listed once:
    // twice, it would move and collide twice a frame.
    std::list<CLevelObject*>& objects = pLevel->m_Objects;
    if (std::find(objects.begin(), objects.end(), this) == objects.end())
    {
        pLevel->AddObject(this);
    }
}

void CProjectile::EnterStage()
{
    // A dead shot moves to the final stage once. When it has none, or is already in it, this
    // returns with m_bDead still set, and callers check m_bDead afterwards.
    bool bFinal = false;
    if (m_bDead)
    {
        if (!m_bHasFinalStage || m_bInFinalStage)
        {
            return;
        }
        m_bInFinalStage = true;
        m_bDead = 0;
        bFinal = true;
    }
    ProjectileStage& stage = bFinal ? m_FinalStage : m_Stages[m_u32Stage];
    m_bCheckLevelCollisions = stage.m_bCheckLevelCollisions ? 1 : 0;
    // After a homing stage, a stage without a direction of its own flies
    // on where the homing left it; that velocity already points the way the
    // shot flies, mirrored or not.
    const bool bKeepHoming = m_u32Stage != 0 && m_Stages[m_u32Stage - 1].Homes() && IsZero(stage.m_Direction);
    if (!bKeepHoming)
    {
        m_Velocity = stage.m_Direction * stage.m_f32Speed;
        if (m_bMirrored)
        {
            m_Velocity.x = -m_Velocity.x;
        }
    }
    // Update counts this down, and NextStage runs once it drops below zero.
    m_f32StageTimer = stage.m_f32Length;
    m_pMesh = stage.m_bDrawMesh ? m_pSavedMesh : NO_MESH;
    StartStageEffects(stage);
    if (stage.m_bSeekPlayer)
    {
        // A stage that doesn't seek the player keeps the target it already had.
        m_pSeekTarget = g_pPlayer;
    }
    m_bGravity = stage.m_bUseGravity ? 1 : 0;
}

void CProjectile::StartStageEffects(ProjectileStage& stage)
{
    CEffect& collision = stage.m_CollisionEffect;
    // An effect restarts only when none is set or the set one has another name. Consecutive stages
    // with effects of the same name keep the one that is running without restarting it. The
    // collision effect plays from here, but it is updated and drawn only once
    // m_bShowCollisionEffect is set.
    if (collision.m_bInit && (!m_pCollisionEffect || m_pCollisionEffect->m_Name != collision.m_Name))
    {
        m_pCollisionEffect = &collision;
        collision.Stop();
        collision.Reset();
        collision.Play();
    }
    CEffect& travel = stage.m_TravelEffect;
    if (travel.m_bInit && (!m_pTravelEffect || m_pTravelEffect->m_Name != travel.m_Name))
    {
        m_pTravelEffect = &travel;
        travel.Stop();
        travel.Reset();
        travel.AttachTo(&m_CenterMatrix);
        travel.Play();
    }
}

void CProjectile::NextStage()
{
    // The regular stage decides, also when the final stage ran out.
    if (m_Stages[m_u32Stage].m_bDestroy || m_u32Stage + 1 >= m_Stages.size())
    {
        Die();
        return;
    }
    ++m_u32Stage;
    EnterStage();
}

void CProjectile::Die()
{
    // Die only marks the shot and fades its travel effect. Update removes it once no effects are
    // playing.
    m_bDead = 1;
    if (m_pTravelEffect)
    {
        m_pTravelEffect->FadeOut();
    }
}

// --- Aim ---------------------------------------------------------------------------

void CProjectile::SeekDirection(const D3DXVECTOR3& aim)
{
    D3DXVECTOR3 v;
    // The unit velocity is bent by the aim and set back to the stage speed. When mirrored, the
    // aim's x is subtracted, because aim is given for a shot facing right. Example: (1,0,0) plus
    // (0,1,0) becomes (0.707,0.707,0)·speed.
    D3DXVec3Normalize(&v, &m_Velocity);
    if (m_bMirrored)
    {
        v.x -= aim.x;
        v.y += aim.y;
    }
    else
    {
        v += aim;
    }
    D3DXVec3Normalize(&v, &v);
    m_Velocity = v * CurrentStage().m_f32Speed;
}

void CProjectile::RotateVelocity(f32 f32Angle)
{
    // The turn is about z, within the plane of the path.
    const D3DXVECTOR3 axis(0.0f, 0.0f, 1.0f);
    D3DXMATRIX rotation;
    D3DXMatrixRotationAxis(&rotation, &axis, f32Angle);
    D3DXVec3TransformNormal(&m_Velocity, &m_Velocity, &rotation);
}

// --- The frame -----------------------------------------------------------------------

void CProjectile::Update()
{
    const f32 f32Delta = GetGameDelta();
    m_f32StageTimer -= f32Delta;
    if (m_f32StageTimer < 0.0f)
    {
        // The stage changes before the base update, so this frame already moves with the new
        // stage's velocity and gravity.
        NextStage();
    }
    CLevelObject::Update();
    // A dead shot stays listed until its effects have played out.
    if (m_bDead && !AreEffectsRunning())
    {
        m_bRemove = 1;
    }
    // CurrentStage is read again here because NextStage may have changed it.
    const ProjectileStage& stage = CurrentStage();
    if (stage.Homes())
    {
        Seek(stage);
    }
    Expand(stage, f32Delta);
    MeetLevel(stage);
    if (IsPlaying(m_pTravelEffect))
    {
        m_pTravelEffect->Update();
    }
    if (m_bShowCollisionEffect && IsPlaying(m_pCollisionEffect))
    {
        m_pCollisionEffect->Update();
    }
    if (IsFarAboveOrBelowPlayer(m_PathPos, PLAYER_HEIGHT_REACH))
    {
        m_bRemove = 1;
    }
}

bool CProjectile::AreEffectsRunning() const
{
    // Any playing event effect keeps the shot alive, and so do its travel effect and its shown
    // collision effect.
    for (const CEffect& effect : m_Effects)
    {
        if (effect.m_bPlaying)
        {
            return true;
        }
    }
    return IsPlaying(m_pTravelEffect) || (m_bShowCollisionEffect && IsPlaying(m_pCollisionEffect));
}

void CProjectile::Seek(const ProjectileStage& stage)
{
    // A target that is missing, dead or being removed is replaced by whatever the level picks.
    if (!m_pSeekTarget || m_pSeekTarget->m_bDead || m_pSeekTarget->m_bRemove)
    {
        const CLevel* pLevel = g_pCurrentLevel;
        m_pSeekTarget = pLevel ? pLevel->PickSeekTarget() : nullptr;
    }
    // Without a target the shot flies on as it was.
    if (!m_pSeekTarget)
    {
        return;
    }
    const CLevelObject& target = *m_pSeekTarget;
    // The shot aims at the centre of the target's scaled bounds, in path coordinates, with z
    // always 0.
    D3DXVECTOR3 aim(target.m_PathPos.x + target.m_fScale * target.m_BoundCenter.x - m_PathPos.x,
                    target.m_PathPos.y + target.m_fScale * target.m_BoundCenter.y - m_PathPos.y, 0.0f);
    D3DXVec3Normalize(&aim, &aim);
    // Per frame, not per second: the turn is sharper at higher frame rates.
    m_Velocity += aim * SEEK_PULL;
    D3DXVec3Normalize(&m_Velocity, &m_Velocity);
    m_Velocity *= stage.m_f32Speed;
}

void CProjectile::Expand(const ProjectileStage& stage, f32 f32Delta)
{
    // A stage with no positive radius leaves the radius as it is.
    if (stage.m_f32Radius <= 0.0f)
    {
        return;
    }
    const f32 f32Step = stage.m_f32ExpansionSpeed * f32Delta;
    // The radius moves toward the stage radius without passing it. Example: with a radius of 10, a
    // target of 16, a speed of 20 and a delta of 0.1, the step is 2 and the radius becomes 12.
    m_f32BoundRadius = m_f32BoundRadius < stage.m_f32Radius ? std::min(m_f32BoundRadius + f32Step, stage.m_f32Radius)
                                                            : std::max(m_f32BoundRadius - f32Step, stage.m_f32Radius);
    m_f32BoundRadiusSq = m_f32BoundRadius * m_f32BoundRadius;
}

void CProjectile::MeetLevel(const ProjectileStage& stage)
{
    // The level only counts when the shot stands on the ground or has hit a wall or ceiling.
    if (m_bAirborne && !m_bHitWall && !m_bHitCeiling)
    {
        return;
    }
    if (stage.m_bDieOnLevel)
    {
        m_bDead = 1;
        // If a final stage takes over, EnterStage clears m_bDead, and the travel effect keeps
        // running.
        EnterStage();
        if (m_bDead && m_pTravelEffect)
        {
            m_pTravelEffect->FadeOut();
        }
    }
    else if (stage.m_bBounce)
    {
        // The floor normal is used as the reflecting surface, also when the contact was a wall or
        // ceiling.
        m_Velocity = ReflectVelocity(m_Velocity, m_FloorNormal);
    }
}

// --- Contacts ------------------------------------------------------------------------

void CProjectile::OnCollide(CLevelObject* pOther)
{
    const ProjectileStage& stage = CurrentStage();
    // In the final stage, or in a stage that can't be deflected, a contact makes no sound and
    // changes nothing.
    if (m_bInFinalStage || !stage.m_bDeflectable)
    {
        return;
    }
    PlayEventSound(EVENT_DAMAGE);
    StartEventEffect(EVENT_DAMAGE, EFFECT_ATTACH_OWN, false);
    // A stage meant for the player is never turned back.
    if (!stage.m_bForPlayer && IsDeflectedBy(*pOther))
    {
        Deflect(*pOther);
        return;
    }
    // A touch in slash mode, or in a persistent stage, leaves the shot flying.
    if (m_u32CollisionMode == COLLISION_MODE_SLASH || stage.m_bPersistant)
    {
        return;
    }
    m_bDead = 1;
    EnterStage();
    // The player gets the points whether or not a final stage took over.
    if (CPlayer* pPlayer = AsPlayer(pOther))
    {
        pPlayer->AddScore(m_u32Points);
    }
    // A shot that went on into its final stage shows no collision effect.
    if (!m_bDead)
    {
        return;
    }
    if (m_pTravelEffect)
    {
        m_pTravelEffect->FadeOut();
    }
    // From here on the collision effect is updated and drawn, at the place of the hit.
    if (m_pCollisionEffect)
    {
        m_pCollisionEffect->Reset();
        m_pCollisionEffect->Play();
        m_pCollisionEffect->AttachTo(&m_WorldMtx);
        m_bShowCollisionEffect = true;
    }
}

bool CProjectile::IsDeflectedBy(const CLevelObject& other) const
{
    // A player deflects only while slashing; enemies and projectiles deflect by their own setting;
    // anything else never deflects.
    switch (other.m_eType)
    {
    case LEVEL_OBJECT_PLAYER:
        return other.IsSlashing();
    case LEVEL_OBJECT_ENEMY:
    case LEVEL_OBJECT_PROJECTILE:
        return other.DeflectsProjectiles();
    default:
        return false;
    }
}

void CProjectile::Deflect(CLevelObject& other)
{
    // The deflector becomes the owner. The normal runs from the shot to the deflector, and the
    // speed doubles. Example: v=(5,0,0), a shot at the origin and the other at (10,0,0) give
    // (-5,0,0), then (-10,0,0).
    m_pOwner = &other;
    const D3DXVECTOR3 normal = other.m_PathPos - m_PathPos;
    // Two objects at the same place give no normal: the shot goes back the
    // way it came.
    m_Velocity = IsZero(normal) ? -m_Velocity : ReflectVelocity(m_Velocity, normal);
    m_Velocity *= 2.0f;
}

// --- Drawing -------------------------------------------------------------------------

bool CProjectile::Draw()
{
    // A stage without a mesh draws no figure and reports false.
    if (!CurrentStage().m_bDrawMesh)
    {
        return false;
    }
    return CLevelObject::Draw();
}

void CProjectile::DrawEffects()
{
    if (IsPlaying(m_pTravelEffect))
    {
        m_pTravelEffect->Render();
    }
    if (m_bShowCollisionEffect && IsPlaying(m_pCollisionEffect))
    {
        m_pCollisionEffect->Render();
    }
    CLevelObject::DrawEffects();
}

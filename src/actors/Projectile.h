#pragma once
// Every thrown or shot thing: the player's stars and sword waves and the
// enemies' shots. A projectile is a level object whose life runs through
// stages, each with its own speed, direction, damage, radius, flags,
// effects and length, and an optional final stage that plays when it is
// destroyed. The blocks of "Scripts/projectiles.qs" are prototypes; the
// shots that fly are copies in the pools of projectile emitters, which
// reset and launch them into the current level's object list. The level
// updates, draws and collides them as any other object and unlinks them
// once they are removed; it never deletes them.
//
//     projectile star-wave { asset_type game  GBoxMesh star-yellow
//         bounding_sphere True  points 10
//         stage { speed 420 length 1.2 die_on_level True
//                 travel_effect star-trail-yellow }
//         final_stage { speed 0 length 0.5 draw_mesh False } }
//
// "stage" (a copy of the previous stage; "final" after it makes it the
// final stage too), "final_stage" (read over the final stage so far),
// "draw_flipped" bool; the rest are level-object keywords. A block without
// any stage is refused.

#include "actors/ProjectileStage.h"
#include "world/LevelObject.h"

#include <vector>

class CProjectile : public CLevelObject
{
public:
    // A shot more than this many units above or below the player leaves.
    static constexpr f32 PLAYER_HEIGHT_REACH = 300.0f;

    CProjectile();
    // Memberwise, the stage list and the effects in it copied; the current
    // effects point into the copy's own stages.
    CProjectile(const CProjectile& other);
    CProjectile& operator=(const CProjectile& other);
    ~CProjectile() override = default;

    bool Clear() override;
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    // False for a block without any stage: a shot of it could not fly.
    bool VerifyParsedData() override;

    // Back to its prototype's radius and mesh, stage 0, no effects.
    void Reset() override;
    // Sets off along the path from the path-space position, flipped to fly
    // left when asked, and joins the current level's object list once.
    void Launch(CBSpline* pPath, const D3DXVECTOR3& pathPos, bool bFacingLeft);
    // Bends the velocity by the aim vector, mirrored for a shot flying
    // left, and keeps the stage's speed.
    void SeekDirection(const D3DXVECTOR3& aim);
    // Turns the velocity about the z axis.
    void RotateVelocity(f32 f32Angle);
    void SetSeekTarget(CLevelObject* pTarget) { m_pSeekTarget = pTarget; }

    void Update() override;
    void OnCollide(CLevelObject* pOther) override;
    bool Draw() override;
    void DrawEffects() override;

    bool DeflectsProjectiles() const override { return CurrentStage().m_bDeflect; }
    CLevelObject* GetProjectileOwner() const override { return m_pOwner; }

    // The final stage while it runs, else the regular one.
    const ProjectileStage& CurrentStage() const
    {
        return m_bInFinalStage ? m_FinalStage : m_Stages[m_u32Stage];
    }

    std::vector<ProjectileStage> m_Stages;
    ProjectileStage m_FinalStage;
    bool m_bHasFinalStage;
    bool m_bInFinalStage;
    u32 m_u32Stage;
    f32 m_f32StageTimer; // seconds left in the stage
    CLevelObject* m_pOwner; // who fired it or deflected it last
    CLevelObject* m_pSeekTarget;
    CEffect* m_pTravelEffect;    // in one of the stage records
    CEffect* m_pCollisionEffect; // in one of the stage records
    f32 m_f32SavedRadius;
    CBaseMesh* m_pSavedMesh;
    bool m_bDrawFlipped;
    bool m_bMirrored; // flies left: x of every velocity negated
    // The collision effect shows from a destroying contact on: it follows
    // the shot, and the shot leaves only once it has ended.
    bool m_bShowCollisionEffect;

private:
    // Enters the regular stage m_u32Stage; on the way to death, the final
    // stage when there is one that has not run yet.
    void EnterStage();
    // The stage timer ran out: the next regular stage, or death.
    void NextStage();
    // Dead, its trail fading.
    void Die();
    void StartStageEffects(ProjectileStage& stage);
    void Seek(const ProjectileStage& stage);
    void Expand(const ProjectileStage& stage, f32 f32Delta);
    void MeetLevel(const ProjectileStage& stage);
    bool IsDeflectedBy(const CLevelObject& other) const;
    void Deflect(CLevelObject& other);
    bool AreEffectsRunning() const;
    void CopyOwnFields(const CProjectile& other);
    // The effect pointers of another projectile, aimed at this one's own
    // stage records.
    CEffect* OwnEffect(const CProjectile& other, const CEffect* pEffect);
    void JoinCurrentLevel();
};

// v reflected about the plane with normal n (of any length); a zero normal
// leaves v as it is.
D3DXVECTOR3 ReflectVelocity(const D3DXVECTOR3& v, const D3DXVECTOR3& n);

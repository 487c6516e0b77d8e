#pragma once
// Every enemy and obstacle: a level object with stats, the AI modules that
// drive it, the rules by which the player's shots and sword hurt it, a
// knock-back, a death with a sound and the burst of its G-box figure, and
// the rules for leaving the level. The blocks of "Scripts/Enemies.qs" are
// templates; the enemies in a level are copies that spawn points and some
// modules make, reset and place.
//
//     Enemy walker { asset_type game  GBoxMesh walker  bounding_sphere True
//         stats 3 0 40 10 0  points 100  sound destroy crunch
//         ai_module CAIMTurtle { auto True }  effect damage sparks <center> }
//
// "Obstacle" opens a block as "Enemy" does. Keywords: "Type" Enemy |
// Obstacle, "scroll_death", "stats" h j m s r, "health", "jump", "move",
// "boss", "strength", "attack_range", "break_apart", "ai_module" <class>
// <module block>, "turn_speed" (radians a second), "flash", "reflect_sound"
// <3D sound>, "enable_smooth_turning", "deflect_projectiles"; then the
// level object's.
//
// A copy held by value (a container of copies) owns copies of the modules
// and of the burst; CopyFrom is the copy that makes an enemy of a template.

#include "actors/AIModule.h"
#include "core/Types.h"
#include "graphics/GBoxMeshEffect.h"
#include "world/LevelObject.h"

#include <memory>
#include <vector>

class CSound3D;

// The block words, and m_u32Kind.
constexpr u32 ENEMY_KIND_ENEMY = 0;
constexpr u32 ENEMY_KIND_OBSTACLE = 1;

class CEnemy : public CLevelObject
{
public:
    // Seconds during which a sword hit cannot be repeated.
    static constexpr f32 SLASH_HURT_TIME = 0.4f;
    // How far behind the player a scroll-death enemy may lag.
    static constexpr f32 SCROLL_DEATH_DISTANCE = 1000.0f;
    // Display scale per second while an enemy grows in.
    static constexpr f32 GROW_SPEED = 3.0f;

    CEnemy();
    // Every field, with copies of the modules and of the burst.
    CEnemy(const CEnemy& other);
    CEnemy& operator=(const CEnemy& other);
    ~CEnemy() override;

    bool Clear() override;
    bool Release() override;

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;

    // The burst while it plays out after death, else the figure; then the
    // modules' own drawing.
    bool Draw() override;
    void DrawEffects() override;

    void Update() override;
    void OnCollide(CLevelObject* pOther) override;
    bool DeflectsProjectiles() const override { return m_bDeflectProjectiles != 0; }

    // Pushes the enemy away from the player along the path with the power,
    // flashing for the given seconds (below 0: a quarter of the power).
    void KnockBack(f32 f32Power, f32 f32FlashDuration);
    // Dies with its sound and burst; the move and aura effects fade.
    void Kill();
    // Turns on the spot towards the path's direction after a flip (started)
    // or goes on turning.
    void TurnAround(bool bStarted, const D3DXVECTOR3& previousDirection);
    bool ShouldRemove();

    // Stronger by n steps for a spawn point; nothing for 0.
    void ScaleStats(u32 u32Steps);
    // Makes the destination a copy of this template; nothing onto itself.
    void CopyFrom(CEnemy& destination);
    // Back to the template's state for another spawn.
    void ResetFrom(const CEnemy& source);

    bool IsModuleBusy() const;
    bool WasHitBy(const CLevelObject* pObject) const;
    void PurgeHitList();
    bool IsDead() const { return m_f32StatHealth <= 0.0f; }

    bool m_bBoss;
    std::unique_ptr<CGBoxMeshEffect> m_pBreakApart; // the figure's burst, own copy
    u32 m_u32Kind;
    f32 m_f32StatHealth; // the working health; m_f32Health is its copy
    f32 m_f32Jump;
    f32 m_f32Move;
    f32 m_f32Strength; // the damage of a touch
    f32 m_f32AttackRange;
    std::vector<CLevelObject*> m_HitList; // shots that hurt it since its reset
    std::vector<std::unique_ptr<CAIModule>> m_Modules;
    f32 m_f32TargetScale; // set by whatever puts the enemy in a level
    u8 m_bBreakApart;
    u8 m_bScrollDeath;
    u8 m_bModulesDisabled;
    u8 m_bSmoothTurning;
    f32 m_f32TurnLeft; // radians
    f32 m_f32TurnSpeed; // radians a second
    u8 m_bDeflectProjectiles;
    CEnemy* m_pThrower; // not owned
    u8 m_bFlash;
    CSound3D* m_pReflectSound; // not owned

private:
    void CopyOwnFields(const CEnemy& other);
    void ReadModule(CDataBuffer& buffer);
    void UpdateModules();
    void GrowIn();
    // Whether the dead enemy has nothing left to show.
    bool IsDoneShowing();
    void StartDamageEffect();
    bool TakeSlash(CLevelObject& player);
    bool TakeShot(const CLevelObject& shot);
    u32 DeathSoundSlot() const;

    bool m_bTurning; // a turn is under way: its end gives the path its say again
};

#pragma once
// The character the user steers: Zandrel, the one "Player" asset of
// "Scripts/Players.qs". A level object driven by the seven input actions
// through a small state machine (stand, run, crouch, jump, running jump,
// hurt and three kinds of slash), with two weapons (thrown stars of four
// kinds, the sword in four levels), health, lives, continues and score.
// The player is not in the level's object list: the game updates it after
// the level each frame and keeps it in g_pPlayer.
//
//     Player Zandrel { asset_type game  AnimatedMesh player
//         walk_speed 60  run_speed 120  jump_speed 170  jump_height 40
//         shuriken 0 star-wave  ...  shuriken 3 star-explosive
//         slash 0 slash-0  slash_damage 0 1  sword_effect sword-trail
//         effect jump puff <feet>  sound land land-sound
//         foot_step_effect_left puff  foot_step_sound_left step }
//
// The implementation is spread over Player.cpp (the asset, the frame, the
// path skip), PlayerControls.cpp (controls, state handlers, slash, foot
// steps), PlayerWeapons.cpp (stars and slash emitters) and PlayerLife.cpp
// (contacts, damage, death and reset).

#include "actors/ProjectileEmitter.h"
#include "core/Adjustable.h"
#include "core/Types.h"
#include "particles/Effect.h"
#include "world/LevelObject.h"

#include <list>

class CBSpline;
class CSound3D;

// State bits: several can be set at once; the frame's dispatch picks one
// handler by priority. 0x10 is unused.
constexpr u32 PLAYER_STAND = 0x001;
constexpr u32 PLAYER_WALK = 0x002; // no transition sets it; every handler treats it
constexpr u32 PLAYER_RUN = 0x004;
constexpr u32 PLAYER_JUMP = 0x008;     // from standing or walking: air speed up to the walk speed
constexpr u32 PLAYER_CROUCH = 0x020;
constexpr u32 PLAYER_HURT = 0x040;
constexpr u32 PLAYER_RUN_JUMP = 0x080; // from running: air speed up to the run speed
constexpr u32 PLAYER_SLASH = 0x100;    // on the ground, or up
constexpr u32 PLAYER_AIR_SLASH = 0x200;
constexpr u32 PLAYER_CROUCH_SLASH = 0x400;

// The player's event slots after the level object's ten.
constexpr u32 EVENT_SLASH = 10;
constexpr u32 EVENT_JUMP = 11;
constexpr u32 EVENT_DOUBLE_JUMP = 12;
constexpr u32 EVENT_LAND = 13;

// Control records, one per control; the last is fed by no action.
enum PlayerControl : u32
{
    CONTROL_SWORD,
    CONTROL_SHURIKEN,
    CONTROL_UP,
    CONTROL_JUMP,
    CONTROL_BACK,
    CONTROL_FORWARD,
    CONTROL_DOWN,
    CONTROL_UNUSED,
    NUM_CONTROLS
};

// Shuriken kinds, the index of the star emitters.
constexpr u32 SHURIKEN_WAVE = 0;
constexpr u32 SHURIKEN_LASER = 1;
constexpr u32 SHURIKEN_HOMING = 2;
constexpr u32 SHURIKEN_EXPLOSIVE = 3;
constexpr u32 NUM_SHURIKEN_KINDS = 4;
constexpr u32 NUM_SLASH_LEVELS = 4;

// Item types as the player takes them.
constexpr u32 ITEM_HEALTH = 0;
constexpr u32 ITEM_ENERGY = 1;
constexpr u32 ITEM_LIFE = 2;
constexpr u32 ITEM_POINTS = 3;
constexpr u32 ITEM_STYLE = 4;
constexpr u32 ITEM_SLASH_UP = 5;

// One control's press, hold, double tap and release, from its action's
// state byte and the clock.
struct ControlState
{
    u8 m_u8Action;      // 0 up, 0x10 pressed this frame, 0x11 held
    bool m_bPressed;
    bool m_bHeld;
    bool m_bDoubleTap;
    bool m_bReleased;
    f32 m_f32DoubleTapWindow; // seconds; 0 never reports a double tap
    f32 m_f32LockOut;         // seconds during which no press is taken
    f32 m_f32LastPress;       // clock seconds
    f32 m_f32LastRelease;     // clock seconds
};

// Foot-step detection: each foot bone arms as it goes down and steps as it
// starts to rise near the ground.
struct FootStepState
{
    bool m_bStepLeft;
    bool m_bStepRight;
    bool m_bArmedLeft;
    bool m_bArmedRight;
    D3DXVECTOR3 m_vLastLeft;
    D3DXVECTOR3 m_vLastRight;
    CSound3D* m_pSoundRight; // not owned
    CSound3D* m_pSoundLeft;  // not owned
    CEffect m_EffectRight;
    CEffect m_EffectLeft;
};

// The window within which a second press of back or forward is a double tap.
extern f32 g_DoubleTapWindow;
// Grows while the star button is held, to slow sustained fire.
extern f32 g_ShurikenCooldownScale;
// Cycles the wave star's spread angle.
extern u32 g_WaveThrowCounter;

class CPlayer : public CLevelObject, public CAdjustable
{
public:
    CPlayer();
    ~CPlayer() override = default;

    bool Clear() override;
    bool Release() override;

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    bool VerifyParsedData() override;

    void RegisterAdjustables() override {}
    void UnregisterAdjustables() override {}

    // The player's frame: the level object's update, the death test, the
    // hurt flash and the listener, the controls, the star cool-down, foot
    // steps, one state handler, and the mouse-wheel skip.
    void Update() override;
    void OnCollide(CLevelObject* pOther) override;
    // Back to the last respawn point, standing, full health, slash level 0;
    // lives, continues, score and star kind stay.
    void Reset() override;
    void DrawEffects() override;

    // --- Controls and movement ----------------------------------------------

    void ReadControls();
    void UpdateStand();
    void UpdateCrouch();
    void UpdateMove();
    void UpdateJump();
    void UpdateHurt();
    void UpdateSlash();
    void UpdateAirSlash();
    void UpdateCrouchSlash();
    // Starts an up, air, crouch or ground slash.
    void Slash();
    void UpdateFootSteps();
    // The highest floor plane met by the vertical line through the path's
    // point at distance x, or -FLT_MAX.
    f32 GetGroundHeight(f32 f32X, const CBSpline& path) const;
    // With the wheel turned, jumps 200 units at a time to the next ground.
    void SkipAlongPath();
    void PlayAnimation();

    // --- Weapons and life ---------------------------------------------------

    void ThrowShuriken();
    void KnockBack(CLevelObject* pSource, f32 f32Strength);
    void Die();
    // The game is over (the last death, or the main menu shown): the next
    // level started begins a new game.
    void EndGame() { m_bGameOver = true; }
    // After a game is over, what a new game starts with: 3 lives, 3
    // continues and no score. Nothing else gives lives back, so without it
    // every later game would end at its first death.
    void StartNewGameIfOver();
    bool IsSlashing() const override;
    void NextShuriken();
    void NextSlash();
    // What an item gives, by its type.
    void TakeItem(u32 u32Type, f32 f32Value);
    // The points of a taken item, a shot that died on the player or a
    // beaten enemy.
    void AddScore(u32 u32Points);
    // Frame steps: the red flash while the hurt timer runs, and the star
    // cool-down, which grows while the star button is held.
    void UpdateHurtFlash();
    void UpdateShurikenCooldown();

    f32 m_f32WalkSpeed;
    f32 m_f32RunSpeed;
    f32 m_f32JumpSpeed;
    f32 m_f32JumpHeight; // read by nothing
    u32 m_u32State;
    FootStepState m_FootSteps;
    CEffect m_SwordEffect;
    bool m_bCanDoubleJump;
    ControlState m_Controls[NUM_CONTROLS];
    f32 m_f32SlashTimer;
    f32 m_f32SlashDurations[NUM_SLASH_LEVELS]; // animation sets 10 to 13
    CProjectileEmitter m_ShurikenEmitters[NUM_SHURIKEN_KINDS];
    CProjectileEmitter m_SlashEmitters[NUM_SLASH_LEVELS];
    f32 m_f32SlashDamage[NUM_SLASH_LEVELS];
    u32 m_u32ShurikenKind;
    u32 m_u32SlashLevel;
    u32 m_u32Continues;
    u32 m_u32Lives;
    u32 m_u32Score;
    std::list<CLevelObject*> m_Enemies; // filled by nothing: its length is 0
    bool m_bGameOver; // the next level started begins a new game

private:
    // The sets of the player's animated mesh.
    enum AnimationSet : u32
    {
        ANIM_STAND = 0,
        ANIM_WALK = 1,
        ANIM_RUN = 2,
        ANIM_CROUCH = 3,
        ANIM_CROUCH_THROW = 4,
        ANIM_JUMP = 5, // also the double jump and the end of an air slash
        ANIM_FALL = 6,
        ANIM_KNOCKED_FORWARD = 7,
        ANIM_KNOCKED_BACKWARD = 8,
        ANIM_THROW = 9,
        ANIM_SLASH = 10, // on the ground and in the air
        ANIM_CROUCH_SLASH = 11,
        ANIM_AIR_SLASH_LENGTH = 12, // not shown: its length times the air slash
        ANIM_UP_SLASH = 13,
    };

    // Damage by kind of source, after the contact's filters.
    void TakeShot(CLevelObject& shot);
    void TakeTouch(CLevelObject& enemy);
    // Above 0 hurts, with a time without damage; below 0 heals quietly.
    void TakeDamage(f32 f32Damage);
    void FireSlashEmitter();
    void PlaceListener();
    s32 ReadEventSlot(CDataBuffer& buffer) override;

    void ClearFootSteps();
    // Zeroed records; back and forward take the double-tap window.
    void ClearControls();
    bool ParseFootStepKeywords(CDataBuffer& buffer);
    // Below the path's fall limit: out of the level.
    bool HasFallenOut() const;
    // The handler of the highest-priority state bit.
    void UpdateState();
    // With no direction held: stands once both directions are released long
    // enough, else slides on.
    void StopAfterRelease();
    void DoubleJump();
    // Air control towards the held direction, up to the jump's speed limit.
    void SteerInAir();
    void StartSwordEffect();
    // From the current path x in steps of f32Step to the first ground found.
    void SkipToGround(f32 f32Step);
    bool IsHeld(PlayerControl eControl) const { return m_Controls[eControl].m_bHeld; }
    bool IsPressed(PlayerControl eControl) const { return m_Controls[eControl].m_bPressed; }
    // A slot's sound and a fixed copy of its effect at the slot's own place.
    void PlayEvent(u32 u32Slot);
    void FadeSwordEffect();
    // Plays a detected step: its sound, and its effect on the foot unless
    // that still plays.
    static void PlayFootStep(CSound3D* pSound, CEffect& effect, const D3DXMATRIX* pFoot);
};

// The player when the object is one, else null.
CPlayer* AsPlayer(CLevelObject* pObject);

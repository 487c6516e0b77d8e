// The modules that give an enemy a weapon or a charge: the turret's bursts
// and glow, the snake head's warnings, the cactus that wakes, the gorilla's
// charges and the jumper's one shot per jump.

#include "../actors/EnemyFixture.h"

#include "ai/AIMCactoTondo.h"
#include "ai/AIMGorilla.h"
#include "ai/AIMPellarkLindo.h"
#include "ai/AIMSnakeHead.h"
#include "ai/AIMTurret.h"
#include "core/RandomTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
// One frame at 60 Hz, used for full Frame() steps of an enemy.
constexpr float FRAME = 1.0f / 60.0f;

class ShootingModuleTest : public EnemyFixture
{
protected:
    void SetUp() override
    {
        EnemyFixture::SetUp();
        // A shot without a direction of its own flies along the aim.
        LoadProjectiles("projectile pellet { asset_type level bounding_sphere True "
                        "stage { speed 100 direction 0 0 0 length 5 } }\n");
        LoadEmitters("projectile_emitter gun { asset_type level source pellet }\n");
        MakeObject(m_Player, LEVEL_OBJECT_PLAYER, 0.0f, 0.0f);
        g_pPlayer = &m_Player;
        // Past any delay since the clock started.
        m_Ticks.Advance(5000);
        // NextRandom writes into the shared random table. The whole table and its cursor are saved
        // here, and TearDown puts them back so later tests draw the same values.
        std::copy(std::begin(g_RandomIntTable.m_Values), std::end(g_RandomIntTable.m_Values), m_SavedRandom);
        m_s32SavedCursor = g_RandomIntTable.m_s32Cursor;
    }

    void TearDown() override
    {
        std::copy(std::begin(m_SavedRandom), std::end(m_SavedRandom), g_RandomIntTable.m_Values);
        g_RandomIntTable.m_s32Cursor = m_s32SavedCursor;
        EnemyFixture::TearDown();
    }

    // A copy of a template with the module block, spawned at (s, y).
    CEnemy& SpawnWith(const std::string& module, float s, float y = 0.0f, bool bAirborne = false)
    {
        const std::string name = "e" + std::to_string(m_Enemies.size());
        // Every template shares these stats. Later tests expect a walk speed of 20 and an upward
        // speed of 200 that match them.
        CEnemy* pTemplate = Template(name, "stats 5 200 20 1 0 ai_module " + module);
        m_Enemies.push_back(std::make_unique<CEnemy>());
        Spawn(*m_Enemies.back(), *pTemplate, s, y, bAirborne);
        return *m_Enemies.back();
    }

    template <class T>
    static T& Module(CEnemy& enemy)
    {
        return static_cast<T&>(*enemy.m_Modules.at(0));
    }

    // The next draw of the shared integer table gives this value.
    static void NextRandom(s32 s32Value)
    {
        // With the cursor at 0 and slot 1 written, the next draw, which moves the cursor on before
        // reading, returns s32Value.
        g_RandomIntTable.m_s32Cursor = 0;
        g_RandomIntTable.m_Values[1] = s32Value;
    }

    static D3DXVECTOR3 Unit(const D3DXVECTOR3& v)
    {
        D3DXVECTOR3 unit;
        D3DXVec3Normalize(&unit, &v);
        return unit;
    }

    CLevelObject m_Player;
    std::vector<std::unique_ptr<CEnemy>> m_Enemies;
    s32 m_SavedRandom[CRandomTable<s32>::SIZE];
    s32 m_s32SavedCursor = -1;
};

// Compares each component to within 1e-5 and labels any failure with pWhat.
void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, const char* pWhat)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << pWhat;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << pWhat;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << pWhat;
}

// --- Makers ------------------------------------------------------------------------------

TEST_F(ShootingModuleTest, EachClassNameMakesItsModuleAndACloneHasAnEmitterOfItsOwn)
{
    struct Case
    {
        const char* m_pName;
        const std::type_info& m_Type;
    };
    const Case cases[] = {
        {"CAIMTurret", typeid(CAIMTurret)},           {"CAIMSnakeHead", typeid(CAIMSnakeHead)},
        {"CAIMCactoTondo", typeid(CAIMCactoTondo)},   {"CAIMGorilla", typeid(CAIMGorilla)},
        {"CAIMPellarkLindo", typeid(CAIMPellarkLindo)},
    };
    for (const Case& c : cases)
    {
        // Every module accepts the projectile and delay keywords, and a clone must keep the delay
        // of 2.
        CEnemy& enemy = SpawnWith(std::string(c.m_pName) + " { projectile gun delay 2 }", 100.0f);
        CAIModule& module = *enemy.m_Modules.at(0);
        EXPECT_EQ(typeid(module), c.m_Type) << c.m_pName;
        EXPECT_EQ(module.m_pMaker, CMaker<CAIModule>::s_pMakers->at(c.m_pName)) << c.m_pName;
        EXPECT_EQ(module.m_f32Delay, 2.0f) << c.m_pName;
        std::unique_ptr<CAIModule> pClone(module.Clone());
        const CAIModule& clone = *pClone;
        EXPECT_EQ(typeid(clone), c.m_Type) << c.m_pName;
        EXPECT_EQ(pClone->m_f32Delay, 2.0f) << c.m_pName;
    }
    // The emitter is copied, pool and all: the copy's shots are its own.
    CEnemy& turret = SpawnWith("CAIMTurret { projectile gun }", 100.0f);
    // The turret's emitter points at the pellet source, with a pool of 30 shots. Its pool storage
    // differs from the registered gun's, so its shots are its own.
    const CProjectileEmitter& emitter = Module<CAIMTurret>(turret).m_Emitter;
    EXPECT_EQ(emitter.m_pSource, Find<CProjectile>("pellet"));
    ASSERT_EQ(emitter.m_Pool.size(), 30u);
    EXPECT_NE(emitter.m_Pool.data(), Find<CProjectileEmitter>("gun")->m_Pool.data());
    // Without shots_per_burst the turret fires one shot per burst.
    EXPECT_EQ(Module<CAIMTurret>(SpawnWith("CAIMTurret { }", 0.0f)).m_u32ShotsPerBurst, 1u) << "one shot a burst";
}

TEST_F(ShootingModuleTest, AnEmitterThatIsNotRegisteredEndsTheProgram)
{
    // Naming an emitter that is not registered must end the program with code 255 and that
    // message.
    EXPECT_EXIT(Template("bad", "ai_module CAIMSnakeHead { projectile nowhere }"), testing::ExitedWithCode(255),
                "Unable to find asset \"nowhere\"");
}

// --- The turret -----------------------------------------------------------------------------

TEST_F(ShootingModuleTest, ATurretIsPinnedAndTiltedFromStraightUpInThePlaneOfThePath)
{
    struct Case
    {
        const char* m_pRotation;
        D3DXVECTOR3 m_Aim;
    };
    // Rotation is in degrees from straight up. A negative angle tilts toward +x, so -45 gives
    // (√0.5, √0.5, 0) and -90 gives +x.
    const Case cases[] = {
        {"0", D3DXVECTOR3(0, 1, 0)},
        {"-90", D3DXVECTOR3(1, 0, 0)},
        {"90", D3DXVECTOR3(-1, 0, 0)},
        {"-45", D3DXVECTOR3(std::sqrt(0.5f), std::sqrt(0.5f), 0)},
    };
    for (const Case& c : cases)
    {
        // The turret is spawned airborne at y 20 to show that the orienting update pins it
        // whatever its start.
        CEnemy& turret = SpawnWith(std::string("CAIMTurret { projectile gun delay 0.25 rotation ") + c.m_pRotation + " }",
                                   100.0f, 20.0f, true);
        CAIMTurret& gun = Module<CAIMTurret>(turret);
        // The first update only orients. It moves to STATE_FIRE and turns off movement, gravity,
        // drag, path facing and smooth turning.
        gun.Update(&turret);
        EXPECT_EQ(gun.m_u32State, CAIMTurret::STATE_FIRE);
        EXPECT_FALSE(turret.m_bMovement || turret.m_bGravity || turret.m_bDrag || turret.m_bFacePath ||
                     turret.m_bSmoothTurning)
            << c.m_pRotation;
        ExpectNear(gun.m_vAim, c.m_Aim, c.m_pRotation);
        ExpectNear(turret.m_Direction, c.m_Aim, c.m_pRotation);
        // Its shots leave along the gun.
        g_GameDelta = 0.25f;
        // A 0.25 s frame equals the delay, so the second update fires exactly one shot.
        gun.Update(&turret);
        ASSERT_EQ(gun.m_Emitter.m_u32PoolCursor, 1u) << c.m_pRotation;
        ExpectNear(Unit(gun.m_Emitter.m_Pool[0].m_Velocity), c.m_Aim, c.m_pRotation);
    }
}

TEST_F(ShootingModuleTest, ATurretFiresBurstsWithAPauseAndGlowsThroughEachBurst)
{
    // Frames of 1/8 s, the delay 1/4 s: shots two frames apart in a burst.
    struct Case
    {
        const char* m_pBlock;
        std::vector<u32> m_ShotFrames;
        float m_f32HoldTint; // seconds of the glow up at the first shot; 0: none
        float m_f32FadeTint; // seconds of the fade at the last shot; 0: none
    };
    // Take case one. A warm-up of 1 s is 8 frames, so the first shot comes at frame 8. Shots then
    // come 2 frames apart (8, 10, 12), then a 1 s pause, then 20, 22, 24. The glow holds for shots
    // × delay (3 × 0.25 = 0.75) and fades over the pause (1 s). With no warm-up, the pause is the
    // delay.
    const Case cases[] = {
        {"shots_per_burst 3 warmup 1 show_warmup True", {8, 10, 12, 20, 22, 24, 32}, 0.75f, 1.0f},
        {"shots_per_burst 1 warmup 1 show_warmup True", {8, 16, 24, 32}, 0.0f, 1.0f},
        // The pause is the delay: shots every other frame.
        {"shots_per_burst 2 show_warmup True", {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32}, 0.5f, 0.25f},
        {"shots_per_burst 3 warmup 1", {8, 10, 12, 20, 22, 24, 32}, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        CEnemy& turret = SpawnWith(std::string("CAIMTurret { projectile gun delay 0.25 warmup_color 1 0.5 0 ") +
                                       c.m_pBlock + " }",
                                   100.0f);
        CAIMTurret& gun = Module<CAIMTurret>(turret);
        g_GameDelta = 0.125f;
        gun.Update(&turret); // frame 0 orients
        std::vector<u32> shots;
        bool bHeld = false;
        bool bFaded = false;
        for (u32 u32Frame = 1; u32Frame <= 33; ++u32Frame)
        {
            const u32 u32Before = gun.m_Emitter.m_u32PoolCursor;
            // Clearing the duration before each update means a nonzero value can only come from a
            // tint set during that update.
            turret.m_f32TintDuration = 0.0f;
            gun.Update(&turret);
            // A shot is detected by the pool cursor moving on.
            if (gun.m_Emitter.m_u32PoolCursor == u32Before)
            {
                continue;
            }
            shots.push_back(u32Frame);
            // A turret without show_warmup fires untinted. Cases with 0 for both tints expect this
            // branch every time.
            if (turret.m_f32TintDuration == 0.0f)
            {
                continue;
            }
            EXPECT_EQ(turret.m_TintTarget, D3DXCOLOR(1.0f, 0.5f, 0.0f, 1.0f)) << c.m_pBlock;
            if (turret.m_bTintHold)
            {
                EXPECT_FLOAT_EQ(turret.m_f32TintDuration, c.m_f32HoldTint) << c.m_pBlock;
                bHeld = true;
            }
            else
            {
                EXPECT_FLOAT_EQ(turret.m_f32TintDuration, c.m_f32FadeTint) << c.m_pBlock;
                bFaded = true;
            }
        }
        EXPECT_EQ(shots, c.m_ShotFrames) << c.m_pBlock;
        EXPECT_EQ(bHeld, c.m_f32HoldTint != 0.0f) << c.m_pBlock;
        EXPECT_EQ(bFaded, c.m_f32FadeTint != 0.0f) << c.m_pBlock;
    }
}

TEST_F(ShootingModuleTest, AResetTurretOrientsAgainAndWaitsAWarmUpForItsFirstBurst)
{
    CEnemy& turret = SpawnWith("CAIMTurret { projectile gun delay 0.25 warmup 1 shots_per_burst 3 }", 100.0f);
    CAIMTurret& gun = Module<CAIMTurret>(turret);
    g_GameDelta = 0.25f;
    // The first update orients, then four 0.25 s frames use up the 1 s warm-up, so the fifth
    // update fires the burst's first shot.
    for (int i = 0; i < 5; ++i)
    {
        gun.Update(&turret);
    }
    ASSERT_EQ(gun.m_u32ShotCount, 1u) << "in the middle of a burst";
    // e0 is this turret's own template, since the fixture is fresh for each test.
    turret.ResetFrom(*Find<CEnemy>("e0"));
    EXPECT_EQ(gun.m_u32State, CAIMTurret::STATE_ORIENT);
    EXPECT_EQ(gun.m_u32ShotCount, 0u);
    // The timer is back at the warm-up of 1.
    EXPECT_EQ(gun.m_f32Timer, 1.0f);
}

// --- The snake head ------------------------------------------------------------------------

TEST_F(ShootingModuleTest, ASnakeHeadWarnsWithItsSetsBeforeEachShotAsItsTimerRunsDown)
{
    // Frames of 1/4 s; F marks a shot, which shows set 0 again.
    struct Case
    {
        const char* m_pDelay;
        const char* m_pLevels;
    };
    // Delay 3 at 0.25 s frames is 12 updates per shot: 4 at set 0, 6 at set 1, 1 at set 2, then
    // the shot. A delay of 0.25 fires on every update with no warning.
    const Case cases[] = {
        {"3", "00001111112F0000111111"},
        {"1.5", "11112F11112F"}, // the first warning shows at once
        {"0.5", "2F2F"},
        {"0.25", "FFF"},
    };
    for (const Case& c : cases)
    {
        CEnemy& head = SpawnWith(std::string("CAIMSnakeHead { projectile gun delay ") + c.m_pDelay + " }", 300.0f);
        // Gives the head anim sets 0 to 2 so that every warning level has a set to show.
        head.m_FrameAnim.m_AnimSets.resize(3);
        CAIMSnakeHead& snake = Module<CAIMSnakeHead>(head);
        g_GameDelta = 0.25f;
        std::string levels;
        for (size_t i = 0; i < std::string(c.m_pLevels).size(); ++i)
        {
            const u32 u32Before = snake.m_Emitter.m_u32PoolCursor;
            snake.Update(&head);
            const bool bShot = snake.m_Emitter.m_u32PoolCursor != u32Before;
            levels += bShot ? 'F' : static_cast<char>('0' + snake.m_u32WarnLevel);
            // The shown set must match the warning level on every frame, including a shot frame,
            // where it is back at 0.
            EXPECT_EQ(head.m_FrameAnim.m_u32Set, snake.m_u32WarnLevel) << c.m_pDelay << " frame " << i;
        }
        EXPECT_EQ(levels, c.m_pLevels) << c.m_pDelay;
    }
}

TEST_F(ShootingModuleTest, ASnakeHeadShootsAtThePlayerWhereverThePlayerIs)
{
    const D3DXVECTOR3 players[] = {D3DXVECTOR3(100, 0, 0), D3DXVECTOR3(500, 150, 0), D3DXVECTOR3(260, -40, 0)};
    for (const D3DXVECTOR3& player : players)
    {
        CEnemy& head = SpawnWith("CAIMSnakeHead { projectile gun delay 1 }", 300.0f, 20.0f);
        m_Player.m_PathPos = player;
        CAIMSnakeHead& snake = Module<CAIMSnakeHead>(head);
        // A frame as long as the delay makes the first update fire. The shot must point from the
        // head at (300, 20) to the player, ahead of it, above it or below it.
        g_GameDelta = 1.0f;
        snake.Update(&head);
        ASSERT_EQ(snake.m_Emitter.m_u32PoolCursor, 1u);
        ExpectNear(Unit(snake.m_Emitter.m_Pool[0].m_Velocity), Unit(player - head.m_PathPos), "toward the player");
    }
}

// --- The cactus -----------------------------------------------------------------------------

TEST_F(ShootingModuleTest, ASleepingCactusWakesOnlyForAPlayerNearByAtAHeightThatOverlapsItsOwn)
{
    // The cactus stands at x 300 on height 0 with its centre 10 up; the
    // player's centre is 15 above its feet.
    struct Case
    {
        const char* m_pWhat;
        float m_f32Reaction;
        float m_f32PlayerX;
        float m_f32PlayerY;
        float m_f32OwnerY;
        bool m_bWakes;
    };
    // With reaction 100, a player 99 away wakes it but one exactly 100 away does not. A reaction
    // of 0 never wakes it. Only a player whose centre is near the cactus's own height counts:
    // centres 31 apart wake it, 55 or more do not.
    const Case cases[] = {
        {"beside it", 100.0f, 250.0f, 0.0f, 0.0f, true},
        {"ahead of it", 100.0f, 399.0f, 0.0f, 0.0f, true},
        {"at the reaction distance", 100.0f, 400.0f, 0.0f, 0.0f, false},
        {"reaction distance 0", 0.0f, 300.0f, 0.0f, 0.0f, false},
        {"far above it", 100.0f, 300.0f, 100.0f, 0.0f, false},
        {"just below its ledge", 100.0f, 300.0f, 0.0f, 36.0f, true},
        {"far below its ledge", 100.0f, 300.0f, 0.0f, 60.0f, false},
    };
    for (const Case& c : cases)
    {
        CEnemy& cactus = SpawnWith("CAIMCactoTondo { projectile gun proj_dir 0 1 0 sleep_effect trail reaction_dist " +
                                       std::to_string(c.m_f32Reaction) + " delay 0.5 }",
                                   300.0f, c.m_f32OwnerY);
        // The centre heights are set by hand: the cactus's 10 above its feet, the player's 15
        // above.
        cactus.m_CenterMatrix._42 = c.m_f32OwnerY + 10.0f;
        m_Player.m_PathPos = D3DXVECTOR3(c.m_f32PlayerX, c.m_f32PlayerY, 0.0f);
        m_Player.m_CenterMatrix._42 = c.m_f32PlayerY + 15.0f;
        // An x speed of 7 shows whether the wake hop keeps x and sets y to WAKE_HOP_SPEED, or
        // whether sleeping zeroes the velocity.
        cactus.m_Velocity = D3DXVECTOR3(7.0f, 0.0f, 0.0f);
        CAIMCactoTondo& module = Module<CAIMCactoTondo>(cactus);
        module.Update(&cactus);
        EXPECT_EQ(module.m_bAwake != 0, c.m_bWakes) << c.m_pWhat;
        EXPECT_TRUE(module.m_SleepEffect.m_bPlaying) << c.m_pWhat << ": asleep, it plays; awake, it fades";
        EXPECT_EQ(module.m_SleepEffect.m_pAttachMatrix, &cactus.m_CenterMatrix) << c.m_pWhat;
        // Asleep it shoots along its direction and stands still.
        EXPECT_EQ(module.m_Emitter.m_u32PoolCursor, 1u) << c.m_pWhat;
        ExpectNear(Unit(module.m_Emitter.m_Pool[0].m_Velocity), D3DXVECTOR3(0, 1, 0), c.m_pWhat);
        EXPECT_EQ(cactus.m_Velocity,
                  c.m_bWakes ? D3DXVECTOR3(7.0f, CAIMCactoTondo::WAKE_HOP_SPEED, 0.0f) : D3DXVECTOR3(0, 0, 0))
            << c.m_pWhat;
    }
}

TEST_F(ShootingModuleTest, AnAwakeCactusHeadsForThePlayerOnTheGroundAndFallsAsleepOutOfReach)
{
    CEnemy& cactus = SpawnWith("CAIMCactoTondo { reaction_dist 100 delay 0.5 }", 300.0f);
    CAIMCactoTondo& module = Module<CAIMCactoTondo>(cactus);
    module.m_bAwake = 1;
    g_GameDelta = 0.25f;
    struct Step
    {
        float m_f32PlayerX;
        bool m_bAirborne;
        float m_f32Velocity; // after the step
        bool m_bAwake;
    };
    // The 0.5 s timer runs out every second 0.25 s step. Only then, and only on the ground, does
    // it turn toward the player at 20. A player 150 away at 450 leaves it moving for one step,
    // then it falls asleep.
    const Step steps[] = {
        {250.0f, false, 0.0f, true},   // the timer runs
        {250.0f, false, -20.0f, true}, // out: toward the player
        {350.0f, true, -20.0f, true},
        {350.0f, true, -20.0f, true}, // out in the air: nothing
        {350.0f, false, -20.0f, true},
        {350.0f, false, 20.0f, true},
        {450.0f, false, 20.0f, true},
        {450.0f, false, 20.0f, false}, // beyond reach: asleep again
    };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i)
    {
        const Step& s = steps[i];
        m_Player.m_PathPos.x = s.m_f32PlayerX;
        cactus.m_bAirborne = s.m_bAirborne ? 1 : 0;
        module.Update(&cactus);
        EXPECT_EQ(cactus.m_Velocity.x, s.m_f32Velocity) << "step " << i;
        EXPECT_EQ(module.m_bAwake != 0, s.m_bAwake) << "step " << i;
    }

    // Above a player on the ground it runs on the way it runs; at rest it
    // heads for the player all the same.
    m_Player.m_bAirborne = 0;
    m_Player.m_PathPos.x = 250.0f;
    m_Player.m_CenterMatrix._42 = 5.0f;
    cactus.m_CenterMatrix._42 = 10.0f;
    for (float f32Velocity : {20.0f, 0.0f})
    {
        module.m_bAwake = 1;
        // With 0.25 s left, this update's frame runs the timer out, so the choice of direction is
        // made here.
        module.m_f32Timer = 0.25f;
        cactus.m_bAirborne = 0;
        cactus.m_Velocity.x = f32Velocity;
        module.Update(&cactus);
        // Moving at 20, it keeps going even though the player is behind it. At rest, it heads to
        // the player at 250 with -20.
        EXPECT_EQ(cactus.m_Velocity.x, f32Velocity == 0.0f ? -20.0f : f32Velocity);
    }
}

TEST_F(ShootingModuleTest, ADeadCactusStaysInTheLevelUntilItsSleepEffectHasFaded)
{
    CEnemy& cactus = SpawnWith("CAIMCactoTondo { sleep_effect trail reaction_dist 10 }", 300.0f);
    CAIMCactoTondo& module = Module<CAIMCactoTondo>(cactus);
    // Without a burst, which plays out only as it is drawn.
    cactus.m_pBreakApart.reset();
    // A player 600 away leaves it asleep, so the sleep effect is playing at the moment it dies.
    m_Player.m_PathPos.x = 900.0f;
    Frame(cactus, FRAME);
    ASSERT_TRUE(module.m_SleepEffect.m_bPlaying);
    cactus.Kill();
    float f32Seconds = 0.0f;
    // Five seconds is only a cap, so a cactus that never leaves ends the loop.
    while (!cactus.m_bRemove && f32Seconds < 5.0f)
    {
        Frame(cactus, FRAME);
        f32Seconds += FRAME;
        // Its pending effects must track exactly whether the sleep effect is still playing.
        EXPECT_EQ(module.HasPendingEffects(), module.m_SleepEffect.m_bPlaying);
    }
    EXPECT_TRUE(cactus.m_bRemove);
    EXPECT_GT(f32Seconds, 0.5f) << "the fade plays out first";
}

// --- The gorilla ----------------------------------------------------------------------------

TEST_F(ShootingModuleTest, AGorillaChargesOnlyWhenTheDrawModuloItsImprobabilityPlusOneIsZero)
{
    struct Case
    {
        const char* m_pImprobability;
        s32 s32Draw;
        bool m_bCharges;
    };
    // With improbability 1 the modulus is 2: draws 0 and 32766 are even and charge, 1 does not.
    // With 4294967295 only draw 0 charges, since every draw is smaller than the modulus.
    const Case cases[] = {
        {"0", 0, false},          {"1", 0, true},           {"1", 1, false},
        {"1", 32766, true},       {"4294967295", 0, true},  {"4294967295", 1, false},
        {"4294967295", 32767, false},
    };
    for (const Case& c : cases)
    {
        CEnemy& gorilla = SpawnWith(std::string("CAIMGorilla { charge_speed 300 charge_improbability ") +
                                        c.m_pImprobability + " }",
                                    100.0f);
        CAIMGorilla& module = Module<CAIMGorilla>(gorilla);
        m_Player.m_PathPos.x = 120.0f; // within 40 at scale 1
        gorilla.m_fScale = 1.0f;
        NextRandom(c.s32Draw);
        module.Update(&gorilla);
        EXPECT_EQ(module.m_bCharging != 0, c.m_bCharges) << c.m_pImprobability << " " << c.s32Draw;
        EXPECT_EQ(module.IsBusy(), c.m_bCharges);
        // A charge sets (300, 200). Otherwise the player 20 ahead is close, so the gorilla backs
        // away at -20.
        const D3DXVECTOR3 velocity = c.m_bCharges ? D3DXVECTOR3(300, 200, 0) : D3DXVECTOR3(-20, 0, 0);
        EXPECT_EQ(gorilla.m_Velocity, velocity) << c.m_pImprobability << " " << c.s32Draw;
    }
    // The largest u32 must be parsed whole, not cut down.
    EXPECT_EQ(Module<CAIMGorilla>(*m_Enemies.back()).m_u32ChargeImprobability, 4294967295u);
}

TEST_F(ShootingModuleTest, AGorillaWithImprobabilityOneChargesOnAboutHalfItsCloseFrames)
{
    CEnemy& gorilla = SpawnWith("CAIMGorilla { charge_speed 300 charge_improbability 1 }", 100.0f);
    CAIMGorilla& module = Module<CAIMGorilla>(gorilla);
    gorilla.m_fScale = 1.0f;
    m_Player.m_PathPos.x = 120.0f;
    u32 u32Charges = 0;
    for (int i = 0; i < 1000; ++i)
    {
        // Clearing the flag after each update makes every update draw afresh. With a modulus of 2,
        // about half of the 1000 draws should be even.
        module.Update(&gorilla);
        u32Charges += module.m_bCharging;
        module.m_bCharging = 0;
    }
    EXPECT_GT(u32Charges, 400u);
    EXPECT_LT(u32Charges, 600u);
}

TEST_F(ShootingModuleTest, AGorillaApproachesFromAfarBacksAwayFromCloseAndFacesThePlayer)
{
    struct Case
    {
        const char* m_pWhat;
        float m_f32Scale;
        float m_f32PlayerX;
        bool m_bAirborne;
        float m_f32Velocity;
        bool m_bFlipped;
    };
    // Near is 40 × scale. Beyond it the gorilla walks toward the player. Within it, it backs away
    // while facing the player. At exactly 40, and in the air, it keeps its speed of 7, though it
    // still turns.
    const Case cases[] = {
        {"far ahead", 1.0f, 200.0f, false, 20.0f, false},
        {"far behind", 1.0f, 20.0f, false, -20.0f, true},
        {"close ahead", 1.0f, 130.0f, false, -20.0f, false},
        {"close behind", 1.0f, 70.0f, false, 20.0f, true},
        {"exactly near", 1.0f, 140.0f, false, 7.0f, false},
        {"near grows with scale", 2.0f, 170.0f, false, -20.0f, false},
        {"in the air", 1.0f, 20.0f, true, 7.0f, true},
    };
    for (const Case& c : cases)
    {
        CEnemy& gorilla = SpawnWith("CAIMGorilla { charge_speed 300 }", 100.0f, 0.0f, c.m_bAirborne);
        gorilla.m_fScale = c.m_f32Scale;
        gorilla.m_Velocity.x = 7.0f;
        m_Player.m_PathPos.x = c.m_f32PlayerX;
        // The first frame turns it to the player; the second walks.
        Module<CAIMGorilla>(gorilla).Update(&gorilla);
        Module<CAIMGorilla>(gorilla).Update(&gorilla);
        EXPECT_EQ(gorilla.m_Velocity.x, c.m_f32Velocity) << c.m_pWhat;
        EXPECT_EQ(gorilla.m_bFlipped != 0, c.m_bFlipped) << c.m_pWhat;
    }
}

TEST_F(ShootingModuleTest, AGorillasChargeRunsOnPastThePlayerOnlyWhileCloseAndEndsAfterItsTime)
{
    CEnemy& gorilla = SpawnWith("CAIMGorilla { charge_speed 300 charge_improbability 1 }", 100.0f);
    CAIMGorilla& module = Module<CAIMGorilla>(gorilla);
    gorilla.m_fScale = 1.0f;
    // The player 30 ahead is close, and a draw of 0 starts a charge.
    m_Player.m_PathPos.x = 130.0f;
    NextRandom(0);
    g_GameDelta = 0.25f;
    module.Update(&gorilla);
    ASSERT_TRUE(module.m_bCharging);
    // Past the player, still close: on. Past and far: the charge ends and
    // it turns to the player.
    gorilla.m_PathPos.x = 150.0f;
    module.Update(&gorilla);
    EXPECT_TRUE(module.m_bCharging);
    EXPECT_FALSE(gorilla.m_bFlipped) << "no turning while charging";
    // Seventy past the player is beyond 40, so the charge ends and the gorilla turns to face the
    // player behind it.
    gorilla.m_PathPos.x = 200.0f;
    module.Update(&gorilla);
    EXPECT_FALSE(module.m_bCharging);
    EXPECT_TRUE(gorilla.m_bFlipped);

    // With the player always ahead it runs out after 1.4 s.
    module.Reset();
    gorilla.m_bFlipped = 0;
    gorilla.m_PathPos.x = 100.0f;
    m_Player.m_PathPos.x = 130.0f;
    NextRandom(0);
    module.Update(&gorilla);
    m_Player.m_PathPos.x = 10000.0f;
    int iFrames = 0;
    while (module.m_bCharging && iFrames < 100)
    {
        module.Update(&gorilla);
        ++iFrames;
    }
    // Five quarter seconds are 1.25 s, short of 1.4. The sixth brings it to 1.5.
    EXPECT_EQ(iFrames, 6) << "1.4 s of quarter seconds";
}

TEST_F(ShootingModuleTest, AGorillaStandsWhileAnotherOfItsModulesIsBusy)
{
    CEnemy& gorilla = SpawnWith("CAIMGorilla { charge_speed 300 } ai_module CAIMGorilla { charge_speed 300 }", 100.0f);
    gorilla.m_fScale = 1.0f;
    Module<CAIMGorilla>(gorilla).m_bCharging = 0;
    // The second module reports busy, so the first must set the x speed to 0 even with the player
    // 200 ahead.
    static_cast<CAIMGorilla&>(*gorilla.m_Modules.at(1)).m_bCharging = 1;
    gorilla.m_Velocity.x = 7.0f;
    m_Player.m_PathPos.x = 300.0f;
    Module<CAIMGorilla>(gorilla).Update(&gorilla);
    EXPECT_EQ(gorilla.m_Velocity.x, 0.0f);
}

// --- The jumper -----------------------------------------------------------------------------

TEST_F(ShootingModuleTest, AJumperShootsOnceOnTheWayDownOnlyWhenItsFallIsHalfAsFastAsItsJump)
{
    // The jump speed is 200: the shot comes at a fall of 100.
    struct Case
    {
        const char* m_pWhat;
        std::vector<float> m_Rises; // the y velocity in each airborne frame
        u32 m_u32Shots;
    };
    // Only the first fall at or beyond -100 fires. A fall stopping at -99 never fires, and a
    // second fast frame does not fire again.
    const Case cases[] = {
        {"a full jump", {150, 50, 0, -50, -100, -150, -200}, 1},
        {"a short fall", {150, 50, -10, -60, -99}, 0},
        {"a fall that starts fast", {120, -300, -300}, 1},
    };
    for (const Case& c : cases)
    {
        CEnemy& jumper = SpawnWith("CAIMPellarkLindo { projectile gun delay 1 }", 100.0f);
        CAIMPellarkLindo& module = Module<CAIMPellarkLindo>(jumper);
        m_Player.m_PathPos.x = 150.0f; // within 110: it always jumps
        // A one-second first frame makes it jump at once with an upward speed of 200.
        g_GameDelta = 1.0f;
        module.Update(&jumper);
        ASSERT_TRUE(module.m_bJumping) << c.m_pWhat;
        EXPECT_EQ(jumper.m_Velocity.y, 200.0f);
        g_GameDelta = FRAME;
        for (float f32Rise : c.m_Rises)
        {
            jumper.m_Velocity.y = f32Rise;
            module.Update(&jumper);
        }
        // This landing update must not add a shot.
        jumper.m_bAirborne = 0; // landed
        jumper.m_Velocity.y = 0.0f;
        module.Update(&jumper);
        EXPECT_EQ(module.m_Emitter.m_u32PoolCursor, c.m_u32Shots) << c.m_pWhat;
    }
}

TEST_F(ShootingModuleTest, AJumperUnderGravityShootsOnceAtThePlayerOnEachJump)
{
    // A floor from 0 to 2000 at height 0 under a gravity of -600, so the jumper really lands and
    // jumps again over 6 s.
    PolygonList floor;
    AddFloor(floor, 0.0f, 2000.0f, 0.0f);
    SetFloors(floor);
    m_Level.m_Gravity.m_vForce = D3DXVECTOR3(0.0f, -600.0f, 0.0f);
    CEnemy& jumper = SpawnWith("CAIMPellarkLindo { projectile gun delay 0.5 }", 300.0f);
    CAIMPellarkLindo& module = Module<CAIMPellarkLindo>(jumper);
    m_Player.m_PathPos = D3DXVECTOR3(250.0f, 0.0f, 0.0f);
    u32 u32Jumps = 0;
    bool bWasAirborne = false;
    for (int i = 0; i < 60 * 6; ++i)
    {
        const u32 u32Before = module.m_Emitter.m_u32PoolCursor;
        Frame(jumper, FRAME);
        // A jump is counted when the jumper goes from grounded to airborne.
        if (jumper.m_bAirborne && !bWasAirborne)
        {
            ++u32Jumps;
        }
        bWasAirborne = jumper.m_bAirborne != 0;
        if (module.m_Emitter.m_u32PoolCursor != u32Before)
        {
            EXPECT_TRUE(jumper.m_bAirborne);
            EXPECT_LE(jumper.m_Velocity.y, -100.0f);
            const bool bPlayerBehind = m_Player.m_PathPos.x < jumper.m_PathPos.x;
            EXPECT_EQ(jumper.m_bFlipped != 0, bPlayerBehind) << "it faces the player it shoots at";
            // The new shot is in the pool slot the cursor stood at before this frame.
            const CProjectile& shot = module.m_Emitter.m_Pool[u32Before];
            EXPECT_EQ(shot.m_Velocity.x < 0.0f, bPlayerBehind) << "toward the player";
        }
    }
    EXPECT_GE(u32Jumps, 3u);
    const u32 u32Shots = module.m_Emitter.m_u32PoolCursor;
    // The last jump may still be in the air when the 6 s end, before its shot, so one fewer shot
    // than jumps is allowed.
    EXPECT_TRUE(u32Shots == u32Jumps || u32Shots + 1 == u32Jumps) << u32Shots << " shots, " << u32Jumps << " jumps";
}
} // namespace

// The grabber and the thrower: what may be taken up and when, carrying,
// throwing toward the player, and the thrower's one copy that comes back
// only after it has left the level.

#include "../actors/EnemyFixture.h"

#include "ai/AIEnemyProjectile.h"
#include "ai/AIMGrab.h"
#include "ai/AIMPajaro.h"
#include "ai/AIMSnake.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

namespace
{
// Fixture for the grabber tests: one player, a global frame delta of 0.25 s, and enemies spawned
// on the ground that touch only by their spheres.
class GrabbingModuleTest : public EnemyFixture
{
protected:
    void SetUp() override
    {
        EnemyFixture::SetUp();
        // The player starts at x 1000, far from grabbers spawned near x 100. In
        // AGrabberShowsItsGrabMeshWhileItCarries, a grabber at 100 keeps holding with the player
        // there, and throws only once the player is moved onto it.
        MakeObject(m_Player, LEVEL_OBJECT_PLAYER, 1000.0f, 0.0f);
        g_pPlayer = &m_Player;
        g_GameDelta = 0.25f;
    }

    // An enemy of that body at (s, 0) on the ground, met by its sphere of
    // radius 10 only.
    CEnemy& SpawnEnemy(const std::string& body, float s)
    {
        // Each spawn gets its own template name (e0, e1, ...), so every template is registered
        // separately. m_pLastTemplate keeps the latest one so a test can ResetFrom it later.
        const std::string name = "e" + std::to_string(m_Enemies.size());
        m_pLastTemplate = Template(name, body);
        // The enemies are held through unique_ptr, so the references handed back stay valid when
        // the vector grows and moves its elements.
        m_Enemies.push_back(std::make_unique<CEnemy>());
        CEnemy& enemy = *m_Enemies.back();
        Spawn(enemy, *m_pLastTemplate, s, 0.0f);
        enemy.m_pMesh = NO_MESH;
        // The radius and its square are set together. With both set to 10, two enemies touch when
        // their centres are under 20 apart. A crate 5 away touches; one 105 away does not.
        enemy.m_f32BoundRadius = 10.0f;
        enemy.m_f32BoundRadiusSq = 100.0f;
        return enemy;
    }

    CEnemy& SpawnGrabber(float s = 100.0f)
    {
        // With hold_pos (5, 20) at scale 2, the crate sits at (10, 40) from the grabber.
        // throw_direction (1, 1) at power 100 gives a velocity of 100/√2 ≈ 70.71 on each axis.
        return SpawnEnemy("stats 5 0 0 1 0 ai_module CAIMGrab { delay 0.25 hold_pos 5 20 0 "
                          "throw_direction 1 1 0 throw_power 100 }",
                          s);
    }

    CEnemy& SpawnCrate(float s) { return SpawnEnemy("Type Obstacle stats 1 0 0 0 0 grab_target True", s); }

    template <class T>
    static T& Module(CEnemy& enemy)
    {
        // This assumes the first module is of type T. The cast is unchecked, and at(0) throws if
        // the enemy has no modules.
        return static_cast<T&>(*enemy.m_Modules.at(0));
    }

    CLevelObject m_Player;
    CEnemy* m_pLastTemplate = nullptr;
    std::vector<std::unique_ptr<CEnemy>> m_Enemies;
};

// --- The makers -----------------------------------------------------------------------

TEST_F(GrabbingModuleTest, TheSnakeBirdGrabberAndThrowerAreMadeByNameWithTheirDefaults)
{
    std::unique_ptr<CAIModule> pSnake(CMaker<CAIModule>::Make("CAIMSnake"));
    ASSERT_NE(dynamic_cast<CAIMSnake*>(pSnake.get()), nullptr);
    EXPECT_TRUE(static_cast<CAIMSnake&>(*pSnake).m_Sections.empty());
    EXPECT_EQ(static_cast<CAIMSnake&>(*pSnake).m_u32State, CAIMSnake::STATE_DONE);

    std::unique_ptr<CAIModule> pBird(CMaker<CAIModule>::Make("CAIMPajaro"));
    ASSERT_NE(dynamic_cast<CAIMPajaro*>(pBird.get()), nullptr);
    // FLT_MAX and -1 are the defaults a freshly made CAIMPajaro is expected to hold before any
    // keywords are parsed.
    EXPECT_EQ(static_cast<CAIMPajaro&>(*pBird).m_f32PatrolX, FLT_MAX);
    EXPECT_EQ(static_cast<CAIMPajaro&>(*pBird).m_s32LockAnim, -1);

    std::unique_ptr<CAIModule> pGrab(CMaker<CAIModule>::Make("CAIMGrab"));
    ASSERT_NE(dynamic_cast<CAIMGrab*>(pGrab.get()), nullptr);
    std::unique_ptr<CAIModule> pThrow(CMaker<CAIModule>::Make("CAIEnemyProjectile"));
    ASSERT_NE(dynamic_cast<CAIEnemyProjectile*>(pThrow.get()), nullptr);
    EXPECT_EQ(static_cast<CAIEnemyProjectile&>(*pThrow).m_pTemplate, nullptr);
    // The grabber and the thrower both carry a CarryHands. Freshly made, each must hold a zero
    // hold position and -1 for all three anim sets.
    for (const CarryHands* pHands :
         {&static_cast<CAIMGrab&>(*pGrab).m_Hands, &static_cast<CAIEnemyProjectile&>(*pThrow).m_Hands})
    {
        EXPECT_EQ(pHands->m_vHoldPos, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(pHands->m_s32GrabAnimSet, -1);
        EXPECT_EQ(pHands->m_s32WalkAnimSet, -1);
        EXPECT_EQ(pHands->m_s32ThrowAnimSet, -1);
    }
    // For each of the four modules, a clone must have the same dynamic type and share the same
    // maker pointer.
    for (CAIModule* pModule : {pSnake.get(), pBird.get(), pGrab.get(), pThrow.get()})
    {
        std::unique_ptr<CAIModule> pClone(pModule->Clone());
        const CAIModule& original = *pModule;
        const CAIModule& clone = *pClone;
        EXPECT_EQ(typeid(clone), typeid(original));
        EXPECT_EQ(pClone->m_pMaker, pModule->m_pMaker);
    }
}

// --- The grabber ----------------------------------------------------------------------

TEST_F(GrabbingModuleTest, AGrabberTakesOnlyAGrownFreeTargetWhoseContactStartsInItsOwnTest)
{
    struct Case
    {
        const char* m_pWhat;
        void (*m_pSet)(CEnemy& crate, CEnemy& grabber);
        bool m_bGrabbed;
    };
    // Each case changes the crate or grabber before the grabber's single update. Only the
    // untouched case may grab. In the "reported first" case, the level's Collide call comes before
    // the grabber's own test.
    const Case cases[] = {
        {"a fresh contact", [](CEnemy&, CEnemy&) {}, true},
        {"a contact the level reported first",
         [](CEnemy& crate, CEnemy& grabber) { CLevelObject::Collide(&crate, &grabber, 1, 1); }, false},
        {"no grab target", [](CEnemy& crate, CEnemy&) { crate.m_bGrabTarget = 0; }, false},
        {"still growing in", [](CEnemy& crate, CEnemy&) { crate.m_fScale = 0.5f; }, false},
        {"carried by another", [](CEnemy& crate, CEnemy&) { crate.m_bModulesDisabled = 1; }, false},
        {"dead", [](CEnemy& crate, CEnemy&) { crate.m_bDead = 1; }, false},
        {"leaving", [](CEnemy& crate, CEnemy&) { crate.m_bRemove = 1; }, false},
        {"out of reach", [](CEnemy& crate, CEnemy&) { crate.m_PathPos.x += 100.0f; crate.m_WorldPos.x += 100.0f;
                                                      // The path position and world position both move 100
                                                      // further, and the world matrix is rebuilt so the
                                                      // sphere test sees the crate 105 away.
                                                      crate.UpdateWorldMatrix(); }, false},
    };
    for (const Case& c : cases)
    {
        // Each case adds two enemies, so grabbers land at 0, 200, 400, ... and never touch another
        // case's crate.
        CEnemy& grabber = SpawnGrabber(100.0f * static_cast<float>(m_Enemies.size()));
        CEnemy& crate = SpawnCrate(grabber.m_PathPos.x + 5.0f);
        c.m_pSet(crate, grabber);
        CAIMGrab& grab = Module<CAIMGrab>(grabber);
        grab.Update(&grabber);
        EXPECT_EQ(grab.m_pHeld == &crate, c.m_bGrabbed) << c.m_pWhat;
        // The grabber reports itself busy for exactly as long as it holds something.
        EXPECT_EQ(grabber.IsModuleBusy(), c.m_bGrabbed) << c.m_pWhat;
        if (c.m_bGrabbed)
        {
            EXPECT_FALSE(crate.m_bMovement) << c.m_pWhat;
            EXPECT_TRUE(crate.m_bModulesDisabled) << c.m_pWhat;
        }
    }
}

TEST_F(GrabbingModuleTest, AGrabberCarriesInItsHandsAndThrowsTowardTheNearPlayer)
{
    struct Case
    {
        float m_f32PlayerX;
        bool m_bFlipped;
        bool m_bThrows;
        float m_f32VelocityX;
    };
    // With a player 30 or 40 away the grabber throws in the same update that places the crate.
    // With the player 2000 away it only carries.
    const Case cases[] = {
        {2000.0f, false, false, 0.0f}, // too far
        {30.0f, false, true, 70.71f},
        {-40.0f, true, true, -70.71f}, // behind it: thrown back, hands mirrored
    };
    for (const Case& c : cases)
    {
        // The grabbers spawn at 200, 600 and 1000, each placed relative to its own position.
        const float s = 200.0f * static_cast<float>(m_Enemies.size() + 1);
        CEnemy& grabber = SpawnGrabber(s);
        CEnemy& crate = SpawnCrate(s + 5.0f);
        grabber.m_fScale = 2.0f;
        grabber.m_bFlipped = c.m_bFlipped ? 1 : 0;
        // The thrown crate is expected to come away with this motion scale of 0.5.
        grabber.m_f32MotionScale = 0.5f;
        CAIMGrab& grab = Module<CAIMGrab>(grabber);
        grab.Update(&grabber);
        ASSERT_EQ(grab.m_pHeld, &crate);
        m_Player.m_PathPos.x = s + c.m_f32PlayerX;
        grab.Update(&grabber);
        // The hands at hold_pos times the scale, mirrored when flipped.
        EXPECT_EQ(crate.m_WorldMtx.m[3][0], grabber.m_WorldMtx.m[3][0] + (c.m_bFlipped ? -10.0f : 10.0f));
        EXPECT_EQ(crate.m_WorldMtx.m[3][1], 40.0f);
        // Only the world matrix takes the mirrored x offset. The crate's path position stays at
        // the grabber's x, lifted to the scaled hold height 40.
        EXPECT_EQ(crate.m_PathPos, D3DXVECTOR3(s, 40.0f, 0.0f));
        EXPECT_EQ(grab.m_pHeld == nullptr, c.m_bThrows) << c.m_f32PlayerX;
        if (c.m_bThrows)
        {
            // 70.71 is 100 × (1/√2). Its x sign flips when the grabber is flipped, while y stays
            // upward.
            EXPECT_NEAR(crate.m_Velocity.x, c.m_f32VelocityX, 0.01f) << c.m_f32PlayerX;
            EXPECT_NEAR(crate.m_Velocity.y, 70.71f, 0.01f) << c.m_f32PlayerX;
            EXPECT_TRUE(crate.m_bMovement && !crate.m_bModulesDisabled) << c.m_f32PlayerX;
            EXPECT_EQ(crate.m_f32MotionScale, 0.5f) << c.m_f32PlayerX;
        }
    }
}

TEST_F(GrabbingModuleTest, AGrabberThrowsAsItDiesLetsGoOfWhatDiesAndDropsItAtAReset)
{
    struct Case
    {
        const char* m_pWhat;
        void (*m_pAct)(CEnemy& grabber, CEnemy& crate, CEnemy& grabberTemplate);
        bool m_bThrown;
    };
    const Case cases[] = {
        {"the grabber dies", [](CEnemy& grabber, CEnemy&, CEnemy&) { grabber.m_bDead = 1; }, true},
        {"the crate dies", [](CEnemy&, CEnemy& crate, CEnemy&) { crate.m_bDead = 1; }, false},
        {"the grabber is recycled",
         [](CEnemy& grabber, CEnemy&, CEnemy& source) { grabber.ResetFrom(source); }, false},
    };
    for (const Case& c : cases)
    {
        // The grabbers spawn at 0, 200 and 400, so cases stay apart.
        const float s = 200.0f * static_cast<float>(m_Enemies.size());
        CEnemy& grabber = SpawnGrabber(s);
        // Taken before SpawnCrate, which overwrites m_pLastTemplate with the crate's template.
        CEnemy* pTemplate = m_pLastTemplate;
        CEnemy& crate = SpawnCrate(s + 5.0f);
        CAIMGrab& grab = Module<CAIMGrab>(grabber);
        grab.Update(&grabber);
        ASSERT_EQ(grab.m_pHeld, &crate);
        c.m_pAct(grabber, crate, *pTemplate);
        grab.Update(&grabber);
        EXPECT_EQ(grab.m_pHeld, nullptr) << c.m_pWhat;
        // A throw is recognised by upward velocity, since throw_direction has y 1. A release or a
        // drop leaves y at 0.
        EXPECT_EQ(crate.m_Velocity.y > 0.0f, c.m_bThrown) << c.m_pWhat;
        // A dead crate is not checked for being set free.
        if (!crate.m_bDead)
        {
            EXPECT_TRUE(crate.m_bMovement && !crate.m_bModulesDisabled) << c.m_pWhat << ": not left hanging";
        }
    }
}

TEST_F(GrabbingModuleTest, AGrabberShowsItsGrabMeshWhileItCarries)
{
    CGBoxMesh* pHands = new CGBoxMesh;
    pHands->m_Name = "hands";
    // The mesh is registered under the name "hands" so that grab_gbox can find it when the
    // template is parsed.
    g_AssetRegistry.AddAsset(pHands);
    CEnemy& grabber = SpawnEnemy("stats 5 0 0 1 0 ai_module CAIMGrab { delay 0.25 grab_gbox hands }", 100.0f);
    CEnemy& crate = SpawnCrate(105.0f);
    CAIMGrab& grab = Module<CAIMGrab>(grabber);
    grab.Update(&grabber);
    ASSERT_EQ(grab.m_pHeld, &crate);
    EXPECT_EQ(grabber.m_pMesh, pHands);
    // Moving the player onto the grabber makes it throw, and it must then return to its own mesh.
    m_Player.m_PathPos.x = 100.0f;
    grab.Update(&grabber);
    EXPECT_EQ(grab.m_pHeld, nullptr);
    EXPECT_EQ(grabber.m_pMesh, NO_MESH) << "its own again";
}

// --- The thrower ----------------------------------------------------------------------

class ThrowerTest : public GrabbingModuleTest
{
protected:
    void SetUp() override
    {
        GrabbingModuleTest::SetUp();
        // Defines the "ball" enemy that the thrower's enemy_to_throw names, with a CAIMTurtle
        // module of its own.
        LoadEnemies("Enemy ball { asset_type level GBoxMesh figure stats 1 0 0 5 0 ai_module CAIMTurtle { } }\n");
    }

    CEnemy& SpawnThrower()
    {
        // All three delays are 0.5 s. hold_pos puts the copy 30 up, and the throw gives 70.71 on x
        // and y.
        CEnemy& thrower = SpawnEnemy("stats 5 0 0 1 0 ai_module CAIEnemyProjectile { enemy_to_throw ball delay 0.5 "
                                     "grab_delay 0.5 throw_delay 0.5 hold_pos 0 30 0 throw_direction 1 1 0 "
                                     "throw_power 100 }",
                                     100.0f);
        // The player stands 50 ahead of the thrower.
        m_Player.m_PathPos.x = 150.0f;
        return thrower;
    }

    // Updates until the condition holds; false after a minute of frames.
    template <class Condition>
    bool RunUntil(CEnemy& thrower, Condition condition)
    {
        CAIEnemyProjectile& module = Module<CAIEnemyProjectile>(thrower);
        // The condition is checked before each update and once more after the last, so a state
        // reached on the final update still counts.
        for (int i = 0; i < 240; ++i)
        {
            if (condition(module))
            {
                return true;
            }
            module.Update(&thrower);
            // The copy grows in by its own update.
            module.m_HeldEnemy.m_fScale = module.m_HeldEnemy.m_f32TargetScale;
        }
        return condition(module);
    }
};

TEST_F(ThrowerTest, AThrowerWithoutAnEnemyToThrowIsRefused)
{
    // The process must exit with code 255 and print that message when enemy_to_throw is missing.
    EXPECT_EXIT(Template("t", "ai_module CAIEnemyProjectile { delay 1 }"), testing::ExitedWithCode(255),
                "CEnemy::ParseKeywords - AI module <CAIEnemyProjectile> of \"t\" is incomplete");
}

TEST_F(ThrowerTest, AThrowerMakesACopyInItsHandsAndThrowsIt)
{
    CEnemy& thrower = SpawnThrower();
    CAIEnemyProjectile& module = Module<CAIEnemyProjectile>(thrower);
    CEnemy& ball = module.m_HeldEnemy;
    // The template's own copy stays marked for removal, so nothing of it is in play.
    EXPECT_TRUE(Module<CAIEnemyProjectile>(*m_pLastTemplate).m_HeldEnemy.m_bRemove) << "nothing thrown yet";
    EXPECT_FALSE(module.m_bHolding || module.m_bThrowing);
    ASSERT_TRUE(RunUntil(thrower, [](CAIEnemyProjectile& m) { return m.m_bHolding; }));
    // The held copy must be entered into the level's object list when it is made.
    EXPECT_NE(std::find(m_Level.m_Objects.begin(), m_Level.m_Objects.end(), &ball), m_Level.m_Objects.end());
    EXPECT_EQ(ball.m_pThrower, &thrower);
    EXPECT_TRUE(ball.m_bModulesDisabled && !ball.m_bMovement);
    EXPECT_EQ(ball.m_PathPos.y, 30.0f);
    EXPECT_TRUE(thrower.IsModuleBusy()) << "busy for the grab delay";
    ASSERT_TRUE(RunUntil(thrower, [](CAIEnemyProjectile& m) { return m.m_bThrowing; }));
    EXPECT_NEAR(ball.m_Velocity.x, 70.71f, 0.01f);
    EXPECT_TRUE(ball.m_bMovement && !ball.m_bModulesDisabled);
}

TEST_F(ThrowerTest, AThrowerThrowsNoCopyStillGrowingIn)
{
    CEnemy& thrower = SpawnThrower();
    CAIEnemyProjectile& module = Module<CAIEnemyProjectile>(thrower);
    // Frames of 0.25 s. Updating directly, instead of through RunUntil, leaves the copy's scale
    // unset, so it stays at SPAWN_SCALE.
    g_GameDelta = 0.25f;
    while (!module.m_bHolding)
    {
        module.Update(&thrower);
    }
    EXPECT_EQ(module.m_HeldEnemy.m_fScale, CAIEnemyProjectile::SPAWN_SCALE);
    // Forty updates are 10 s, far past both delays, yet the copy must still be held.
    for (int i = 0; i < 40; ++i)
    {
        module.Update(&thrower);
    }
    EXPECT_TRUE(module.m_bHolding && !module.m_bThrowing);
}

TEST_F(ThrowerTest, AThrowerMakesItsNextCopyOnlyAfterTheThrownOneHasLeftTheLevel)
{
    CEnemy& thrower = SpawnThrower();
    CAIEnemyProjectile& module = Module<CAIEnemyProjectile>(thrower);
    CEnemy& ball = module.m_HeldEnemy;
    ASSERT_TRUE(RunUntil(thrower, [](CAIEnemyProjectile& m) { return m.m_bThrowing; }));
    // Moving the copy far away shows the thrower does not reach back for a copy that is still in
    // flight.
    ball.m_PathPos.x = 400.0f; // flying on, far from the thrower
    // A full 60 s of updates passes with no new copy while the thrown one remains in the level.
    EXPECT_FALSE(RunUntil(thrower, [](CAIEnemyProjectile& m) { return m.m_bHolding; }));
    EXPECT_EQ(ball.m_PathPos.x, 400.0f) << "the thrown copy is left alone";
    // Marking the copy for removal stands for its leaving the level. The thrower then reuses that
    // same member object.
    ball.m_bRemove = 1;
    ASSERT_TRUE(RunUntil(thrower, [](CAIEnemyProjectile& m) { return m.m_bHolding; }));
    EXPECT_FALSE(ball.m_bRemove);
    EXPECT_EQ(ball.m_PathPos.x, 100.0f) << "the same copy, back in the hands";
}

TEST_F(ThrowerTest, AResetTakesTheCopyOutOfTheLevelAndACloneHoldsItsOwn)
{
    CEnemy& thrower = SpawnThrower();
    CEnemy* pTemplate = m_pLastTemplate;
    CAIEnemyProjectile& module = Module<CAIEnemyProjectile>(thrower);
    ASSERT_TRUE(RunUntil(thrower, [](CAIEnemyProjectile& m) { return m.m_bHolding; }));
    // A clone must hold its own copy of the held enemy, with a module of its own, not pointers
    // into the original.
    std::unique_ptr<CAIModule> pClone(module.Clone());
    CAIEnemyProjectile& clone = static_cast<CAIEnemyProjectile&>(*pClone);
    EXPECT_NE(&clone.m_HeldEnemy, &module.m_HeldEnemy);
    EXPECT_EQ(clone.m_HeldEnemy.m_Modules.size(), 1u);
    EXPECT_NE(clone.m_HeldEnemy.m_Modules[0].get(), module.m_HeldEnemy.m_Modules[0].get());
    // After a reset, all flags must be clear and the copy must be gone from the level's object
    // list.
    thrower.ResetFrom(*pTemplate);
    EXPECT_FALSE(module.m_bHolding || module.m_bThrowing || module.IsBusy());
    EXPECT_EQ(std::find(m_Level.m_Objects.begin(), m_Level.m_Objects.end(), &module.m_HeldEnemy),
              m_Level.m_Objects.end());
}
} // namespace

// The module base (block, timer, makers) and the simple modules: the
// walker that turns, the hopper, the boom box and the path rider.

#include "../actors/EnemyFixture.h"

#include "ai/AIMBoomBox.h"
#include "ai/AIMHaba.h"
#include "ai/AIMPathFollwer.h"
#include "ai/AIMTurtle.h"
#include "core/DataBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
// One frame at sixty frames a second, the step that the Frame helper advances an enemy by in the
// tests below.
constexpr float FRAME = 1.0f / 60.0f;

// A module that ticks its timer and counts what the ticks gave.
class CAIMTicking : public CAIModule
{
public:
    // Counts one action each time TickTimer reports that the timer ran out, so a test can read how
    // many times the base timer fired.
    void Update(CEnemy*) override
    {
        if (TickTimer())
        {
            ++m_u32Actions;
        }
    }
    u32 m_u32Actions = 0;
};

// Registers the test module under "CAIMTestTicking" at static construction, so a module block that
// names it can make it through the same maker table as the game modules.
CClassMaker<CAIModule, CAIMTicking> s_TickingMaker("CAIMTestTicking");

class SimpleModuleTest : public EnemyFixture
{
protected:
    // Modules that steer toward the player read g_pPlayer, so it must point at a live object
    // before any enemy updates; the player starts at the origin.
    void SetUp() override
    {
        EnemyFixture::SetUp();
        MakeObject(m_Player, LEVEL_OBJECT_PLAYER, 0.0f, 0.0f);
        g_pPlayer = &m_Player;
    }

    // A copy of a template with the module block, spawned at (s, y).
    CEnemy& SpawnWith(const std::string& module, float s, float y = 0.0f, bool bAirborne = false)
    {
        // Each spawn gets its own template name, "e0", "e1" and so on, so templates made earlier
        // in the same test are not reused.
        const std::string name = "e" + std::to_string(m_Enemies.size());
        CEnemy* pTemplate = Template(name, "stats 5 30 20 1 0 ai_module " + module);
        // The enemies live behind unique_ptr, so the references handed back stay valid when the
        // vector grows during a loop of cases.
        m_Enemies.push_back(std::make_unique<CEnemy>());
        Spawn(*m_Enemies.back(), *pTemplate, s, y, bAirborne);
        return *m_Enemies.back();
    }

    template <class T>
    static T& Module(CEnemy& enemy)
    {
        // at(0) throws if the enemy has no module; the static_cast is unchecked, so T must be the
        // class that the module block named.
        return static_cast<T&>(*enemy.m_Modules.at(0));
    }

    CLevelObject m_Player;
    std::vector<std::unique_ptr<CEnemy>> m_Enemies;
};

// --- The base --------------------------------------------------------------------------

TEST_F(SimpleModuleTest, EachClassNameMakesItsModuleAndACloneKeepsItsMakerAndFields)
{
    // Each case pairs a registered class name with the dynamic type that its maker must build.
    struct Case
    {
        const char* m_pName;
        const std::type_info& m_Type;
    };
    const Case cases[] = {
        {"CAIMTurtle", typeid(CAIMTurtle)},
        {"CAIMHaba", typeid(CAIMHaba)},
        {"CAIMBoomBox", typeid(CAIMBoomBox)},
        {"CAIMPathFollwer", typeid(CAIMPathFollwer)},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CAIModule> pModule(CMaker<CAIModule>::Make(c.m_pName));
        ASSERT_NE(pModule, nullptr) << c.m_pName;
        const CAIModule& made = *pModule;
        EXPECT_EQ(typeid(made), c.m_Type) << c.m_pName;
        // A made module points back at the maker registered under its name, which is what Clone
        // uses to build another of the same class.
        EXPECT_EQ(pModule->m_pMaker, CMaker<CAIModule>::s_pMakers->at(c.m_pName)) << c.m_pName;
        EXPECT_EQ(pModule->m_f32Delay, 0.0f) << c.m_pName;
        EXPECT_EQ(pModule->m_f32Timer, 0.0f) << c.m_pName;
        // The delay is changed before cloning, so a clone that kept it shows that fields are
        // copied and not remade from defaults.
        pModule->m_f32Delay = 1.5f;
        std::unique_ptr<CAIModule> pClone(pModule->Clone());
        const CAIModule& clone = *pClone;
        EXPECT_EQ(typeid(clone), c.m_Type) << c.m_pName;
        EXPECT_EQ(pClone->m_pMaker, pModule->m_pMaker) << c.m_pName;
        EXPECT_EQ(pClone->m_f32Delay, 1.5f) << c.m_pName;
    }
    // Lookup is by the exact registered spelling, so the correctly spelled name finds no maker and
    // Make returns null.
    EXPECT_EQ(CMaker<CAIModule>::Make("CAIMPathFollower"), nullptr) << "the class is spelt as it is";
}

TEST_F(SimpleModuleTest, TheTimerActsEachTimeItRunsOutAndStartsAgainFromTheDelay)
{
    CEnemy& enemy = SpawnWith("CAIMTestTicking { delay 0.25 }", 100.0f);
    CAIMTicking& ticking = Module<CAIMTicking>(enemy);
    EXPECT_EQ(ticking.m_f32Timer, 0.25f) << "a reset starts the count at the delay";
    // With a delay of 0.25 and steps of 0.1, the timer reads 0.15, 0.05 and then runs out on the
    // third update; it restarts from 0.25 and runs out again on the sixth, giving 0,0,1,1,1,2.
    g_GameDelta = 0.1f;
    const u32 expected[] = {0, 0, 1, 1, 1, 2};
    for (u32 u32Actions : expected)
    {
        ticking.Update(&enemy);
        EXPECT_EQ(ticking.m_u32Actions, u32Actions);
    }
}

// --- The walker ------------------------------------------------------------------------

TEST_F(SimpleModuleTest, AWalkerOutsideItsRangeIsPulledInsideAndTurns)
{
    struct Case
    {
        float m_f32X;
        bool m_bFlipped;
        float m_f32NewX;
        bool m_bNowFlipped;
    };
    // Range 100 to 200 with auto off, so only the range check acts; a walker at 90 or exactly at
    // 100 is placed at 100.01 and faces forward, one at 250 is placed at 199.99 and faces back,
    // and the speed's sign follows the new facing.
    const Case cases[] = {
        {150.0f, false, 150.0f, false}, // inside: walks on
        {150.0f, true, 150.0f, true},
        {90.0f, true, 100.01f, false},  // below: turns forward
        {100.0f, true, 100.01f, false}, // the bounds are outside
        {250.0f, false, 199.99f, true}, // above: turns back
    };
    for (const Case& c : cases)
    {
        CEnemy& enemy = SpawnWith("CAIMTurtle { h_range 100 200 auto False }", c.m_f32X);
        enemy.m_bFlipped = c.m_bFlipped ? 1 : 0;
        Module<CAIMTurtle>(enemy).Update(&enemy);
        EXPECT_FLOAT_EQ(enemy.m_PathPos.x, c.m_f32NewX) << c.m_f32X;
        EXPECT_EQ(enemy.m_bFlipped != 0, c.m_bNowFlipped) << c.m_f32X;
        EXPECT_EQ(enemy.m_Velocity.x, c.m_bNowFlipped ? -20.0f : 20.0f) << c.m_f32X;
    }
}

TEST_F(SimpleModuleTest, AnAutoWalkerAtRestTurnsOnItsFirstUpdateAndThenWalks)
{
    CEnemy& enemy = SpawnWith("CAIMTurtle { }", 100.0f);
    ASSERT_TRUE(Module<CAIMTurtle>(enemy).m_bAuto) << "auto unless told";
    // Starting at rest counts as a turn on the first update; the later frames keep the backward
    // facing and carry it left of its spawn at 100.
    Frame(enemy, FRAME);
    EXPECT_TRUE(enemy.m_bFlipped);
    EXPECT_EQ(enemy.m_Velocity.x, -20.0f);
    Frame(enemy, FRAME);
    Frame(enemy, FRAME);
    EXPECT_TRUE(enemy.m_bFlipped);
    EXPECT_EQ(enemy.m_Velocity.x, -20.0f);
    EXPECT_LT(enemy.m_PathPos.x, 100.0f);
}

TEST_F(SimpleModuleTest, AnAutoWalkerTurnsBackOntoAnEdgeItWalkedOffButAFallingOneFallsOn)
{
    CEnemy& walker = SpawnWith("CAIMTurtle { }", 100.0f);
    CAIMTurtle& turtle = Module<CAIMTurtle>(walker);
    // Walking forward on the ground, the first update leaves the facing alone and lets the module
    // note solid ground under it.
    walker.m_Velocity = D3DXVECTOR3(20.0f, 0.0f, 0.0f);
    turtle.Update(&walker);
    EXPECT_FALSE(walker.m_bFlipped);
    // The next frame's physics carried it over the edge.
    walker.m_PathPos = D3DXVECTOR3(101.0f, -0.5f, 0.0f);
    walker.m_Velocity.y = -3.0f;
    walker.m_bAirborne = 1;
    turtle.Update(&walker);
    // After the step off the edge, the walker is put back at the edge it left, at (100, 0), and
    // sent back the way it came.
    EXPECT_EQ(walker.m_PathPos, D3DXVECTOR3(100.0f, 0.0f, 0.0f));
    EXPECT_TRUE(walker.m_bFlipped);
    EXPECT_EQ(walker.m_Velocity.x, -20.0f);

    // Spawned in the air: no edge to go back to.
    CEnemy& faller = SpawnWith("CAIMTurtle { }", 300.0f, 80.0f, true);
    CAIMTurtle& falling = Module<CAIMTurtle>(faller);
    // A walker spawned in the air never stood on an edge, so at each falling height it is neither
    // moved back up nor turned.
    for (float y : {79.0f, 77.0f, 74.0f})
    {
        faller.m_PathPos = D3DXVECTOR3(300.0f, y, 0.0f);
        faller.m_Velocity = D3DXVECTOR3(20.0f, -60.0f, 0.0f);
        falling.Update(&faller);
        EXPECT_EQ(faller.m_PathPos.y, y) << "not held in the air";
        EXPECT_FALSE(faller.m_bFlipped);
    }
}

TEST_F(SimpleModuleTest, AnAutoWalkerTurnsBeforeWhatItMeetsAheadButNotForShotsOrWhatIsBehind)
{
    CLevelObject crate;
    MakeObject(crate, LEVEL_OBJECT_PLAIN, 0.0f, 0.0f);
    CProjectile shot;
    MakeObject(shot, LEVEL_OBJECT_PROJECTILE, 0.0f, 0.0f);
    struct Case
    {
        const char* m_pWhat;
        CLevelObject* m_pPartner;
        float m_f32PartnerX;
        bool m_bTurns;
    };
    // Only something solid ahead of the direction of travel turns the walker; a partner behind it,
    // a projectile, or no partner leaves the facing unchanged.
    const Case cases[] = {
        {"nothing met", nullptr, 0.0f, false},
        {"a crate ahead", &crate, 110.0f, true},
        {"a crate behind", &crate, 90.0f, false},
        {"a shot ahead", &shot, 110.0f, false},
    };
    for (const Case& c : cases)
    {
        CEnemy& enemy = SpawnWith("CAIMTurtle { }", 100.0f);
        enemy.m_Velocity = D3DXVECTOR3(20.0f, 0.0f, 0.0f);
        if (c.m_pPartner)
        {
            c.m_pPartner->m_PathPos.x = c.m_f32PartnerX;
        }
        enemy.m_pCollisionPartner = c.m_pPartner;
        Module<CAIMTurtle>(enemy).Update(&enemy);
        EXPECT_EQ(enemy.m_bFlipped != 0, c.m_bTurns) << c.m_pWhat;
    }
}

// --- The hopper, the boom box ------------------------------------------------------------

TEST_F(SimpleModuleTest, AHopperOnTheGroundJumpsTowardThePlayerAndDoesNothingInTheAir)
{
    struct Case
    {
        float m_f32PlayerX;
        bool m_bAirborne;
        D3DXVECTOR3 m_Velocity;
        bool m_bFlipped;
    };
    // On the ground the hopper sets a jump of 30 upward and 20 toward the player's side, flipping
    // to face left when the player is at 50; in the air the velocity stays the (1, 2) set before
    // the update.
    const Case cases[] = {
        {300.0f, false, D3DXVECTOR3(20, 30, 0), false},
        {50.0f, false, D3DXVECTOR3(-20, 30, 0), true},
        {50.0f, true, D3DXVECTOR3(1, 2, 0), false},
    };
    for (const Case& c : cases)
    {
        CEnemy& enemy = SpawnWith("CAIMHaba { }", 100.0f, 0.0f, c.m_bAirborne);
        enemy.m_Velocity = D3DXVECTOR3(1, 2, 0);
        m_Player.m_PathPos.x = c.m_f32PlayerX;
        Module<CAIMHaba>(enemy).Update(&enemy);
        EXPECT_EQ(enemy.m_Velocity, c.m_Velocity) << c.m_f32PlayerX << " " << c.m_bAirborne;
        EXPECT_EQ(enemy.m_bFlipped != 0, c.m_bFlipped) << c.m_f32PlayerX << " " << c.m_bAirborne;
    }
}

TEST_F(SimpleModuleTest, ABoomBoxDiesInItsFirstUpdateOnTheGround)
{
    // The grounded box dies and bursts on its first frame; the thrown one lives while airborne and
    // dies on the first frame after it lands.
    CEnemy& grounded = SpawnWith("CAIMBoomBox { }", 100.0f);
    CEnemy& thrown = SpawnWith("CAIMBoomBox { }", 200.0f, 50.0f, true);
    Frame(grounded, FRAME);
    Frame(thrown, FRAME);
    EXPECT_TRUE(grounded.m_bDead);
    EXPECT_TRUE(grounded.m_pBreakApart->m_bActive) << "it bursts";
    EXPECT_FALSE(thrown.m_bDead);
    thrown.m_bAirborne = 0;
    Frame(thrown, FRAME);
    EXPECT_TRUE(thrown.m_bDead);
}

// --- The rider ---------------------------------------------------------------------------

TEST_F(SimpleModuleTest, ARiderFloatsAlongThePathAndComesRoundPastEitherEnd)
{
    const float f32Length = m_Path.m_f32Length;
    struct Case
    {
        float m_f32Speed;
        float m_f32X;
        float m_f32NewX;
    };
    // A rider past either end of the path is placed the same distance past the other end, so -5
    // going back becomes length minus 5 and length plus 7 becomes 7; one inside at 300 is left
    // where it is.
    const Case cases[] = {
        {-50.0f, -5.0f, f32Length - 5.0f},
        {50.0f, f32Length + 7.0f, 7.0f},
        {50.0f, 300.0f, 300.0f},
    };
    for (const Case& c : cases)
    {
        CEnemy& enemy = SpawnWith("CAIMPathFollwer { speed " + std::to_string(c.m_f32Speed) + " }", 100.0f, 40.0f);
        CAIMPathFollwer& rider = Module<CAIMPathFollwer>(enemy);
        // The first update leaves the start state, turns off gravity and drag, and sets the
        // velocity to the configured speed.
        rider.Update(&enemy);
        EXPECT_EQ(rider.m_u32State, CAIMPathFollwer::STATE_FOLLOWING);
        EXPECT_FALSE(enemy.m_bGravity || enemy.m_bDrag);
        EXPECT_EQ(enemy.m_Velocity.x, c.m_f32Speed);
        enemy.m_PathPos = D3DXVECTOR3(c.m_f32X, 40.0f, 3.0f);
        rider.Update(&enemy);
        EXPECT_FLOAT_EQ(enemy.m_PathPos.x, c.m_f32NewX) << c.m_f32X;
        EXPECT_EQ(enemy.m_PathPos.y, 40.0f) << c.m_f32X;
        // Only a rider that was wrapped round has its depth set to zero; one left in place keeps
        // the 3 it was given.
        EXPECT_EQ(enemy.m_PathPos.z, c.m_f32NewX == c.m_f32X ? 3.0f : 0.0f) << c.m_f32X;
        // Facing its way along the path, which runs along world x.
        EXPECT_NEAR(enemy.m_Direction.x, c.m_f32Speed < 0.0f ? -1.0f : 1.0f, 1e-5f) << c.m_f32X;
        // A reset goes back to the start state and restarts the timer from the delay, here 0.5.
        rider.m_f32Delay = 0.5f;
        rider.Reset();
        EXPECT_EQ(rider.m_u32State, CAIMPathFollwer::STATE_START);
        EXPECT_EQ(rider.m_f32Timer, 0.5f);
    }
}
} // namespace

// Enemies: their blocks and modules, copies and resets, stats, hits from
// shots, knock-back, death, turning and leaving the level.

#include "EnemyFixture.h"

#include "actors/Player.h"
#include "ai/AIMTurtle.h"
#include "core/MathHelpers.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One frame at 60 per second, for tests that need a single ordinary update.
constexpr float FRAME = 1.0f / 60.0f;

// A module whose block never satisfies its check.
class CAIMRefusing : public CAIModule
{
public:
    // Returning false makes the enemy's reader reject this module's block, which ends the program.
    bool VerifyParseData() override { return false; }
    void Update(CEnemy*) override {}
};

// Registers the class under the name a block writes after ai_module.
CClassMaker<CAIModule, CAIMRefusing> s_RefusingMaker("CAIMTestRefusing");

// A module that counts its calls and can hold its dead owner.
class CAIMCounting : public CAIModule
{
public:
    void Update(CEnemy*) override { ++m_u32Updates; }
    void Reset() override
    {
        // Keeps the base module's reset and counts it, so tests see how often the enemy resets its
        // modules.
        CAIModule::Reset();
        ++m_u32Resets;
    }
    // Both report m_bPending, so one flag keeps a dead owner's module pending and busy.
    bool HasPendingEffects() override { return m_bPending; }
    bool IsBusy() override { return m_bPending; }

    u32 m_u32Updates = 0;
    u32 m_u32Resets = 0;
    bool m_bPending = false;
};

CClassMaker<CAIModule, CAIMCounting> s_CountingMaker("CAIMTestCounting");

CAIMCounting& Counting(CEnemy& enemy, size_t index = 0)
{
    // at() throws past the end; the cast assumes the module at that index was made as
    // CAIMTestCounting.
    return static_cast<CAIMCounting&>(*enemy.m_Modules.at(index));
}

class EnemyTest : public EnemyFixture
{
protected:
    void SetUp() override
    {
        EnemyFixture::SetUp();
        // Enemy code reads the player through g_pPlayer (score, the side of a knock-back, removal
        // distance), so it is set for every test.
        MakeObject(m_Player, LEVEL_OBJECT_PLAYER, 0.0f, 0.0f);
        g_pPlayer = &m_Player;
        // Speed 0 keeps the shot where it is launched; each hit from it deals 2.
        m_pShot = Prototype("star", "stage { speed 0 length 5 damage 2 } Mass 1 bounding_sphere True");
    }

    // A copy of the star prototype fired by the owner.
    void Fire(CProjectile& shot, CLevelObject& owner)
    {
        // Launched at path position 100, where the tests spawn their enemies; the owner decides
        // whether the enemy treats it as the player's.
        Launch(shot, *m_pShot, 100.0f, 0.0f);
        shot.m_pOwner = &owner;
    }

    CPlayer m_Player;
    const CProjectile* m_pShot = nullptr;
};

// --- The block ------------------------------------------------------------------------

TEST_F(EnemyTest, EachKeywordSetsItsField)
{
    struct Case
    {
        const char* m_pKeywords;
        std::function<bool(const CEnemy&)> m_Check;
    };
    // health and stats both set the max health too; stats reads health, jump, move, strength and
    // attack range in that order. Type Gremlin gives the plain enemy kind.
    const std::vector<Case> cases = {
        {"Type Obstacle", [](const CEnemy& e) { return e.m_u32Kind == ENEMY_KIND_OBSTACLE; }},
        {"Type Gremlin", [](const CEnemy& e) { return e.m_u32Kind == ENEMY_KIND_ENEMY; }},
        {"scroll_death False", [](const CEnemy& e) { return !e.m_bScrollDeath; }},
        {"stats 5 1 2 3 4",
         [](const CEnemy& e) {
             return e.m_f32StatHealth == 5 && e.m_f32Jump == 1 && e.m_f32Move == 2 && e.m_f32Strength == 3 &&
                    e.m_f32AttackRange == 4 && e.m_f32MaxHealth == 5;
         }},
        {"health 7", [](const CEnemy& e) { return e.m_f32StatHealth == 7 && e.m_f32MaxHealth == 7; }},
        {"jump 8", [](const CEnemy& e) { return e.m_f32Jump == 8; }},
        {"move 9", [](const CEnemy& e) { return e.m_f32Move == 9; }},
        {"boss True", [](const CEnemy& e) { return e.m_bBoss; }},
        {"strength 10", [](const CEnemy& e) { return e.m_f32Strength == 10; }},
        {"attack_range 11", [](const CEnemy& e) { return e.m_f32AttackRange == 11; }},
        {"break_apart False", [](const CEnemy& e) { return !e.m_bBreakApart && !e.m_pBreakApart; }},
        {"turn_speed 1.5", [](const CEnemy& e) { return e.m_f32TurnSpeed == 1.5f; }},
        {"flash False", [](const CEnemy& e) { return !e.m_bFlash; }},
        {"reflect_sound ping", [](const CEnemy& e) { return e.m_pReflectSound == Find<CSound3D>("ping"); }},
        {"enable_smooth_turning False", [](const CEnemy& e) { return !e.m_bSmoothTurning; }},
        {"deflect_projectiles True", [](const CEnemy& e) { return e.m_bDeflectProjectiles && e.DeflectsProjectiles(); }},
        {"ai_module CAIMTurtle { h_range 1 2 auto False }",
         [](const CEnemy& e) {
             return e.m_Modules.size() == 1 && !static_cast<const CAIMTurtle&>(*e.m_Modules[0]).m_bAuto;
         }},
    };
    // Each case gets its own name, so Find returns this case's template and not an earlier one.
    u32 u32Case = 0;
    for (const Case& c : cases)
    {
        // The level object's keyword after it is still read.
        const CEnemy* pEnemy = Template("e" + std::to_string(u32Case++), std::string(c.m_pKeywords) + " points 7");
        ASSERT_NE(pEnemy, nullptr) << c.m_pKeywords;
        EXPECT_TRUE(c.m_Check(*pEnemy)) << c.m_pKeywords;
        EXPECT_EQ(pEnemy->m_u32Points, 7u) << c.m_pKeywords;
    }
}

TEST_F(EnemyTest, ABlockSetsUpAnEnemyWithItsBurstAndDefaults)
{
    // The block's first word picks the kind: Obstacle or enemy. Defaults the block does not name:
    // seekable, ready, a turn speed of one full turn, gravity and drag on.
    LoadEnemies("Obstacle crate { asset_type level GBoxMesh figure health 4 }\n"
                "enemy walker { asset_type level GBoxMesh figure }\n");
    const CEnemy* pCrate = Find<CEnemy>("crate");
    const CEnemy* pWalker = Find<CEnemy>("walker");
    ASSERT_NE(pCrate, nullptr);
    ASSERT_NE(pWalker, nullptr);
    EXPECT_EQ(pCrate->m_u32Kind, ENEMY_KIND_OBSTACLE);
    EXPECT_EQ(pWalker->m_u32Kind, ENEMY_KIND_ENEMY);
    EXPECT_EQ(pCrate->m_eType, LEVEL_OBJECT_ENEMY);
    EXPECT_TRUE(pCrate->m_bSeekable);
    EXPECT_TRUE(pCrate->m_bInit && pCrate->m_bReady);
    EXPECT_EQ(pCrate->m_f32MaxHealth, 4.0f);
    EXPECT_NE(pCrate->m_pBreakApart, nullptr) << "a G-box figure bursts";
    EXPECT_FLOAT_EQ(pCrate->m_f32TurnSpeed, TWO_PI);
    EXPECT_TRUE(pCrate->m_bGravity && pCrate->m_bDrag);
}

TEST_F(EnemyTest, AnEnemyWithoutAMeshEndsTheProgram)
{
    // EXPECT_EXIT runs the load in a child process and matches the message as a regular expression
    // on its error output.
    EXPECT_EXIT(LoadEnemies("Enemy ghost { asset_type level health 1 }\n"), testing::ExitedWithCode(255),
                "CDisplayObject3D::VerifyParsedData - \"ghost\" was not assigned a mesh");
}

// In the expected message, .* matches the folder, so only the file name and the unread text are
// pinned.
TEST_F(EnemyTest, AnUnknownModuleClassEndsTheProgramWithTheReadersPosition)
{
    // Class names compare exactly: a different case is another class.
    EXPECT_EXIT(Template("e", "ai_module caimturtle { }"), testing::ExitedWithCode(255),
                "CEnemy::ParseKeywords - Unknown AI module class <caimturtle>\nFile : .*Enemies.qs\nBuffer: "
                "caimturtle");
}

TEST_F(EnemyTest, AModuleThatRefusesItsBlockEndsTheProgram)
{
    EXPECT_EXIT(Template("e", "ai_module CAIMTestRefusing { delay 1 }"), testing::ExitedWithCode(255),
                "CEnemy::ParseKeywords - AI module <CAIMTestRefusing> of \"e\" is incomplete");
}

TEST_F(EnemyTest, AModuleBlockEndsAtItsBraceOrAtAWordItLeavesToTheEnemy)
{
    struct Case
    {
        const char* m_pBody;
        float m_f32Delay;
        u32 m_u32Points;
    };
    // Braces are optional: without them the module reads words until one it does not know, here
    // points, which goes back to the enemy. A repeated delay keeps the last value.
    const Case cases[] = {
        {"ai_module CAIMTestCounting { delay 2 } points 5", 2.0f, 5},
        {"ai_module CAIMTestCounting delay 2 points 5", 2.0f, 5},
        {"ai_module CAIMTestCounting { delay 2 delay 3 } points 5", 3.0f, 5},
    };
    u32 u32Case = 0;
    for (const Case& c : cases)
    {
        CEnemy* pEnemy = Template("e" + std::to_string(u32Case++), c.m_pBody);
        ASSERT_NE(pEnemy, nullptr) << c.m_pBody;
        ASSERT_EQ(pEnemy->m_Modules.size(), 1u) << c.m_pBody;
        EXPECT_EQ(pEnemy->m_Modules[0]->m_f32Delay, c.m_f32Delay) << c.m_pBody;
        EXPECT_EQ(pEnemy->m_u32Points, c.m_u32Points) << c.m_pBody;
    }
}

// --- Copies, resets, stats -------------------------------------------------------------

TEST_F(EnemyTest, ACopyOwnsClonesOfTheModulesAndTheBurst)
{
    CEnemy* pTemplate = Template("e", "ai_module CAIMTestCounting { delay 2 } ai_module CAIMTurtle { }");
    CEnemy copy;
    // CopyFrom writes the object it is called on into its argument, so the template here fills
    // copy.
    pTemplate->CopyFrom(copy);
    ASSERT_EQ(copy.m_Modules.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        // Each module is a separate object of the same class, made by the same maker.
        EXPECT_NE(copy.m_Modules[i].get(), pTemplate->m_Modules[i].get());
        EXPECT_EQ(copy.m_Modules[i]->m_pMaker, pTemplate->m_Modules[i]->m_pMaker);
    }
    EXPECT_EQ(copy.m_Modules[0]->m_f32Delay, 2.0f);
    ASSERT_NE(copy.m_pBreakApart, nullptr);
    EXPECT_NE(copy.m_pBreakApart.get(), pTemplate->m_pBreakApart.get());

    // A copy held by value (a spawn point's vector) is deep as well.
    std::vector<CEnemy> held(2, copy);
    // resize adds six default enemies and may move the first two; copy construction, relocation
    // and later assignment must each leave every enemy with its own modules and burst.
    held.resize(8);
    EXPECT_NE(held[0].m_Modules[0].get(), copy.m_Modules[0].get());
    EXPECT_NE(held[0].m_Modules[0].get(), held[1].m_Modules[0].get());
    EXPECT_NE(held[0].m_pBreakApart.get(), copy.m_pBreakApart.get());
    // Assignment gives held[1] fresh clones rather than held[0]'s modules, and keeps the count at
    // two.
    held[1] = held[0];
    EXPECT_NE(held[1].m_Modules[1].get(), held[0].m_Modules[1].get());
    EXPECT_EQ(held[1].m_Modules.size(), 2u);
}

TEST_F(EnemyTest, CopyingAnEnemyOntoItselfChangesNothing)
{
    CEnemy* pTemplate = Template("e", "health 3 ai_module CAIMTestCounting { }");
    CGBoxMeshEffect* pBurst = pTemplate->m_pBreakApart.get();
    // A self-copy must not release the modules or the burst before reading them; the burst keeps
    // its address and health stays 3.
    pTemplate->CopyFrom(*pTemplate);
    EXPECT_EQ(pTemplate->m_Modules.size(), 1u);
    EXPECT_EQ(pTemplate->m_pBreakApart.get(), pBurst);
    EXPECT_EQ(pTemplate->m_f32StatHealth, 3.0f);
}

TEST_F(EnemyTest, ScaleStatsZeroChangesNothingAndTwoScalesEachStatByItsRule)
{
    // stats gives health 4, jump 8, move 10, strength 6 and attack range 1.
    CEnemy* pTemplate = Template("e", "stats 4 8 10 6 1 points 50 Mass 2 scale 3");
    struct Case
    {
        u32 m_u32Steps;
        float m_f32Health, m_f32Jump, m_f32Strength, m_f32Scale, m_f32Mass;
        u32 m_u32Points;
    };
    // Two steps turn health 4 into 12, jump 8 into 9, strength 6 into 9, target scale 3 into 5,
    // mass 2 into 4 and points 50 into 100, while move stays 10; zero steps keep the template's
    // values.
    const Case cases[] = {
        {0, 4, 8, 6, 3, 2, 50},
        {2, 12, 9, 9, 5, 4, 100},
    };
    for (const Case& c : cases)
    {
        CEnemy copy;
        Spawn(copy, *pTemplate, 100.0f, 0.0f);
        copy.ScaleStats(c.m_u32Steps);
        EXPECT_FLOAT_EQ(copy.m_f32StatHealth, c.m_f32Health) << c.m_u32Steps;
        EXPECT_FLOAT_EQ(copy.m_f32MaxHealth, c.m_f32Health) << c.m_u32Steps;
        EXPECT_FLOAT_EQ(copy.m_f32Jump, c.m_f32Jump) << c.m_u32Steps;
        EXPECT_FLOAT_EQ(copy.m_f32Move, 10.0f) << c.m_u32Steps;
        EXPECT_FLOAT_EQ(copy.m_f32Strength, c.m_f32Strength) << c.m_u32Steps;
        EXPECT_FLOAT_EQ(copy.m_f32TargetScale, c.m_f32Scale) << c.m_u32Steps;
        EXPECT_FLOAT_EQ(copy.m_f32Mass, c.m_f32Mass) << c.m_u32Steps;
        // Inverse mass must follow the scaled mass: 1 / 4 after two steps.
        EXPECT_FLOAT_EQ(copy.m_f32InvMass, 1.0f / c.m_f32Mass) << c.m_u32Steps;
        EXPECT_EQ(copy.m_u32Points, c.m_u32Points) << c.m_u32Steps;
        // copy dies at the end of the iteration, but Spawn left its address in the level, so the
        // list is emptied.
        m_Level.m_Objects.clear();
    }
}

TEST_F(EnemyTest, ARespawnedCopyIsScaledFromTheTemplateAgainNotFromItsLastLife)
{
    CEnemy* pTemplate = Template("e", "health 4 Mass 2");
    CEnemy copy;
    Spawn(copy, *pTemplate, 100.0f, 0.0f);
    copy.ScaleStats(2);
    for (int life = 0; life < 3; ++life)
    {
        // ResetFrom brings back the template's health 4 and mass 2 in each life, so two steps give
        // 12 and 4 again instead of compounding to 36 and 8.
        copy.ResetFrom(*pTemplate);
        copy.ScaleStats(2);
        EXPECT_FLOAT_EQ(copy.m_f32MaxHealth, 12.0f) << life;
        EXPECT_FLOAT_EQ(copy.m_f32StatHealth, 12.0f) << life;
        EXPECT_FLOAT_EQ(copy.m_f32Mass, 4.0f) << life;
        EXPECT_FLOAT_EQ(copy.m_f32InvMass, 0.25f) << life;
    }
}

TEST_F(EnemyTest, AResetCopyStartsItsLifeAsTheTemplateDoesWhateverItsModulesChanged)
{
    CEnemy* pTemplate = Template("e", "health 3 points 20 rotation_speeds 0 1 0 enable_smooth_turning False "
                                      "turn_speed 1 ai_module CAIMTestCounting { delay 0.5 }");
    CEnemy copy;
    Spawn(copy, *pTemplate, 100.0f, 0.0f);
    // Spawn has already reset the module once, and its timer starts at its delay.
    EXPECT_EQ(Counting(copy).m_u32Resets, 1u);
    EXPECT_EQ(copy.m_Modules[0]->m_f32Timer, 0.5f);
    // What a life can leave behind: carried, diving, spun, hit, dead.
    copy.m_bMovement = 0;
    copy.m_bFacePath = 0;
    copy.m_bUpright = 0;
    copy.m_bSmoothTurning = 1;
    copy.m_RotationSpeeds = D3DXVECTOR3(6, 0, 0);
    copy.m_bModulesDisabled = 1;
    copy.m_f32StatHealth = -1.0f;
    copy.m_u32Points = 0;
    copy.m_f32TurnLeft = 1.0f;
    copy.m_HitList.push_back(&m_Player);
    copy.m_bDead = 1;
    copy.m_pBreakApart->m_bFinished = true;
    copy.m_pBreakApart->m_fElapsed = 0.7f;

    // Values from the block come back (turn speed 1, no smooth turning, spin (0, 1, 0), health 3,
    // points 20); what a life builds up is cleared, the burst rewinds and the module is reset a
    // second time.
    copy.ResetFrom(*pTemplate);
    EXPECT_TRUE(copy.m_bMovement && copy.m_bFacePath && copy.m_bUpright);
    EXPECT_FALSE(copy.m_bSmoothTurning);
    EXPECT_EQ(copy.m_f32TurnSpeed, 1.0f);
    EXPECT_EQ(copy.m_RotationSpeeds, D3DXVECTOR3(0, 1, 0));
    EXPECT_FALSE(copy.m_bModulesDisabled);
    EXPECT_EQ(copy.m_f32StatHealth, 3.0f);
    EXPECT_EQ(copy.m_u32Points, 20u);
    EXPECT_EQ(copy.m_f32TurnLeft, 0.0f);
    EXPECT_TRUE(copy.m_HitList.empty());
    EXPECT_FALSE(copy.m_bDead);
    EXPECT_FALSE(copy.m_pBreakApart->m_bFinished);
    EXPECT_EQ(copy.m_pBreakApart->m_fElapsed, 0.0f);
    EXPECT_EQ(Counting(copy).m_u32Resets, 2u);
}

// --- Hits ------------------------------------------------------------------------------

TEST_F(EnemyTest, AShotOfThePlayersHurtsOnceUntilTheEnemyIsReset)
{
    CEnemy* pTemplate = Template("e", "health 10");
    CEnemy enemy;
    Spawn(enemy, *pTemplate, 100.0f, 0.0f);
    CProjectile shot;
    Fire(shot, m_Player);
    enemy.OnCollide(&shot);
    // Damage 2 from health 10.
    EXPECT_EQ(enemy.m_f32StatHealth, 8.0f);
    EXPECT_EQ(enemy.m_f32Health, 8.0f) << "the copy the boss bar reads";
    EXPECT_TRUE(enemy.WasHitBy(&shot));
    // The same shot object relaunched from its emitter's pool.
    Fire(shot, m_Player);
    // The hit list holds the shot object, so the relaunched shot is still on it and does no
    // damage.
    enemy.OnCollide(&shot);
    EXPECT_EQ(enemy.m_f32StatHealth, 8.0f);
    enemy.ResetFrom(*pTemplate);
    // The reset empties the hit list and restores health 10, so the same shot hurts once more.
    enemy.OnCollide(&shot);
    EXPECT_EQ(enemy.m_f32StatHealth, 8.0f) << "10 again, then the hit";
}

// Only the player's shots hurt, each once until a reset: an enemy has room
// in its hit list for every shot of the player's pools from the start, and
// no hit in play allocates.
TEST_F(EnemyTest, EveryShotOfThePlayersPoolsHurtsWithoutAllocating)
{
    CEnemy* pTemplate = Template("e", "health 1000");
    CEnemy enemy;
    Spawn(enemy, *pTemplate, 100.0f, 0.0f);
    std::vector<CProjectile> shots((NUM_SHURIKEN_KINDS + NUM_SLASH_LEVELS) * CProjectileEmitter::POOL_SIZE);
    for (CProjectile& shot : shots)
    {
        Fire(shot, m_Player);
    }
    // Counting starts after the shots are fired, so only the hits are measured.
    const u64 u64Before = AllocationsOnThisThread();
    for (CProjectile& shot : shots)
    {
        enemy.OnCollide(&shot);
    }
    EXPECT_EQ(AllocationsOnThisThread() - u64Before, 0u);
    EXPECT_EQ(enemy.m_HitList.size(), shots.size());
    // Each shot is a distinct object, on the hit list once and taking 2 each.
    EXPECT_EQ(enemy.m_f32StatHealth, 1000.0f - 2.0f * static_cast<float>(shots.size()));
}

TEST_F(EnemyTest, WhoFiredAShotAndHowItsStageDeflectsDecideWhetherItHurts)
{
    CLevelObject otherEnemy;
    MakeObject(otherEnemy, LEVEL_OBJECT_ENEMY, 300.0f, 0.0f);
    struct Case
    {
        const char* m_pWhat;
        const char* m_pEnemy;
        const char* m_pStage;
        bool m_bEnemyFires;
        float m_f32Health;
    };
    const Case cases[] = {
        {"the player's shot hurts", "", "", false, 8},
        {"an enemy's shot never does", "", "", true, 10},
        {"a deflector spares a deflectable shot", "deflect_projectiles True", "", false, 10},
        {"but not a shot that cannot be deflected", "deflect_projectiles True", "deflectable False", false, 8},
        {"nor one meant for the player", "deflect_projectiles True", "for_player True", false, 8},
    };
    u32 u32Case = 0;
    for (const Case& c : cases)
    {
        const std::string name = "e" + std::to_string(u32Case++);
        // Every template gets reflect_sound; the case adds deflect_projectiles where it tests a
        // deflector.
        CEnemy* pTemplate = Template(name, std::string("health 10 reflect_sound ping ") + c.m_pEnemy);
        // The case's words are added to a 2-damage stage, so only deflectable and for_player
        // change between cases.
        const CProjectile* pPrototype =
            Prototype(name, std::string("stage { speed 0 length 5 damage 2 ") + c.m_pStage + " }");
        CEnemy enemy;
        Spawn(enemy, *pTemplate, 100.0f, 0.0f);
        CProjectile shot;
        Launch(shot, *pPrototype, 100.0f, 0.0f);
        // otherEnemy is a plain level object of the enemy type.
        shot.m_pOwner = c.m_bEnemyFires ? &otherEnemy : &m_Player;
        enemy.OnCollide(&shot);
        EXPECT_EQ(enemy.m_f32StatHealth, c.m_f32Health) << c.m_pWhat;
        m_Level.m_Objects.clear();
    }
}

TEST_F(EnemyTest, TwoKillingHitsInOneFrameScoreTwiceAndTheNextUpdateKills)
{
    CEnemy* pTemplate = Template("e", "health 3 points 40");
    CEnemy enemy;
    Spawn(enemy, *pTemplate, 100.0f, 0.0f);
    CProjectile first;
    CProjectile second;
    Fire(first, m_Player);
    Fire(second, m_Player);
    // Health 3 drops to 1 after the first hit and to -1 after the second, which scores 40.
    enemy.OnCollide(&first);
    EXPECT_EQ(m_Player.m_u32Score, 0u) << "still alive at 1";
    enemy.OnCollide(&second);
    EXPECT_EQ(m_Player.m_u32Score, 40u);
    CProjectile third;
    Fire(third, m_Player);
    // The enemy is not dead until its next update, so a third hit, at -3, scores its 40 again.
    enemy.OnCollide(&third);
    EXPECT_EQ(m_Player.m_u32Score, 80u);
    EXPECT_FALSE(enemy.m_bDead);
    Frame(enemy, FRAME);
    EXPECT_TRUE(enemy.m_bDead);
}

TEST_F(EnemyTest, OnlyTheSwordsReachHurtsAndNotAgainUntilTheHurtTimeHasPassed)
{
    CEnemy* pTemplate = Template("e", "health 10");
    // Slash damage is read at the player's slash level, 2 here, so a slash deals 3.
    m_Player.m_f32SlashDamage[2] = 3.0f;
    m_Player.m_u32SlashLevel = 2;
    m_Player.m_PathPos.x = 50.0f;
    CEnemy enemy;
    Spawn(enemy, *pTemplate, 100.0f, 0.0f);
    // The player is at 50 and the enemy at 100, so the push away from the player is towards +x.
    enemy.m_vCollisionDir = D3DXVECTOR3(-1.0f, 0.0f, 0.0f);
    m_Player.m_u32CollisionMode = COLLISION_MODE_BODY;
    enemy.OnCollide(&m_Player);
    EXPECT_EQ(enemy.m_f32StatHealth, 10.0f) << "a touch hurts the player, not the enemy";
    m_Player.m_u32CollisionMode = COLLISION_MODE_SLASH;
    enemy.OnCollide(&m_Player);
    EXPECT_EQ(enemy.m_f32StatHealth, 7.0f);
    EXPECT_EQ(enemy.m_f32Health, 7.0f);
    EXPECT_FLOAT_EQ(enemy.m_f32HurtTimer, CEnemy::SLASH_HURT_TIME);
    EXPECT_GT(enemy.m_Velocity.x, 0.0f) << "knocked away from the player";
    // The slash set the hurt timer, so the next slash does nothing until the timer is cleared.
    enemy.OnCollide(&m_Player);
    EXPECT_EQ(enemy.m_f32StatHealth, 7.0f) << "still hurt";
    enemy.m_f32HurtTimer = 0.0f;
    enemy.OnCollide(&m_Player);
    EXPECT_EQ(enemy.m_f32StatHealth, 4.0f);
}

TEST_F(EnemyTest, ThePlayerTakesAnEnemysStrengthAndShotsAskItWhetherItTurnsThemBack)
{
    CEnemy* pTemplate = Template("e", "strength 12 deflect_projectiles True");
    CLevelObject stranger;
    MakeObject(stranger, LEVEL_OBJECT_ENEMY, 100.0f, 0.0f);
    m_Player.m_f32Health = 100.0f;
    m_Player.m_f32MaxHealth = 100.0f;
    // The player loses the enemy's strength: 100 - 12 = 88.
    m_Player.OnCollide(pTemplate);
    EXPECT_EQ(m_Player.m_f32Health, 88.0f);
    m_Player.m_f32HurtTimer = 0.0f;
    m_Player.m_u32State = PLAYER_STAND;
    // A plain level object of the enemy type does no damage, yet still puts the player into
    // PLAYER_HURT.
    m_Player.OnCollide(&stranger);
    EXPECT_EQ(m_Player.m_f32Health, 88.0f) << "not an enemy of this class";
    EXPECT_EQ(m_Player.m_u32State, PLAYER_HURT) << "but it pushes";

    const CProjectile* pSpit = Prototype("spit", "stage { speed 50 length 5 }");
    // The template itself deflects: a shot that hits it stays alive, and one that hits the
    // stranger dies.
    for (CLevelObject* pTarget : {static_cast<CLevelObject*>(pTemplate), &stranger})
    {
        CProjectile shot;
        Launch(shot, *pSpit, 100.0f, 0.0f);
        shot.OnCollide(pTarget);
        EXPECT_EQ(shot.m_bDead != 0, pTarget == &stranger) << "only the enemy turns it back";
    }
}

TEST_F(EnemyTest, ABossHandsItselfToTheInterfaceOnEveryHitAndOthersNever)
{
    // The hook lambda captures nothing, so it records into a static, which is cleared first
    // because statics outlive the test; the fixture restores g_ActorHooks afterwards.
    static std::vector<CEnemy*> s_Bosses;
    s_Bosses.clear();
    g_ActorHooks.m_pSetBoss = [](CEnemy& boss) { s_Bosses.push_back(&boss); };
    CEnemy* pBoss = Template("boss", "health 10 boss True");
    CEnemy* pMinion = Template("minion", "health 10");
    CEnemy boss;
    CEnemy minion;
    Spawn(boss, *pBoss, 100.0f, 0.0f);
    Spawn(minion, *pMinion, 100.0f, 0.0f);
    CProjectile shot;
    Fire(shot, m_Player);
    // A minion's hit and the boss's body touch must not report.
    minion.OnCollide(&shot);
    boss.OnCollide(&m_Player);
    EXPECT_TRUE(s_Bosses.empty()) << "a touch is no hit";
    // Only the shot on the boss reports, once, with the copy's own address.
    boss.OnCollide(&shot);
    ASSERT_EQ(s_Bosses.size(), 1u);
    EXPECT_EQ(s_Bosses[0], &boss);
}

TEST_F(EnemyTest, AnEnemyIsPushedOffAnotherUnlessItThrewItOrEitherIsDeadOrHurt)
{
    CEnemy* pTemplate = Template("e", "health 10");
    struct Case
    {
        const char* m_pWhat;
        std::function<void(CEnemy& self, CEnemy& other)> m_Arrange;
        bool m_bPushed;
    };
    const std::vector<Case> cases = {
        {"pushed", [](CEnemy&, CEnemy&) {}, true},
        {"not by what it threw", [](CEnemy& self, CEnemy& other) { other.m_pThrower = &self; }, false},
        {"not while hurt", [](CEnemy& self, CEnemy&) { self.m_f32HurtTimer = 0.2f; }, false},
        {"not when dead", [](CEnemy& self, CEnemy&) { self.m_bDead = 1; }, false},
        {"not by the dead", [](CEnemy&, CEnemy& other) { other.m_bDead = 1; }, false},
        {"not in physics style B", [](CEnemy& self, CEnemy&) { self.m_ePhysicsStyle = 0; }, false},
    };
    for (const Case& c : cases)
    {
        CEnemy self;
        CEnemy other;
        Spawn(self, *pTemplate, 100.0f, 0.0f);
        // The other enemy is the same template, 5 further along.
        Spawn(other, *pTemplate, 105.0f, 0.0f);
        self.m_vCollisionDir = D3DXVECTOR3(-3, 1, 0);
        c.m_Arrange(self, other);
        self.OnCollide(&other);
        // When pushed, the velocity is exactly the collision direction (-3, 1, 0); otherwise it
        // stays zero. Health stays 10 in all of these cases, so this contact hurts neither enemy.
        EXPECT_EQ(self.m_Velocity, c.m_bPushed ? D3DXVECTOR3(-3, 1, 0) : D3DXVECTOR3(0, 0, 0)) << c.m_pWhat;
        EXPECT_EQ(self.m_f32StatHealth, 10.0f) << c.m_pWhat;
        m_Level.m_Objects.clear();
    }
}

TEST_F(EnemyTest, AKnockBackPushesAwayFromThePlayerUpwardsAndFlashes)
{
    CEnemy* pTemplate = Template("e", "health 10 Mass 2");
    struct Case
    {
        float m_f32PlayerX;
        float m_f32DirY;
        float m_f32VelocityX;
        float m_f32VelocityY;
    };
    // Power 2 at mass 2: the push is D x 7.5; D.x = |3| away from the player,
    // D.y = max(|y|, 5) x 1.5.
    const Case cases[] = {
        {50.0f, 0.0f, 22.5f, 56.25f},
        {150.0f, -8.0f, -22.5f, 90.0f},
        {100.0f, 0.0f, -22.5f, 56.25f},
    };
    // Worked through: x is 3 x 7.5 = 22.5, signed away from the player and negative when the
    // player stands level at 100; y is 5 x 1.5 x 7.5 = 56.25 for y = 0, and 8 x 1.5 x 7.5 = 90 for
    // y = -8; z is 0.5 x 7.5 = 3.75.
    for (const Case& c : cases)
    {
        CEnemy enemy;
        Spawn(enemy, *pTemplate, 100.0f, 0.0f);
        m_Player.m_PathPos.x = c.m_f32PlayerX;
        enemy.m_vCollisionDir = D3DXVECTOR3(-3.0f, c.m_f32DirY, 0.5f);
        enemy.KnockBack(2.0f, -1.0f);
        EXPECT_FLOAT_EQ(enemy.m_Velocity.x, c.m_f32VelocityX) << c.m_f32PlayerX;
        EXPECT_FLOAT_EQ(enemy.m_Velocity.y, c.m_f32VelocityY) << c.m_f32PlayerX;
        EXPECT_FLOAT_EQ(enemy.m_Velocity.z, 3.75f) << c.m_f32PlayerX;
        // Each knock-back here leaves the enemy airborne.
        EXPECT_TRUE(enemy.m_bAirborne);
        // A flash of (0.5 t, 0.1 t, 0) with t = 0.5, fading over t seconds.
        EXPECT_FLOAT_EQ(enemy.GetTint().r, 0.25f);
        EXPECT_FLOAT_EQ(enemy.GetTint().g, 0.05f);
        EXPECT_FLOAT_EQ(enemy.m_f32TintDuration, 0.5f);
        m_Level.m_Objects.clear();
    }
}

// --- Life and death ---------------------------------------------------------------------

TEST_F(EnemyTest, AnEnemyWithoutHealthDiesAtItsFirstUpdateUnhitAndItsBurstStarts)
{
    CEnemy* pTemplate = Template("e", "health 0 ai_module CAIMTestCounting { }");
    CEnemy enemy;
    // Health 0 from the block means it dies at its first update without a single hit.
    Spawn(enemy, *pTemplate, 100.0f, 0.0f);
    Frame(enemy, FRAME);
    EXPECT_TRUE(enemy.m_bDead);
    EXPECT_TRUE(enemy.m_pBreakApart->m_bActive);
    EXPECT_EQ(Counting(enemy).m_u32Updates, 1u) << "the modules run before the death";
    // The counting module still runs on the update after the death.
    Frame(enemy, FRAME);
    EXPECT_EQ(Counting(enemy).m_u32Updates, 2u);
}

TEST_F(EnemyTest, ADeadEnemyLeavesOnceItsBurstEffectsAndModulesAreDone)
{
    CEnemy* pTemplate = Template("e", "health 0 ai_module CAIMTestCounting { }");
    CEnemy enemy;
    Spawn(enemy, *pTemplate, 100.0f, 0.0f);
    // ShouldRemove waits first for the burst, then for any pending module.
    enemy.Kill();
    EXPECT_FALSE(enemy.ShouldRemove()) << "the burst plays";
    enemy.m_pBreakApart->m_bActive = false;
    enemy.m_pBreakApart->m_bFinished = true;
    Counting(enemy).m_bPending = true;
    EXPECT_FALSE(enemy.ShouldRemove()) << "a module's shots fly";
    Counting(enemy).m_bPending = false;
    // The call that allows removal also rewinds the burst flags, so ShouldRemove changes state.
    EXPECT_TRUE(enemy.ShouldRemove());
    EXPECT_FALSE(enemy.m_pBreakApart->m_bFinished) << "ready for the next death";
    EXPECT_FALSE(enemy.m_pBreakApart->m_bActive);
}

TEST_F(EnemyTest, RemovalByDistanceBehindThePlayerAndByFallingFromTheMainPath)
{
    CEnemy* pTemplate = Template("e", "health 5");
    CEnemy* pStayer = Template("stayer", "health 5 scroll_death False");
    CBSpline otherPath;
    otherPath.m_ControlPoints = m_Path.m_ControlPoints;
    otherPath.BuildMidpoints();
    // otherPath is the same curve as m_Path, so the only difference is whether it is the level's
    // main path.
    otherPath.BuildArcTable();
    m_Path.m_f32FallLimit = -100.0f;
    otherPath.m_f32FallLimit = -100.0f;
    m_Level.m_pPath = &m_Path;
    struct Case
    {
        const char* m_pWhat;
        CEnemy* m_pTemplate;
        float m_f32PlayerX;
        float m_f32Y;
        CBSpline* m_pPath;
        bool m_bRemoved;
    };
    // Enemy at 100: with the player at 1100 it is 1000 behind and stays; at 1100.5 it is 1000.5
    // behind and leaves. Without scroll death even 4900 behind stays. The fall test is strict
    // (-100 stays, -100.5 leaves) and only the level's main path counts, so -500 on otherPath
    // stays.
    const Case cases[] = {
        {"1000 behind stays", pTemplate, 1100.0f, 0.0f, &m_Path, false},
        {"further behind leaves", pTemplate, 1100.5f, 0.0f, &m_Path, true},
        {"far ahead stays", pTemplate, -5000.0f, 0.0f, &m_Path, false},
        {"without scroll death it stays", pStayer, 5000.0f, 0.0f, &m_Path, false},
        {"below the main path's limit leaves", pStayer, 100.0f, -100.5f, &m_Path, true},
        {"at the limit stays", pStayer, 100.0f, -100.0f, &m_Path, false},
        {"below another path's limit stays", pStayer, 100.0f, -500.0f, &otherPath, false},
    };
    for (const Case& c : cases)
    {
        CEnemy enemy;
        Spawn(enemy, *c.m_pTemplate, 100.0f, c.m_f32Y);
        enemy.m_pPath = c.m_pPath;
        m_Player.m_PathPos.x = c.m_f32PlayerX;
        EXPECT_EQ(enemy.ShouldRemove(), c.m_bRemoved) << c.m_pWhat;
        m_Level.m_Objects.clear();
    }
    // m_Level.m_pPath pointed at m_Path only for this test.
    m_Level.m_pPath = nullptr;
}

TEST_F(EnemyTest, AnEnemyGrowsInToItsTargetScale)
{
    CEnemy* pTemplate = Template("e", "health 5 scale 2");
    CEnemy enemy;
    Spawn(enemy, *pTemplate, 100.0f, 0.0f);
    enemy.m_fScale = 0.1f;
    // From 0.1 the first half second reaches 1.6, and the world matrix's y scale follows; the
    // second half second ends at the target 2, not beyond.
    Frame(enemy, 0.5f);
    EXPECT_FLOAT_EQ(enemy.m_fScale, 1.6f);
    EXPECT_FLOAT_EQ(enemy.m_WorldMtx._22, 1.6f);
    Frame(enemy, 0.5f);
    EXPECT_FLOAT_EQ(enemy.m_fScale, 2.0f);
}

// --- Turning -----------------------------------------------------------------------------

TEST_F(EnemyTest, AFlipOnASlopedPathTurnsTheEnemyOnTheSpotAndThenFacesThePathAgain)
{
    // A steep path: its tangents have a large y and are not of length 1.
    m_Path.m_ControlPoints = {{0, 0, 0}, {1000, 800, 0}, {2000, 1600, 0}};
    // The old samples are dropped so the table is built only from the new steep points.
    m_Path.m_ArcSamples.clear();
    m_Path.BuildMidpoints();
    m_Path.BuildArcTable();
    CEnemy* pTemplate = Template("e", "health 5 Gravity False turn_speed 3.14159265");
    CEnemy enemy;
    // Placed airborne with gravity off, so it stays where it was put; one frame updates it before
    // the flip.
    Spawn(enemy, *pTemplate, 500.0f, 0.0f, true);
    Frame(enemy, FRAME);
    enemy.m_bFlipped = 1;
    enemy.TurnAround(true, enemy.m_Direction);
    // Tangents with a large y and a length other than 1 must still give a finite turn of half a
    // full turn.
    EXPECT_TRUE(std::isfinite(enemy.m_f32TurnLeft));
    EXPECT_NEAR(enemy.m_f32TurnLeft, TWO_PI / 2.0f, 1e-3f);
    EXPECT_FALSE(enemy.m_bFacePath);
    // The turn runs at the block's speed, negative here, and facing the path stays off until the
    // turn ends.
    EXPECT_FLOAT_EQ(enemy.m_RotationSpeeds.y, -3.14159265f);
    int frames = 0;
    while (!enemy.m_bFacePath && frames < 200)
    {
        Frame(enemy, 0.1f);
        ++frames;
    }
    // pi rad at pi rad a second takes 1 second, which is 10 frames of 0.1; the spin is zeroed when
    // facing the path resumes.
    EXPECT_NEAR(frames, 10, 1) << "half a turn at half a turn a second";
    EXPECT_EQ(enemy.m_RotationSpeeds.y, 0.0f);
}

TEST_F(EnemyTest, AnIdleEnemyKeepsTheSpinOfItsBlock)
{
    CEnemy* pTemplate = Template("e", "health 5 Gravity False rotation_speeds 0 2 0");
    CEnemy enemy;
    Spawn(enemy, *pTemplate, 100.0f, 0.0f, true);
    for (int i = 0; i < 5; ++i)
    {
        Frame(enemy, FRAME);
    }
    // Five idle frames leave the block's spin of 2, and the enemy still faces the path.
    EXPECT_EQ(enemy.m_RotationSpeeds.y, 2.0f);
    EXPECT_TRUE(enemy.m_bFacePath);
}
} // namespace

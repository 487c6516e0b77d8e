// The player's life: items, damage from enemies and shots with knock-back
// and a time without damage, the red flash, lives and continues at death,
// and the reset for a respawn.

#include "ArmedPlayerFixture.h"

#include "actors/Enemy.h"
#include "world/Item.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The items, enemies and shots live in vectors of unique_ptr, so each object stays at the same
// address for the whole test even as the vectors grow, and OnCollide can be handed a pointer to
// it.
class PlayerLifeTest : public ArmedPlayerFixture
{
protected:
    // Sources 10 units behind or ahead of the player; the side decides which way a knock-back
    // pushes.
    static constexpr float BEHIND = START_X - 10.0f;
    static constexpr float AHEAD = START_X + 10.0f;

    void SetUp() override
    {
        ArmedPlayerFixture::SetUp();
        // A damage effect to watch: "trail" runs until stopped.
        m_pPlayer->m_Effects[EVENT_DAMAGE] = *Find<CEffect>("trail");
        // The damage effect is attached to the centre; "trail" keeps m_bPlaying true until it is
        // stopped, so the checks can read it.
        m_pPlayer->m_EffectAttach[EVENT_DAMAGE] = EFFECT_ATTACH_CENTER;
        m_pPlayer->m_Effects[EVENT_DESTROY] = *Find<CEffect>("trail");
    }

    // OnCollide is called directly, so the item need not lie near the player; type and value are
    // set after MakeObject.
    CItem& Item(u32 u32Type, f32 f32Value)
    {
        m_Items.push_back(std::make_unique<CItem>());
        CItem& item = *m_Items.back();
        MakeObject(item, LEVEL_OBJECT_ITEM, 100.0f, 20.0f);
        item.m_u32ItemType = u32Type;
        item.m_f32Value = f32Value;
        return item;
    }

    // Only s matters for the push: an enemy behind the player pushes it forward.
    CEnemy& Enemy(f32 f32Strength, float s)
    {
        m_Enemies.push_back(std::make_unique<CEnemy>());
        CEnemy& enemy = *m_Enemies.back();
        MakeObject(enemy, LEVEL_OBJECT_ENEMY, s, 20.0f);
        enemy.m_f32Strength = f32Strength;
        return enemy;
    }

    // A shot of a one-stage prototype with that damage, flying at the
    // velocity, from a distance s along the path.
    CProjectile& Shot(float f32Damage, bool bForPlayer, float f32VelocityX, float s = BEHIND)
    {
        // The name comes from the count of shots so far, so each shot gets its own prototype with
        // its own damage.
        const std::string name = "shot" + std::to_string(m_Shots.size());
        const CProjectile* pPrototype =
            Prototype(name, "stage { speed 50 length 5 damage " + std::to_string(f32Damage) +
                                (bForPlayer ? " for_player True" : "") + " }");
        m_Shots.push_back(std::make_unique<CProjectile>());
        CProjectile& shot = *m_Shots.back();
        // The velocity is set after Launch so the knock-back sees the given direction, not the
        // prototype's speed of 50.
        Launch(shot, *pPrototype, s, 20.0f);
        shot.m_Velocity = D3DXVECTOR3(f32VelocityX, 0.0f, 0.0f);
        return shot;
    }

    // The player at the end of its knock-back, ready to be hurt again as
    // soon as the hurt timer allows.
    void Land()
    {
        // Clears the hurt state and the motion but not the hurt timer; each test sets the timer
        // itself.
        m_pPlayer->m_u32State = PLAYER_STAND;
        m_pPlayer->m_Velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }

    std::vector<std::unique_ptr<CItem>> m_Items;
    std::vector<std::unique_ptr<CEnemy>> m_Enemies;
    std::vector<std::unique_ptr<CProjectile>> m_Shots;
};

TEST_F(PlayerLifeTest, ItemsGiveWhatTheirTypeSaysWithinTheLimits)
{
    struct Case
    {
        const char* m_pWhat;
        u32 m_u32Type;
        f32 m_f32Value;
        // Before and after: health, lives, score, star kind, slash level.
        f32 m_f32Health;
        u32 m_u32Lives, m_u32Score, m_u32Kind, m_u32Level;
        f32 m_f32HealthAfter;
        u32 m_u32LivesAfter, m_u32ScoreAfter, m_u32KindAfter, m_u32LevelAfter;
    };
    // Traced: 50 + 30 health = 80; 90 + 30 stops at 100. A life of 1.9 adds 1 (truncated), 4 + 3
    // stops at 5, 1 − 2 stops at 0. 100 + 12.9 points = 112, −500 stops at 0, 1e20 stops at
    // 4294967295. Style 2.7 gives kind 2; 4.0 and −1.0 leave kind 1. Slash up adds one level
    // whatever the value and stops at 3.
    const Case cases[] = {
        {"health", ITEM_HEALTH, 30.0f, 50.0f, 3, 0, 0, 0, 80.0f, 3, 0, 0, 0},
        {"health up to the maximum", ITEM_HEALTH, 30.0f, 90.0f, 3, 0, 0, 0, 100.0f, 3, 0, 0, 0},
        {"energy gives nothing", ITEM_ENERGY, 30.0f, 50.0f, 3, 0, 0, 0, 50.0f, 3, 0, 0, 0},
        {"life", ITEM_LIFE, 1.9f, 50.0f, 3, 0, 0, 0, 50.0f, 4, 0, 0, 0},
        {"lives up to five", ITEM_LIFE, 3.0f, 50.0f, 4, 0, 0, 0, 50.0f, 5, 0, 0, 0},
        {"a negative life takes lives, down to none", ITEM_LIFE, -2.0f, 50.0f, 1, 0, 0, 0, 50.0f, 0, 0, 0, 0},
        {"points, truncated", ITEM_POINTS, 12.9f, 50.0f, 3, 100, 0, 0, 50.0f, 3, 112, 0, 0},
        {"negative points, down to none", ITEM_POINTS, -500.0f, 50.0f, 3, 100, 0, 0, 50.0f, 3, 0, 0, 0},
        {"a huge score stops at its top", ITEM_POINTS, 1e20f, 50.0f, 3, 100, 0, 0, 50.0f, 3, 4294967295u, 0, 0},
        {"style sets the star kind", ITEM_STYLE, 2.7f, 50.0f, 3, 0, 0, 0, 50.0f, 3, 0, 2, 0},
        {"a style beyond the kinds is ignored", ITEM_STYLE, 4.0f, 50.0f, 3, 0, 1, 0, 50.0f, 3, 0, 1, 0},
        {"a negative style is ignored", ITEM_STYLE, -1.0f, 50.0f, 3, 0, 1, 0, 50.0f, 3, 0, 1, 0},
        {"slash up", ITEM_SLASH_UP, 0.0f, 50.0f, 3, 0, 0, 1, 50.0f, 3, 0, 0, 2},
        {"slash up stays at three", ITEM_SLASH_UP, 5.0f, 50.0f, 3, 0, 0, 3, 50.0f, 3, 0, 0, 3},
        {"an unknown type gives nothing", 6, 30.0f, 50.0f, 3, 10, 1, 1, 50.0f, 3, 10, 1, 1},
    };
    for (const Case& c : cases)
    {
        // All five fields are set anew for each case, so no case inherits what the previous item
        // left.
        m_pPlayer->m_f32Health = c.m_f32Health;
        m_pPlayer->m_u32Lives = c.m_u32Lives;
        m_pPlayer->m_u32Score = c.m_u32Score;
        m_pPlayer->m_u32ShurikenKind = c.m_u32Kind;
        m_pPlayer->m_u32SlashLevel = c.m_u32Level;
        // A new item for each case; m_Items keeps it alive past this call.
        m_pPlayer->OnCollide(&Item(c.m_u32Type, c.m_f32Value));
        EXPECT_FLOAT_EQ(m_pPlayer->m_f32Health, c.m_f32HealthAfter) << c.m_pWhat;
        EXPECT_EQ(m_pPlayer->m_u32Lives, c.m_u32LivesAfter) << c.m_pWhat;
        EXPECT_EQ(m_pPlayer->m_u32Score, c.m_u32ScoreAfter) << c.m_pWhat;
        EXPECT_EQ(m_pPlayer->m_u32ShurikenKind, c.m_u32KindAfter) << c.m_pWhat;
        EXPECT_EQ(m_pPlayer->m_u32SlashLevel, c.m_u32LevelAfter) << c.m_pWhat;
        // No item starts the hurt timer.
        EXPECT_EQ(m_pPlayer->m_f32HurtTimer, 0.0f) << c.m_pWhat;
    }
}

TEST_F(PlayerLifeTest, AnEnemyHurtsKnocksBackAndLeavesTheHurtTimeWithoutDamage)
{
    // Strength 15 takes the starting 100 health down to 85; the push does not depend on that
    // strength.
    CEnemy& enemy = Enemy(15.0f, BEHIND);
    m_pPlayer->OnCollide(&enemy);
    EXPECT_FLOAT_EQ(m_pPlayer->m_f32Health, 85.0f);
    EXPECT_EQ(m_pPlayer->m_u32State, PLAYER_HURT);
    // The push is +x because the enemy is behind; (160, 80) is also what KnockBack gives for a
    // strength of 200 in the test below.
    EXPECT_EQ(m_pPlayer->m_Velocity, D3DXVECTOR3(160.0f, 80.0f, 0.0f)) << "away from the enemy behind";
    EXPECT_EQ(m_pPlayer->m_f32HurtTimer, 1.5f);
    EXPECT_TRUE(m_pPlayer->m_Effects[EVENT_DAMAGE].m_bPlaying);

    // While knocked back nothing reaches the player, items included.
    m_pPlayer->m_f32HurtTimer = 0.0f;
    // With the timer at 0, only the PLAYER_HURT state can block these, and all three are ignored:
    // health stays 85 and score stays 0.
    m_pPlayer->OnCollide(&enemy);
    m_pPlayer->OnCollide(&Item(ITEM_POINTS, 100.0f));
    m_pPlayer->OnCollide(&Shot(5.0f, true, 50.0f));
    EXPECT_FLOAT_EQ(m_pPlayer->m_f32Health, 85.0f);
    EXPECT_EQ(m_pPlayer->m_u32Score, 0u);

    // Landed, within the hurt time: enemies and ordinary shots do nothing,
    // a shot meant for the player still gets through.
    Land();
    // Half a second of the 1.5 s hurt time is left.
    m_pPlayer->m_f32HurtTimer = 0.5f;
    m_pPlayer->OnCollide(&enemy);
    m_pPlayer->OnCollide(&Shot(10.0f, false, 50.0f));
    EXPECT_FLOAT_EQ(m_pPlayer->m_f32Health, 85.0f);
    EXPECT_EQ(m_pPlayer->m_u32State, PLAYER_STAND);
    // A for_player shot of 5 takes health from 85 to 80, restarts the timer and leaves the state
    // alone.
    m_pPlayer->OnCollide(&Shot(5.0f, true, 50.0f));
    EXPECT_FLOAT_EQ(m_pPlayer->m_f32Health, 80.0f);
    EXPECT_EQ(m_pPlayer->m_u32State, PLAYER_STAND) << "no knock-back";
    EXPECT_EQ(m_pPlayer->m_f32HurtTimer, 1.5f) << "but hurt";

    // A harmless enemy pushes all the same, and leaves no hurt time.
    Land();
    m_pPlayer->m_f32HurtTimer = 0.0f;
    // Strength 0 from ahead: pushed back (−160) and not hurt; health and timer stay as they were.
    m_pPlayer->OnCollide(&Enemy(0.0f, AHEAD));
    EXPECT_EQ(m_pPlayer->m_u32State, PLAYER_HURT);
    EXPECT_EQ(m_pPlayer->m_Velocity, D3DXVECTOR3(-160.0f, 80.0f, 0.0f));
    EXPECT_EQ(m_pPlayer->m_f32HurtTimer, 0.0f);
    EXPECT_FLOAT_EQ(m_pPlayer->m_f32Health, 80.0f);
}

TEST_F(PlayerLifeTest, ShotsHurtFromTheirFlightNegativeDamageHealsAndTheSlashReachTakesNoHarm)
{
    // A shot from behind that flies backwards pushes the way it flies.
    m_pPlayer->OnCollide(&Shot(20.0f, false, -50.0f, BEHIND));
    // The shot is behind but flies at −50, so the push follows its flight: −160, and health 100 −
    // 20 = 80.
    EXPECT_FLOAT_EQ(m_pPlayer->m_f32Health, 80.0f);
    EXPECT_EQ(m_pPlayer->m_Velocity, D3DXVECTOR3(-160.0f, 80.0f, 0.0f));

    // A healing shot heals up to the maximum, quietly.
    Land();
    // The timer and the damage effect are cleared so the checks below show the heal started
    // neither one.
    m_pPlayer->m_f32HurtTimer = 0.0f;
    m_pPlayer->m_Effects[EVENT_DAMAGE].Stop();
    // Damage of −50 heals 80 to 130, which stops at 100.
    m_pPlayer->OnCollide(&Shot(-50.0f, false, 50.0f));
    EXPECT_FLOAT_EQ(m_pPlayer->m_f32Health, 100.0f);
    EXPECT_EQ(m_pPlayer->m_u32State, PLAYER_STAND);
    EXPECT_EQ(m_pPlayer->m_f32HurtTimer, 0.0f);
    EXPECT_FALSE(m_pPlayer->m_Effects[EVENT_DAMAGE].m_bPlaying);

    // A harmless shot does nothing at all.
    m_pPlayer->OnCollide(&Shot(0.0f, false, 50.0f));
    EXPECT_EQ(m_pPlayer->m_u32State, PLAYER_STAND);

    // What the sword's reach met does no harm; an item still counts.
    m_pPlayer->m_u32CollisionMode = COLLISION_MODE_SLASH;
    // In COLLISION_MODE_SLASH a shot and an enemy of 20 each leave health at 100.
    m_pPlayer->OnCollide(&Shot(20.0f, false, 50.0f));
    m_pPlayer->OnCollide(&Enemy(20.0f, BEHIND));
    EXPECT_FLOAT_EQ(m_pPlayer->m_f32Health, 100.0f);
    // The score is still 0 here, so the item's 7 points show on their own.
    m_pPlayer->OnCollide(&Item(ITEM_POINTS, 7.0f));
    EXPECT_EQ(m_pPlayer->m_u32Score, 7u);
}

TEST_F(PlayerLifeTest, TheKnockBackPushesAwayAndShowsWhetherItPushesTheWayThePlayerFaces)
{
    struct Case
    {
        const char* m_pWhat;
        bool m_bProjectile;
        float m_f32SourceAhead; // of the player
        float m_f32SourceVelocity;
        bool m_bFlipped;
        float m_f32Push;
        u32 m_u32Set;
    };
    // Push: +160 from behind and −160 from ahead or level, except a moving shot, whose own
    // velocity sets the sign. Set 7 when the push runs the way the player faces (forward and +, or
    // flipped and −), set 8 otherwise; for example, behind and flipped gives +160 against the
    // facing, so set 8.
    const Case cases[] = {
        {"source behind, facing forward", false, -10.0f, 0.0f, false, 160.0f, 7},
        {"source ahead, facing forward", false, 10.0f, 0.0f, false, -160.0f, 8},
        {"source behind, facing back", false, -10.0f, 0.0f, true, 160.0f, 8},
        {"source ahead, facing back", false, 10.0f, 0.0f, true, -160.0f, 7},
        {"level with it counts as ahead", false, 0.0f, 0.0f, false, -160.0f, 8},
        {"a shot pushes the way it flies", true, -10.0f, -30.0f, false, -160.0f, 8},
        {"a still shot pushes away from it", true, 10.0f, 0.0f, true, -160.0f, 7},
        {"an enemy's velocity does not count", false, -10.0f, -30.0f, false, 160.0f, 7},
    };
    for (const Case& c : cases)
    {
        // A plain CLevelObject; only its type, position and velocity matter to KnockBack.
        CLevelObject source;
        const u32 u32Type = c.m_bProjectile ? LEVEL_OBJECT_PROJECTILE : LEVEL_OBJECT_ENEMY;
        MakeObject(source, u32Type, START_X + c.m_f32SourceAhead, 20.0f);
        source.m_Velocity = D3DXVECTOR3(c.m_f32SourceVelocity, 0.0f, 0.0f);
        // Set 0 before each case, so the set checked is the one KnockBack chose, not the one left
        // over from the last case.
        m_pPlayer->SetAnimation(0, 0.0f);
        m_pPlayer->m_bFlipped = c.m_bFlipped ? 1 : 0;
        // A combined state, to show that KnockBack replaces the whole state with PLAYER_HURT.
        m_pPlayer->m_u32State = PLAYER_RUN | PLAYER_SLASH;
        m_pPlayer->KnockBack(&source, 200.0f);
        EXPECT_EQ(m_pPlayer->m_Velocity, D3DXVECTOR3(c.m_f32Push, 80.0f, 0.0f)) << c.m_pWhat;
        EXPECT_EQ(m_pPlayer->m_u32AnimSet, c.m_u32Set) << c.m_pWhat;
        EXPECT_EQ(m_pPlayer->m_u32State, PLAYER_HURT) << c.m_pWhat;
    }
    CLevelObject source;
    MakeObject(source, LEVEL_OBJECT_ENEMY, BEHIND, 20.0f);
    m_pPlayer->KnockBack(&source, 50.0f);
    // Strength 50 gives (40, 20), a quarter of strength 200's (160, 80): x is 0.8 and y 0.4 of the
    // strength.
    EXPECT_EQ(m_pPlayer->m_Velocity, D3DXVECTOR3(40.0f, 20.0f, 0.0f)) << "scaled by the strength";
}

TEST_F(PlayerLifeTest, TheHurtFlashPulsesRedWhileTheHurtTimerRuns)
{
    struct Case
    {
        DWORD m_dwClockMs;
        float m_f32HurtTimer;
        D3DXCOLOR m_Tint;
    };
    // In each case green and blue are red − 0.1 and alpha is −red: 0.64007 gives 0.54007 and
    // −0.64007. At the trough red and alpha stay 0 while green and blue go to −0.1; with the timer
    // at 0 all four are 0.
    const Case cases[] = {
        {5040, 1.0f, {0.64007f, 0.54007f, 0.54007f, -0.64007f}}, // 0.5 sin(403.2) + 0.2
        {5060, 0.2f, {0.42441f, 0.32441f, 0.32441f, -0.42441f}},
        {5000, 1.0f, {0.0f, -0.1f, -0.1f, 0.0f}}, // the sine's trough stays at 0
        {5040, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}},   // no timer, no tint
    };
    for (const Case& c : cases)
    {
        m_Ticks.Set(1000 + c.m_dwClockMs);
        m_pPlayer->m_f32HurtTimer = c.m_f32HurtTimer;
        m_pPlayer->UpdateHurtFlash();
        // A tolerance of 1e-3 absorbs float error in the sine.
        EXPECT_NEAR(m_pPlayer->m_Tint.r, c.m_Tint.r, 1e-3f) << c.m_dwClockMs << " ms";
        EXPECT_NEAR(m_pPlayer->m_Tint.g, c.m_Tint.g, 1e-3f) << c.m_dwClockMs << " ms";
        EXPECT_NEAR(m_pPlayer->m_Tint.b, c.m_Tint.b, 1e-3f) << c.m_dwClockMs << " ms";
        EXPECT_NEAR(m_pPlayer->m_Tint.a, c.m_Tint.a, 1e-3f) << c.m_dwClockMs << " ms";
    }
}

TEST_F(PlayerLifeTest, SixteenDeathsSpendLivesThenContinuesThenGoToTheMainMenu)
{
    struct Death
    {
        const char* m_pMenu;
        u32 m_u32Lives;
        u32 m_u32Continues;
    };
    // Lives go 2, 1, 0; the death at 0 lives opens "continue", gives 3 lives back and spends a
    // continue; once lives and continues are both 0, the next death opens "main" and both stay 0.
    const Death deaths[16] = {
        {"player-death", 2, 3}, {"player-death", 1, 3}, {"player-death", 0, 3}, {"continue", 3, 2},
        {"player-death", 2, 2}, {"player-death", 1, 2}, {"player-death", 0, 2}, {"continue", 3, 1},
        {"player-death", 2, 1}, {"player-death", 1, 1}, {"player-death", 0, 1}, {"continue", 3, 0},
        {"player-death", 2, 0}, {"player-death", 1, 0}, {"player-death", 0, 0}, {"main", 0, 0},
    };
    for (int i = 0; i < 16; ++i)
    {
        // Reset clears m_bDead but keeps lives and continues, so each Die counts; without it, Die
        // on a dead player does nothing.
        m_pPlayer->Reset();
        m_pPlayer->Die();
        EXPECT_TRUE(m_pPlayer->m_bDead) << "death " << i + 1;
        EXPECT_EQ(PendingMenuName(), deaths[i].m_pMenu) << "death " << i + 1;
        EXPECT_EQ(m_pPlayer->m_u32Lives, deaths[i].m_u32Lives) << "death " << i + 1;
        EXPECT_EQ(m_pPlayer->m_u32Continues, deaths[i].m_u32Continues) << "death " << i + 1;
    }
}

TEST_F(PlayerLifeTest, DeathStartsTheDestroyEffectOnceAndFadesTheMoveAndAuraEffects)
{
    m_pPlayer->m_Effects[EVENT_MOVE] = *Find<CEffect>("trail");
    m_pPlayer->m_Effects[EVENT_AURA] = *Find<CEffect>("trail");
    for (u32 u32Slot : {EVENT_MOVE, EVENT_AURA})
    {
        // Started so the death has running systems to fade.
        m_pPlayer->StartEventEffect(u32Slot, EFFECT_ATTACH_CENTER, true);
    }
    // Attached to the feet, so the destroy effect should follow m_PositionMtx.
    m_pPlayer->m_EffectAttach[EVENT_DESTROY] = EFFECT_ATTACH_FEET;
    m_pPlayer->Die();
    EXPECT_TRUE(m_pPlayer->m_Effects[EVENT_DESTROY].m_bPlaying);
    // Every particle system of the move and aura slots is fading, not stopped.
    EXPECT_EQ(m_pPlayer->m_Effects[EVENT_DESTROY].m_pAttachMatrix, &m_pPlayer->m_PositionMtx) << "follows the feet";
    for (u32 u32Slot : {EVENT_MOVE, EVENT_AURA})
    {
        for (const CParticleSystem& system : m_pPlayer->m_Effects[u32Slot].m_ParticleSystems)
        {
            EXPECT_TRUE(system.m_bFading) << "slot " << u32Slot;
        }
    }

    // A second call while dead does not start it again.
    m_pPlayer->m_Effects[EVENT_DESTROY].Stop();
    // The player is still dead, so the stopped destroy effect is not played again.
    m_pPlayer->Die();
    EXPECT_FALSE(m_pPlayer->m_Effects[EVENT_DESTROY].m_bPlaying);
}

TEST_F(PlayerLifeTest, ResetKeepsScoreLivesAndStarKindAndStartsAfreshAtTheRespawnPoint)
{
    m_Level.m_StartingPoint = D3DXVECTOR3(10.0f, 5.0f, 0.0f);
    m_Level.m_RespawnPoints = {D3DXVECTOR3(100.0f, 30.0f, 0.0f), D3DXVECTOR3(300.0f, 40.0f, 0.0f)};
    // The respawn point is chosen by this x: 250 picks 100, because 300 lies beyond it.
    m_pPlayer->m_LastGroundPos = D3DXVECTOR3(250.0f, 0.0f, 0.0f);
    m_pPlayer->m_u32Score = 1234;
    m_pPlayer->m_u32Lives = 1;
    m_pPlayer->m_u32Continues = 2;
    m_pPlayer->m_u32ShurikenKind = SHURIKEN_EXPLOSIVE;
    m_pPlayer->m_u32SlashLevel = 3;
    // Negative health, a slash timer, the hurt state and a playing sword effect are all set so
    // Reset has them to clear.
    m_pPlayer->m_f32Health = -5.0f;
    m_pPlayer->m_f32SlashTimer = 0.3f;
    m_pPlayer->m_u32State = PLAYER_HURT;
    m_pPlayer->m_bFlipped = 1;
    m_pPlayer->m_bCanDoubleJump = false;
    m_pPlayer->m_bDead = 1;
    m_pPlayer->m_bKeepOnScreen = 0;
    m_pPlayer->m_Controls[CONTROL_SHURIKEN].m_f32LockOut = 0.5f;
    m_pPlayer->m_Controls[CONTROL_JUMP].m_bHeld = true;
    m_pPlayer->SetAnimation(8, 0.0f);
    m_pPlayer->m_SwordEffect = *Find<CEffect>("trail");
    m_pPlayer->m_SwordEffect.Play();

    m_pPlayer->Reset();
    // Score, lives, continues and star kind survive; slash level, health, state, facing, animation
    // and controls start afresh.
    EXPECT_EQ(m_pPlayer->m_PathPos, D3DXVECTOR3(100.0f, 30.0f, 0.0f)) << "the last respawn point at or before 250";
    EXPECT_EQ(m_pPlayer->m_u32Score, 1234u);
    EXPECT_EQ(m_pPlayer->m_u32Lives, 1u);
    EXPECT_EQ(m_pPlayer->m_u32Continues, 2u);
    EXPECT_EQ(m_pPlayer->m_u32ShurikenKind, SHURIKEN_EXPLOSIVE);
    EXPECT_EQ(m_pPlayer->m_u32SlashLevel, 0u);
    EXPECT_EQ(m_pPlayer->m_f32Health, 100.0f);
    EXPECT_EQ(m_pPlayer->m_f32SlashTimer, 0.0f);
    EXPECT_EQ(m_pPlayer->m_u32State, PLAYER_STAND);
    EXPECT_EQ(m_pPlayer->m_bFlipped, 0);
    EXPECT_TRUE(m_pPlayer->m_bCanDoubleJump);
    EXPECT_EQ(m_pPlayer->m_bDead, 0);
    EXPECT_EQ(m_pPlayer->m_bKeepOnScreen, 1);
    EXPECT_EQ(m_pPlayer->m_u32AnimSet, 0u);
    EXPECT_FALSE(m_pPlayer->m_SwordEffect.m_bPlaying);
    for (u32 i = 0; i < NUM_CONTROLS; ++i)
    {
        const ControlState& control = m_pPlayer->m_Controls[i];
        EXPECT_EQ(control.m_f32LockOut, 0.0f) << "control " << i;
        EXPECT_FALSE(control.m_bHeld) << "control " << i;
        // Only the back and forward controls get a 0.05 double-tap window after Reset.
        const bool bDirection = i == CONTROL_BACK || i == CONTROL_FORWARD;
        EXPECT_EQ(control.m_f32DoubleTapWindow, bDirection ? 0.05f : 0.0f) << "control " << i;
    }

    // Before the first respawn point: the level's start.
    m_pPlayer->m_LastGroundPos = D3DXVECTOR3(50.0f, 0.0f, 0.0f);
    // An x of 50 lies before the first respawn point at 100, so the level's starting point is
    // used.
    m_pPlayer->Reset();
    EXPECT_EQ(m_pPlayer->m_PathPos, D3DXVECTOR3(10.0f, 5.0f, 0.0f));
}

TEST_F(PlayerLifeTest, AShotThatDiesOnThePlayerAddsItsPointsToTheScore)
{
    const CProjectile* pPrototype = Prototype("bonus", "stage { speed 50 length 5 } points 25");
    CProjectile shot;
    Launch(shot, *pPrototype, 90.0f, 20.0f);
    m_pPlayer->m_u32Score = 10;
    // The shot's 25 points are added to the player's 10, giving 35.
    shot.OnCollide(m_pPlayer);
    EXPECT_EQ(m_pPlayer->m_u32Score, 35u);

    // Not past the largest score.
    m_pPlayer->m_u32Score = 4294967290u;
    // The same shot is launched again for a second collision; 4294967290 + 25 stops at 4294967295.
    Launch(shot, *pPrototype, 90.0f, 20.0f);
    shot.OnCollide(m_pPlayer);
    EXPECT_EQ(m_pPlayer->m_u32Score, 4294967295u);
}

TEST_F(PlayerLifeTest, ASlashingPlayerTurnsAnEnemyShotBack)
{
    const CProjectile* pPrototype = Prototype("spit", "stage { speed 50 length 5 }");
    CEnemy& enemy = Enemy(0.0f, BEHIND);
    CProjectile shot;
    Launch(shot, *pPrototype, START_X - 5.0f, 20.0f);
    shot.m_pOwner = &enemy;
    // A crouching slash, with the shot at START_X − 5 and owned by the enemy.
    m_pPlayer->m_u32State = PLAYER_CROUCH_SLASH;
    shot.OnCollide(m_pPlayer);
    // The shot lives on and now belongs to the player.
    EXPECT_FALSE(shot.m_bDead);
    EXPECT_EQ(shot.m_pOwner, m_pPlayer);
}

TEST_F(PlayerLifeTest, InItsFramesAHitPlayerFlashesForTheHurtTimeAndAPlayerOutOfHealthDiesAndIsRemoved)
{
    // Strength 30 leaves 70 health and a hurt time of 1.5 s.
    m_pPlayer->OnCollide(&Enemy(30.0f, BEHIND));
    bool bFlashed = false;
    // 70 frames stay under the 1.5 s hurt time, so the flash runs on every one of them.
    for (int i = 0; i < 70; ++i) // 1.4 s
    {
        Frame();
        // Any frame with red above 0 counts, since the sine's trough gives a red of 0 on some
        // frames.
        bFlashed = bFlashed || m_pPlayer->m_Tint.r > 0.0f;
        EXPECT_EQ(m_pPlayer->m_Tint.r, -m_pPlayer->m_Tint.a) << "frame " << i;
    }
    EXPECT_TRUE(bFlashed);
    // 10 more frames bring the total to 1.6 s, past the 1.5 s hurt time, so the timer and tint are
    // back to 0.
    Frames(10);
    EXPECT_EQ(m_pPlayer->m_f32HurtTimer, 0.0f);
    EXPECT_EQ(m_pPlayer->m_Tint, D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(PendingMenuName(), "");

    // Brief effects only, so that the death's end can be seen.
    m_pPlayer->m_Effects[EVENT_DAMAGE] = *Find<CEffect>("puff");
    m_pPlayer->m_Effects[EVENT_DESTROY] = *Find<CEffect>("puff");
    // A health of 0 is enough for the next frame to kill the player.
    m_pPlayer->m_f32Health = 0.0f;
    Frame();
    EXPECT_TRUE(m_pPlayer->m_bDead);
    EXPECT_EQ(m_pPlayer->m_u32Lives, 2u);
    // A first death from 3 lives leaves 2 and opens the "player-death" menu.
    EXPECT_EQ(PendingMenuName(), "player-death");
    EXPECT_TRUE(m_pPlayer->m_Effects[EVENT_DESTROY].m_bPlaying);
    EXPECT_FALSE(m_pPlayer->m_bRemove) << "while its effect plays";
    // At most 50 frames (1 s) for the brief destroy effect to end and the player to be marked for
    // removal.
    for (int i = 0; i < 50 && !m_pPlayer->m_bRemove; ++i)
    {
        Frame();
    }
    EXPECT_TRUE(m_pPlayer->m_bRemove);
    EXPECT_EQ(m_pPlayer->m_u32Lives, 2u) << "one death, one life";
}
} // namespace

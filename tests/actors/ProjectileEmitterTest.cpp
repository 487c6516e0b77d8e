// Projectile emitters: their block, the pool of 30 shots used in turn, the
// delay between firings, and how a shot is placed, turned and scaled.

#include "ProjectileFixture.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// One frame of 1/60 s, the step LevelFrame advances the level by.
constexpr float FRAME = 1.0f / 60.0f;

// Every emitter here fires copies of "star", a single stage flying at 100 with a trail effect, on
// behalf of a player-type owner at (100, 20).
class ProjectileEmitterTest : public ProjectileFixture
{
protected:
    void SetUp() override
    {
        ProjectileFixture::SetUp();
        LoadProjectiles("projectile star { asset_type level bounding_sphere True "
                        "stage { speed 100 length 0.5 travel_effect trail } }\n");
        MakeObject(m_Owner, LEVEL_OBJECT_PLAYER, 100.0f, 20.0f);
        // Past any delay since the clock started.
        m_Ticks.Advance(5000);
    }

    // Builds an emitter block around the given body, always with "source star", loads it and looks
    // it up by name.
    CProjectileEmitter* Emitter(const std::string& name, const std::string& body)
    {
        LoadEmitters("projectile_emitter " + name + " { asset_type level source star " + body + " }\n");
        return Find<CProjectileEmitter>(name.c_str());
    }

    // Uses the magnitude of x so that a shot flying left gives the same angle above the horizontal
    // as one flying right.
    static float DegreesUp(const CProjectile& shot)
    {
        return std::atan2(shot.m_Velocity.y, std::fabs(shot.m_Velocity.x)) * 180.0f / D3DX_PI;
    }

    CLevelObject m_Owner;
};

TEST_F(ProjectileEmitterTest, TheBlockNamesItsSourceDirectionsOffsetAndDelayAndMakesThirtyIdleShots)
{
    const CProjectileEmitter* pEmitter = Emitter("fan", "dir 3 4 0 dir 0 0 2 offset 1 2 3 delay 0.25");
    ASSERT_NE(pEmitter, nullptr);
    EXPECT_EQ(pEmitter->m_pSource, Find<CProjectile>("star"));
    ASSERT_EQ(pEmitter->m_Directions.size(), 2u);
    // Directions are normalised on reading: (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0), and
    // (0, 0, 2) becomes (0, 0, 1).
    EXPECT_NEAR(pEmitter->m_Directions[0].x, 0.6f, 1e-6f);
    EXPECT_NEAR(pEmitter->m_Directions[0].y, 0.8f, 1e-6f);
    EXPECT_EQ(pEmitter->m_Directions[1], D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(pEmitter->m_vOffset, D3DXVECTOR3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pEmitter->m_f32Delay, 0.25f);
    EXPECT_EQ(pEmitter->m_u32PoolSize, 30u);
    ASSERT_EQ(pEmitter->m_Pool.size(), 30u);
    for (const CProjectile& shot : pEmitter->m_Pool)
    {
        // Pool shots start flagged for removal, which is what marks them idle until fired.
        EXPECT_TRUE(shot.m_bRemove);
        EXPECT_EQ(shot.m_Stages.size(), 1u);
    }
    EXPECT_FALSE(pEmitter->HasActiveProjectiles());
    EXPECT_TRUE(pEmitter->m_bInit);

    const CProjectileEmitter* pPlain = Emitter("plain", "");
    // With no dir keyword the emitter still holds one direction, the zero vector.
    ASSERT_EQ(pPlain->m_Directions.size(), 1u);
    EXPECT_EQ(pPlain->m_Directions[0], D3DXVECTOR3(0.0f, 0.0f, 0.0f));
}

TEST_F(ProjectileEmitterTest, AnEmitterWithoutASourceEndsTheProgram)
{
    // The doubled backslash escapes the final dot in the expected-message regex.
    EXPECT_EXIT(LoadEmitters("projectile_emitter empty { asset_type level delay 1 }\n"),
                testing::ExitedWithCode(255), "CProjectileEmitter::VerifyParsedData - no projectile set for emitter empty\\.");
}

TEST_F(ProjectileEmitterTest, TwoFiringsWithinTheDelayFireOnce)
{
    CProjectileEmitter* pEmitter = Emitter("slow", "delay 0.5");
    // After 400 ms the 0.5 s delay has not passed, so the second call fires nothing; at 500 ms it
    // fires, and each firing adds one object to the level.
    pEmitter->Update(m_Owner, nullptr, 0.0f);
    m_Ticks.Advance(400);
    pEmitter->Update(m_Owner, nullptr, 0.0f);
    EXPECT_EQ(pEmitter->m_u32PoolCursor, 1u);
    EXPECT_EQ(m_Level.m_Objects.size(), 1u);
    m_Ticks.Advance(100);
    pEmitter->Update(m_Owner, nullptr, 0.0f);
    EXPECT_EQ(pEmitter->m_u32PoolCursor, 2u);
    EXPECT_EQ(m_Level.m_Objects.size(), 2u);
    EXPECT_TRUE(pEmitter->HasActiveProjectiles());
}

TEST_F(ProjectileEmitterTest, EachDirectionTakesTheNextSlotAndAfterThirtyShotsTheFirstIsTakenAgainWhileFlying)
{
    CProjectileEmitter* pEmitter = Emitter("fan", "dir 1 0.3 0 dir 1 0 0 dir 1 -0.3 0");
    // One call fires one shot per direction, so three slots are used per call; ten calls use all
    // 30 and wrap the cursor to 0.
    pEmitter->Update(m_Owner, nullptr, 0.0f);
    EXPECT_EQ(pEmitter->m_u32PoolCursor, 3u);
    EXPECT_GT(pEmitter->m_Pool[0].m_Velocity.y, 0.0f);
    // The middle direction (1, 0, 0) gives exactly the stage speed of 100 along x.
    EXPECT_EQ(pEmitter->m_Pool[1].m_Velocity, D3DXVECTOR3(100.0f, 0.0f, 0.0f));
    EXPECT_LT(pEmitter->m_Pool[2].m_Velocity.y, 0.0f);
    EXPECT_TRUE(pEmitter->m_Pool[3].m_bRemove) << "not yet fired";
    for (int i = 0; i < 9; ++i)
    {
        pEmitter->Update(m_Owner, nullptr, 0.0f);
    }
    EXPECT_EQ(pEmitter->m_u32PoolCursor, 0u);
    EXPECT_EQ(m_Level.m_Objects.size(), 30u);
    // The first slot flies on; the next firing takes it all the same.
    CProjectile& first = pEmitter->m_Pool[0];
    LevelFrame(FRAME);
    ASSERT_FALSE(first.m_bRemove);
    ASSERT_GT(first.m_PathPos.x, m_Owner.m_PathPos.x);
    // The cursor reuses slot 0 even though it is still flying; it is put back at the owner's
    // position without being added to the level a second time.
    pEmitter->Update(m_Owner, nullptr, 0.0f);
    EXPECT_EQ(first.m_PathPos, m_Owner.m_PathPos) << "reset and launched again";
    EXPECT_EQ(m_Level.m_Objects.size(), 30u) << "listed once";
    // Listed once, it moves once a frame.
    LevelFrame(FRAME);
    // Moving exactly one frame's worth shows the shot is updated once per frame, not once per
    // listing.
    EXPECT_NEAR(first.m_PathPos.x - m_Owner.m_PathPos.x, first.m_Velocity.x * FRAME, 1e-3f);
}

TEST_F(ProjectileEmitterTest, AShotFlaggedForRemovalAndFiredAgainInTheSameFrameStaysListedOnce)
{
    CProjectileEmitter* pEmitter = Emitter("one", "");
    pEmitter->Update(m_Owner, nullptr, 0.0f);
    CProjectile& shot = pEmitter->m_Pool[0];
    // Flagging removal and rewinding the cursor lets the same slot fire again before the level has
    // dropped it.
    shot.m_bRemove = 1;
    pEmitter->m_u32PoolCursor = 0;
    pEmitter->Update(m_Owner, nullptr, 0.0f);
    EXPECT_FALSE(shot.m_bRemove);
    EXPECT_EQ(m_Level.m_Objects.size(), 1u);
}

TEST_F(ProjectileEmitterTest, ThroughTheLevelRemovedShotsAreUnlinkedNotDeletedAndFlyAgain)
{
    CProjectileEmitter* pEmitter = Emitter("one", "");
    pEmitter->Update(m_Owner, nullptr, 0.0f);
    CProjectile* pShot = &pEmitter->m_Pool[0];
    ASSERT_EQ(m_Level.m_Objects.front(), pShot);
    // At most 120 frames, two seconds, for the shot to die and its trail to fade.
    for (int i = 0; i < 120 && !m_Level.m_Objects.empty(); ++i)
    {
        LevelFrame(FRAME);
    }
    EXPECT_TRUE(m_Level.m_Objects.empty());
    EXPECT_TRUE(pShot->m_bRemove);
    EXPECT_FALSE(pEmitter->HasActiveProjectiles());
    pEmitter->m_u32PoolCursor = 0;
    pEmitter->Update(m_Owner, nullptr, 0.0f);
    ASSERT_EQ(m_Level.m_Objects.size(), 1u);
    // The level dropped the pointer without freeing it, so refiring relists the same pool object
    // with a live state and a playing trail.
    EXPECT_EQ(m_Level.m_Objects.front(), pShot);
    EXPECT_FALSE(pShot->m_bDead);
    EXPECT_TRUE(pShot->m_pTravelEffect->m_bPlaying);
    LevelFrame(FRAME);
    EXPECT_GT(pShot->m_PathPos.x, m_Owner.m_PathPos.x);
}

TEST_F(ProjectileEmitterTest, OnceEverySlotHasFlownFiringAndTheLevelsFrameAllocateNothing)
{
    CProjectileEmitter* pEmitter = Emitter("one", "");
    // POOL_SIZE firings give every slot its first launch before allocations are counted.
    for (u32 i = 0; i < CProjectileEmitter::POOL_SIZE; ++i)
    {
        pEmitter->Update(m_Owner, nullptr, 0.0f);
    }
    // Shots come and go: they die, leave the list once their trails have
    // faded, and are fired again.
    EXPECT_EQ(CountFrameAllocations([&] {
                  pEmitter->Update(m_Owner, nullptr, 0.0f);
                  LevelFrame(FRAME);
              }),
              0u);
    // Empties the level's list so that no pool shots are still listed when the test ends.
    m_Level.m_Objects.clear();
}

TEST_F(ProjectileEmitterTest, AnOwnerFacingLeftMirrorsTheShotButNotTheOffset)
{
    CProjectileEmitter* pEmitter = Emitter("up", "dir 1 1 0 offset 10 30 0");
    m_Owner.m_bFlipped = 1;
    pEmitter->Update(m_Owner, nullptr, 0.0f);
    const CProjectile& shot = pEmitter->m_Pool[0];
    // The offset (10, 30) is added unmirrored to the owner's (100, 20), giving (110, 50), while
    // the velocity turns to negative x.
    EXPECT_EQ(shot.m_PathPos, D3DXVECTOR3(110.0f, 50.0f, 0.0f));
    EXPECT_LT(shot.m_Velocity.x, 0.0f);
    // (1, 1, 0) normalised and added to the stage direction (1, 0, 0) gives 22.5 degrees, the same
    // as unflipped.
    EXPECT_NEAR(DegreesUp(shot), 22.5f, 1e-3f);
    EXPECT_EQ(shot.m_pOwner, &m_Owner);
    EXPECT_TRUE(shot.m_bMirrored);
}

TEST_F(ProjectileEmitterTest, DirectionsAndTheAimBendTheStageDirection)
{
    struct Case
    {
        const char* m_pBody;
        bool m_bAim;
        D3DXVECTOR3 m_Aim;
        float m_f32Degrees;
    };
    // The angles fit adding the aim unnormalised to the stage direction (1, 0, 0): (-1, 1, 0)
    // gives (0, 1, 0), 90 degrees, and (0, 1, 0) gives (1, 1, 0), 45; a dir of (1, 1, 0) is
    // normalised first, giving 22.5.
    const Case cases[] = {
        {"", true, {-1.0f, 1.0f, 0.0f}, 90.0f},
        {"", true, {0.0f, 1.0f, 0.0f}, 45.0f},
        {"dir 1 1 0", false, {}, 22.5f},
        {"", false, {}, 0.0f},
    };
    for (const Case& c : cases)
    {
        CProjectileEmitter* pEmitter = Emitter("bent", c.m_pBody);
        pEmitter->Update(m_Owner, c.m_bAim ? &c.m_Aim : nullptr, 0.0f);
        const CProjectile& shot = pEmitter->m_Pool[0];
        EXPECT_NEAR(std::atan2(shot.m_Velocity.y, shot.m_Velocity.x) * 180.0f / D3DX_PI, c.m_f32Degrees, 1e-3f)
            << c.m_pBody << " " << c.m_Aim.x << " " << c.m_Aim.y;
        // Whatever the bend, the result is renormalised to the stage speed of 100.
        EXPECT_NEAR(D3DXVec3Length(&shot.m_Velocity), 100.0f, 1e-3f);
    }
}

TEST_F(ProjectileEmitterTest, ASpreadAngleTurnsTheShotAboutZAfterTheAim)
{
    CProjectileEmitter* pEmitter = Emitter("spread", "");
    const D3DXVECTOR3 aim(0.0f, 1.0f, 0.0f);
    pEmitter->Update(m_Owner, &aim, D3DXToRadian(-10.0f));
    const CProjectile& shot = pEmitter->m_Pool[0];
    // The aim bends the shot to 45 degrees and the spread of -10 degrees then turns it to 35.
    EXPECT_NEAR(std::atan2(shot.m_Velocity.y, shot.m_Velocity.x) * 180.0f / D3DX_PI, 35.0f, 1e-3f);
}

TEST_F(ProjectileEmitterTest, ALargerOwnerFiresLargerShotsASmallerOneUnscaledShots)
{
    // Scale 2 carries over to the shot, while 0.5 leaves the shot at 1.
    for (const auto& [f32Owner, f32Shot] : {std::pair{2.0f, 2.0f}, std::pair{0.5f, 1.0f}})
    {
        CProjectileEmitter* pEmitter = Emitter("scaled", "");
        m_Owner.m_fScale = f32Owner;
        pEmitter->Update(m_Owner, nullptr, 0.0f);
        EXPECT_EQ(pEmitter->m_Pool[0].m_fScale, f32Shot) << f32Owner;
    }
}

TEST_F(ProjectileEmitterTest, ACopyOfAnEmitterHasAPoolOfItsOwn)
{
    CProjectileEmitter* pEmitter = Emitter("one", "");
    CProjectileEmitter copy(*pEmitter);
    ASSERT_EQ(copy.m_Pool.size(), 30u);
    // The copy's pool lives at different addresses, so firing the copy lists its own slot and
    // leaves the original idle.
    EXPECT_NE(&copy.m_Pool[0], &pEmitter->m_Pool[0]);
    copy.Update(m_Owner, nullptr, 0.0f);
    EXPECT_TRUE(copy.HasActiveProjectiles());
    EXPECT_FALSE(pEmitter->HasActiveProjectiles());
    EXPECT_EQ(m_Level.m_Objects.front(), &copy.m_Pool[0]);
    // Removes the copy's shot from the level before the copy goes out of scope.
    m_Level.m_Objects.clear();
}
} // namespace

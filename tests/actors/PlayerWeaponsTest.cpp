// The player's stars: the cool-down that slows sustained fire, the lock-out
// between throws, the wave star's fan, the aim the held directions give,
// and the weapon cycling of the Shift and Ctrl keys.

#include "ArmedPlayerFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
class PlayerWeaponsTest : public ArmedPlayerFixture
{
protected:
    // The cool-down after that many seconds in frames of 1/60 s, the star
    // button held or not.
    float CooldownAfter(float f32Start, bool bHeld, float f32Seconds)
    {
        g_ShurikenCooldownScale = f32Start;
        m_pPlayer->m_Controls[CONTROL_SHURIKEN].m_bHeld = bHeld;
        g_GameDelta = FRAME;
        for (int i = 0; i < static_cast<int>(std::lround(f32Seconds / FRAME)); ++i)
        {
            m_pPlayer->UpdateShurikenCooldown();
        }
        return g_ShurikenCooldownScale;
    }

    static float DegreesUp(const CProjectile& star)
    {
        return std::atan2(star.m_Velocity.y, std::fabs(star.m_Velocity.x)) * 180.0f / D3DX_PI;
    }
};

TEST_F(PlayerWeaponsTest, TheCooldownGrowsWhileTheButtonIsHeldAndFallsBackFasterWithinItsLimits)
{
    struct Case
    {
        float m_f32Start;
        bool m_bHeld;
        float m_f32Seconds;
        float m_f32Expected;
    };
    const Case cases[] = {
        {1.0f, true, 1.0f, 1.4f},  // 0.4 a second
        {1.0f, true, 5.0f, 2.5f},  // no further than 2.5
        {2.5f, false, 1.0f, 1.3f}, // 1.2 a second back
        {2.5f, false, 3.0f, 1.0f}, // no lower than 1
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(CooldownAfter(c.m_f32Start, c.m_bHeld, c.m_f32Seconds), c.m_f32Expected, 1e-4f)
            << "from " << c.m_f32Start << (c.m_bHeld ? " held " : " released ") << c.m_f32Seconds << " s";
    }
}

TEST_F(PlayerWeaponsTest, AThrowLocksTheButtonOutForTheScaledDelayAndWaitsForBothLockOutAndDelay)
{
    m_pPlayer->m_u32ShurikenKind = SHURIKEN_LASER;
    g_ShurikenCooldownScale = 2.0f;
    m_pPlayer->ThrowShuriken();
    EXPECT_EQ(Stars().m_u32PoolCursor, 1u);
    EXPECT_FLOAT_EQ(m_pPlayer->m_Controls[CONTROL_SHURIKEN].m_f32LockOut, 0.4f) << "twice the delay of 0.2 s";

    // Still locked out, though the delay has passed.
    m_Ticks.Advance(1000);
    m_pPlayer->ThrowShuriken();
    EXPECT_EQ(Stars().m_u32PoolCursor, 1u);
    m_pPlayer->m_Controls[CONTROL_SHURIKEN].m_f32LockOut = 0.0f;
    m_pPlayer->ThrowShuriken();
    EXPECT_EQ(Stars().m_u32PoolCursor, 2u);

    // No lock-out, but the emitter's delay has not passed.
    m_pPlayer->m_Controls[CONTROL_SHURIKEN].m_f32LockOut = 0.0f;
    m_Ticks.Advance(100);
    m_pPlayer->ThrowShuriken();
    EXPECT_EQ(Stars().m_u32PoolCursor, 2u);

    const CProjectile& star = LastStar();
    EXPECT_EQ(star.m_pOwner, m_pPlayer);
    EXPECT_FALSE(star.m_bRemove);
}

TEST_F(PlayerWeaponsTest, AStarLeavesFromTheLeftHandWhenTheMeshHasThatBone)
{
    const D3DXMATRIX& world = m_pPlayer->m_WorldMtx;
    PlaceBone(m_LeftHand, world._41 + 12.0f, world._42 + 30.0f);
    m_LeftHand._43 = world._43 + 7.0f;
    m_pPlayer->ThrowShuriken();
    EXPECT_EQ(Stars().m_vOffset, D3DXVECTOR3(12.0f, 30.0f, 0.0f)) << "in the path's plane";
    EXPECT_EQ(LastStar().m_PathPos, m_pPlayer->m_PathPos + D3DXVECTOR3(12.0f, 30.0f, 0.0f));

    // Without the bone the emitter keeps the offset it has.
    m_pFigure->m_pLeftHandMatrix = nullptr;
    Stars().m_vOffset = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
    WaitToThrow();
    m_pPlayer->ThrowShuriken();
    EXPECT_EQ(Stars().m_vOffset, D3DXVECTOR3(1.0f, 2.0f, 3.0f));
}

TEST_F(PlayerWeaponsTest, SustainedFireSlowsToTwoAndAHalfTimesTheDelayAndRecoversAfterRelease)
{
    // The last throws of four seconds with the button held.
    std::vector<float> throws;
    for (int i = 0; i < 200; ++i)
    {
        const u32 u32Cursor = Stars().m_u32PoolCursor;
        Frame({ACTION_ATTACK_SHURIKEN});
        if (Stars().m_u32PoolCursor != u32Cursor)
        {
            throws.push_back(static_cast<float>(i) * FRAME);
        }
    }
    EXPECT_FLOAT_EQ(g_ShurikenCooldownScale, 2.5f);
    ASSERT_GE(throws.size(), 3u);
    EXPECT_NEAR(throws[1] - throws[0], 0.2f, 0.03f) << "the first throws come at the emitter's pace";
    const float f32Late = throws.back() - throws[throws.size() - 2];
    EXPECT_NEAR(f32Late, 0.5f, 0.03f) << "2.5 times the delay of 0.2 s";

    Frames(50);
    EXPECT_NEAR(g_ShurikenCooldownScale, 1.3f, 0.03f);
    Frames(30);
    EXPECT_FLOAT_EQ(g_ShurikenCooldownScale, 1.0f);
}

TEST_F(PlayerWeaponsTest, ASlashFiresTheEmitterOfItsLevelFromBelowTheRightHand)
{
    m_pPlayer->m_SlashEmitters[1] = *Find<CProjectileEmitter>("wave");
    const D3DXMATRIX& world = m_pPlayer->m_WorldMtx;
    PlaceBone(m_RightHand, world._41 + 15.0f, world._42 + 40.0f);

    // Level 0 has no emitter: nothing flies.
    Frame({ACTION_ATTACK_SWORD});
    EXPECT_TRUE(m_pPlayer->IsSlashing());
    EXPECT_FALSE(m_pPlayer->m_SlashEmitters[0].m_bInit);
    Frames(20);
    ASSERT_FALSE(m_pPlayer->IsSlashing());

    m_pPlayer->m_u32SlashLevel = 1;
    const CProjectileEmitter& emitter = m_pPlayer->m_SlashEmitters[1];
    Frame({ACTION_ATTACK_SWORD});
    EXPECT_EQ(emitter.m_u32PoolCursor, 1u);
    EXPECT_EQ(emitter.m_vOffset, D3DXVECTOR3(15.0f, 30.0f, 0.0f)) << "ten below the hand";
    const CProjectile& forward = LastShot(emitter);
    EXPECT_EQ(forward.m_pOwner, m_pPlayer);
    EXPECT_GT(forward.m_Velocity.x, 0.0f);
    EXPECT_NEAR(forward.m_Velocity.y, 0.0f, 1e-4f) << "aimed (1, 0, 0): along the way it flies";
    Frames(20);
    ASSERT_FALSE(m_pPlayer->IsSlashing());

    // With up held the wave is bent upwards by (0, 1, 0).
    Frame({ACTION_MOVE_UP});
    Frame({ACTION_MOVE_UP, ACTION_ATTACK_SWORD});
    EXPECT_EQ(emitter.m_u32PoolCursor, 2u);
    const CProjectile& up = LastShot(emitter);
    EXPECT_NEAR(up.m_Velocity.x, up.m_Velocity.y, 1e-3f) << "half way between forward and up";
    EXPECT_GT(up.m_Velocity.y, 0.0f);
}

TEST_F(PlayerWeaponsTest, WaveStarsFanOutZeroMinusTenZeroPlusTenAndOtherKindsFlyStraight)
{
    std::vector<float> angles;
    for (int i = 0; i < 6; ++i)
    {
        WaitToThrow();
        m_pPlayer->ThrowShuriken();
        angles.push_back(DegreesUp(LastStar()));
    }
    const float expected[] = {0.0f, -10.0f, 0.0f, 10.0f, 0.0f, -10.0f};
    for (size_t i = 0; i < angles.size(); ++i)
    {
        EXPECT_NEAR(angles[i], expected[i], 1e-3f) << "throw " << i;
    }

    // Other kinds neither turn their stars nor move the fan on.
    const u32 u32Counter = g_WaveThrowCounter;
    m_pPlayer->m_u32ShurikenKind = SHURIKEN_HOMING;
    WaitToThrow();
    m_pPlayer->ThrowShuriken();
    EXPECT_NEAR(DegreesUp(LastStar()), 0.0f, 1e-3f);
    EXPECT_EQ(g_WaveThrowCounter, u32Counter);

    // A counter beyond the cycle starts it again.
    m_pPlayer->m_u32ShurikenKind = SHURIKEN_WAVE;
    g_WaveThrowCounter = 9;
    WaitToThrow();
    m_pPlayer->ThrowShuriken();
    EXPECT_NEAR(DegreesUp(LastStar()), 0.0f, 1e-3f);
    EXPECT_EQ(g_WaveThrowCounter, 1u);
}

TEST_F(PlayerWeaponsTest, TheHeldDirectionsAimTheStar)
{
    // The aim bends a star that flies the way the player faces; the
    // diagonals are 0.707, which is what turns the sideways throws.
    const D3DXVECTOR3 NONE(1.0f, 0.0f, 0.0f);
    struct Case
    {
        bool m_bUp, m_bDown, m_bBack, m_bForward, m_bAirborne;
        D3DXVECTOR3 m_Direction; // before normalising
    };
    const Case cases[] = {
        {true, false, false, false, false, {0.0f, 1.0f, 0.0f}},        // straight up
        {true, false, true, false, false, {1.707f, 0.707f, 0.0f}},     // up and back
        {true, false, false, true, true, {1.707f, 0.707f, 0.0f}},      // up and forward
        {true, true, false, false, false, {0.0f, 1.0f, 0.0f}},         // up wins over down
        {false, true, false, true, false, {1.707f, -0.707f, 0.0f}},    // down and forward
        {false, true, true, false, true, {1.707f, -0.707f, 0.0f}},     // down and back in the air
        {false, true, false, false, true, {0.0f, -1.0f, 0.0f}},        // down in the air
        {false, true, false, false, false, NONE},                      // down on the ground
        {false, false, true, true, true, NONE},                        // sideways only
    };
    m_pPlayer->m_u32ShurikenKind = SHURIKEN_LASER;
    for (const Case& c : cases)
    {
        m_pPlayer->m_Controls[CONTROL_UP].m_bHeld = c.m_bUp;
        m_pPlayer->m_Controls[CONTROL_DOWN].m_bHeld = c.m_bDown;
        m_pPlayer->m_Controls[CONTROL_BACK].m_bHeld = c.m_bBack;
        m_pPlayer->m_Controls[CONTROL_FORWARD].m_bHeld = c.m_bForward;
        m_pPlayer->m_bAirborne = c.m_bAirborne;
        WaitToThrow();
        m_pPlayer->ThrowShuriken();
        D3DXVECTOR3 expected;
        D3DXVec3Normalize(&expected, &c.m_Direction);
        const D3DXVECTOR3 velocity = LastStar().m_Velocity * (1.0f / STAR_SPEED);
        EXPECT_NEAR(velocity.x, expected.x, 1e-6f) << c.m_bUp << c.m_bDown << c.m_bBack << c.m_bForward << c.m_bAirborne;
        EXPECT_NEAR(velocity.y, expected.y, 1e-6f) << c.m_bUp << c.m_bDown << c.m_bBack << c.m_bForward << c.m_bAirborne;
    }

    // Facing the other way, the same aim is mirrored.
    m_pPlayer->m_bFlipped = 1;
    m_pPlayer->m_Controls[CONTROL_UP].m_bHeld = true;
    m_pPlayer->m_Controls[CONTROL_DOWN].m_bHeld = false;
    m_pPlayer->m_Controls[CONTROL_BACK].m_bHeld = true;
    m_pPlayer->m_Controls[CONTROL_FORWARD].m_bHeld = false;
    WaitToThrow();
    m_pPlayer->ThrowShuriken();
    EXPECT_LT(LastStar().m_Velocity.x, 0.0f);
    EXPECT_GT(LastStar().m_Velocity.y, 0.0f);
}

TEST_F(PlayerWeaponsTest, ShiftAndCtrlCycleTheStarKindAndTheSlashLevel)
{
    const u32 expected[] = {1, 2, 3, 0, 1};
    for (u32 u32Next : expected)
    {
        m_pPlayer->NextShuriken();
        m_pPlayer->NextSlash();
        EXPECT_EQ(m_pPlayer->m_u32ShurikenKind, u32Next);
        EXPECT_EQ(m_pPlayer->m_u32SlashLevel, u32Next);
    }
}

TEST_F(PlayerWeaponsTest, OnlyTheThreeSlashStatesCountAsSlashing)
{
    struct Case
    {
        u32 m_u32State;
        bool m_bSlashing;
    };
    const Case cases[] = {
        {PLAYER_STAND, false},
        {PLAYER_RUN | PLAYER_JUMP, false},
        {PLAYER_HURT, false},
        {PLAYER_SLASH | PLAYER_RUN, true},
        {PLAYER_AIR_SLASH | PLAYER_JUMP, true},
        {PLAYER_CROUCH_SLASH, true},
    };
    for (const Case& c : cases)
    {
        m_pPlayer->m_u32State = c.m_u32State;
        EXPECT_EQ(m_pPlayer->IsSlashing(), c.m_bSlashing) << std::hex << c.m_u32State;
    }
}
} // namespace

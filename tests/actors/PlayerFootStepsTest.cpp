// Foot steps read from the feet's bones while the player walks or runs on
// the ground, and the step, sword and slot effects and sounds that play
// only when the block names them.

#include "PlayerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class PlayerFootStepsTest : public PlayerFixture
{
protected:
    // Running on the spot (a run speed of 0) with both feet at the body.
    CPlayer& RunningOnTheSpot(const std::string& keywords = "")
    {
        CPlayer& player = LoadPlayer("run_speed 0 " + keywords);
        PlaceFeet(0.0f, 0.0f);
        Frames(2, {ACTION_MOVE_RIGHT});
        EXPECT_EQ(player.m_u32State, PLAYER_RUN);
        return player;
    }

    // The right foot at (dx, h) from the player's feet, the left at the body.
    void PlaceFeet(float dx, float h)
    {
        const float x = m_pPlayer->m_WorldMtx._41;
        const float y = m_pPlayer->m_WorldMtx._42;
        PlaceBone(m_RightFoot, x + dx, y + h);
        PlaceBone(m_LeftFoot, x, y);
    }

    struct FootFrame
    {
        float dx;
        float h;
    };

    // A frame per position of the right foot; '1' where a step was found.
    std::string Steps(const std::vector<FootFrame>& frames, std::initializer_list<Action> down)
    {
        std::string steps;
        for (const FootFrame& f : frames)
        {
            PlaceFeet(f.dx, f.h);
            Frame(down);
            steps += m_pPlayer->m_FootSteps.m_bStepRight ? '1' : '0';
            EXPECT_FALSE(m_pPlayer->m_FootSteps.m_bStepLeft);
        }
        return steps;
    }
};

TEST_F(PlayerFootStepsTest, AFootArmsGoingDownAboveTwoAndStepsAsItRisesNearTheGroundTowardsTheBody)
{
    const struct
    {
        const char* name;
        std::vector<FootFrame> frames;
        const char* steps;
    } cases[] = {
        {"step", {{10, 5}, {10, 4}, {5, 1}, {3, 1.5f}, {2, 1.8f}}, "00010"},
        {"two steps", {{10, 5}, {10, 4}, {5, 1}, {3, 1.5f}, {10, 5}, {10, 4}, {5, 1}, {3, 1.5f}}, "00010001"},
        {"rising away from the body", {{10, 5}, {10, 4}, {3, 1}, {5, 1.5f}}, "0000"},
        {"rising above two", {{10, 5}, {10, 4}, {5, 1}, {3, 2.5f}}, "0000"},
        {"never going down above two", {{10, 1.9f}, {10, 1.5f}, {5, 1}, {3, 1.5f}}, "0000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RunningOnTheSpot();
        EXPECT_EQ(Steps(c.frames, {ACTION_MOVE_RIGHT}), c.steps);
    }
}

TEST_F(PlayerFootStepsTest, NoStepsAreFoundStandingOrInTheAir)
{
    const std::vector<FootFrame> step = {{10, 5}, {10, 4}, {5, 1}, {3, 1.5f}};
    CPlayer& player = LoadPlayer();
    EXPECT_EQ(Steps(step, {}), "0000");
    EXPECT_EQ(player.m_u32State, PLAYER_STAND);

    CPlayer& jumper = RunningOnTheSpot();
    Place(jumper, START_X, 200.0f, true);
    EXPECT_EQ(Steps(step, {ACTION_MOVE_RIGHT}), "0000");
}

TEST_F(PlayerFootStepsTest, AStepPlaysTheFootsEffectOnTheBoneOnlyWhenTheBlockNamesOne)
{
    const std::vector<FootFrame> step = {{10, 5}, {10, 4}, {5, 1}, {3, 1.5f}};
    // No effect and no sound named: the step is found and nothing plays.
    CPlayer& bare = RunningOnTheSpot();
    EXPECT_EQ(Steps(step, {ACTION_MOVE_RIGHT}), "0001");
    EXPECT_FALSE(bare.m_FootSteps.m_EffectRight.m_bPlaying);

    CPlayer& player = RunningOnTheSpot("foot_step_effect_right trail foot_step_sound_right step");
    EXPECT_EQ(Steps(step, {ACTION_MOVE_RIGHT}), "0001");
    EXPECT_TRUE(player.m_FootSteps.m_EffectRight.m_bPlaying);
    EXPECT_EQ(player.m_FootSteps.m_EffectRight.m_pAttachMatrix, &m_RightFoot);
    EXPECT_FALSE(player.m_FootSteps.m_EffectLeft.m_bPlaying);
}

TEST_F(PlayerFootStepsTest, TheSwordTrailFollowsTheSwordHandOnlyWhenTheBlockNamesOne)
{
    CPlayer& bare = LoadPlayer();
    Frames(5);
    Frame({ACTION_ATTACK_SWORD});
    ASSERT_TRUE(bare.m_u32State & PLAYER_SLASH);
    EXPECT_FALSE(bare.m_SwordEffect.m_bPlaying);

    CPlayer& player = LoadPlayer("sword_effect trail effect slash puff sound slash thud");
    Frames(5);
    Frame({ACTION_ATTACK_SWORD});
    ASSERT_TRUE(player.m_u32State & PLAYER_SLASH);
    EXPECT_TRUE(player.m_SwordEffect.m_bPlaying);
    EXPECT_EQ(player.m_SwordEffect.m_pAttachMatrix, &m_RightHand);
    EXPECT_TRUE(player.m_Effects[EVENT_SLASH].m_bPlaying);
    EXPECT_EQ(player.m_Effects[EVENT_SLASH].m_pAttachMatrix, &player.m_CenterMatrix);
}
} // namespace

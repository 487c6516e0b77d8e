// The player's controls and movement: presses, holds, double taps and
// lock-outs; standing, running, crouching, jumping, slashing and landing;
// which handler a mix of state bits runs.

#include "PlayerFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
class PlayerControlsTest : public PlayerFixture
{
protected:
    // Loaded, and idle long enough that no release is recent.
    CPlayer& Ready(const std::string& keywords = "")
    {
        CPlayer& player = LoadPlayer(keywords);
        // Ten frames, 0.2 s, put any release outside the double-tap window, which closes somewhere
        // between 40 and 60 ms.
        Frames(10);
        return player;
    }

    // Running forward at the run speed, on the ground.
    CPlayer& Running(const std::string& keywords = "")
    {
        CPlayer& player = Ready(keywords);
        // Two held frames already start a run, as the double-tap cases show. The third leaves the
        // speed at 120.
        Frames(3, {ACTION_MOVE_RIGHT});
        EXPECT_EQ(player.m_u32State, PLAYER_RUN);
        EXPECT_EQ(player.m_Velocity.x, 120.0f);
        return player;
    }

    // Frames with the actions down while the state stays as it is; how many.
    int FramesWhileIn(u32 u32State, std::initializer_list<Action> down = {})
    {
        int s32Frames = 0;
        // The cap of 100 frames ends a state that never changes instead of hanging the test. The
        // count includes the frame on which the state left, so a 0.3 s animation at 20 ms a frame
        // reads about 15.
        while (m_pPlayer->m_u32State == u32State && s32Frames < 100)
        {
            Frame(down);
            ++s32Frames;
        }
        return s32Frames;
    }
};

TEST_F(PlayerControlsTest, APressIsReportedOnceThenHeldAndAReleaseClearsBoth)
{
    const CPlayer& player = Ready();
    const ControlState& jump = player.m_Controls[CONTROL_JUMP];
    // The first frame down reports a press without a hold. The second turns it into a hold.
    Frame({ACTION_MOVE_DOWN});
    EXPECT_TRUE(player.m_Controls[CONTROL_DOWN].m_bPressed);
    EXPECT_FALSE(player.m_Controls[CONTROL_DOWN].m_bHeld);
    Frame({ACTION_MOVE_DOWN});
    EXPECT_FALSE(player.m_Controls[CONTROL_DOWN].m_bPressed);
    EXPECT_TRUE(player.m_Controls[CONTROL_DOWN].m_bHeld);
    // The release is stamped with the clock at the end of the frame that lets go, one FRAME after
    // now.
    const float fReleased = g_Timer.GetTime() + FRAME;
    Frame();
    EXPECT_FALSE(player.m_Controls[CONTROL_DOWN].m_bHeld);
    EXPECT_TRUE(player.m_Controls[CONTROL_DOWN].m_bReleased);
    EXPECT_FLOAT_EQ(player.m_Controls[CONTROL_DOWN].m_f32LastRelease, fReleased);
    // The down button leaves the other controls untouched.
    EXPECT_FALSE(jump.m_bPressed || jump.m_bHeld);
}

TEST_F(PlayerControlsTest, APressThatBeginsDuringTheLockOutIsIgnoredUntilPressedAgain)
{
    CPlayer& player = Ready();
    const ControlState& sword = player.m_Controls[CONTROL_SWORD];
    // 0.1 s is five frames, so the ten held frames below outlast it.
    player.m_Controls[CONTROL_SWORD].m_f32LockOut = 0.1f;
    Frame({ACTION_ATTACK_SWORD});
    EXPECT_FALSE(sword.m_bPressed);
    // Held on past the lock-out: still nothing.
    Frames(10, {ACTION_ATTACK_SWORD});
    // The lock-out counts down to zero and stops there. Even so, the press that began inside it
    // stays ignored for as long as it is held.
    EXPECT_EQ(sword.m_f32LockOut, 0.0f);
    EXPECT_FALSE(sword.m_bPressed || sword.m_bHeld);
    EXPECT_EQ(player.m_u32State, PLAYER_STAND);
    // One frame up and then down again makes a new press, which now slashes from standing.
    Frame();
    Frame({ACTION_ATTACK_SWORD});
    EXPECT_TRUE(sword.m_bPressed);
    EXPECT_EQ(player.m_u32State, PLAYER_STAND | PLAYER_SLASH);
}

TEST_F(PlayerControlsTest, ADoubleTapOrASecondFrameOfHoldingStartsARun)
{
    // Frames of forward down (1) or up (0), from standing.
    const struct
    {
        const char* frames;
        bool doubleTap; // on the last frame
        u32 state;
    } cases[] = {
        {"1", false, PLAYER_STAND},
        {"11", false, PLAYER_RUN},
        {"101", true, PLAYER_RUN},   // 40 ms apart
        {"1001", false, PLAYER_STAND}, // 60 ms apart
        {"10", false, PLAYER_STAND},
    };
    // Ready loads the player afresh for each case, so a release from the last case cannot pair
    // with this one's press.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.frames);
        CPlayer& player = Ready();
        for (const char* p = c.frames; *p; ++p)
        {
            if (*p == '1')
            {
                Frame({ACTION_MOVE_RIGHT});
            }
            else
            {
                Frame();
            }
        }
        // In "101" the presses are 40 ms apart and count as a double tap. In "1001" they are 60 ms
        // apart and do not, so the window closes between the two.
        EXPECT_EQ(player.m_Controls[CONTROL_FORWARD].m_bDoubleTap, c.doubleTap);
        EXPECT_EQ(player.m_u32State, c.state);
    }
}

TEST_F(PlayerControlsTest, AfterReleasingTheDirectionARunSlidesOnForAMomentAndAPressKeepsIt)
{
    CPlayer& player = Running();
    // Three frames without the direction still lie within the slide, so the state and speed hold.
    Frames(3);
    EXPECT_EQ(player.m_u32State, PLAYER_RUN);
    EXPECT_EQ(player.m_Velocity.x, 120.0f);
    // A new press during the slide, followed by holding, keeps the run going.
    Frame({ACTION_MOVE_RIGHT});
    Frames(5, {ACTION_MOVE_RIGHT});
    EXPECT_EQ(player.m_u32State, PLAYER_RUN);

    // Ten idle frames outlast the slide. The stand shows as animation set 0 with no speed.
    Frames(10);
    EXPECT_EQ(player.m_u32State, PLAYER_STAND);
    EXPECT_EQ(player.m_Velocity.x, 0.0f);
    EXPECT_EQ(player.m_u32AnimSet, 0u);
}

TEST_F(PlayerControlsTest, WithTheBackwardsPathRightIsBackAndLeftForward)
{
    m_Level.m_bUseBackwardsPath = 1;
    CPlayer& player = Ready();
    Frames(3, {ACTION_MOVE_RIGHT});
    // On the backwards path the right button drives the back control, so the player runs at -120
    // and faces flipped.
    EXPECT_TRUE(player.m_Controls[CONTROL_BACK].m_bHeld);
    EXPECT_EQ(player.m_Velocity.x, -120.0f);
    EXPECT_TRUE(player.m_bFlipped);
    // Ten idle frames end the run before the player turns the other way.
    Frames(10);
    Frames(3, {ACTION_MOVE_LEFT});
    EXPECT_TRUE(player.m_Controls[CONTROL_FORWARD].m_bHeld);
    EXPECT_EQ(player.m_Velocity.x, 120.0f);
    EXPECT_FALSE(player.m_bFlipped);
}

TEST_F(PlayerControlsTest, WalkingOffALedgeFallsWithoutLiftAndKeepsTheDoubleJump)
{
    const struct
    {
        u32 moving;
        u32 falling;
    } cases[] = {
        {PLAYER_RUN, PLAYER_RUN_JUMP},
        {PLAYER_WALK, PLAYER_JUMP},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.moving);
        SetFloorUnder(0.0f, 310.0f);
        CPlayer& player = Ready();
        Frame({ACTION_MOVE_RIGHT});
        // Forcing the state after one frame chooses which moving state walks off the edge. Up to
        // 30 frames are allowed to reach it.
        player.m_u32State = c.moving;
        u32 u32Frames = 0;
        while (!player.m_bAirborne && u32Frames++ < 30)
        {
            Frame({ACTION_MOVE_RIGHT});
        }
        ASSERT_TRUE(player.m_bAirborne);
        Frame({ACTION_MOVE_RIGHT});
        EXPECT_EQ(player.m_u32State, c.falling);
        EXPECT_EQ(player.m_u32AnimSet, 6u);
        // Walking off gives no lift: the fall starts with no upward speed, unlike a jump, and uses
        // animation set 6.
        EXPECT_LE(player.m_Velocity.y, 0.0f);
        EXPECT_TRUE(player.m_bCanDoubleJump);
        Frame({ACTION_MOVE_RIGHT, ACTION_JUMP});
        // The double jump sets the rising speed to 170 outright and uses up the one allowed.
        EXPECT_EQ(player.m_Velocity.y, 170.0f);
        EXPECT_FALSE(player.m_bCanDoubleJump);
    }
}

TEST_F(PlayerControlsTest, ADoubleJumpTurnsAVelocityAgainstTheHeldDirectionToHalfTheRunSpeed)
{
    // The keywords give the double jump an effect, so its playing shows the event fired.
    CPlayer& player = Running("effect double_jump puff");
    Frame({ACTION_MOVE_RIGHT, ACTION_JUMP});
    EXPECT_EQ(player.m_u32State, PLAYER_RUN_JUMP);
    Frames(5, {ACTION_MOVE_RIGHT});
    Frame({ACTION_MOVE_LEFT});
    Frame({ACTION_MOVE_LEFT, ACTION_JUMP});
    // Half the run speed back, and one frame of air control on top.
    EXPECT_FLOAT_EQ(player.m_Velocity.x, -60.0f - 600.0f * FRAME);
    EXPECT_EQ(player.m_Velocity.y, 170.0f);
    EXPECT_TRUE(player.m_bFlipped);
    EXPECT_TRUE(player.m_Effects[EVENT_DOUBLE_JUMP].m_bPlaying);
    // Only one a jump.
    Frame({ACTION_MOVE_LEFT});
    Frame({ACTION_MOVE_LEFT, ACTION_JUMP});
    EXPECT_LT(player.m_Velocity.y, 170.0f);
}

TEST_F(PlayerControlsTest, NoDoubleJumpWhileTheHeadTouchesACeiling)
{
    // A ceiling 30 above the floor, facing down.
    const float x0 = PATH_START + 200.0f;
    const float x1 = PATH_START + 400.0f;
    m_Floor.push_back(MakeTriangle({x0, 30, -50}, {x1, 30, -50}, {x0, 30, 50}));
    m_Floor.push_back(MakeTriangle({x1, 30, -50}, {x1, 30, 50}, {x0, 30, 50}));
    m_Path.m_FloorRecords.clear();
    SetFloors(m_Floor);
    CPlayer& player = Ready();
    // The head 14 above the feet: it meets the ceiling before the feet
    // could step up onto it.
    player.m_f32BoundRadius = 10.0f;
    Frame({ACTION_JUMP});
    u32 u32Frames = 0;
    while (!player.m_bHitCeiling && u32Frames++ < 20)
    {
        Frame();
    }
    ASSERT_TRUE(player.m_bHitCeiling);
    // The rising speed at the ceiling, kept to compare with the speed after the refused jump.
    const float fRising = player.m_Velocity.y;
    Frame({ACTION_JUMP});
    EXPECT_TRUE(player.m_bCanDoubleJump);
    // The refused jump leaves the double jump for later and does not restore lift: the speed only
    // keeps falling.
    EXPECT_LT(player.m_Velocity.y, fRising);
}

TEST_F(PlayerControlsTest, AirControlReachesTheWalkSpeedFromAStandingJumpAndTheRunSpeedFromARun)
{
    const struct
    {
        bool running;
        float fastest;
    } cases[] = {
        {false, 60.0f},
        {true, 120.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.running);
        CPlayer& player = c.running ? Running() : Ready();
        if (c.running)
        {
            Frame({ACTION_MOVE_RIGHT, ACTION_JUMP});
        }
        else
        {
            Frame({ACTION_JUMP});
        }
        ASSERT_TRUE(player.m_u32State & (PLAYER_JUMP | PLAYER_RUN_JUMP));
        // Steering back: 600 units/s² for 0.5 s could reach 300.
        Frames(25, {ACTION_MOVE_LEFT});
        ASSERT_TRUE(player.m_bAirborne);
        // The speed stops exactly at the cap, 60 after a standing jump and 120 after a running
        // one, rather than the 300 the steering could reach. The player also turns to face left.
        EXPECT_EQ(player.m_Velocity.x, -c.fastest);
        EXPECT_TRUE(player.m_bFlipped);
    }
}

TEST_F(PlayerControlsTest, LandingFasterThanWalkingRunsOnElseTheLandingStands)
{
    const struct
    {
        float speed;
        u32 state;
        u32 animation;
    } cases[] = {
        {120.0f, PLAYER_RUN, 2},
        {-61.0f, PLAYER_RUN, 2},
        {60.0f, PLAYER_STAND, 0},
        {0.0f, PLAYER_STAND, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.speed);
        CPlayer& player = Ready("effect land puff");
        Frame({ACTION_JUMP});
        // Forcing the run-jump state with a chosen speed leaves only the landing rule to test.
        // More than 60 in either direction lands in a run (set 2); 60 or less stands (set 0).
        player.m_u32State = PLAYER_RUN_JUMP;
        player.m_Velocity.x = c.speed;
        ASSERT_TRUE(FramesUntilLanded(60));
        EXPECT_EQ(player.m_u32State, c.state);
        EXPECT_EQ(player.m_u32AnimSet, c.animation);
        // Each landing plays the land effect that the keywords attach.
        EXPECT_TRUE(player.m_Effects[EVENT_LAND].m_bPlaying);
    }
}

TEST_F(PlayerControlsTest, ASlashFromACrouchReturnsToTheCrouchAndAGroundSlashToTheRun)
{
    CPlayer& player = Ready();
    // Two frames down bring the crouch, just as two frames of forward bring a run.
    Frames(2, {ACTION_MOVE_DOWN});
    ASSERT_EQ(player.m_u32State, PLAYER_CROUCH);
    Frame({ACTION_MOVE_DOWN, ACTION_ATTACK_SWORD});
    EXPECT_EQ(player.m_u32State, PLAYER_CROUCH_SLASH);
    EXPECT_EQ(player.m_u32AnimSet, 11u);
    // Set 11 lasts 0.3 s: 15 frames.
    EXPECT_NEAR(FramesWhileIn(PLAYER_CROUCH_SLASH, {ACTION_MOVE_DOWN}), 15, 1);
    EXPECT_EQ(player.m_u32State, PLAYER_CROUCH);
    EXPECT_EQ(player.m_u32AnimSet, 3u);
    // The crouch slash leaves a 0.05 s lock-out on the sword. The run slash below leaves 0.1 s.
    EXPECT_EQ(player.m_Controls[CONTROL_SWORD].m_f32LockOut, 0.05f);

    // Ten idle frames let the crouch end and the lock-out run out before the run starts.
    Frames(10);
    Frames(3, {ACTION_MOVE_RIGHT});
    ASSERT_EQ(player.m_u32State, PLAYER_RUN);
    Frame({ACTION_MOVE_RIGHT, ACTION_ATTACK_SWORD});
    EXPECT_EQ(player.m_u32State, PLAYER_RUN | PLAYER_SLASH);
    Frame({ACTION_MOVE_RIGHT});
    // A ground slash stops the player where it stands, even though the direction is still held.
    EXPECT_EQ(player.m_Velocity.x, 0.0f);
    // Set 10 lasts 0.2 s: 10 frames.
    EXPECT_NEAR(FramesWhileIn(PLAYER_RUN | PLAYER_SLASH, {ACTION_MOVE_RIGHT}), 9, 1);
    EXPECT_EQ(player.m_u32State, PLAYER_RUN);
    EXPECT_EQ(player.m_u32AnimSet, 2u);
    EXPECT_EQ(player.m_Controls[CONTROL_SWORD].m_f32LockOut, 0.1f);
    Frame({ACTION_MOVE_RIGHT});
    // Once the slash is over, the held direction brings back the run speed at once.
    EXPECT_EQ(player.m_Velocity.x, 120.0f);
}

TEST_F(PlayerControlsTest, AnUpSlashOutOfAJumpKeepsTheJumpWhichResumesAfterIt)
{
    CPlayer& player = Ready();
    Frame({ACTION_JUMP});
    // With up held, the sword press gives an up slash: set 13 and a 0.5 s timer, which is 25
    // frames.
    Frames(2, {ACTION_MOVE_UP});
    Frame({ACTION_MOVE_UP, ACTION_ATTACK_SWORD});
    EXPECT_EQ(player.m_u32State, PLAYER_JUMP | PLAYER_SLASH);
    EXPECT_EQ(player.m_u32AnimSet, 13u);
    EXPECT_FLOAT_EQ(player.m_f32SlashTimer, 0.5f);
    EXPECT_NEAR(FramesWhileIn(PLAYER_JUMP | PLAYER_SLASH), 25, 1);
    EXPECT_EQ(player.m_u32State, PLAYER_JUMP);
    // The slash does not end the jump: the player is still in the air after it.
    EXPECT_TRUE(player.m_bAirborne);
}

TEST_F(PlayerControlsTest, AnAirSlashLastsAsLongAsSetTwelveAndStopsThePlayerOnLanding)
{
    CPlayer& player = Running();
    Frame({ACTION_MOVE_RIGHT, ACTION_JUMP});
    // Thirty frames into the run jump, the player is close enough to the ground to land within the
    // 20 frames allowed, while the 0.4 s timer is still running.
    Frames(30, {ACTION_MOVE_RIGHT});
    Frame({ACTION_ATTACK_SWORD});
    EXPECT_EQ(player.m_u32State, PLAYER_RUN_JUMP | PLAYER_AIR_SLASH);
    EXPECT_EQ(player.m_u32AnimSet, 10u);
    EXPECT_FLOAT_EQ(player.m_f32SlashTimer, 0.4f);
    ASSERT_TRUE(FramesUntilLanded(20));
    Frame();
    // Landing during the air slash drops the forward speed to zero.
    EXPECT_EQ(player.m_Velocity.x, 0.0f);
    // Twenty more frames outlast the timer, so the air-slash bit is gone.
    Frames(20);
    EXPECT_FALSE(player.m_u32State & PLAYER_AIR_SLASH);
}

TEST_F(PlayerControlsTest, TheHighestStateBitPicksTheOneHandlerOfTheFrame)
{
    // One idle frame on the ground with no slash time left: each handler
    // leaves its mark on the bits it owns.
    const struct
    {
        u32 before;
        u32 after;
        const char* handler;
    } cases[] = {
        {PLAYER_AIR_SLASH | PLAYER_SLASH | PLAYER_JUMP, PLAYER_SLASH | PLAYER_JUMP, "air slash"},
        {PLAYER_SLASH | PLAYER_JUMP | PLAYER_CROUCH, PLAYER_JUMP | PLAYER_CROUCH, "slash"},
        {PLAYER_RUN_JUMP | PLAYER_CROUCH | PLAYER_RUN, PLAYER_CROUCH | PLAYER_RUN | PLAYER_STAND, "jump"},
        {PLAYER_CROUCH | PLAYER_RUN | PLAYER_HURT, PLAYER_RUN | PLAYER_HURT | PLAYER_STAND, "crouch"},
        {PLAYER_WALK | PLAYER_HURT | PLAYER_CROUCH_SLASH, PLAYER_HURT | PLAYER_STAND | PLAYER_CROUCH_SLASH,
         "move"},
        {PLAYER_HURT | PLAYER_CROUCH_SLASH, PLAYER_STAND | PLAYER_CROUCH_SLASH, "hurt"},
        {PLAYER_STAND | PLAYER_CROUCH_SLASH, PLAYER_STAND | PLAYER_CROUCH_SLASH, "stand"},
        {PLAYER_CROUCH_SLASH, PLAYER_CROUCH, "crouch slash"},
    };
    CPlayer& player = Ready();
    // Each case keeps every lower bit, so only one handler ran. Down the table, the order of
    // precedence is air slash, slash, run jump, crouch, walk, hurt, stand and crouch slash.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.handler);
        player.m_u32State = c.before;
        // No slash time and no speed let each handler finish at once. Slashes end, the jump lands
        // standing, and crouch, walk and hurt fall back to stand with nothing held.
        player.m_f32SlashTimer = 0.0f;
        player.m_Velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        Frame();
        EXPECT_EQ(player.m_u32State, c.after);
    }
}
} // namespace

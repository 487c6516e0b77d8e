// Projectiles: their blocks and stages, their flight, homing and bounces,
// contacts and deflection, and their place in the level's object list.

#include "ProjectileFixture.h"

#include "actors/Enemy.h"
#include "actors/Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
using ProjectileTest = ProjectileFixture;

// One sixtieth of a second, the step used wherever a test moves the clock a frame at a time; loop
// bounds below count in these frames.
constexpr float FRAME = 1.0f / 60.0f;

// Each keyword in the list is read alone inside a stage, and its check looks only at the field
// that keyword should set in the single stage produced.
TEST_F(ProjectileTest, EachStageKeywordSetsItsField)
{
    // Pairs the text placed inside "stage { ... }" with a predicate on the resulting stage, so one
    // loop covers every keyword.
    struct Case
    {
        const char* m_pKeywords;
        std::function<bool(const ProjectileStage&)> m_Check;
    };
    // Worked values: "direction 0 3 4" has length 5, so it is stored normalised as (0, 0.6, 0.8),
    // with y compared within a tolerance. Both spellings of the expansion keyword fill the same
    // field. A later "radius no_interpolation" overrides "radius 30" with -1.
    const std::vector<Case> cases = {
        {"for_player True", [](const ProjectileStage& s) { return s.m_bForPlayer; }},
        {"deflect True", [](const ProjectileStage& s) { return s.m_bDeflect; }},
        {"deflectable False", [](const ProjectileStage& s) { return !s.m_bDeflectable; }},
        {"destroy False", [](const ProjectileStage& s) { return !s.m_bDestroy; }},
        {"bounce True", [](const ProjectileStage& s) { return s.m_bBounce; }},
        {"check_level_collisions False", [](const ProjectileStage& s) { return !s.m_bCheckLevelCollisions; }},
        {"die_on_level True", [](const ProjectileStage& s) { return s.m_bDieOnLevel; }},
        {"seek True", [](const ProjectileStage& s) { return s.m_bSeek && s.Homes(); }},
        {"complex_seek True", [](const ProjectileStage& s) { return s.m_bComplexSeek && s.Homes(); }},
        {"seek_player True", [](const ProjectileStage& s) { return s.m_bSeekPlayer; }},
        {"persistant True", [](const ProjectileStage& s) { return s.m_bPersistant; }},
        {"use_gravity True", [](const ProjectileStage& s) { return s.m_bUseGravity; }},
        {"draw_mesh False", [](const ProjectileStage& s) { return !s.m_bDrawMesh; }},
        {"turn_speed 2", [](const ProjectileStage& s) { return s.m_f32TurnSpeed == 2.0f; }},
        {"speed 300", [](const ProjectileStage& s) { return s.m_f32Speed == 300.0f; }},
        {"damage -1", [](const ProjectileStage& s) { return s.m_f32Damage == -1.0f; }},
        {"radius 30", [](const ProjectileStage& s) { return s.m_f32Radius == 30.0f; }},
        {"radius 30 radius no_interpolation", [](const ProjectileStage& s) { return s.m_f32Radius == -1.0f; }},
        {"expansion_speed 5", [](const ProjectileStage& s) { return s.m_f32ExpansionSpeed == 5.0f; }},
        {"expantion_speed 6", [](const ProjectileStage& s) { return s.m_f32ExpansionSpeed == 6.0f; }},
        {"direction 0 3 4",
         [](const ProjectileStage& s) { return std::fabs(s.m_Direction.y - 0.6f) < 1e-6f && s.m_Direction.z == 0.8f; }},
        {"travel_effect trail", [](const ProjectileStage& s) { return s.m_TravelEffect.m_Name == "trail"; }},
        {"collision_effect puff", [](const ProjectileStage& s) { return s.m_CollisionEffect.m_Name == "puff"; }},
        {"LENGTH 1.5", [](const ProjectileStage& s) { return s.m_f32Length == 1.5f; }},
    };
    // Each pass reads a fresh block named "shot" and looks it up by that name, so a case never
    // sees the fields of the one before.
    for (const Case& c : cases)
    {
        // The stage ends at the word it does not know; the block goes on.
        const CProjectile* pShot = Prototype("shot", std::string("stage { ") + c.m_pKeywords + " points 7");
        // ASSERT stops the whole test at the first case that fails to load, and streaming the
        // keywords names that case in the failure.
        ASSERT_NE(pShot, nullptr) << c.m_pKeywords;
        ASSERT_EQ(pShot->m_Stages.size(), 1u) << c.m_pKeywords;
        EXPECT_TRUE(c.m_Check(pShot->m_Stages[0])) << c.m_pKeywords;
        // Points is a block-level field read after the stage, so a value of 7 shows the block went
        // on reading.
        EXPECT_EQ(pShot->m_u32Points, 7u) << c.m_pKeywords;
    }
}

// Checks which fields a later stage takes from the earlier one, and how "final" turns the most
// recently read stage into the final stage.
TEST_F(ProjectileTest, AStageStartsAsACopyOfTheOneBeforeAndMayBecomeTheFinalStage)
{
    // The second stage sets only speed 50. "final" follows its closing brace, so the final stage
    // is a copy of that second stage, with index 1.
    const CProjectile* pShot = Prototype("shot", "stage { speed 100 damage 2 destroy False travel_effect trail "
                                                 "length 0.5 } stage { speed 50 } final "
                                                 "draw_flipped False");
    ASSERT_NE(pShot, nullptr);
    ASSERT_EQ(pShot->m_Stages.size(), 2u);
    const ProjectileStage& first = pShot->m_Stages[0];
    const ProjectileStage& second = pShot->m_Stages[1];
    EXPECT_EQ(first.m_u32Index, 0u);
    EXPECT_EQ(second.m_u32Index, 1u);
    EXPECT_EQ(second.m_f32Speed, 50.0f);
    // Damage, destroy, length and the travel effect are not named in the second stage, so their
    // values come from the first.
    EXPECT_EQ(second.m_f32Damage, 2.0f) << "inherited";
    EXPECT_FALSE(second.m_bDestroy) << "inherited";
    EXPECT_EQ(second.m_f32Length, 0.5f) << "inherited";
    EXPECT_EQ(second.m_TravelEffect.m_Name, "trail") << "inherited";
    EXPECT_TRUE(pShot->m_bHasFinalStage);
    EXPECT_EQ(pShot->m_FinalStage.m_f32Speed, 50.0f);
    EXPECT_EQ(pShot->m_FinalStage.m_u32Index, 1u);
    EXPECT_FALSE(pShot->m_bDrawFlipped);
    // Loading alone makes a projectile-type level object with no mesh, no saved mesh and its init
    // flag set.
    EXPECT_EQ(pShot->m_eType, LEVEL_OBJECT_PROJECTILE);
    EXPECT_EQ(pShot->m_pMesh, NO_MESH);
    EXPECT_EQ(pShot->m_pSavedMesh, NO_MESH);
    EXPECT_TRUE(pShot->m_bInit);
}

// An empty first stage and the first final_stage block hold the default record's values.
TEST_F(ProjectileTest, TheFirstStageAndTheFinalStageStartFromTheDefaultRecord)
{
    const CProjectile* pShot = Prototype("shot", "stage { } final_stage { length 2 } final_stage { speed 9 }");
    ASSERT_NE(pShot, nullptr);
    const ProjectileStage& first = pShot->m_Stages[0];
    EXPECT_FALSE(first.m_bForPlayer);
    EXPECT_TRUE(first.m_bDeflectable);
    EXPECT_TRUE(first.m_bDestroy);
    EXPECT_TRUE(first.m_bCheckLevelCollisions);
    EXPECT_TRUE(first.m_bDrawMesh);
    // The default radius is the same -1 that "radius no_interpolation" stores.
    EXPECT_EQ(first.m_f32Radius, -1.0f);
    // With the default +x direction, a stage that sets only speed flies straight ahead, as the
    // (60, 0, 0) launch velocity further down shows.
    EXPECT_EQ(first.m_Direction, D3DXVECTOR3(1.0f, 0.0f, 0.0f));
    // No effect is initialised unless the stage names one.
    EXPECT_FALSE(first.m_TravelEffect.m_bInit);
    // A second "final_stage" reads over the first.
    EXPECT_EQ(pShot->m_FinalStage.m_f32Length, 2.0f);
    // Length 2 from the first block survives beside speed 9, so the second block edits the same
    // record rather than starting again from the defaults.
    EXPECT_EQ(pShot->m_FinalStage.m_f32Speed, 9.0f);
    EXPECT_TRUE(pShot->m_bHasFinalStage);
}

// EXPECT_EXIT runs the load in a child process, so the fixture in this process is untouched; the
// pattern is matched against what the child prints.
TEST_F(ProjectileTest, ABlockWithoutAStageIsRefusedByName)
{
    EXPECT_EXIT(LoadProjectiles("projectile idle { asset_type level speed 3 }\n"), testing::ExitedWithCode(255),
                "Unable to intialize object \"idle\"");
}

// An effect name that is not among the loaded effects ends the program with the same code, 255.
TEST_F(ProjectileTest, AMissingEffectEndsTheProgram)
{
    EXPECT_EXIT(LoadProjectiles("projectile shot { asset_type level stage { travel_effect none } }\n"),
                testing::ExitedWithCode(255), "Unable to find asset \"none\"");
}

// --- Flight ----------------------------------------------------------------------

TEST_F(ProjectileTest, AOneStageShotDiesWhenItsLengthRunsOutAndLeavesOnceItsTrailHasFaded)
{
    // Speed 60 for 0.1 s, with the ever-running "trail" effect, which waits out its one-second
    // particles before the shot can leave.
    const CProjectile* pPrototype = Prototype("shot", "stage { speed 60 length 0.1 travel_effect trail }");
    CProjectile shot;
    Launch(shot, *pPrototype, 100.0f, 50.0f);
    // The launch alone puts the shot into the current level's object list.
    ASSERT_EQ(m_Level.m_Objects.size(), 1u);
    // Speed times the default unit direction: 60 × (1, 0, 0).
    EXPECT_EQ(shot.m_Velocity, D3DXVECTOR3(60.0f, 0.0f, 0.0f));
    ASSERT_NE(shot.m_pTravelEffect, nullptr);
    EXPECT_TRUE(shot.m_pTravelEffect->m_bPlaying);
    Frame(shot, 0.05f);
    // 60 units/s × 0.05 s = 3, so the shot is 3 units on from where it launched at 100.
    EXPECT_NEAR(shot.m_PathPos.x, 103.0f, 1e-3f);
    EXPECT_FALSE(shot.m_bDead);
    Frame(shot, 0.06f);
    // 0.05 + 0.06 = 0.11 s is past the 0.1 s length.
    EXPECT_TRUE(shot.m_bDead);
    EXPECT_FALSE(shot.m_bRemove) << "its trail fades";
    // Up to 70 frames, about 1.17 s, which is longer than the trail's one-second particle
    // lifetime.
    for (int i = 0; i < 70 && !shot.m_bRemove; ++i)
    {
        Frame(shot, FRAME);
    }
    EXPECT_TRUE(shot.m_bRemove);
    // The trail has stopped playing by the time the shot is removed.
    EXPECT_FALSE(shot.m_pTravelEffect->m_bPlaying);
}

TEST_F(ProjectileTest, AStageWithoutDestroyLetsTheNextFollowAndTheLastDiesWithoutTheFinalStage)
{
    // The first stage does not destroy, so running out of its length moves the shot to the second
    // stage. The second names no length and so takes 0.1 from the first.
    const CProjectile* pPrototype =
        Prototype("shot", "stage { speed 60 length 0.1 destroy False } stage { speed 30 direction 0 1 0 } "
                          "final_stage { speed 0 length 1 }");
    CProjectile shot;
    Launch(shot, *pPrototype, 100.0f, 50.0f);
    // 0.11 s is past the first stage's 0.1 s, and the new velocity is speed 30 times (0, 1, 0).
    Frame(shot, 0.11f);
    EXPECT_EQ(shot.m_u32Stage, 1u);
    EXPECT_EQ(shot.m_Velocity, D3DXVECTOR3(0.0f, 30.0f, 0.0f));
    EXPECT_FALSE(shot.m_bDead);
    // Another 0.11 s exhausts the inherited 0.1 s length of the last stage.
    Frame(shot, 0.11f);
    EXPECT_TRUE(shot.m_bDead);
    EXPECT_FALSE(shot.m_bInFinalStage) << "running out is no destruction";
    EXPECT_EQ(shot.m_u32Stage, 1u);
    // No effect is playing, so removal follows the death in the same frame.
    EXPECT_TRUE(shot.m_bRemove) << "nothing to wait for";
}

TEST_F(ProjectileTest, AShotFlyingLeftNegatesItsDirectionsX)
{
    // (3, 4, 0) normalises to (0.6, 0.8, 0), giving (30, 40) at speed 50; flying left negates x to
    // (-30, 40).
    const CProjectile* pPrototype = Prototype("shot", "stage { speed 50 direction 3 4 0 length 1 }");
    CProjectile shot;
    Launch(shot, *pPrototype, 100.0f, 50.0f, true);
    EXPECT_NEAR(shot.m_Velocity.x, -30.0f, 1e-4f);
    EXPECT_NEAR(shot.m_Velocity.y, 40.0f, 1e-4f);
    EXPECT_TRUE(shot.m_bMirrored);
    // The prototype names no draw_flipped, and a left launch still draws it flipped; "flat" below
    // turns that off, while m_bMirrored stays set.
    EXPECT_TRUE(shot.m_bFlipped) << "drawn flipped by default";
    CProjectile unflipped;
    CProjectile* pUnflipped = Prototype("flat", "stage { speed 50 length 1 } draw_flipped False");
    Launch(unflipped, *pUnflipped, 100.0f, 50.0f, true);
    EXPECT_FALSE(unflipped.m_bFlipped);
    EXPECT_TRUE(unflipped.m_bMirrored);
}

// SeekDirection bends the velocity toward an aim but keeps the stage speed. Angles are measured
// from the direction of flight, so left and right cases compare directly.
TEST_F(ProjectileTest, AnAimBendsTheStageDirectionAndIsMirroredOnlyInX)
{
    struct Case
    {
        D3DXVECTOR3 m_Aim;
        bool m_bLeft;
        float m_f32Degrees; // above the direction of flight
    };
    // The expected angles match adding the aim, with its x negated for a left shot, to the unit
    // flight direction. Right with (-1, 1) gives (1, 0) + (-1, 1) = (0, 1), 90°. Left with (-1, 1)
    // gives (-1, 0) + (1, 1) = (0, 1), also 90°.
    const Case cases[] = {
        {{-1.0f, 1.0f, 0.0f}, false, 90.0f},
        {{0.0f, 1.0f, 0.0f}, false, 45.0f},
        {{0.0f, 1.0f, 0.0f}, true, 45.0f},
        {{-1.0f, 1.0f, 0.0f}, true, 90.0f},
        {{0.0f, -1.0f, 0.0f}, true, -45.0f},
    };
    const CProjectile* pPrototype = Prototype("shot", "stage { speed 100 length 1 }");
    for (const Case& c : cases)
    {
        CProjectile shot;
        Launch(shot, *pPrototype, 100.0f, 50.0f, c.m_bLeft);
        shot.SeekDirection(c.m_Aim);
        // Forward speed is the component along the flight, so it is the negated x for a left shot.
        const float f32Forward = c.m_bLeft ? -shot.m_Velocity.x : shot.m_Velocity.x;
        const float f32Degrees = std::atan2(shot.m_Velocity.y, f32Forward) * 180.0f / D3DX_PI;
        EXPECT_NEAR(f32Degrees, c.m_f32Degrees, 1e-3f) << c.m_Aim.x << " " << c.m_Aim.y << " " << c.m_bLeft;
        // However far the aim turns it, the velocity keeps the stage's speed of 100.
        EXPECT_NEAR(D3DXVec3Length(&shot.m_Velocity), 100.0f, 1e-3f);
    }
}

TEST_F(ProjectileTest, HomingPullsThreeUnitsAFrameAndTheStageAfterItKeepsTheVelocityWithoutADirection)
{
    // One pass gives the second stage a zero direction, the other +x, to show which of the two
    // keeps the homed velocity.
    for (const char* pDirection : {"0 0 0", "1 0 0"})
    {
        CProjectile* pPrototype = Prototype(
            "homing", std::string("stage { speed 100 length 0.5 seek True destroy False } stage { seek False "
                                  "direction ") +
                          pDirection + " }");
        // Straight above where the shot is after its first frame.
        CLevelObject target;
        // 100 + 100 × FRAME is where the shot will be after one frame at speed 100, so the target
        // lies straight up from there.
        MakeObject(target, LEVEL_OBJECT_PLAIN, 100.0f + 100.0f * FRAME, 150.0f);
        CProjectile shot;
        Launch(shot, *pPrototype, 100.0f, 50.0f);
        shot.SetSeekTarget(&target);
        Frame(shot, FRAME);
        // (100, 0) + 3 (0, 1), back to the speed.
        const float f32Length = std::sqrt(100.0f * 100.0f + 9.0f);
        EXPECT_NEAR(shot.m_Velocity.x, 100.0f * 100.0f / f32Length, 1e-3f);
        EXPECT_NEAR(shot.m_Velocity.y, 100.0f * 3.0f / f32Length, 1e-3f);
        // 1 + 28 = 29 frames is about 0.483 s, still inside the 0.5 s length, which the stage
        // check confirms.
        for (int i = 0; i < 28; ++i)
        {
            Frame(shot, FRAME);
        }
        const D3DXVECTOR3 homed = shot.m_Velocity;
        ASSERT_EQ(shot.m_u32Stage, 0u);
        // 0.05 s more brings the total to about 0.533 s, past 0.5, so the second stage starts.
        Frame(shot, 0.05f);
        ASSERT_EQ(shot.m_u32Stage, 1u) << pDirection;
        if (std::string(pDirection) == "0 0 0")
        {
            EXPECT_EQ(shot.m_Velocity, homed);
        }
        else
        {
            // A non-zero direction resets the velocity to the inherited speed 100 times (1, 0, 0).
            EXPECT_EQ(shot.m_Velocity, D3DXVECTOR3(100.0f, 0.0f, 0.0f));
        }
    }
}

TEST_F(ProjectileTest, AShotFlyingLeftKeepsItsHomedVelocityIntoTheNextStage)
{
    const CProjectile* pPrototype = Prototype(
        "homing", "stage { speed 100 length 0.1 seek True destroy False } stage { seek False direction 0 0 0 }");
    CLevelObject target;
    // The target is ahead of a left-flying shot (a lower path position) and above it.
    MakeObject(target, LEVEL_OBJECT_PLAIN, 50.0f, 150.0f);
    CProjectile shot;
    Launch(shot, *pPrototype, 100.0f, 50.0f, true);
    shot.SetSeekTarget(&target);
    Frame(shot, 0.05f);
    const D3DXVECTOR3 homed = shot.m_Velocity;
    ASSERT_LT(homed.x, 0.0f);
    ASSERT_GT(homed.y, 0.0f);
    // 0.05 + 0.06 = 0.11 s is past the 0.1 s length.
    Frame(shot, 0.06f);
    ASSERT_EQ(shot.m_u32Stage, 1u);
    // The zero direction of the second stage keeps the homed velocity as it is, with no second
    // mirroring of x.
    EXPECT_EQ(shot.m_Velocity, homed) << "not turned back";
}

TEST_F(ProjectileTest, AHomingShotWithoutATargetFliesOnAndItsRadiusStillGrows)
{
    const CProjectile* pPrototype =
        Prototype("homing", "stage { speed 100 length 1 seek True radius 20 expansion_speed 60 }");
    CProjectile shot;
    Launch(shot, *pPrototype, 100.0f, 50.0f);
    // A launched shot starts with a bound radius of 0.5, not the stage's 20.
    EXPECT_EQ(shot.m_f32BoundRadius, 0.5f);
    Frame(shot, 0.1f);
    EXPECT_EQ(shot.m_Velocity, D3DXVECTOR3(100.0f, 0.0f, 0.0f));
    EXPECT_NEAR(shot.m_PathPos.x, 110.0f, 1e-3f);
    // 0.5 + 60 × 0.1 = 6.5, and the squared radius follows.
    EXPECT_NEAR(shot.m_f32BoundRadius, 6.5f, 1e-4f);
    EXPECT_NEAR(shot.m_f32BoundRadiusSq, 6.5f * 6.5f, 1e-3f);
    Frame(shot, 0.5f);
    // 6.5 + 60 × 0.5 = 36.5 would pass 20, so the radius is held at 20.
    EXPECT_EQ(shot.m_f32BoundRadius, 20.0f) << "it stops at the stage's radius";
}

TEST_F(ProjectileTest, ABouncingShotReflectsOffTheFloorAndAZeroNormalLeavesItsVelocity)
{
    PolygonList floors;
    AddFloor(floors, 0.0f, 400.0f, 0.0f);
    SetFloors(floors);
    // Heading 45° down from height 1, at about 70.7 units/s on each axis.
    const CProjectile* pPrototype = Prototype("ball", "stage { speed 100 direction 1 -1 0 length 5 bounce True }");
    CProjectile shot;
    Launch(shot, *pPrototype, 100.0f, 1.0f);
    // At about 1.18 units down per frame the shot reaches the floor within the first frames; the
    // count only bounds the loop.
    for (int i = 0; i < 10 && shot.m_Velocity.y < 0.0f; ++i)
    {
        Frame(shot, FRAME);
    }
    EXPECT_GT(shot.m_Velocity.y, 0.0f);
    // Equal x and y after the bounce mean the downward component was flipped about an upward floor
    // normal.
    EXPECT_NEAR(shot.m_Velocity.x, shot.m_Velocity.y, 1e-3f);

    // Past the end of the floor records a standing shot keeps no normal.
    Launch(shot, *pPrototype, 600.0f, 1.0f);
    // Forcing the shot onto the ground takes the standing path, which reads a floor normal.
    shot.m_bAirborne = 0;
    const D3DXVECTOR3 before = shot.m_Velocity;
    Frame(shot, FRAME);
    EXPECT_EQ(shot.m_FloorNormal, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(shot.m_Velocity, before);
    EXPECT_EQ(ReflectVelocity(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(0, 0, 0)), D3DXVECTOR3(1, 2, 3));
    // Reflecting (1, -2, 3) about (0, 4, 0) gives (1, 2, 3), which flips y alone; the normal is
    // used as its unit direction.
    EXPECT_EQ(ReflectVelocity(D3DXVECTOR3(1, -2, 3), D3DXVECTOR3(0, 4, 0)), D3DXVECTOR3(1, 2, 3));
}

TEST_F(ProjectileTest, TouchingTheLevelKillsADieOnLevelStageAndStartsTheFinalStage)
{
    PolygonList floors;
    AddFloor(floors, 0.0f, 400.0f, 0.0f);
    SetFloors(floors);
    const CProjectile* pPrototype = Prototype(
        "bomb", "stage { speed 100 direction 0 -1 0 length 5 die_on_level True } final_stage { speed 0 length 0.2 "
                "draw_mesh False }");
    CProjectile shot;
    // Launched 3 units above the floor, moving down at about 1.67 units a frame, so contact comes
    // within a few frames.
    Launch(shot, *pPrototype, 100.0f, 3.0f);
    for (int i = 0; i < 10 && !shot.m_bInFinalStage; ++i)
    {
        Frame(shot, FRAME);
    }
    EXPECT_TRUE(shot.m_bInFinalStage);
    // Contact with the level starts the final stage instead of killing the shot, and its speed 0
    // and draw_mesh False then apply.
    EXPECT_FALSE(shot.m_bDead);
    EXPECT_EQ(shot.m_Velocity, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(shot.m_pMesh, NO_MESH);
}

TEST_F(ProjectileTest, AShotMoreThan300UnitsAboveOrBelowThePlayerLeavesAtOnce)
{
    const CProjectile* pPrototype = Prototype("shot", "stage { speed 0 length 5 }");
    CLevelObject player;
    // The player object stands at height 0, so launch heights are distances above or below it.
    MakeObject(player, LEVEL_OBJECT_PLAYER, 100.0f, 0.0f);
    // ±299 stays and ±301 leaves, so the limit lies between those distances on either side.
    for (const auto& [f32Height, bRemoved] : {std::pair{299.0f, false}, std::pair{301.0f, true},
                                              std::pair{-301.0f, true}, std::pair{-299.0f, false}})
    {
        CProjectile shot;
        Launch(shot, *pPrototype, 100.0f, f32Height);
        Frame(shot, FRAME);
        // With g_pPlayer null there is no height check at all.
        EXPECT_FALSE(shot.m_bRemove) << "no player, no limit";
        g_pPlayer = &player;
        Frame(shot, FRAME);
        EXPECT_EQ(shot.m_bRemove != 0, bRemoved) << f32Height;
        // Cleared so the next case again starts its first frame with no player; TearDown clears it
        // as well.
        g_pPlayer = nullptr;
    }
}

// --- Contacts --------------------------------------------------------------------

TEST_F(ProjectileTest, AContactDestroysAShotUnlessPersistantOrInSlashMode)
{
    const CProjectile* pPrototype = Prototype("shot", "stage { speed 50 length 5 collision_effect puff }");
    const CProjectile* pPersistant = Prototype("laser", "stage { speed 50 length 5 persistant True }");
    CLevelObject wall;
    MakeObject(wall, LEVEL_OBJECT_PLAIN, 110.0f, 50.0f);

    CProjectile shot;
    Launch(shot, *pPersistant, 100.0f, 50.0f);
    // OnCollide is called directly, so no level collision pass is involved.
    shot.OnCollide(&wall);
    EXPECT_FALSE(shot.m_bDead) << "persistant";

    Launch(shot, *pPrototype, 100.0f, 50.0f);
    shot.m_u32CollisionMode = COLLISION_MODE_SLASH;
    shot.OnCollide(&wall);
    EXPECT_FALSE(shot.m_bDead) << "slash mode";

    // Relaunching copies the prototype over the shot, and the expected death shows the slash mode
    // set above did not carry over.
    Launch(shot, *pPrototype, 100.0f, 50.0f);
    shot.OnCollide(&wall);
    EXPECT_TRUE(shot.m_bDead);
    ASSERT_NE(shot.m_pCollisionEffect, nullptr);
    EXPECT_TRUE(shot.m_pCollisionEffect->m_bPlaying);
    // The collision effect is attached to the shot's world matrix, so it plays where the shot is.
    EXPECT_EQ(shot.m_pCollisionEffect->m_pAttachMatrix, &shot.m_WorldMtx);
    // The collision effect shows, and the shot waits for it.
    Frame(shot, FRAME);
    EXPECT_FALSE(shot.m_bRemove);
    // 30 frames is 0.5 s, longer than the 0.2 s lifetime of the non-looping "puff" particles.
    for (int i = 0; i < 30 && !shot.m_bRemove; ++i)
    {
        Frame(shot, FRAME);
    }
    EXPECT_TRUE(shot.m_bRemove);
}

TEST_F(ProjectileTest, ASlashingPlayerDeflectsAShotBackDoubledAndBecomesItsOwner)
{
    const CProjectile* pPrototype = Prototype("shot", "stage { speed 50 length 5 }");
    const CProjectile* pForPlayer = Prototype("heal", "stage { speed 50 length 5 for_player True }");
    // A local player type whose slashing state the test can switch, since deflection asks the
    // collided object whether it is slashing.
    struct CSwordsman : CLevelObject
    {
        bool IsSlashing() const override { return m_bSlashing; }
        bool m_bSlashing = false;
    } player;
    MakeObject(player, LEVEL_OBJECT_PLAYER, 110.0f, 50.0f);
    CLevelObject enemy;
    MakeObject(enemy, LEVEL_OBJECT_ENEMY, 90.0f, 50.0f);

    CProjectile shot;
    Launch(shot, *pPrototype, 100.0f, 50.0f);
    shot.m_pOwner = &enemy;
    shot.OnCollide(&player);
    EXPECT_TRUE(shot.m_bDead) << "a player who does not slash is hit";

    player.m_bSlashing = true;
    Launch(shot, *pPrototype, 100.0f, 50.0f);
    shot.m_pOwner = &enemy;
    shot.OnCollide(&player);
    EXPECT_FALSE(shot.m_bDead);
    EXPECT_EQ(shot.m_pOwner, &player);
    // The player stands ahead at 110, so the speed-50 shot is sent back along -x at double speed,
    // 100.
    EXPECT_EQ(shot.m_Velocity, D3DXVECTOR3(-100.0f, 0.0f, 0.0f));

    // A shot made for the player is never deflected, even by a slashing player.
    Launch(shot, *pForPlayer, 100.0f, 50.0f);
    shot.OnCollide(&player);
    EXPECT_TRUE(shot.m_bDead) << "never deflected";

    // At the same place there is no normal: back the way it came.
    Launch(shot, *pPrototype, 110.0f, 50.0f);
    shot.m_Velocity = D3DXVECTOR3(30.0f, -40.0f, 0.0f);
    shot.OnCollide(&player);
    // (30, -40) reversed and doubled gives (-60, 80).
    EXPECT_EQ(shot.m_Velocity, D3DXVECTOR3(-60.0f, 80.0f, 0.0f));

    // An enemy deflects when it is one that turns shots back.
    Launch(shot, *pPrototype, 100.0f, 50.0f);
    shot.OnCollide(&enemy);
    EXPECT_TRUE(shot.m_bDead);
    CEnemy deflector;
    MakeObject(deflector, LEVEL_OBJECT_ENEMY, 90.0f, 50.0f);
    // A plain level object of enemy type kills the shot; a CEnemy with this flag set deflects it
    // and takes ownership.
    deflector.m_bDeflectProjectiles = 1;
    Launch(shot, *pPrototype, 100.0f, 50.0f);
    shot.OnCollide(&deflector);
    EXPECT_FALSE(shot.m_bDead);
    EXPECT_EQ(shot.m_pOwner, &deflector);
}

TEST_F(ProjectileTest, ADestroyingContactPlaysTheFinalStageThenGoesOnWithTheNextRegularStage)
{
    const CProjectile* pPrototype =
        Prototype("shot", "stage { speed 50 length 5 destroy False } stage { speed 20 length 5 } "
                          "final_stage { speed 0 length 0.2 draw_mesh False }");
    CLevelObject wall;
    MakeObject(wall, LEVEL_OBJECT_PLAIN, 110.0f, 50.0f);
    CProjectile shot;
    Launch(shot, *pPrototype, 100.0f, 50.0f);
    // A contact moves the shot into the final stage without marking it dead, even though this
    // first stage has destroy False.
    shot.OnCollide(&wall);
    EXPECT_TRUE(shot.m_bInFinalStage);
    EXPECT_FALSE(shot.m_bDead);
    // Draw reports false while the final stage has draw_mesh False.
    EXPECT_FALSE(shot.Draw());
    // 0.25 s exceeds the final stage's 0.2 s, so play resumes at the next regular stage with its
    // speed of 20.
    Frame(shot, 0.25f);
    EXPECT_EQ(shot.m_u32Stage, 1u);
    EXPECT_TRUE(shot.m_bInFinalStage) << "still marked";
    EXPECT_EQ(shot.m_Velocity, D3DXVECTOR3(20.0f, 0.0f, 0.0f));
    EXPECT_FALSE(shot.m_bDead);
    shot.OnCollide(&wall);
    EXPECT_FALSE(shot.m_bDead) << "its own contact handling stays off";
}

TEST_F(ProjectileTest, APlayerHitByADestroyedShotGetsItsPoints)
{
    const CProjectile* pPrototype = Prototype("shot", "stage { speed 50 length 5 } points 25");
    CPlayer player;
    MakeObject(player, LEVEL_OBJECT_PLAYER, 110.0f, 50.0f);
    // The score is zeroed so that the only points counted are those from this shot.
    player.m_u32Score = 0;
    CLevelObject crate;
    MakeObject(crate, LEVEL_OBJECT_PLAIN, 110.0f, 50.0f);
    CProjectile shot;
    Launch(shot, *pPrototype, 100.0f, 50.0f);
    // Hitting anything other than a player awards nothing.
    shot.OnCollide(&crate);
    EXPECT_EQ(player.m_u32Score, 0u);
    Launch(shot, *pPrototype, 100.0f, 50.0f);
    // A destroyed shot adds its 25 points to the player it hit.
    shot.OnCollide(&player);
    EXPECT_EQ(player.m_u32Score, 25u);
}

TEST_F(ProjectileTest, ACopyHasItsOwnStagesAndEffects)
{
    const CProjectile* pPrototype = Prototype("shot", "stage { speed 50 length 5 travel_effect trail }");
    CProjectile first;
    Launch(first, *pPrototype, 100.0f, 50.0f);
    // A copy constructed from a launched shot.
    const CProjectile second(first);
    ASSERT_NE(second.m_pTravelEffect, nullptr);
    // The copy's effect pointer is redirected to an effect inside its own stages, not left
    // pointing into the original's.
    EXPECT_EQ(second.m_pTravelEffect, &second.m_Stages[0].m_TravelEffect);
    // The particle systems are separate objects too, so running one copy's effect does not affect
    // the other's.
    EXPECT_NE(&second.m_Stages[0].m_TravelEffect.m_ParticleSystems.front(),
              &first.m_Stages[0].m_TravelEffect.m_ParticleSystems.front());
}

// --- In the level --------------------------------------------------------------------

TEST_F(ProjectileTest, ProjectileOwnerRulesFilterPairs)
{
    const CProjectile* pPlain = Prototype("plain", "stage { speed 0 length 5 } bounding_sphere True");
    const CProjectile* pDeflecting = Prototype("wave", "stage { speed 0 length 5 deflect True } bounding_sphere True");
    CLevelObject player;
    MakeObject(player, LEVEL_OBJECT_PLAYER, 100.0f, 50.0f);
    CLevelObject enemy;
    MakeObject(enemy, LEVEL_OBJECT_ENEMY, 100.0f, 50.0f);
    CLevelObject other;
    MakeObject(other, LEVEL_OBJECT_ENEMY, 100.0f, 50.0f);
    CLevelObject crate;
    MakeObject(crate, LEVEL_OBJECT_PLAIN, 100.0f, 50.0f);
    // These copies are never launched, so none joins the level list; the static pair check is
    // asked about them directly.
    CProjectile enemyShot(*pPlain);
    enemyShot.m_pOwner = &enemy;
    CProjectile enemyShot2(*pPlain);
    enemyShot2.m_pOwner = &other;
    CProjectile playerShot(*pPlain);
    playerShot.m_pOwner = &player;
    CProjectile playerWave(*pDeflecting);
    playerWave.m_pOwner = &player;
    CProjectile enemyWave(*pDeflecting);
    enemyWave.m_pOwner = &enemy;

    struct Case
    {
        CLevelObject* a;
        CLevelObject* b;
        bool m_bCollide;
        const char* m_pWhat;
    };
    // The order of a pair matters. The wave only collides when it comes first, because the rule of
    // the first object's owner is the one applied.
    const Case cases[] = {
        {&enemyShot, &player, true, "an enemy's shot hits the player"},
        {&player, &enemyShot, true, "either way round"},
        {&enemyShot, &other, false, "enemy shots never hit enemies"},
        {&other, &enemyShot, false, "either way round"},
        {&enemyShot, &crate, false, "nor anything but the player"},
        {&enemyShot, &enemy, false, "nor their owner"},
        {&playerShot, &enemy, true, "the player's shot hits an enemy"},
        {&playerShot, &crate, true, "and a crate"},
        {&playerShot, &player, false, "not its owner"},
        {&player, &playerShot, false, "either way round"},
        {&playerShot, &enemyShot, false, "neither deflects"},
        {&playerWave, &enemyShot, true, "a deflecting shot first"},
        {&enemyShot, &playerWave, false, "the first owner's rule only"},
        {&enemyWave, &enemyShot2, false, "an enemy's wave spares enemy shots"},
        {&playerWave, &playerShot, false, "the same owner"},
    };
    for (const Case& c : cases)
    {
        // CanCollide is static and looks only at the two objects passed.
        EXPECT_EQ(CLevel::CanCollide(c.a, c.b), c.m_bCollide) << c.m_pWhat;
    }
}

TEST_F(ProjectileTest, InTheLevelADeflectingPlayerShotListedAfterAnEnemyShotCollidesButNotTheOtherWayRound)
{
    const CProjectile* pPlain = Prototype("plain", "stage { speed 0 length 5 } bounding_sphere True");
    const CProjectile* pDeflecting =
        Prototype("wave", "stage { speed 0 length 5 deflect True persistant True } bounding_sphere True");
    CLevelObject player;
    // Everything sits at one point so the bounding spheres overlap whichever order the shots are
    // launched in.
    MakeObject(player, LEVEL_OBJECT_PLAYER, 0.0f, 0.0f);
    CLevelObject enemy;
    MakeObject(enemy, LEVEL_OBJECT_ENEMY, 0.0f, 0.0f);
    for (bool bEnemyFirst : {true, false})
    {
        CProjectile enemyShot(*pPlain);
        CProjectile playerWave(*pDeflecting);
        CProjectile* pFirst = bEnemyFirst ? &enemyShot : &playerWave;
        CProjectile* pSecond = bEnemyFirst ? &playerWave : &enemyShot;
        // The owner is set between Reset and Launch, so it is in place when the shot joins the
        // level.
        pFirst->Reset();
        pFirst->m_pOwner = bEnemyFirst ? &enemy : &player;
        pFirst->Launch(&m_Path, D3DXVECTOR3(100.0f, 50.0f, 0.0f), false);
        pSecond->Reset();
        pSecond->m_pOwner = bEnemyFirst ? &player : &enemy;
        pSecond->Launch(&m_Path, D3DXVECTOR3(100.0f, 50.0f, 0.0f), false);
        // Both shots are in the list, in their launch order.
        ASSERT_EQ(m_Level.m_Objects.size(), 2u);
        // A single level update runs the pair checks over the list. Together with the pair rules
        // above, the result matches the later-listed object being passed first.
        LevelFrame(FRAME);
        // A shot deflected by the wave takes the wave as its new owner.
        EXPECT_EQ(enemyShot.m_pOwner == &playerWave, bEnemyFirst) << "the enemy's shot is deflected by the wave";
        // The wave is persistant, so deflecting does not kill it.
        EXPECT_FALSE(playerWave.m_bDead);
        // The shots are local to this pass, so the list is emptied before they go out of scope.
        m_Level.m_Objects.clear();
    }
}

TEST_F(ProjectileTest, WithoutACurrentLevelALaunchedShotJoinsNoList)
{
    const CProjectile* pPrototype = Prototype("shot", "stage { speed 10 length 5 seek_player True }");
    // With no current level, the launch finds no player to seek and no list to join.
    g_pCurrentLevel = nullptr;
    CProjectile shot;
    Launch(shot, *pPrototype, 100.0f, 50.0f);
    EXPECT_EQ(shot.m_pSeekTarget, nullptr);
    Frame(shot, FRAME);
    EXPECT_FALSE(shot.m_bRemove);
    // The fixture's level list stays empty after the launch.
    EXPECT_TRUE(m_Level.m_Objects.empty());
    // The current level is restored for the rest of the fixture and its TearDown.
    g_pCurrentLevel = &m_Level;
}
} // namespace

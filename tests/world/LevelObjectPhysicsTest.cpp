// Level objects moving in path space: the sub-steps of a frame, the
// integration, and contact with floors, ceilings, step-ups, walls, slopes
// and moving platforms, with bounce on landing.

#include "LevelObjectFixture.h"

#include "core/DataBuffer.h"
#include "support/TempDir.h"
#include "world/BasicForce.h"
#include "world/MovingPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The longest sub-step a frame is split into: 0.01 s becomes two steps of this length and a
// remainder, and a frame of exactly this length is one step.
constexpr float STEP = 1.0f / 210.0f;

// The fixture's level has zero bounce, the current-level pointer set and a path along world x from
// 500. This object serves the tests that need only one.
class LevelObjectPhysicsTest : public LevelObjectFixture
{
protected:
    CLevelObject m_Object;
};

// Height reached by falling from rest through the given sub-steps, each
// integrated before it moves, as the step does it, in the same arithmetic.
float FallThrough(const std::vector<float>& steps, float g)
{
    // Velocity is updated before position in each sub-step, so the new velocity moves the height.
    // One 0.01 s step at -1000 gives v = -10, y = -0.1. Two 0.005 s steps give y = -0.025, then
    // -0.075.
    float v = 0.0f;
    float y = 0.0f;
    for (float dt : steps)
    {
        v += dt * g;
        y += dt * v;
    }
    return y;
}

TEST_F(LevelObjectPhysicsTest, AFrameIsSpentInSubStepsOfAtMostOneTwoHundredTenthOfASecond)
{
    m_Level.m_Gravity.m_vForce = D3DXVECTOR3(0.0f, -1000.0f, 0.0f);
    struct Case
    {
        float frame;
        std::vector<float> steps;
    };
    // One step is subtracted at a time, as a frame's remaining time shrinks: 0.01 - 2/210 ≈
    // 0.000476 s.
    const float rest = (0.01f - STEP) - STEP;
    // A frame of exactly one step must not leave a zero-length remainder step. A frame shorter
    // than a step is taken as one step of its own length.
    const Case cases[] = {
        {0.01f, {STEP, STEP, rest}},
        {STEP, {STEP}},
        {0.002f, {0.002f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frame);
        CLevelObject object;
        Place(object, 100.0f, 0.0f, true);
        g_GameDelta = c.frame;
        object.Update();
        EXPECT_FLOAT_EQ(object.m_PathPos.y, FallThrough(c.steps, -1000.0f));
        // Velocity adds dt × g linearly, so whatever the split it ends at g × frame. Only the
        // height tells the split apart.
        EXPECT_FLOAT_EQ(object.m_Velocity.y, -1000.0f * c.frame);
    }
    // Another split of 0.01 s would give another height.
    EXPECT_GT(std::fabs(FallThrough({STEP, STEP, rest}, -1000.0f) - FallThrough({0.01f}, -1000.0f)), 1e-3f);
    // The 1/210 split reaches about -0.0728. Halves reach -0.075, a difference near 0.0022, so an
    // even halving of the frame would fail the first loop.
    EXPECT_GT(std::fabs(FallThrough({STEP, STEP, rest}, -1000.0f) - FallThrough({0.005f, 0.005f}, -1000.0f)), 1e-4f);
}

TEST_F(LevelObjectPhysicsTest, AStalledFrameMovesTheObjectByAQuarterSecondAtMost)
{
    m_Level.m_Gravity.m_vForce = D3DXVECTOR3(0.0f, -100.0f, 0.0f);
    Place(m_Object, 100.0f, 0.0f, true);
    m_Object.m_Velocity.x = 10.0f;
    // A 30 s frame is cut to MAX_PHYSICS_FRAME_TIME. Gravity and the x velocity act only for that
    // long, since the level has no drag to slow x.
    g_GameDelta = 30.0f;
    m_Object.Update();
    EXPECT_NEAR(m_Object.m_Velocity.y, -100.0f * MAX_PHYSICS_FRAME_TIME, 1e-3f);
    EXPECT_NEAR(m_Object.m_PathPos.x, 100.0f + 10.0f * MAX_PHYSICS_FRAME_TIME, 1e-3f);
}

TEST_F(LevelObjectPhysicsTest, WithoutMovementTheObjectFollowsItsPathPositionAtOnce)
{
    m_Level.m_Gravity.m_vForce = D3DXVECTOR3(0.0f, -100.0f, 0.0f);
    PolygonList floors;
    AddFloor(floors, 0.0f, 1000.0f, 0.0f);
    SetFloors(floors);
    // Placed airborne at height 30 over a floor at 0 with gravity on. None of this may change the
    // result once movement is off.
    Place(m_Object, 100.0f, 30.0f, true);
    m_Object.m_bMovement = 0;
    m_Object.m_PathPos = D3DXVECTOR3(250.0f, 37.0f, 4.0f);
    m_Object.Update();
    // World x is PATH_START + 250 = 750. The path position's z of 4 does not reach world z, and
    // neither gravity nor the floor moved the object.
    EXPECT_EQ(m_Object.m_WorldPos, D3DXVECTOR3(750.0f, 37.0f, 0.0f));
    EXPECT_EQ(m_Object.m_PathPos, D3DXVECTOR3(250.0f, 37.0f, 4.0f));
    EXPECT_EQ(m_Object.m_Velocity, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_Object.m_WorldMtx.m[3][0], 750.0f);
    EXPECT_EQ(m_Object.m_WorldMtx.m[3][1], 37.0f);
}

TEST_F(LevelObjectPhysicsTest, DragSlowsPathMotionEitherWayWithoutTurningItRound)
{
    // Drag acts against the direction of motion. At mass 1 over 0.05 s it takes 5 off a speed of
    // 10 either way. Over 0.5 s it would take 50, so the speed stops at 0 and is not reversed.
    m_Level.m_Drag.m_vForce = D3DXVECTOR3(-100.0f, 0.0f, 0.0f);
    struct Case
    {
        float mass;
        float vx;
        float dt;
        float expected;
    };
    const Case cases[] = {
        {1.0f, 10.0f, 0.05f, 5.0f},   // forwards
        {1.0f, -10.0f, 0.05f, -5.0f}, // backwards
        {2.0f, 10.0f, 0.05f, 7.5f},   // the mass divides drag
        {1.0f, 10.0f, 0.5f, 0.0f},    // held at 0, not reversed
        {1.0f, -10.0f, 0.5f, 0.0f},
        {1.0f, 0.0f, 0.5f, 0.0f}, // nothing to slow
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mass << " " << c.vx << " " << c.dt);
        CLevelObject object;
        object.m_f32Mass = c.mass;
        // Both are set so they agree. The mass 2 case shows drag divided by mass: 10 - 100 × 0.05
        // / 2 = 7.5.
        object.m_f32InvMass = 1.0f / c.mass;
        object.m_Velocity.x = c.vx;
        object.Integrate(c.dt);
        EXPECT_FLOAT_EQ(object.m_Velocity.x, c.expected);
        // The velocity before the integration is kept.
        EXPECT_EQ(object.m_PrevVelocity.x, c.vx);
    }
}

TEST_F(LevelObjectPhysicsTest, ForcesActForOneIntegrationAndGravityOnlyWhileAirborne)
{
    m_Level.m_Gravity.m_vForce = D3DXVECTOR3(0.0f, -50.0f, 0.0f);
    CBasicForce push;
    push.m_vForce = D3DXVECTOR3(0.0f, 0.0f, 20.0f);
    // With drag off and the object on the ground, only the added forces act in the first update.
    m_Object.m_bDrag = 0;
    m_Object.m_f32Mass = 2.0f;
    m_Object.m_f32InvMass = 0.5f;
    m_Object.m_bAirborne = 0;
    m_Object.AddForce(&push);
    // The same force added twice counts twice: 2 × 20 × 0.5 × 0.1 = 2 along z.
    m_Object.AddForce(&push);
    m_Object.CPhysicsObject::Update(0.1f);
    EXPECT_EQ(m_Object.m_Velocity, D3DXVECTOR3(0.0f, 0.0f, 2.0f));
    // Forces are spent by the integration that applied them, so the second update keeps z at 2.
    EXPECT_EQ(m_Object.m_u32NumForces, 0u);
    m_Object.m_bAirborne = 1;
    m_Object.CPhysicsObject::Update(0.1f);
    // Gravity is not divided by the mass: -50 × 0.1 = -5, applied only because the object is now
    // airborne.
    EXPECT_EQ(m_Object.m_Velocity, D3DXVECTOR3(0.0f, -5.0f, 2.0f));
    // A time of exactly 0 stands for the game's frame time.
    g_GameDelta = 0.2f;
    // With g_GameDelta at 0.2, y goes from -5 to -5 + (-50 × 0.2) = -15.
    m_Object.Integrate(0.0f);
    EXPECT_FLOAT_EQ(m_Object.m_Velocity.y, -15.0f);
}

TEST_F(LevelObjectPhysicsTest, ABounceOffASlopePushesDownhillAsOneOfTheForces)
{
    struct Case
    {
        const char* name;
        D3DXVECTOR3 normal;
        D3DXVECTOR3 expected; // velocity after 0.1 s at mass 2, strength 40
    };
    // Down (0, -1, 0) less its part along the normal: for the unit normal
    // (0.6, 0.8, 0) that is (0.48, -0.36, 0); strength 40 x 0.1 s / mass 2.
    const Case cases[] = {
        {"slope rising towards -x", {0.6f, 0.8f, 0.0f}, {0.96f, -0.72f, 0.0f}},
        {"the same slope, normal not unit", {3.0f, 4.0f, 0.0f}, {0.96f, -0.72f, 0.0f}},
        {"level floor", {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CLevelObject object;
        object.m_bDrag = 0;
        object.m_bAirborne = 0;
        object.m_f32Mass = 2.0f;
        object.m_f32InvMass = 0.5f;
        CBasicForce push;
        // The force is filled with the downhill direction times the strength and added to the
        // object's forces. The second case shows the normal is normalised first, and a level floor
        // gives no push.
        object.Bounce(push, c.normal, 40.0f);
        EXPECT_EQ(object.m_u32NumForces, 1u);
        object.CPhysicsObject::Update(0.1f);
        EXPECT_NEAR(object.m_Velocity.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(object.m_Velocity.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(object.m_Velocity.z, c.expected.z, 1e-5f);
        // Spent with the integration, as any force.
        object.CPhysicsObject::Update(0.1f);
        EXPECT_NEAR(object.m_Velocity.x, c.expected.x, 1e-5f);
    }
}

// The gravity of the fixture is zero, so height changes only by landing. Airborne, an object lands
// from somewhere between 0.05 and 0.2 above a floor. Walking, it follows a drop of somewhere
// between 0.8 and 1.5.
TEST_F(LevelObjectPhysicsTest, AnObjectLandsWithinTheToleranceOfItsState)
{
    struct Case
    {
        const char* name;
        bool airborne;
        float lower; // the second floor's drop
        float above; // start height above the first floor
        bool landed;
        float y;
    };
    const Case cases[] = {
        {"airborne 0.05 above", true, 0.0f, 0.05f, true, 0.0f},
        {"airborne 0.2 above", true, 0.0f, 0.2f, false, 0.2f},
        {"walking onto a floor 0.8 lower", false, 0.8f, 0.0f, true, -0.8f},
        {"walking onto a floor 1.5 lower", false, 1.5f, 0.0f, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PolygonList floors;
        AddFloor(floors, 0.0f, 100.0f, 0.0f);
        AddFloor(floors, 100.0f, 1000.0f, -c.lower);
        CBSpline& path = m_Path;
        // The previous case's floor records are cleared so each case sees only its own two floors.
        path.m_FloorRecords.clear();
        SetFloors(floors);
        CLevelObject object;
        Place(object, 99.0f, c.above, c.airborne);
        // Three units along the path in one step: onto the second floor.
        object.m_Velocity.x = 3.0f * 210.0f;
        object.StepPhysics(STEP);
        EXPECT_FLOAT_EQ(object.m_PathPos.x, 102.0f);
        EXPECT_EQ(object.m_bAirborne == 0, c.landed);
        EXPECT_FLOAT_EQ(object.m_PathPos.y, c.y);
        EXPECT_FLOAT_EQ(object.m_WorldPos.y, c.y);
        if (c.landed)
        {
            EXPECT_EQ(object.m_FloorNormal, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
            // A landing records where the object stood.
            EXPECT_EQ(object.m_LastGroundPos, object.m_PathPos);
        }
    }
}

TEST_F(LevelObjectPhysicsTest, ARisingObjectMeetsCeilingsOrStepsUpByItsHeight)
{
    struct Case
    {
        const char* name;
        // With scale 2 the head is radius × 2 + 4 above the feet: radius 0.5 gives 5 and radius 5
        // gives 14.
        float radius; // times a scale of 2
        float surface;
        bool down; // the surface faces down
        bool ceiling;
        bool stepped;
        float y;
    };
    const Case cases[] = {
        // The head is radius x scale + 4 above the feet.
        {"ceiling 4.5 above, head 5", 0.5f, 4.5f, true, true, false, 4.5f - 5.0f},
        {"a ledge 3 above counts as a ceiling for head 5", 0.5f, 3.0f, false, true, false, 3.0f - 5.0f},
        {"a ledge 3 above is stepped onto with head 14", 5.0f, 3.0f, false, false, true, 3.0f},
        {"a ceiling far above is not met", 0.5f, 20.0f, true, false, false, 0.01f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PolygonList surfaces;
        AddFloor(surfaces, 0.0f, 1000.0f, c.surface);
        if (c.down)
        {
            for (Polygon& triangle : surfaces)
            {
                // Swapping two vertices reverses the winding, and the normal is negated with it,
                // so the surface faces down.
                std::swap(triangle.m_Vertices[1], triangle.m_Vertices[2]);
                triangle.m_Normal = -triangle.m_Normal;
            }
        }
        m_Path.m_FloorRecords.clear();
        SetFloors(surfaces);
        CLevelObject object;
        object.m_f32BoundRadius = c.radius;
        object.SetScale(2.0f);
        Place(object, 100.0f, 0.0f, true);
        // Rising slowly: a landing with 5 or more upward leaves the ground
        // again at once.
        object.m_Velocity.y = 2.1f;
        // A ceiling leaves the feet one head height under it: 4.5 - 5 = -0.5. A ledge at 3 is a
        // ceiling for head 5 (feet at -2) but a step for head 14. With nothing met, the object
        // rises 2.1 × STEP = 0.01.
        object.StepPhysics(STEP);
        EXPECT_EQ(object.m_bHitCeiling != 0, c.ceiling);
        EXPECT_EQ(object.m_bAirborne == 0, c.stepped);
        EXPECT_FLOAT_EQ(object.m_PathPos.y, c.y);
        // Only landing changes the upward speed.
        EXPECT_EQ(object.m_Velocity.y, c.stepped ? 0.0f : 2.1f);
    }
}

TEST_F(LevelObjectPhysicsTest, WallsBlockObjectsMovingTowardsThemWithinTheirHeights)
{
    struct Case
    {
        const char* name;
        float wall; // distance along the path
        float bottom;
        float top;
        float vx;
        u32 type;
        bool blocked;
        float vxAfter;
    };
    const Case cases[] = {
        {"2 ahead, moving on", 102.0f, -10.0f, 50.0f, 21.0f, LEVEL_OBJECT_PLAIN, true, 0.0f},
        {"a projectile keeps its speed", 102.0f, -10.0f, 50.0f, 21.0f, LEVEL_OBJECT_PROJECTILE, true, 21.0f},
        {"2 behind, moving back", 98.0f, -10.0f, 50.0f, -21.0f, LEVEL_OBJECT_PLAIN, true, 0.0f},
        {"2 behind, moving on", 98.0f, -10.0f, 50.0f, 21.0f, LEVEL_OBJECT_PLAIN, false, 21.0f},
        {"4 ahead: out of reach", 104.0f, -10.0f, 50.0f, 21.0f, LEVEL_OBJECT_PLAIN, false, 21.0f},
        {"above the object", 102.0f, 5.0f, 50.0f, 21.0f, LEVEL_OBJECT_PLAIN, false, 21.0f},
        {"top only 3 over the feet", 102.0f, -10.0f, 3.0f, 21.0f, LEVEL_OBJECT_PLAIN, false, 21.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each wall record holds the distance along the path, then its bottom and top heights.
        m_Path.m_WallRecords = {{c.wall, c.bottom, c.top}};
        CLevelObject object;
        object.m_eType = c.type;
        Place(object, 100.0f, 0.0f, true);
        // 21 per second moves 0.1 per step, so reach decides here: a wall 2 ahead blocks, one 4
        // ahead does not. A wall behind blocks only motion towards it, as does one spanning the
        // feet up past 3.
        object.m_Velocity.x = c.vx;
        object.StepPhysics(STEP);
        EXPECT_EQ(object.m_bHitWall != 0, c.blocked);
        EXPECT_EQ(object.m_Velocity.x, c.vxAfter);
        EXPECT_FLOAT_EQ(object.m_PathPos.x, c.blocked ? 100.0f : 100.0f + c.vx * STEP);
        if (c.blocked)
        {
            // The normal faces back against the motion.
            EXPECT_EQ(object.m_FloorNormal, D3DXVECTOR3(c.vx > 0 ? -1.0f : 1.0f, 0.0f, 0.0f));
        }
    }
}

TEST_F(LevelObjectPhysicsTest, AWallHoldsTheObjectBackForTheRestOfTheFrame)
{
    m_Path.m_WallRecords = {{102.0f, -10.0f, 50.0f}};
    Place(m_Object, 100.0f, 0.0f, true);
    m_Object.m_eType = LEVEL_OBJECT_PROJECTILE;
    m_Object.m_Velocity.x = 21.0f;
    g_GameDelta = 10.0f * STEP;
    // Ten sub-steps: the projectile keeps its speed of 21, yet it is held at 100 for every step of
    // the frame.
    m_Object.Update();
    EXPECT_TRUE(m_Object.m_bHitWall);
    EXPECT_EQ(m_Object.m_PathPos.x, 100.0f);
}

TEST_F(LevelObjectPhysicsTest, OnTheGroundTheSlopeScalesAndSteepSlopesSlide)
{
    // The floor falls towards +x along the path.
    struct Case
    {
        const char* name;
        float normalY;
        float vx;
        float dxPerSecond;
    };
    const Case cases[] = {
        {"standing on a steep slope slides downhill", 0.5f, 0.0f, (0.0f + 100.0f) * 0.5f},
        {"walking downhill slides less", 0.5f, 10.0f, (10.0f + 100.0f * 2.0f / 3.0f) * 0.5f},
        {"walking uphill slides fully", 0.5f, -10.0f, (-10.0f + 100.0f) * 0.5f},
        {"a gentle slope only scales the walk", 0.8f, 100.0f, 100.0f * 0.8f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CLevelObject object;
        Place(object, 100.0f, 0.0f, false);
        // A positive x component makes the floor fall towards +x. The y component is the case's
        // normal y.
        D3DXVECTOR3 normal(std::sqrt(1.0f - c.normalY * c.normalY), c.normalY, 0.0f);
        object.m_FloorNormal = normal;
        object.m_Velocity.x = c.vx;
        // The speed is scaled by normal y. On the 0.5 slope a downhill slide of 100 per second is
        // added: in full standing or walking uphill, two thirds walking downhill. The 0.8 slope
        // adds no slide.
        object.MoveOnSlope(STEP);
        EXPECT_NEAR(object.m_PathPos.x - 100.0f, c.dxPerSecond * STEP, 1e-5f);
    }
    // Facing the other way the slide runs towards -x.
    CLevelObject object;
    Place(object, 100.0f, 0.0f, false);
    object.m_FloorNormal = D3DXVECTOR3(-std::sqrt(0.75f), 0.5f, 0.0f);
    object.MoveOnSlope(STEP);
    // The same 0.5 slope mirrored slides at -100 × 0.5 per second.
    EXPECT_NEAR(object.m_PathPos.x - 100.0f, -50.0f * STEP, 1e-5f);
}

TEST_F(LevelObjectPhysicsTest, LandingBouncesByTheProductOfTheBounceFactors)
{
    PolygonList floors;
    AddFloor(floors, 0.0f, 1000.0f, 0.0f);
    SetFloors(floors);
    struct Case
    {
        float levelBounce;
        float objectBounce;
        float vy;
        float vyAfter;
        bool airborne;
    };
    const Case cases[] = {
        {0.5f, 0.5f, -40.0f, 10.0f, true}, // 40 x 0.25: bounces off
        {0.5f, 0.5f, -10.0f, 0.0f, false}, // 2.5 is too little: rests
        {0.5f, 0.0f, -40.0f, 0.0f, false}, // an object without bounce
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.vy << " " << c.objectBounce);
        m_Level.m_f32Bounce = c.levelBounce;
        CLevelObject object;
        object.m_f32Bounce = c.objectBounce;
        // Starting 0.05 above, inside the airborne landing distance, so every case lands in its
        // first step and ends at height 0.
        Place(object, 100.0f, 0.05f, true);
        object.m_Velocity.y = c.vy;
        object.StepPhysics(STEP);
        // The speed is reversed by the product of both bounce factors: 40 × 0.5 × 0.5 = 10, enough
        // to leave the floor. 10 × 0.25 = 2.5 is not, and a zero object bounce gives none.
        EXPECT_FLOAT_EQ(object.m_Velocity.y, c.vyAfter);
        EXPECT_EQ(object.m_bAirborne != 0, c.airborne);
        EXPECT_EQ(object.m_PathPos.y, 0.0f);
    }
}

TEST_F(LevelObjectPhysicsTest, AnObjectOnAPlatformRidesAlongWithIt)
{
    CMovingPlatform platform;
    // Lying at height 10 across world x 590 to 630, which is path s 90 to 130.
    platform.m_WorldPolygons.push_back(MakeTriangle({590, 10, -20}, {590, 10, 20}, {630, 10, 0}));
    platform.m_vDisplacement = D3DXVECTOR3(6.0f, 0.0f, 0.0f);
    m_Level.m_Platforms.push_back(&platform);

    // At s 100 and 1 above the platform, the object is taken onto it in one step.
    Place(m_Object, 100.0f, 11.0f, true);
    m_Object.StepPhysics(STEP);
    EXPECT_EQ(m_Object.m_pPlatform, &platform);
    EXPECT_FALSE(m_Object.m_bAirborne);
    EXPECT_EQ(m_Object.m_PathPos.y, 10.0f);

    // Over one frame the object is carried the platform's whole way.
    g_GameDelta = 0.02f;
    m_Object.Update();
    EXPECT_NEAR(m_Object.m_PathPos.x, 106.0f, 1e-4f);
    EXPECT_EQ(m_Object.m_pPlatform, &platform);

    // Off its triangle the platform carries nothing.
    CLevelObject beside;
    // s 200 is world x 700, past the triangle's end at 630.
    Place(beside, 200.0f, 11.0f, true);
    beside.StepPhysics(STEP);
    EXPECT_EQ(beside.m_pPlatform, nullptr);
    EXPECT_TRUE(beside.m_bAirborne);
}

TEST_F(LevelObjectPhysicsTest, DropToFloorPutsTheObjectOnTheHighestFloorBelowIt)
{
    PolygonList floors;
    AddFloor(floors, 0.0f, 1000.0f, 40.0f);
    AddFloor(floors, 0.0f, 1000.0f, 10.0f);
    AddFloor(floors, 0.0f, 1000.0f, 25.0f);
    SetFloors(floors);
    Place(m_Object, 100.0f, 30.0f, true);
    m_Object.DropToFloor();
    // The floor at 40 lies above the object at 30 and is passed over. Of the floors at 10 and 25
    // the higher is taken.
    EXPECT_EQ(m_Object.m_PathPos.y, 25.0f);
    EXPECT_EQ(m_Object.m_WorldPos.y, 25.0f);
    EXPECT_FALSE(m_Object.m_bAirborne);
}

TEST_F(LevelObjectPhysicsTest, TheScreenClampHoldsBackObjectsLeavingTheWayThePathRuns)
{
    // The point 100 units right of the centre of view is the screen's edge.
    SetCamera(600.0f, 100.0f);
    struct Case
    {
        bool backwards;
        float vx;
        bool held;
    };
    const Case cases[] = {
        {false, 21.0f, true},
        {false, -21.0f, false},
        {true, 21.0f, false},
        {true, -21.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.backwards << " " << c.vx);
        // Read through the current level, which the fixture set.
        m_Level.m_bUseBackwardsPath = c.backwards;
        CLevelObject object;
        object.m_bKeepOnScreen = 1;
        Place(object, 200.5f, 0.0f, true);
        object.m_Velocity.x = c.vx;
        object.StepPhysics(STEP);
        // A held object does not move from 200.5. Here it is held just when it moves the way the
        // path runs: +21 on a forward path, -21 on a backwards one.
        EXPECT_FLOAT_EQ(object.m_PathPos.x, c.held ? 200.5f : 200.5f + c.vx * STEP);
    }
}
} // namespace

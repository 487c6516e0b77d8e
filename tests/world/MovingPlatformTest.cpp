// Moving platforms: their block, the phase that carries them between their
// extents with a rest at each end, waiting for the player, the triangles
// that follow them (turned on a curve too), and what stands on them.

#include "../particles/ParticleFixture.h"
#include "LevelObjectFixture.h"

#include "core/MathHelpers.h"
#include "core/Timer.h"
#include "graphics/GBoxMesh.h"
#include "support/TestMesh.h"
#include "world/MovingPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr float FRAME = 0.01f;

class MovingPlatformTest : public LevelObjectFixtureOn<ParticleFixture>
{
protected:
    void SetUp() override
    {
        LevelObjectFixtureOn<ParticleFixture>::SetUp();
        ASSERT_TRUE(g_Timer.Init());
        m_Level.m_pPath = &m_Path;
        CGBoxMesh* pFigure = new CGBoxMesh;
        pFigure->m_Name = "figure";
        g_AssetRegistry.AddAsset(pFigure);
        // A slab 40 wide and 20 deep around its origin, its top at 0.
        m_Slab.m_Polygons.push_back(MakeTriangle({-20, 0, -10}, {-20, 0, 10}, {20, 0, -10}));
        m_Slab.m_Polygons.push_back(MakeTriangle({20, 0, -10}, {-20, 0, 10}, {20, 0, 10}));
    }

    void TearDown() override
    {
        g_pPlayer = nullptr;
        g_Timer.Release();
        g_Timer.Clear();
        LevelObjectFixtureOn<ParticleFixture>::TearDown();
    }

    bool Read(const std::string& text, CMovingPlatform& platform)
    {
        m_Folder.WriteFile("platforms.qs", text);
        m_Buffer.Release();
        EXPECT_TRUE(m_Buffer.Load("platforms.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
        return platform.Init(m_Buffer);
    }

    // A platform on the slab from path distance 100 to 300 at height 10.
    void MakeSlab(CMovingPlatform& platform, float f32Speed, bool bActivated = true)
    {
        platform.m_pMesh = &m_Slab;
        platform.m_vLeftExt = D3DXVECTOR3(100.0f, 10.0f, 0.0f);
        platform.m_vRightExt = D3DXVECTOR3(300.0f, 10.0f, 0.0f);
        platform.m_vLastPos = platform.m_vLeftExt;
        platform.m_f32Speed = f32Speed;
        platform.m_bActivated = platform.m_bMoving = bActivated;
        platform.Setup();
    }

    static void Frames(CMovingPlatform& platform, int count)
    {
        g_GameDelta = FRAME;
        for (int i = 0; i < count; ++i)
        {
            platform.Update();
        }
    }

    // The platform's world triangles are the slab's by its world matrix.
    void ExpectTrianglesWhereDrawn(const CMovingPlatform& platform) const
    {
        ASSERT_EQ(platform.m_WorldPolygons.size(), m_Slab.m_Polygons.size());
        for (size_t i = 0; i < m_Slab.m_Polygons.size(); ++i)
        {
            for (int corner = 0; corner < 3; ++corner)
            {
                D3DXVECTOR3 expected;
                D3DXVec3TransformCoord(&expected, &m_Slab.m_Polygons[i].m_Vertices[corner], &platform.m_WorldMtx);
                const D3DXVECTOR3& actual = platform.m_WorldPolygons[i].m_Vertices[corner];
                EXPECT_NEAR(actual.x, expected.x, 1e-3f);
                EXPECT_NEAR(actual.y, expected.y, 1e-3f);
                EXPECT_NEAR(actual.z, expected.z, 1e-3f);
            }
            EXPECT_NEAR(platform.m_WorldPolygons[i].m_Normal.y, 1.0f, 1e-5f) << "still facing up";
        }
    }

    CTestMesh m_Slab;
    CDataBuffer m_Buffer;
};

TEST_F(MovingPlatformTest, TheBlockTakesItsOwnWordsAndTheDisplayObjectsButNotTheLevelObjects)
{
    CMovingPlatform platform;
    ASSERT_TRUE(Read("moving_platform lift { asset_type level GBoxMesh figure left_ext 100 10 0 right_ext 300 40 0 "
                     "speed 0.5 multi_scale 2 1 3 Destructable True Activated False pos 7 8 9 "
                     "points 50 speed 2 }",
                     platform));
    EXPECT_EQ(platform.m_Name, "lift");
    EXPECT_EQ(platform.m_vLeftExt, D3DXVECTOR3(100.0f, 10.0f, 0.0f));
    EXPECT_EQ(platform.m_vRightExt, D3DXVECTOR3(300.0f, 40.0f, 0.0f));
    EXPECT_EQ(platform.m_vLastPos, platform.m_vLeftExt) << "it starts from the left extent";
    EXPECT_EQ(platform.m_f32Speed, 0.5f) << "the block ended at \"points\"";
    EXPECT_EQ(platform.m_u32Points, 0u);
    EXPECT_TRUE(platform.m_bDestructable);
    EXPECT_FALSE(platform.m_bActivated);
    EXPECT_FALSE(platform.m_bMoving);
    EXPECT_TRUE(platform.m_bBoundingSphere);
    EXPECT_EQ(platform.m_eType, LEVEL_OBJECT_MOVING_PLATFORM);
    EXPECT_EQ(platform.m_f32Phase, -0.1f);
    // Facing along the path (its z along world x), scaled by the
    // multi-scale, where "pos" put it.
    EXPECT_NEAR(platform.m_WorldMtx._13, -2.0f, 1e-5f);
    EXPECT_NEAR(platform.m_WorldMtx._22, 1.0f, 1e-5f);
    EXPECT_NEAR(platform.m_WorldMtx._31, 3.0f, 1e-5f);
    EXPECT_EQ(platform.m_WorldMtx._41, 7.0f);
    EXPECT_EQ(platform.m_WorldMtx._43, 9.0f);
    EXPECT_TRUE(platform.m_bReady);

    // One that is set up already is not read again.
    EXPECT_FALSE(Read("moving_platform again { GBoxMesh figure }", platform));
    EXPECT_EQ(platform.m_Name, "lift");
}

TEST_F(MovingPlatformTest, APlatformWithoutAMeshEndsTheProgram)
{
    CMovingPlatform platform;
    EXPECT_EXIT(Read("moving_platform bare { speed 1 }", platform), testing::ExitedWithCode(255),
                "CDisplayObject3D::VerifyParsedData - \"bare\" was not assigned a mesh");
}

// At speed 0.5 a crossing takes 2 s and each end holds the platform for
// 0.8 s; after a reset it waits 0.2 s before it leaves the left extent.
TEST_F(MovingPlatformTest, APlatformCrossesRestsAtEachEndAndComesBack)
{
    CMovingPlatform platform;
    MakeSlab(platform, 0.5f);
    platform.Reset();
    // The length in frames of each stretch of rest or motion.
    std::vector<std::pair<char, int>> stretches;
    for (int i = 0; i < 600; ++i)
    {
        Frames(platform, 1);
        const float x = platform.m_vLastPos.x;
        const char where = x <= 100.0f ? 'L' : x >= 300.0f ? 'R' : '-';
        if (stretches.empty() || stretches.back().first != where)
        {
            stretches.emplace_back(where, 0);
        }
        ++stretches.back().second;
    }
    ASSERT_GE(stretches.size(), 5u);
    const std::pair<char, int> expected[] = {{'L', 21}, {'-', 199}, {'R', 81}, {'-', 199}, {'L', 81}};
    for (size_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(stretches[i].first, expected[i].first);
        // Frames at either end of a stretch may fall either way.
        EXPECT_NEAR(stretches[i].second, expected[i].second, 1);
    }
    // Halfway along, it stands halfway, at the height the extents give.
    platform.Reset();
    platform.m_vLastPos = platform.m_vLeftExt;
    Frames(platform, 121);
    EXPECT_NEAR(platform.m_vLastPos.x, 200.0f, 0.5f);
    EXPECT_NEAR(platform.m_WorldMtx._41, PATH_START + 200.0f, 0.5f);
    EXPECT_EQ(platform.m_WorldMtx._42, 10.0f);
    EXPECT_NEAR(platform.m_vDisplacement.x, 1.0f, 1e-3f) << "0.005 of the 200 units a frame";
    // After hundreds of frames of sliding its triangles are still where it is.
    ExpectTrianglesWhereDrawn(platform);
}

TEST_F(MovingPlatformTest, APlatformThatIsNotActivatedWaitsForThePlayerThenNeverStops)
{
    CLevelObject player;
    g_pPlayer = &player;
    CMovingPlatform platform;
    MakeSlab(platform, 1.0f, false);
    Frames(platform, 100);
    EXPECT_EQ(platform.m_vLastPos, platform.m_vLeftExt);
    EXPECT_EQ(platform.m_f32Phase, -0.1f);

    player.m_pPlatform = &platform;
    Frames(platform, 1);
    player.m_pPlatform = nullptr;
    Frames(platform, 50);
    EXPECT_GT(platform.m_vLastPos.x, 100.0f) << "it moves on after the player stepped off";

    // A reset makes it wait again.
    platform.Reset();
    const float f32Phase = platform.m_f32Phase;
    Frames(platform, 50);
    EXPECT_EQ(platform.m_f32Phase, f32Phase);
}

TEST_F(MovingPlatformTest, APlatformWithoutSpeedIsNeverPlaced)
{
    CMovingPlatform platform;
    platform.SetPosition(D3DXVECTOR3(40.0f, 50.0f, 60.0f));
    MakeSlab(platform, 0.0f);
    const Polygon before = platform.m_WorldPolygons[0];
    platform.Reset();
    Frames(platform, 100);
    EXPECT_EQ(platform.m_WorldMtx._41, 40.0f);
    EXPECT_EQ(platform.m_WorldMtx._42, 50.0f);
    EXPECT_EQ(platform.m_WorldPolygons[0].m_Vertices[0], before.m_Vertices[0]);
    EXPECT_EQ(platform.m_vDisplacement, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(platform.m_f32Phase, -0.1f);
}

// On a bend the platform turns with the path, and its triangles turn with it:
// what stands on it meets it where it is drawn.
TEST_F(MovingPlatformTest, ATurningPlatformsTrianglesFollowItsWholeWorldMatrix)
{
    // Along +x, then round a corner to +z.
    m_Path.m_ControlPoints = {{0, 0, 0}, {400, 0, 0}, {400, 0, 400}, {400, 0, 800}};
    m_Path.BuildMidpoints();
    m_Path.BuildArcTable();
    CMovingPlatform platform;
    MakeSlab(platform, 100.0f);
    platform.m_vLeftExt = D3DXVECTOR3(100.0f, 10.0f, 0.0f);
    platform.m_vRightExt = D3DXVECTOR3(500.0f, 10.0f, 0.0f);
    // Far round the bend, then placed there by the next update.
    platform.m_f32Phase = 0.9f;
    platform.m_bMoving = false;
    Frames(platform, 1);

    D3DXVECTOR3 tangent;
    m_Path.GetPoint(460.0f, nullptr, &tangent);
    ASSERT_GT(std::fabs(tangent.z), 0.5f) << "the path has turned there";
    ExpectTrianglesWhereDrawn(platform);

    // An object over the turned slab's far corner stands on it.
    const D3DXVECTOR3 corner = platform.m_WorldPolygons[1].m_Vertices[2];
    const D3DXVECTOR3 middle(platform.m_WorldMtx._41, 10.0f, platform.m_WorldMtx._43);
    const D3DXVECTOR3 nearCorner = middle + 0.9f * (corner - middle);
    CLevelObject rider;
    m_Level.m_Platforms.push_back(&platform);
    rider.m_WorldPos = D3DXVECTOR3(nearCorner.x, 11.0f, nearCorner.z);
    rider.m_PrevWorldPos = rider.m_WorldPos;
    rider.FindPlatform();
    EXPECT_EQ(rider.m_pPlatform, &platform);
    m_Level.m_Platforms.clear();
}

// Of platforms above one another within reach, the highest carries the
// object; a platform that moved away carries nothing where it was.
TEST_F(MovingPlatformTest, TheHighestPlatformWithinReachCarriesTheObject)
{
    CMovingPlatform low;
    CMovingPlatform high;
    CMovingPlatform away;
    MakeSlab(low, 0.1f);
    MakeSlab(high, 0.1f);
    MakeSlab(away, 0.1f);
    high.m_vLeftExt.y = high.m_vRightExt.y = 11.0f;
    away.m_vLeftExt.x = 500.0f;
    for (CMovingPlatform* pPlatform : {&low, &high, &away})
    {
        Frames(*pPlatform, 1);
        m_Level.m_Platforms.push_back(pPlatform);
    }
    struct Case
    {
        float s;
        float y;
        CMovingPlatform* platform;
    } cases[] = {
        {100.0f, 12.0f, &high},
        {100.0f, 10.5f, &high},  // 0.5 below the higher one
        {100.0f, 5.5f, &low},    // more than 5 below the higher one
        {100.0f, 16.5f, nullptr}, // above both by more than 2
        {130.0f, 12.0f, nullptr}, // beyond both slabs
        {500.0f, 11.0f, &away},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.s << " " << c.y);
        CLevelObject object;
        Place(object, c.s, c.y, true);
        object.m_PrevWorldPos = object.m_WorldPos;
        object.FindPlatform();
        EXPECT_EQ(object.m_pPlatform, c.platform);
    }
    m_Level.m_Platforms.clear();
}

// A platform that can be destroyed lives in the object list and moves with
// it; the level moves the others after the list. Each moves once a frame.
TEST_F(MovingPlatformTest, TheLevelMovesEveryPlatformOnceAFrame)
{
    CMovingPlatform listed;
    CMovingPlatform plain;
    MakeSlab(listed, 0.5f);
    MakeSlab(plain, 0.5f);
    listed.m_bDestructable = true;
    m_Level.m_Platforms = {&listed, &plain};
    m_Level.AddObject(&listed);
    g_GameDelta = FRAME;
    for (int i = 0; i < 10; ++i)
    {
        m_Level.Update();
    }
    EXPECT_NEAR(listed.m_f32Phase, -0.1f + 10 * FRAME * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(plain.m_f32Phase, listed.m_f32Phase);
    m_Level.m_Platforms.clear();
    m_Level.m_Objects.clear();
}

// The level's order: the objects first, then the platforms, then the player;
// a rider walks nowhere and ends where the platform took it.
TEST_F(MovingPlatformTest, ARiderIsCarriedAlongTheWholeCrossing)
{
    CMovingPlatform platform;
    MakeSlab(platform, 0.5f);
    m_Level.m_Platforms.push_back(&platform);
    Frames(platform, 1);
    CLevelObject rider;
    Place(rider, 100.0f, 10.5f, true);
    rider.m_bGravity = 0;
    rider.m_bDrag = 0;
    g_GameDelta = FRAME;
    float f32Offset = 0.0f;
    for (int i = 0; i < 150; ++i)
    {
        platform.Update();
        rider.Update();
        if (i == 0)
        {
            f32Offset = rider.m_PathPos.x - platform.m_vLastPos.x;
        }
        ASSERT_EQ(rider.m_pPlatform, &platform) << "frame " << i;
    }
    EXPECT_GT(platform.m_vLastPos.x, 150.0f);
    EXPECT_NEAR(rider.m_PathPos.x - platform.m_vLastPos.x, f32Offset, 0.01f);
    EXPECT_EQ(rider.m_PathPos.y, 10.0f);
    m_Level.m_Platforms.clear();
}
} // namespace

#include "world/BSpline.h"

#include "core/DataBuffer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
void MakePath(CBSpline& path, const std::vector<D3DXVECTOR3>& points)
{
    path.m_ControlPoints = points;
    path.BuildMidpoints();
    path.BuildArcTable();
}

void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The point at distance x as the chord of the sample gives it.
D3DXVECTOR3 OnChord(const ArcSample& sample, float x)
{
    const float u = 1.0f - (x - sample.m_f32Start) / sample.m_f32Chord;
    return sample.m_First * u + sample.m_Second * (1.0f - u);
}

TEST(BSpline, ThreePointPathHasOneSegmentOfFiveHundredSamples)
{
    CBSpline path;
    MakePath(path, {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    ASSERT_EQ(path.m_Midpoints.size(), 2u);
    ExpectNear(path.m_Midpoints[0], {50, 0, 0}, 0.0f);
    ExpectNear(path.m_Midpoints[1], {150, 0, 0}, 0.0f);

    ASSERT_EQ(path.m_ArcSamples.size(), 500u);
    ExpectNear(path.m_ArcSamples.front().m_First, {50, 0, 0}, 0.0f);
    // The last sample ends just short of t = 1, so the length is just under 100.
    EXPECT_LT(path.m_f32Length, 100.0f);
    EXPECT_NEAR(path.m_f32Length, 99.9994f, 0.0005f);
    EXPECT_LT(path.m_ArcSamples.back().m_Second.x, 150.0f);
    for (size_t i = 1; i < path.m_ArcSamples.size(); ++i)
    {
        ASSERT_EQ(path.m_ArcSamples[i].m_f32Start, path.m_ArcSamples[i - 1].m_f32End) << i;
    }
    EXPECT_EQ(path.m_ArcSamples.front().m_f32Start, 0.0f);
    EXPECT_EQ(path.m_ArcSamples.back().m_f32End, path.m_f32Length);
}

TEST(BSpline, EverySegmentStartsAfreshAndPassesThroughTheMidpoints)
{
    CBSpline path;
    MakePath(path, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 10, 100}, {0, 10, 200}});
    ASSERT_EQ(path.m_ArcSamples.size(), 1500u);
    for (size_t segment = 0; segment < 3; ++segment)
    {
        // Each segment's first sample starts on its midpoint, whatever
        // fraction of t the previous segment left.
        ExpectNear(path.m_ArcSamples[segment * 500].m_First, path.m_Midpoints[segment], 1e-4f);
        ExpectNear(path.m_ArcSamples[segment * 500 + 499].m_Second, path.m_Midpoints[segment + 1], 0.01f);
    }
    // The curve does not pass through the control points: the corner at
    // (100, 0, 0) is cut.
    D3DXVECTOR3 corner;
    path.GetPoint(path.m_ArcSamples[250].m_f32Start, &corner);
    ExpectNear(corner, {87.5f, 0, 12.5f}, 0.01f);
}

TEST(BSpline, QueriesStayOneUnitInsideBothEnds)
{
    CBSpline path;
    MakePath(path, {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    const float length = path.m_f32Length;

    // Evenly spaced control points in a line make distance and x run together.
    struct Case
    {
        float x;
        float expectedX;
    };
    const Case cases[] = {{0.0f, 51.0f}, {-20.0f, 51.0f}, {1.0f, 51.0f}, {30.0f, 80.0f},
                          {length, 50.0f + length - 1.0f}, {length + 50.0f, 50.0f + length - 1.0f}};
    for (const Case& c : cases)
    {
        D3DXVECTOR3 position;
        D3DXVECTOR3 tangent;
        path.GetPoint(c.x, &position, &tangent);
        ExpectNear(position, {c.expectedX, 0, 0}, 1e-3f);
        EXPECT_NEAR(tangent.x, 0.2f, 1e-4f) << c.x; // the chord of one sample
        EXPECT_EQ(tangent.y, 0.0f);
    }
}

TEST(BSpline, TheTangentIsTheChordOfTheSampleUsed)
{
    CBSpline path;
    MakePath(path, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {30, 0, 130}});
    for (float x : {3.3f, 57.0f, 101.25f, 150.0f})
    {
        D3DXVECTOR3 position;
        D3DXVECTOR3 tangent;
        PathSample sample;
        path.GetPoint(x, &position, &tangent, nullptr, &sample);
        ASSERT_NE(sample.m_pArcSample, nullptr);
        const ArcSample& used = *sample.m_pArcSample;
        EXPECT_LE(used.m_f32Start, x);
        EXPECT_GE(used.m_f32End, x);
        EXPECT_FLOAT_EQ(D3DXVec3Length(&tangent), used.m_f32Chord) << x;
        EXPECT_LT(D3DXVec3Length(&tangent), 1.0f);
        ExpectNear(position, OnChord(used, x), 0.0f);
    }
}

TEST(BSpline, LongEndSamplesAreAnsweredFromTheThirdFromTheEnd)
{
    // A first segment of about 2000 units makes samples of about 4 units, so
    // x = 1 falls in the first sample; the third one answers, extrapolating
    // backwards along its chord. The path is symmetric, so the far end does
    // the same with the third from the end.
    CBSpline path;
    MakePath(path, {{0, 0, 0}, {2000, 0, 0}, {2000, 0, 2000}});
    ASSERT_GT(path.m_ArcSamples.front().m_f32Chord, 1.0f);
    const size_t count = path.m_ArcSamples.size();

    D3DXVECTOR3 position;
    PathSample sample;
    path.GetPoint(1.0f, &position, nullptr, nullptr, &sample);
    EXPECT_EQ(sample.m_pArcSample, &path.m_ArcSamples[2]);
    ExpectNear(position, OnChord(path.m_ArcSamples[2], 1.0f), 0.0f);
    EXPECT_LT(1.0f, path.m_ArcSamples[2].m_f32Start); // behind the sample's first point
    ExpectNear(position, {1001, 0, 0}, 0.05f);

    path.GetPoint(path.m_f32Length, &position, nullptr, nullptr, &sample);
    EXPECT_EQ(sample.m_pArcSample, &path.m_ArcSamples[count - 3]);
    ExpectNear(position, OnChord(path.m_ArcSamples[count - 3], path.m_f32Length - 1.0f), 0.0f);
    ExpectNear(position, {2000, 0, 998.99f}, 0.05f);
}

TEST(BSpline, FloorTrianglesComeFromTheRecordThatCoversX)
{
    CBSpline path;
    MakePath(path, {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    const PolygonPtrList* pTriangles = &path.m_FloorRecords.emplace_back().m_Triangles;
    PathSample sample;
    path.GetPoint(50.0f, nullptr, nullptr, &pTriangles, &sample);
    EXPECT_EQ(pTriangles, nullptr);
    EXPECT_NE(sample.m_pArcSample, nullptr);

    Polygon floor = {};
    path.m_FloorRecords.clear();
    path.m_FloorRecords.push_back({0.0f, 10.0f, {0}, {&floor}});
    path.m_FloorRecords.push_back({10.0f, 20.0f, {}, {}});
    path.GetPoint(15.0f, nullptr, nullptr, &pTriangles, &sample);
    ASSERT_NE(pTriangles, nullptr);
    EXPECT_TRUE(pTriangles->empty());
    EXPECT_EQ(sample.m_pFloorRecord, &path.m_FloorRecords[1]);
    path.GetPoint(5.0f, nullptr, nullptr, &pTriangles, &sample);
    ASSERT_NE(pTriangles, nullptr);
    EXPECT_EQ(pTriangles->front(), &floor);
    // Records that stop short of x give nothing.
    path.GetPoint(50.0f, nullptr, nullptr, &pTriangles, &sample);
    EXPECT_EQ(pTriangles, nullptr);
    EXPECT_EQ(sample.m_pFloorRecord, nullptr);
}

TEST(BSpline, PathsWithoutACurveAnswerWithTheirOnePoint)
{
    struct Case
    {
        std::vector<D3DXVECTOR3> points;
        D3DXVECTOR3 expected;
    };
    const Case cases[] = {
        {{}, {0, 0, 0}},
        {{{7, 8, 9}}, {7, 8, 9}},
        {{{0, 0, 0}, {10, 2, 4}}, {5, 1, 2}},
        // Three equal points make a curve of length 0 whose samples have no
        // length to divide by.
        {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        CBSpline path;
        MakePath(path, c.points);
        EXPECT_EQ(path.m_f32Length, 0.0f);
        for (float x : {-5.0f, 0.0f, 1.0f, 100.0f})
        {
            D3DXVECTOR3 position(-1, -1, -1);
            D3DXVECTOR3 tangent(-1, -1, -1);
            const PolygonPtrList* pTriangles = nullptr;
            path.GetPoint(x, &position, &tangent, &pTriangles);
            ExpectNear(position, c.expected, 0.0f);
            ExpectNear(tangent, {0, 0, 0}, 0.0f);
            EXPECT_EQ(pTriangles, nullptr);
        }
        const Polygon ground = {{{-50, -1, -50}, {50, -1, 50}, {50, -1, -50}}, {0, 1, 0}};
        path.GenerateHeightData({ground});
        path.GenerateWallData({ground});
        if (c.points.size() < 3)
        {
            EXPECT_TRUE(path.m_FloorRecords.empty()); // no contour without a curve
        }
    }
}

TEST(BSpline, NormalizePositionGivesTheShareOfTheLength)
{
    CBSpline path;
    path.m_f32Length = 200.0f;
    EXPECT_FLOAT_EQ(path.NormalizePosition(false, 50.0f), 0.25f);
    EXPECT_FLOAT_EQ(path.NormalizePosition(false, -20.0f), -0.1f);
    EXPECT_FLOAT_EQ(path.NormalizePosition(false, 300.0f), 1.5f);
    EXPECT_FLOAT_EQ(path.NormalizePosition(true, -20.0f), 0.0f);
    EXPECT_FLOAT_EQ(path.NormalizePosition(true, 300.0f), 1.0f);
    EXPECT_FLOAT_EQ(path.NormalizePosition(true, 50.0f), 0.25f);
}

class BSplineScriptTest : public testing::Test
{
protected:
    // Reads the first block of the script into a path.
    bool Read(const std::string& script, CBSpline& path)
    {
        m_Dir.WriteFile("path.qs", script);
        EXPECT_TRUE(m_Buffer.Load("path.qs", ":,\t ", ""));
        return path.Init(m_Buffer);
    }

    CTempDir m_Dir;
    CDataBuffer m_Buffer;
};

TEST_F(BSplineScriptTest, ReadsItsBlockAndBuildsTheCurve)
{
    CBSpline path;
    // A path file separates by blanks, commas and colons only: a brace would
    // be a word of its own, and the block has none.
    ASSERT_TRUE(Read("bspline Path1\n asset_type: level\n POINT 0 0 0\n point 100 0 0\n point 200, 5, 0\n"
                     " contour_source first\n CONTOUR_SOURCE Level_Geometry\n",
                     path));
    EXPECT_TRUE(path.m_bInit);
    EXPECT_TRUE(path.m_bReady);
    EXPECT_TRUE(m_Buffer.m_bEnd);
    EXPECT_EQ(path.m_Name, "Path1");
    EXPECT_EQ(path.m_eAssetType, ASSET_TYPE_LEVEL);
    ASSERT_EQ(path.m_ControlPoints.size(), 3u);
    ExpectNear(path.m_ControlPoints[2], {200, 5, 0}, 0.0f);
    EXPECT_EQ(path.m_ContourSource, "Level_Geometry"); // the second replaces the first
    EXPECT_EQ(path.m_ArcSamples.size(), 500u);
    EXPECT_GT(path.m_f32Length, 99.0f);
}

TEST_F(BSplineScriptTest, NeedsNoAssetTypeAndReadsBadNumbersAsZero)
{
    CBSpline path;
    ASSERT_TRUE(Read("BSpline loose point 1 x 3 point 4 5 6 }", path));
    EXPECT_EQ(path.m_eAssetType, 0u);
    ASSERT_EQ(path.m_ControlPoints.size(), 2u);
    ExpectNear(path.m_ControlPoints[0], {1, 0, 3}, 0.0f);
    EXPECT_TRUE(path.m_ArcSamples.empty());
}

// A point that is no finite number, or points so far apart that the path's
// length overflows or passes any level's, end the program naming the file.
TEST_F(BSplineScriptTest, APathThatIsNotFiniteOrTooLongEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        // The reader refuses them where they stand.
        {"BSpline p point 0 0 0 point 100 0 0 point inf 0 0",
         "^CDataBuffer::GetFloat, could not read a finite number from script file:\nFile : path.qs\nBuffer: inf\n"},
        {"BSpline p point 0 nan 0 point 100 0 0 point 200 0 0", "File : path.qs\nBuffer: nan\n"},
        {"BSpline p point 0 0 0 point 100 0 1e40 point 200 0 0", "File : path.qs\nBuffer: 1e40\n"},
        // Finite points whose chords overflow.
        {"BSpline p point 0 0 0 point 100 0 0 point 1e30 0 0",
         "^Path \"p\" in \"path.qs\" is longer than 1000000 units"},
        {"BSpline p point 0 0 0 point 3.1e9 0 0 point 6.2e9 0 0", "is longer than 1000000 units"},
    };
    for (const Case& c : cases)
    {
        CBSpline path;
        EXPECT_EXIT(Read(c.script, path), testing::ExitedWithCode(255), c.message) << c.script;
    }

    // Just inside the limit.
    CBSpline path;
    ASSERT_TRUE(Read("BSpline p point 0 0 0 point 9.9e5 0 0 point 1.98e6 0 0", path));
    EXPECT_GT(path.m_f32Length, 989000.0f);
}

TEST_F(BSplineScriptTest, AnotherBlockIsNotRead)
{
    CBSpline path;
    EXPECT_FALSE(Read("Level demo src x", path));
    EXPECT_FALSE(path.m_bInit);
    EXPECT_EQ(m_Buffer.GetToken(), "Level");
    EXPECT_TRUE(path.m_Name.empty());
}

// The demo level's paths, as the level loader reads them: the level path
// runs the whole course at z = 0, the extra path along its last floor.
TEST(BSpline, TheDemoPathsSpanTheirStretchesOfTheCourse)
{
    struct Case
    {
        const char* file;
        const char* name;
        D3DXVECTOR3 start;
        D3DXVECTOR3 end;
    };
    const Case cases[] = {
        {"path.qs", "demo_path", {10, 0, 0}, {1830, 0, 0}},
        {"upper_path.qs", "upper_path", {1420, 80, 30}, {1780, 80, 30}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        CDataBuffer buffer;
        ASSERT_TRUE(buffer.Load((std::string(GAME_RUN_DIR) + "/Levels/demo/" + c.file).c_str(), ":,\t ", ""));
        CBSpline path;
        ASSERT_TRUE(path.Init(buffer));
        EXPECT_TRUE(buffer.m_bEnd);
        EXPECT_EQ(path.m_Name, c.name);
        EXPECT_EQ(path.m_eAssetType, ASSET_TYPE_LEVEL);
        ExpectNear(path.m_ArcSamples.front().m_First, c.start, 1e-3f);
        // Each segment stops just short of its end.
        ExpectNear(path.m_ArcSamples.back().m_Second, c.end, 0.02f);
        const D3DXVECTOR3 span = c.end - c.start;
        EXPECT_NEAR(path.m_f32Length, D3DXVec3Length(&span), 0.05f);
    }
}

TEST(BSpline, ClearKeepsTheTablesAndReleaseTheLength)
{
    CBSpline path;
    MakePath(path, {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    path.m_bInit = path.m_bReady = true;
    path.Release();
    EXPECT_FALSE(path.m_bInit || path.m_bReady);
    EXPECT_GT(path.m_f32Length, 0.0f);
    path.Clear();
    EXPECT_EQ(path.m_f32Length, 0.0f);
    EXPECT_EQ(path.m_ArcSamples.size(), 500u);
    EXPECT_EQ(path.m_ControlPoints.size(), 3u);
}
} // namespace

#include "world/BSpline.h"

#include "platform/win32/Messages.h"
#include "platform/win32/TestWindow.h"
#include "support/Triangles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Paths along world x at z = 0: evenly spaced control points, so that the
// path distance s lies at world x = first midpoint + s.
CBSpline* MakeStraightPath(CBSpline& path, float f32Spacing)
{
    path.m_Name = "path1";
    path.m_ControlPoints = {{0, 0, 0}, {f32Spacing, 0, 0}, {2 * f32Spacing, 0, 0}};
    path.BuildMidpoints();
    path.BuildArcTable();
    return &path;
}

// A flat triangle at height h whose cut along z = 0 runs from world x0 to
// x1, wide enough on both sides that only that cut matters.
Polygon Wedge(float x0, float x1, float h)
{
    return MakeTriangle({x0, h, -20}, {x0, h, 20}, {x1, h, 0});
}

// Which triangles (by position in the list) a record holds, as a text.
std::string Members(const FloorRecord& record, const PolygonList& triangles)
{
    std::string text;
    for (size_t i = 0; i < record.m_Triangles.size(); ++i)
    {
        const size_t index = static_cast<size_t>(record.m_Triangles[i] - triangles.data());
        EXPECT_EQ(record.m_Indices[i], index);
        text += (text.empty() ? "" : ",") + std::to_string(index);
    }
    return text;
}

struct ExpectedRecord
{
    float start;
    float end; // < 0: the path's length
    const char* members;
};

void ExpectRecords(const CBSpline& path, const PolygonList& triangles,
                   const std::vector<ExpectedRecord>& expected)
{
    ASSERT_EQ(path.m_FloorRecords.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const FloorRecord& record = path.m_FloorRecords[i];
        EXPECT_EQ(record.m_f32Start, expected[i].start) << i;
        EXPECT_EQ(record.m_f32End, expected[i].end < 0 ? path.m_f32Length : expected[i].end) << i;
        EXPECT_EQ(Members(record, triangles), expected[i].members) << i;
    }
}

TEST(BSplineContours, AFlatFloorUnderTheWholePathIsOneRecord)
{
    CBSpline path;
    MakeStraightPath(path, 100.0f);
    const PolygonList triangles = {MakeTriangle({0, -3, -200}, {0, -3, 200}, {400, -3, -200})};
    path.GenerateHeightData(triangles);
    ExpectRecords(path, triangles, {{0.0f, -1, "0"}});
    EXPECT_FLOAT_EQ(path.m_f32FallLimit, -53.0f);
}

TEST(BSplineContours, RecordsChangeAtTheFirstRayThatSeesOtherTriangles)
{
    // The path runs from world x = 50; a ceiling at 20 covers all of it.
    const Polygon ceiling = MakeTriangle({0, 20, -200}, {400, 20, -200}, {0, 20, 200});
    struct Case
    {
        const char* name;
        PolygonList floors;
        std::vector<ExpectedRecord> expected;
        float fallLimit;
    };
    const Case cases[] = {
        // Floor 0 up to 39.8, floor 1 after it: ray 40 is the first to see 1.
        {"change", {Wedge(40, 89.8f, 0), Wedge(89.8f, 170, 5)}, {{0, 40, "0,2"}, {40, -1, "1,2"}}, -50},
        // A gap from 20.2 to 30.2 between two floors.
        {"gap", {Wedge(40, 70.2f, 2), Wedge(80.2f, 170, 2)}, {{0, 20.5f, "0,2"}, {20.5f, 30.5f, "2"}, {30.5f, -1, "1,2"}}, -48},
        // A floor that a single ray sees is a stretch of its own.
        {"one ray", {Wedge(40, 170, -4), Wedge(99.9f, 100.1f, 1)}, {{0, 50, "0,2"}, {50, 50.5f, "0,1,2"}, {50.5f, -1, "0,2"}}, -54},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PolygonList triangles = c.floors;
        triangles.push_back(ceiling);
        CBSpline path;
        MakeStraightPath(path, 100.0f);
        path.GenerateHeightData(triangles);
        ExpectRecords(path, triangles, c.expected);
        EXPECT_FLOAT_EQ(path.m_f32FallLimit, c.fallLimit);
    }
}

TEST(BSplineContours, ATenUnitPathCastsTwentyRaysHalfAUnitApart)
{
    // Length just above 10: rays at 0, 0.5, ..., 9.5, none at 10. The path
    // starts at world x = 5.001.
    CBSpline path;
    MakeStraightPath(path, 10.002f);
    ASSERT_GT(path.m_f32Length, 10.0f);
    ASSERT_LT(path.m_f32Length, 10.5f);
    const float x0 = 5.001f;
    const PolygonList triangles = {
        Wedge(x0 - 0.1f, x0 + 0.1f, 0),     // seen by the ray at 0
        Wedge(x0 + 4.9f, x0 + 5.1f, 0),     // at 5
        Wedge(x0 + 9.4f, x0 + 9.6f, 0),     // at 9.5, the last ray
        Wedge(x0 + 9.9f, x0 + 10.05f, 0),   // at 10: no ray there
        Wedge(x0 + 7.6f, x0 + 7.9f, 0),     // between two rays
    };
    path.GenerateHeightData(triangles);
    ExpectRecords(path, triangles, {{0, 0.5f, "0"}, {0.5f, 5, ""}, {5, 5.5f, "1"}, {5.5f, 9.5f, ""}, {9.5f, -1, "2"}});
}

TEST(BSplineContours, WithoutAnyFloorThePathIsOneEmptyStretch)
{
    CBSpline path;
    MakeStraightPath(path, 100.0f);
    const PolygonList triangles = {Wedge(500, 600, 0)};
    path.GenerateHeightData(triangles);
    ExpectRecords(path, triangles, {{0, -1, ""}});
}

TEST(BSplineContours, SameIndexSetComparesMembersWithTheirCounts)
{
    const Polygon triangles[3] = {};
    const Polygon* a = &triangles[0];
    const Polygon* b = &triangles[1];
    const Polygon* c = &triangles[2];
    struct Case
    {
        PolygonPtrList first;
        PolygonPtrList second;
        bool same;
    };
    const Case cases[] = {
        {{}, {}, true},         {{a, b}, {b, a}, true},       {{a, a, b}, {a, b, a}, true},
        {{a, a, b}, {a, b, b}, false}, {{a, b}, {a, b, c}, false}, {{a}, {}, false},
        {{a, b}, {a, c}, false},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(CBSpline::SameIndexSet(test.first, test.second), test.same);
        EXPECT_EQ(CBSpline::SameIndexSet(test.second, test.first), test.same);
    }
}

TEST(BSplineContours, RawWallsMergeWhenOneContinuesTheOther)
{
    struct Case
    {
        const char* name;
        std::vector<WallRecord> raw;
        std::vector<WallRecord> merged;
    };
    const Case cases[] = {
        {"upwards", {{5, 0, 10}, {5.2f, 10, 20}}, {{5, 0, 20}}},
        {"too far along", {{5, 0, 10}, {5.6f, 10, 20}}, {{5, 0, 10}, {5.6f, 10, 20}}},
        {"too far up", {{5, 0, 10}, {5.2f, 11.5f, 20}}, {{5, 0, 10}, {5.2f, 11.5f, 20}}},
        {"downwards", {{5, 10, 20}, {4.8f, 0, 10.5f}}, {{5, 0, 20}}},
        {"within one, both ways", {{5, 0, 10}, {5.3f, 10.9f, 15}, {5.1f, 15.5f, 30}, {5.2f, -8, -0.5f}},
         {{5, -8, 30}}},
        // Each later wall is tried once, against the bounds at that moment:
        // the second comes too early to meet the top that the third gives.
        {"tried once", {{5, 0, 10}, {5.1f, 20, 30}, {5.2f, 10, 20}}, {{5, 0, 20}, {5.1f, 20, 30}}},
        // Half a unit apart is not close enough; distances are taken from
        // the wall that takes the others in.
        {"half a unit", {{5, 0, 10}, {5.5f, 10, 20}}, {{5, 0, 10}, {5.5f, 10, 20}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CBSpline path;
        path.m_WallRecords.push_back({1, 2, 3});
        path.MergeWalls(c.raw);
        ASSERT_EQ(path.m_WallRecords.size(), c.merged.size() + 1);
        EXPECT_EQ(path.m_WallRecords[0].m_f32Dist, 1.0f); // appended after what was there
        for (size_t i = 0; i < c.merged.size(); ++i)
        {
            const WallRecord& wall = path.m_WallRecords[i + 1];
            EXPECT_EQ(wall.m_f32Dist, c.merged[i].m_f32Dist) << i;
            EXPECT_EQ(wall.m_f32Bottom, c.merged[i].m_f32Bottom) << i;
            EXPECT_EQ(wall.m_f32Top, c.merged[i].m_f32Top) << i;
        }
    }
}

// A wall of two triangles across the path at world x, from y0 to y1.
PolygonList WallAcross(float x, float y0, float y1)
{
    return {MakeTriangle({x, y0, -10}, {x, y1, -10}, {x, y0, 10}),
            MakeTriangle({x, y1, -10}, {x, y1, 10}, {x, y0, 10})};
}

TEST(BSplineContours, AWallAcrossThePathBlocksItsHeightsThere)
{
    CBSpline path;
    MakeStraightPath(path, 100.0f);
    PolygonList triangles = WallAcross(75, 0, 10);
    // A slope and a floor are no walls.
    triangles.push_back(MakeTriangle({60, 0, -10}, {60, 0, 10}, {70, 5, 0}));
    triangles.push_back(Wedge(40, 170, 0));
    path.GenerateWallData(triangles);

    ASSERT_FALSE(path.m_WallRecords.empty());
    const WallRecord& first = path.m_WallRecords.front();
    EXPECT_NEAR(first.m_f32Dist, 25.0f, 1e-3f);
    EXPECT_NEAR(first.m_f32Bottom, 0.0f, 1e-4f);
    EXPECT_NEAR(first.m_f32Top, 10.0f, 1e-4f);
    for (const WallRecord& wall : path.m_WallRecords)
    {
        // Also from the sample that starts past the wall.
        EXPECT_NEAR(wall.m_f32Dist, 25.0f, 1e-3f);
        EXPECT_GE(wall.m_f32Bottom, -1e-4f);
        EXPECT_LE(wall.m_f32Top, 10.0f + 1e-4f);
    }
}

TEST(BSplineContours, OnlyNormalsStrictlyWithinATenthOfLevelAreWalls)
{
    struct Case
    {
        float normalY;
        bool wall;
    };
    const Case cases[] = {{0.1f, false}, {-0.1f, false}, {0.0999f, true}, {-0.0999f, true}, {0.0f, true}};
    for (const Case& c : cases)
    {
        PolygonList triangles = WallAcross(75, 0, 10);
        for (Polygon& triangle : triangles)
        {
            triangle.m_Normal = D3DXVECTOR3(std::sqrt(1.0f - c.normalY * c.normalY), c.normalY, 0.0f);
        }
        CBSpline path;
        MakeStraightPath(path, 100.0f);
        path.GenerateWallData(triangles);
        EXPECT_EQ(!path.m_WallRecords.empty(), c.wall) << c.normalY;
    }
}

TEST(BSplineContours, ProgressShowsInTheTitleAndMessagesAreAnswered)
{
    CTestWindow window;
    CBSpline path;
    MakeStraightPath(path, 100.0f);
    const PolygonList triangles = {Wedge(40, 170, 0)};

    PostMessageA(window.Get(), WM_APP, 7, 0);
    path.GenerateHeightData(triangles);
    // 199 rays: the last report comes at ray 100.
    EXPECT_STREQ(SDL_GetWindowTitle(window.Sdl()), "Generating height data for path1: 50.251259%");
    bool bAnswered = false;
    for (const MSG& msg : CTestWindow::Received())
    {
        bAnswered = bAnswered || (msg.message == WM_APP && msg.wParam == 7);
    }
    EXPECT_TRUE(bAnswered);

    path.GenerateWallData(triangles);
    EXPECT_STREQ(SDL_GetWindowTitle(window.Sdl()), "Generating wall data for path1: 80.000000%");
}

// Reading a path refuses one this long; one made otherwise must neither
// overflow the count of its rays nor cast billions of them.
TEST(BSplineContoursDeathTest, APathLongerThanAnyLevelsEndsTheProgramBeforeItsRays)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CBSpline path;
    MakeStraightPath(path, 3.1e9f);
    EXPECT_EXIT(path.GenerateHeightData({Wedge(40, 170, 0)}), testing::ExitedWithCode(255),
                "^Path \"path1\" is longer than 1000000 units");
}

TEST(BSplineContoursDeathTest, ClosingTheWindowWhileGeneratingEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CBSpline path;
    MakeStraightPath(path, 100.0f);
    EXPECT_EXIT(
        {
            PostQuitMessage(0);
            path.GenerateHeightData({Wedge(40, 170, 0)});
        },
        testing::ExitedWithCode(255), "");
}
} // namespace

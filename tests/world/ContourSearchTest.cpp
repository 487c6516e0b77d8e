#include "world/BSpline.h"

#include "support/SameContour.h"
#include "support/SyntheticCourse.h"
#include "support/Triangles.h"
#include "world/TriangleGrid.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
void Generate(CBSpline& path, const std::vector<D3DXVECTOR3>& points, const PolygonList& triangles,
              ContourSearch eSearch)
{
    path.m_ControlPoints = points;
    path.BuildMidpoints();
    path.BuildArcTable();
    path.GenerateWallData(triangles, eSearch);
    path.GenerateHeightData(triangles, eSearch);
}

TEST(ContourSearch, TheGridGivesTheRecordsOfEveryTriangleForEveryRay)
{
    struct Case
    {
        u32 seed;
        float pathHeightSwing; // how far the path's own height wanders
    };
    const Case cases[] = {{1, 0.0f}, {2, 0.0f}, {3, 25.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seed);
        SyntheticCourse course = MakeSyntheticCourse(250.0f, 3000, c.seed);
        for (size_t i = 0; i < course.m_ControlPoints.size(); ++i)
        {
            course.m_ControlPoints[i].y += (i % 2 ? c.pathHeightSwing : -c.pathHeightSwing);
        }
        CBSpline all;
        CBSpline grid;
        Generate(all, course.m_ControlPoints, course.m_Triangles, CONTOUR_SEARCH_ALL);
        Generate(grid, course.m_ControlPoints, course.m_Triangles, CONTOUR_SEARCH_GRID);
        ASSERT_GT(all.m_FloorRecords.size(), 50u);
        ASSERT_GT(all.m_WallRecords.size(), 5u);
        ExpectSameContour(all, grid);
    }
}

// Geometry far enough out overflows the extent that the grid divides; it
// must still have a cell for what it files.
TEST(ContourSearch, AGridWithoutAFiniteExtentHasOneCellForEverything)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<GridRect> rects = {{-inf, -inf, inf, inf}, {0, 0, 1, 1}, {-inf, 0, 1, 1}};
    CTriangleGrid grid;
    grid.Build(rects, static_cast<u32>(rects.size()));
    EXPECT_EQ(grid.GetCellCount(), 1u);
    const u32* pIndices = nullptr;
    u32 u32Count = 0;
    grid.GetCandidates(0.5f, 0.5f, pIndices, u32Count);
    EXPECT_EQ(std::vector<u32>(pIndices, pIndices + u32Count), (std::vector<u32>{0, 1, 2}));
}

TEST(ContourSearch, WallsAreFoundFromSamplesThatStartBesideThem)
{
    // A wall across a path along x is flat in x: a probe reaches it from a
    // sample that starts up to a sample's length before or after it, outside
    // the wall's own bounds. Walls at several offsets within a sample, and
    // one leaning wall whose edges the vertical line meets off its bounds.
    PolygonList triangles;
    for (float x : {75.0f, 80.03f, 85.07f, 90.11f, 95.19f})
    {
        triangles.push_back(MakeTriangle({x, 0, -10}, {x, 10, -10}, {x, 0, 10}));
        triangles.push_back(MakeTriangle({x, 10, -10}, {x, 10, 10}, {x, 0, 10}));
    }
    triangles.push_back(MakeTriangle({100, -5, -10}, {100.9f, 4, -10}, {100, -5, 10}));
    triangles.push_back(MakeTriangle({40, 0, -20}, {40, 0, 20}, {170, 0, 0}));
    const std::vector<D3DXVECTOR3> points = {{0, 0, 0}, {100, 3, 0}, {200, 0, 0}};
    CBSpline all;
    CBSpline grid;
    Generate(all, points, triangles, CONTOUR_SEARCH_ALL);
    Generate(grid, points, triangles, CONTOUR_SEARCH_GRID);
    ASSERT_GE(all.m_WallRecords.size(), 10u);
    ExpectSameContour(all, grid);
}
} // namespace

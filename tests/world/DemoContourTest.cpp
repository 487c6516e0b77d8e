// The contour of the demo level: its path over the course mesh, loaded
// through the engine as the level loader loads them, and the level's
// contour cache, which must be exactly what the engine makes of them.

#include "DemoLevelFixture.h"
#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/PackedFile.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/DisplayObject3D.h"
#include "platform/win32/PathResolver.h"
#include "support/SameContour.h"
#include "world/BSpline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
const char* const LEVEL = "Levels/demo";

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The course mesh of the global scripts and the demo level's display
// objects and path, in a working folder of their own.
class DemoContourTest : public DemoLevelFixture
{
protected:
    void SetUpOnDisplay() override
    {
        DemoLevelFixture::SetUpOnDisplay();
        LoadAssetFile<CDisplayObject3D>("Levels/demo/display_object3d.qs", g_AssetRegistry);
        m_pCourse = Find<CDisplayObject3D>("course");
        ASSERT_NE(m_pCourse, nullptr);
        ReadPath(m_Path);
    }

    // As the level loader reads "path.qs".
    static void ReadPath(CBSpline& path)
    {
        CDataBuffer buffer;
        ASSERT_TRUE(buffer.Load("Levels/demo/path.qs", ":,\t ", ""));
        ASSERT_TRUE(path.Init(buffer));
    }

    const PolygonList& Triangles() const { return m_pCourse->m_WorldPolygons; }

    CDisplayObject3D* m_pCourse = nullptr; // the registry's
    CBSpline m_Path;
};

// Where the course changes under the path, by world x: the ends of its
// pieces (the path starts on the start wall's top) and of the hanging
// block, and the diagonals that split each floor quad into two triangles,
// which the path at z = 0 crosses half-way.
const f32 FLOOR_CHANGES[] = {20, 210, 400, 500, 600, 750, 900, 1000, 1100, 1200, 1300, 1400, 1600, 1800, 1820};

// The path runs straight along x: where it is at a distance.
f32 WorldX(const CBSpline& path, f32 dist)
{
    D3DXVECTOR3 position;
    path.GetPoint(dist, &position);
    return position.x;
}

// The height at which the vertical line through the point meets the
// triangle's plane.
f32 HeightOnPlane(const Polygon& triangle, const D3DXVECTOR3& point)
{
    const D3DXVECTOR3& n = triangle.m_Normal;
    const D3DXVECTOR3& v = triangle.m_Vertices[0];
    return v.y - (n.x * (point.x - v.x) + n.z * (point.z - v.z)) / n.y;
}

TEST_F(DemoContourTest, TheFloorsFollowTheCourse)
{
    m_Path.GenerateContours(m_pCourse);
    struct Case
    {
        f32 dist;
        std::vector<f32> heights;
    };
    const Case cases[] = {
        {5, {300}},         // the start wall's top
        {50, {0}},          // floor A
        {450, {18}},        // the slope, 60 over 200
        {700, {60}},        // floor B
        {940, {}},          // the gap
        {1050, {20}},       // floor C
        {1200, {20, 110, 140}}, // under the hanging block
        {1350, {20}},
        {1610, {80}},       // floor D
        {1815, {300}},      // the end wall's top
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dist);
        D3DXVECTOR3 position;
        const PolygonPtrList* pTriangles = nullptr;
        m_Path.GetPoint(c.dist, &position, nullptr, &pTriangles);
        ASSERT_NE(pTriangles, nullptr);
        std::vector<f32> heights;
        for (const Polygon* pTriangle : *pTriangles)
        {
            heights.push_back(HeightOnPlane(*pTriangle, position));
        }
        std::sort(heights.begin(), heights.end());
        ASSERT_EQ(heights.size(), c.heights.size());
        for (size_t i = 0; i < heights.size(); ++i)
        {
            EXPECT_NEAR(heights[i], c.heights[i], 1e-3f);
        }
    }

    // The records cover the path without gaps, and each starts where the
    // course changes, or on the ray just after a ray that met both sides.
    const std::vector<FloorRecord>& records = m_Path.m_FloorRecords;
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().m_f32Start, 0.0f);
    EXPECT_EQ(records.back().m_f32End, m_Path.m_f32Length);
    std::vector<bool> seen(std::size(FLOOR_CHANGES), false);
    for (size_t i = 1; i < records.size(); ++i)
    {
        EXPECT_EQ(records[i].m_f32Start, records[i - 1].m_f32End);
        const f32 x = WorldX(m_Path, records[i].m_f32Start);
        const f32* pChange = std::min_element(std::begin(FLOOR_CHANGES), std::end(FLOOR_CHANGES),
                                              [x](f32 a, f32 b) { return std::fabs(a - x) < std::fabs(b - x); });
        EXPECT_LE(std::fabs(*pChange - x), 1.0f) << "a floor change at world x " << x;
        seen[pChange - FLOOR_CHANGES] = true;
    }
    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_TRUE(seen[i]) << "no floor change at world x " << FLOOR_CHANGES[i];
    }
    // The lowest floor under the path is floor A at 0.
    EXPECT_EQ(m_Path.m_f32FallLimit, -50.0f);
}

TEST_F(DemoContourTest, TheWallsStandWhereTheCourseRises)
{
    m_Path.GenerateContours(m_pCourse);
    // By world x: the start wall, both sides of the gap, both sides of the
    // hanging block, the step up to floor D and the end wall: nothing walks
    // off either end of the path. Each side is two triangles, whose halves
    // merge into one wall; the samples on either side of it both meet it,
    // so each wall is there twice, at the same distance.
    const WallRecord expected[] = {
        {20, 0, 300},     {900, -40, 60},   {1000, -40, 20}, {1100, 110, 140},
        {1300, 110, 140}, {1400, 20, 80},   {1800, 80, 300},
    };
    std::vector<bool> seen(std::size(expected), false);
    for (const WallRecord& wall : m_Path.m_WallRecords)
    {
        const f32 x = WorldX(m_Path, wall.m_f32Dist);
        SCOPED_TRACE(x);
        const WallRecord* pMatch = std::find_if(std::begin(expected), std::end(expected),
                                                [x](const WallRecord& e) { return std::fabs(e.m_f32Dist - x) < 1e-2f; });
        ASSERT_NE(pMatch, std::end(expected));
        EXPECT_NEAR(wall.m_f32Bottom, pMatch->m_f32Bottom, 1e-3f);
        EXPECT_NEAR(wall.m_f32Top, pMatch->m_f32Top, 1e-3f);
        seen[pMatch - expected] = true;
    }
    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_TRUE(seen[i]) << "no wall at " << expected[i].m_f32Dist;
    }
}

TEST_F(DemoContourTest, TheGridGivesTheRecordsOfEveryTriangleForEveryRay)
{
    CBSpline all;
    ReadPath(all);
    all.GenerateWallData(Triangles(), CONTOUR_SEARCH_ALL);
    all.GenerateHeightData(Triangles(), CONTOUR_SEARCH_ALL);
    m_Path.GenerateWallData(Triangles(), CONTOUR_SEARCH_GRID);
    m_Path.GenerateHeightData(Triangles(), CONTOUR_SEARCH_GRID);
    ExpectSameContour(all, m_Path);
}

// The cache in the level folder was written by this same call; when the
// course or the generation changes, the fresh file is kept in the build
// folder to replace it.
TEST_F(DemoContourTest, TheLevelsCacheIsWhatTheEngineMakes)
{
    m_Path.GenerateContours(m_pCourse, "Levels/demo/fresh.qcnt");
    const std::string fresh = ReadBytes("Levels/demo/fresh.qcnt");
    ASSERT_FALSE(fresh.empty());
    const std::filesystem::path shipped = std::filesystem::path(GAME_RUN_DIR) / LEVEL / "contour.qcnt";
    if (ReadBytes(shipped) != fresh)
    {
        const std::filesystem::path kept = std::filesystem::path(GAME_BUILD_DIR) / "contour.qcnt";
        std::filesystem::copy_file("Levels/demo/fresh.qcnt", kept, std::filesystem::copy_options::overwrite_existing);
        FAIL() << "The demo level's contour cache is not what the engine makes of the course: copy " << kept
               << " to data/Levels/demo/contour.qcnt";
    }

    CBSpline cached;
    ReadPath(cached);
    cached.LoadContourCache("Levels/demo/contour.qcnt");
    ExpectSameContour(m_Path, cached);
}
} // namespace

// The contour caches shipped with the levels whose ground is their own
// mesh: each must be exactly what the engine makes of the level's path over
// its ground, so that no level makes its contour at a player's first entry;
// and the floors the cache gives follow the ground the generator lays.

#include "DemoLevelFixture.h"
#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/DisplayObject3D.h"
#include "support/SameContour.h"
#include "world/BSpline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// The floors under the path at a distance along it; none in a gap. None of
// the distances lies where the path crosses the diagonal that splits a
// floor in two triangles, where both would meet it.
struct FloorAt
{
    f32 m_f32Dist;
    std::vector<f32> m_Heights; // bottom up
};

struct LevelGround
{
    const char* m_pLevel;
    const char* m_pGround; // the display object of its ground
    std::vector<FloorAt> m_Floors;
    f32 m_f32FallLimit;
};

const LevelGround LEVELS[] = {
    {"heights",
     "heights-ground",
     {{5, {300}}, // the start wall's top
      {30, {0}},
      {520, {30}},
      {760, {60}},
      {960, {88}}, // up the slope
      {1300, {140}},
      {1540, {}}, // the chasm
      {1592, {215}}, // the lip at the ridge's edge
      {1800, {200}},
      {2200, {280}},
      {2500, {600}}},
     -50},
    {"fortress",
     "fortress-ground",
     {{5, {300}}, {30, {0}}, {360, {30}}, {500, {60}}, {570, {}}, {1100, {60}}, {1400, {400}}},
     -50},
};

// Names the level in the test's name and messages.
void PrintTo(const LevelGround& level, std::ostream* pOut)
{
    *pOut << level.m_pLevel;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The height at which the vertical line through the point meets the
// triangle's plane.
f32 HeightOnPlane(const Polygon& triangle, const D3DXVECTOR3& point)
{
    const D3DXVECTOR3& n = triangle.m_Normal;
    const D3DXVECTOR3& v = triangle.m_Vertices[0];
    return v.y - (n.x * (point.x - v.x) + n.z * (point.z - v.z)) / n.y;
}

class LevelContourCacheTest : public DemoLevelFixture, public testing::WithParamInterface<LevelGround>
{
protected:
    std::string Folder() const { return std::string("Levels/") + GetParam().m_pLevel; }

    // The level's ground as the level loader reads it.
    void SetUpOnDisplay() override
    {
        DemoLevelFixture::SetUpOnDisplay();
        LoadAssetFile<CAnimatedMesh>((Folder() + "/meshes.qs").c_str(), g_AssetRegistry);
        LoadAssetFile<CDisplayObject3D>((Folder() + "/display_object3d.qs").c_str(), g_AssetRegistry);
        m_pGround = Find<CDisplayObject3D>(GetParam().m_pGround);
        ASSERT_NE(m_pGround, nullptr);
    }

    void ReadPath(CBSpline& path) const
    {
        CDataBuffer buffer;
        ASSERT_TRUE(buffer.Load((Folder() + "/path.qs").c_str(), ":,\t ", ""));
        ASSERT_TRUE(path.Init(buffer));
    }

    CDisplayObject3D* m_pGround = nullptr; // the registry's
};

// The shipped cache was written by this same call; when the ground or the
// generation changes, the fresh file is kept in the build folder to
// replace it.
TEST_P(LevelContourCacheTest, TheShippedCacheIsWhatTheEngineMakesAndFollowsTheGround)
{
    CBSpline made;
    ReadPath(made);
    const std::string freshName = Folder() + "/fresh.qcnt";
    made.GenerateContours(m_pGround, freshName.c_str());
    const std::string fresh = ReadBytes(freshName);
    ASSERT_FALSE(fresh.empty());
    const std::filesystem::path shipped = std::filesystem::path(GAME_RUN_DIR) / Folder() / "contour.qcnt";
    if (ReadBytes(shipped) != fresh)
    {
        const std::filesystem::path kept =
            std::filesystem::path(GAME_BUILD_DIR) / (std::string(GetParam().m_pLevel) + "-contour.qcnt");
        std::filesystem::copy_file(freshName, kept, std::filesystem::copy_options::overwrite_existing);
        FAIL() << "The contour cache of " << GetParam().m_pLevel << " is not what the engine makes of its ground: copy "
               << kept << " to data/" << Folder() << "/contour.qcnt";
    }

    CBSpline cached;
    ReadPath(cached);
    cached.LoadContourCache((Folder() + "/contour.qcnt").c_str());
    ExpectSameContour(made, cached);

    for (const FloorAt& floor : GetParam().m_Floors)
    {
        SCOPED_TRACE(floor.m_f32Dist);
        D3DXVECTOR3 position;
        const PolygonPtrList* pTriangles = nullptr;
        cached.GetPoint(floor.m_f32Dist, &position, nullptr, &pTriangles);
        std::vector<f32> heights;
        if (pTriangles)
        {
            for (const Polygon* pTriangle : *pTriangles)
            {
                heights.push_back(HeightOnPlane(*pTriangle, position));
            }
        }
        std::sort(heights.begin(), heights.end());
        ASSERT_EQ(heights.size(), floor.m_Heights.size());
        for (size_t i = 0; i < heights.size(); ++i)
        {
            EXPECT_NEAR(heights[i], floor.m_Heights[i], 1e-2f);
        }
    }
    EXPECT_EQ(cached.m_f32FallLimit, GetParam().m_f32FallLimit);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContourCacheTest, testing::ValuesIn(LEVELS),
                         [](const testing::TestParamInfo<LevelGround>& level) { return level.param.m_pLevel; });
} // namespace

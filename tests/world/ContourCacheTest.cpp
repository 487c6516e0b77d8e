/*
 * Tests the binary contour cache of a path: CContourCache::Write turns a source name, floor
 * records, wall records and a fall limit into bytes, Parse reads them back, and CBSpline's
 * GenerateContours, SaveContourCache and LoadContourCache build, write and read them. The fixture
 * registers a display object in the global asset registry, builds a straight path over it and
 * generates that path's contour once, so each test starts from a known set of records. The derived
 * fixtures also open the global log, because a failed read or write is reported there and not
 * returned. Files given relative names end up under the test's temporary directory, where the
 * tests look for them.
 */
#include "world/ContourCache.h"

#include "core/AssetRegistry.h"
#include "core/Log.h"
#include "graphics/DisplayObject3D.h"
#include "support/SameContour.h"
#include "support/TempDir.h"
#include "support/Triangles.h"
#include "world/BSpline.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace
{
// Builds the bytes one at a time, so values above 127 such as 0xFF are written as they are and a
// layout can be spelled out literally.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
    {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

// Passes the string's exact size, so a truncated or extended copy is parsed as a shorter or longer
// file.
bool Parse(CContourCache& cache, const std::string& bytes)
{
    return cache.Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// The contour source: a display object with two floors of height 0 and 4,
// a wall at the step between them and a ceiling, along a straight path from
// world x = 50. The path's contour is generated from it.
class ContourCacheTest : public testing::Test
{
protected:
    // Triangle 0 is a floor at height 0 from x 40 to 80, triangle 1 a floor at height 4 from x 80
    // to 170, triangles 2 and 3 a wall at x 75 from height 0 to 4, and triangle 4 a ceiling at
    // height 20 over all of it.
    void SetUp() override
    {
        m_pSource = new CDisplayObject3D;
        m_pSource->m_Name = "level_geometry";
        m_pSource->m_WorldPolygons = {
            MakeTriangle({40, 0, -20}, {40, 0, 20}, {80, 0, 0}),
            MakeTriangle({80, 4, -20}, {80, 4, 20}, {170, 4, 0}),
            MakeTriangle({75, 0, -10}, {75, 4, -10}, {75, 0, 10}),
            MakeTriangle({75, 4, -10}, {75, 4, 10}, {75, 0, 10}),
            MakeTriangle({0, 20, -200}, {400, 20, -200}, {0, 20, 200}),
        };
        // Registered before the contour is generated, so a cache that names "level_geometry" can
        // be matched back to these triangles when it is loaded.
        g_AssetRegistry.AddAsset(m_pSource);
        MakePath(m_Path);
        m_Path.GenerateContours(m_pSource);
    }

    // The registry holds m_pSource, so clearing it here gives each test a fresh one.
    void TearDown() override { g_AssetRegistry.Clear(); }

    // Three evenly spaced points in a line give midpoints 50 and 150 and one segment of 500
    // samples; the midpoints are built before the arc table, which is sampled between them.
    static void MakePath(CBSpline& path)
    {
        path.m_Name = "path1";
        path.m_ControlPoints = {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}};
        path.BuildMidpoints();
        path.BuildArcTable();
    }

    // The path's cache as the reader sees it.
    std::string CacheBytes() const
    {
        return CContourCache::Write(m_Path.m_ContourSource, m_Path.m_FloorRecords, m_Path.m_WallRecords,
                                    m_Path.m_f32FallLimit);
    }

    // Floor records point into this list, so a pointer taken from it matches what a loaded cache
    // resolves its indices to.
    const PolygonList& Triangles() const { return m_pSource->m_WorldPolygons; }

    CTempDir m_Dir;
    CDisplayObject3D* m_pSource = nullptr; // the registry's
    CBSpline m_Path;
};

// Each count and length is a little-endian u32 and each distance a little-endian float: 2.5 is 00
// 00 20 40, 10 is 00 00 20 41 and -50 is 00 00 48 C2. A wall built as {5, 1, 4} holds distance 5,
// bottom 1 and top 4, but is written as 5, 4, 1.
TEST(ContourCache, TheLayoutIsLittleEndianWithTheTopBeforeTheBottom)
{
    // Only their addresses count: the bytes hold each floor's indices {1, 0}, never the pointers.
    const Polygon triangles[2] = {};
    const std::vector<FloorRecord> floors = {{0.0f, 2.5f, {1, 0}, {&triangles[1], &triangles[0]}},
                                             {2.5f, 10.0f, {}, {}}};
    const std::vector<WallRecord> walls = {{5.0f, 1.0f, 4.0f}};
    const std::string expected = Bytes({
        3, 0, 0, 0, 'g', 'e', 'o',                                     // the source's name
        2, 0, 0, 0,                                                    // two floor records
        2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x40, // {1, 0} from 0 to 2.5
        0, 0, 0, 0, 0, 0, 0x20, 0x40, 0, 0, 0x20, 0x41,                // {} from 2.5 to 10
        1, 0, 0, 0,                                                    // one wall
        0, 0, 0xA0, 0x40, 0, 0, 0x80, 0x40, 0, 0, 0x80, 0x3F,          // at 5, top 4, bottom 1
        0, 0, 0x48, 0xC2,                                              // fall limit -50
    });
    EXPECT_EQ(CContourCache::Write("geo", floors, walls, -50.0f), expected);

    CContourCache cache;
    ASSERT_TRUE(Parse(cache, expected));
    EXPECT_EQ(cache.m_SourceName, "geo");
    ASSERT_EQ(cache.m_FloorRecords.size(), 2u);
    EXPECT_EQ(cache.m_FloorRecords[0].m_Indices, (std::vector<u32>{1, 0}));
    EXPECT_EQ(cache.m_FloorRecords[0].m_f32End, 2.5f);
    EXPECT_EQ(cache.m_FloorRecords[1].m_f32Start, 2.5f);
    ASSERT_EQ(cache.m_WallRecords.size(), 1u);
    EXPECT_EQ(cache.m_WallRecords[0].m_f32Bottom, 1.0f);
    EXPECT_EQ(cache.m_WallRecords[0].m_f32Top, 4.0f);
    EXPECT_EQ(cache.m_f32FallLimit, -50.0f);
}

TEST_F(ContourCacheTest, AWrittenCacheReadsBackAsTheSameContour)
{
    ASSERT_GE(m_Path.m_FloorRecords.size(), 3u);
    ASSERT_FALSE(m_Path.m_WallRecords.empty());
    EXPECT_EQ(m_Path.m_ContourSource, "level_geometry");
    // The folder is made in lower case while the save names "Levels\Demo" and the load names
    // "CONTOUR", so both calls are expected to match the file whatever the case or the kind of
    // separator.
    std::filesystem::create_directories(m_Dir.Path() + "/Levels/demo");
    m_Path.SaveContourCache("Levels\\Demo\\contour.qcnt");

    CBSpline read;
    MakePath(read);
    read.LoadContourCache("Levels/demo/CONTOUR.qcnt");
    EXPECT_EQ(read.m_ContourSource, "level_geometry");
    ExpectSameContour(m_Path, read);
    // Written again, the cache is the same file.
    read.SaveContourCache("again.qcnt");
    // Loading and saving again must give the same bytes, so a cache survives any number of round
    // trips unchanged.
    EXPECT_EQ(m_Dir.ReadFile("again.qcnt"), m_Dir.ReadFile("Levels/demo/contour.qcnt"));
}

// A path that already has one floor and one wall, from a source called "before", shows which
// records generating replaces and which it adds to.
TEST_F(ContourCacheTest, GeneratingMakesTheFloorsAnewAndAddsWalls)
{
    CBSpline path;
    MakePath(path);
    path.m_ContourSource = "before";
    path.m_FloorRecords.push_back({0, 99, {4}, {&Triangles()[4]}});
    path.m_WallRecords.push_back({1, 2, 3});
    path.GenerateContours(m_pSource);
    EXPECT_EQ(path.m_ContourSource, "level_geometry");
    EXPECT_EQ(path.m_FloorRecords.size(), m_Path.m_FloorRecords.size());
    EXPECT_EQ(path.m_WallRecords.size(), m_Path.m_WallRecords.size() + 1);
    // Without a file name generating writes no cache.
    EXPECT_FALSE(std::filesystem::exists(m_Dir.Path() + "/contour.qcnt"));

    path.GenerateContours(m_pSource, "contour.qcnt");
    EXPECT_EQ(path.m_FloorRecords.size(), m_Path.m_FloorRecords.size());
    // The second call adds the walls again, so the wall count grows by one full set; the floors
    // are still replaced.
    EXPECT_EQ(path.m_WallRecords.size(), 2 * m_Path.m_WallRecords.size() + 1);
    EXPECT_TRUE(std::filesystem::exists(m_Dir.Path() + "/contour.qcnt"));
}

// The cache is written from m_Path, then loaded into a path that already holds one wall and one
// floor.
TEST_F(ContourCacheTest, ReadingAppendsWallsAndReplacesFloors)
{
    m_Dir.WriteFile("contour.qcnt", CacheBytes());
    CBSpline path;
    MakePath(path);
    path.m_WallRecords.push_back({1, 2, 3});
    path.m_FloorRecords.push_back({0, 99, {4}, {&Triangles()[4]}});
    path.LoadContourCache("contour.qcnt");
    ASSERT_EQ(path.m_WallRecords.size(), m_Path.m_WallRecords.size() + 1);
    EXPECT_EQ(path.m_WallRecords[0].m_f32Dist, 1.0f);
    // The wall that was there first stays in front; the cache's walls follow it.
    EXPECT_EQ(path.m_WallRecords[1].m_f32Dist, m_Path.m_WallRecords[0].m_f32Dist);
    ASSERT_EQ(path.m_FloorRecords.size(), m_Path.m_FloorRecords.size());
    EXPECT_EQ(path.m_FloorRecords[0].m_Triangles, m_Path.m_FloorRecords[0].m_Triangles);
}

TEST_F(ContourCacheTest, DamagedCachesAreRefusedWhole)
{
    const std::string bytes = CacheBytes();
    CContourCache cache;
    ASSERT_TRUE(Parse(cache, bytes));
    // Every proper prefix must fail, from the empty string up to one byte short of the whole.
    for (size_t size = 0; size < bytes.size(); ++size)
    {
        ASSERT_FALSE(Parse(cache, bytes.substr(0, size))) << size;
    }
    EXPECT_FALSE(Parse(cache, bytes + '\0')) << "a byte after the fall limit";

    // The name field is a 4-byte length followed by the 14 characters of "level_geometry", so the
    // floor count starts at byte 18 and the first floor's index count at byte 22.
    const u32 u32NameEnd = 4 + 14;
    struct Case
    {
        const char* name;
        size_t at;
        std::string count;
    };
    const Case cases[] = {
        {"name length past the end", 0, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"floor count past the end", u32NameEnd, Bytes({0xFF, 0xFF, 0xFF, 0x0F})},
        {"index count past the end", u32NameEnd + 4, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"one floor too many", u32NameEnd, std::string(1, static_cast<char>(m_Path.m_FloorRecords.size() + 1))},
    };
    for (const Case& c : cases)
    {
        std::string damaged = bytes;
        damaged.replace(c.at, c.count.size(), c.count);
        EXPECT_FALSE(Parse(cache, damaged)) << c.name;
    }
}

// A cache that cannot be read as a whole is not read at all: the path keeps
// what it had, and the log names the file. One that is not there is no
// error.
class ContourCacheReadTest : public ContourCacheTest
{
protected:
    // m_Read gets one floor ending at 99, one wall, a fall limit of -7 and the source "before", so
    // any part of a refused cache that slipped in would show up in ExpectUnchanged.
    void SetUp() override
    {
        ContourCacheTest::SetUp();
        ASSERT_TRUE(g_Log.Open("log.txt"));
        MakePath(m_Read);
        m_Read.m_WallRecords.push_back({1, 2, 3});
        m_Read.m_FloorRecords.push_back({0, 99, {4}, {&Triangles()[4]}});
        m_Read.m_f32FallLimit = -7.0f;
        m_Read.m_ContourSource = "before";
    }

    void TearDown() override
    {
        g_Log.Release();
        g_Log.Clear();
        ContourCacheTest::TearDown();
    }

    void ExpectUnchanged() const
    {
        ASSERT_EQ(m_Read.m_FloorRecords.size(), 1u);
        EXPECT_EQ(m_Read.m_FloorRecords[0].m_f32End, 99.0f);
        EXPECT_EQ(m_Read.m_WallRecords.size(), 1u);
        EXPECT_EQ(m_Read.m_f32FallLimit, -7.0f);
        EXPECT_EQ(m_Read.m_ContourSource, "before");
    }

    bool Logged() const
    {
        // Matches the whole message, file name included, so other log lines cannot satisfy it.
        return m_Dir.ReadFile("log.txt").find("<CBSpline::LoadContourCache> The contour cache \"contour.qcnt\" is "
                                              "damaged or was made for other triangles; it is not read") !=
               std::string::npos;
    }

    CBSpline m_Read;
};

TEST_F(ContourCacheReadTest, AMissingCacheChangesNothingAndIsNoError)
{
    m_Read.LoadContourCache("contour.qcnt");
    ExpectUnchanged();
    EXPECT_FALSE(Logged());
}

TEST_F(ContourCacheReadTest, ADamagedCacheIsLoggedAndChangesNothing)
{
    m_Dir.WriteFile("contour.qcnt", CacheBytes().substr(0, 40));
    m_Read.LoadContourCache("contour.qcnt");
    ExpectUnchanged();
    EXPECT_TRUE(Logged());
}

TEST_F(ContourCacheReadTest, ACacheOfAnotherMeshIsLoggedAndChangesNothing)
{
    // The same name, but the mesh has changed since: fewer triangles.
    const std::string bytes = CacheBytes();
    // Shrinking the mesh after the cache is written leaves it with fewer triangles than the cache
    // was made for, while the name still matches.
    m_pSource->m_WorldPolygons.resize(3);
    m_Dir.WriteFile("contour.qcnt", bytes);
    m_Read.LoadContourCache("contour.qcnt");
    ExpectUnchanged();
    EXPECT_TRUE(Logged());
}

// A source that cannot be found by name ends the program with code 255, both when a cache names it
// and when GenerateHeightData is called without triangles and looks it up from m_ContourSource.
TEST_F(ContourCacheReadTest, ASourceThatIsNoDisplayObjectEndsTheProgram)
{
    m_Path.m_ContourSource = "vanished";
    m_Dir.WriteFile("contour.qcnt", CacheBytes());
    EXPECT_EXIT(m_Read.LoadContourCache("contour.qcnt"), testing::ExitedWithCode(255),
                "Unable to find asset \"vanished\" of type <class CDisplayObject3D>");
    CBSpline path;
    MakePath(path);
    path.m_ContourSource = "vanished";
    EXPECT_EXIT(path.GenerateHeightData(), testing::ExitedWithCode(255),
                "Unable to find asset \"vanished\" of type <class CDisplayObject3D>");
}

// The fixture's log file is opened, so the message about a path with no floor beneath it can be
// checked.
TEST_F(ContourCacheReadTest, APathOverNoFloorHasNoFallLimitMadeOrRead)
{
    // The only floor lies far beside the path: no ray meets it.
    CBSpline path;
    MakePath(path);
    const PolygonList away = {MakeTriangle({40, 0, 500}, {40, 0, 540}, {80, 0, 520})};
    path.GenerateHeightData(away);
    EXPECT_EQ(path.m_f32FallLimit, -FLT_MAX);
    const std::string log = m_Dir.ReadFile("log.txt");
    const std::string line = "No floor lies under path \"path1\": nothing falls out of it";
    ASSERT_NE(log.find(line), std::string::npos);
    // A second search from just past the first match must fail: the message is written once, not
    // once per sample.
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos);

    // A cache written before with the limit above everything reads as none.
    m_Dir.WriteFile("contour.qcnt", CContourCache::Write(m_Path.m_ContourSource, m_Path.m_FloorRecords,
                                                         m_Path.m_WallRecords, FLT_MAX));
    // A cache whose fall limit is FLT_MAX loads as -FLT_MAX, the same value generating gives a
    // path with no floor.
    m_Read.LoadContourCache("contour.qcnt");
    EXPECT_EQ(m_Read.m_f32FallLimit, -FLT_MAX);
    // One with a limit keeps it.
    m_Dir.WriteFile("contour.qcnt", CacheBytes());
    m_Read.LoadContourCache("contour.qcnt");
    EXPECT_EQ(m_Read.m_f32FallLimit, m_Path.m_f32FallLimit);
}

// A write that cannot be completed leaves the cache there was, and says so
// in the log with the file's name.
class ContourCacheWriteTest : public ContourCacheTest
{
protected:
    // Every test starts with an old cache on disk, so each can check whether a failed write leaves
    // it untouched.
    void SetUp() override
    {
        ContourCacheTest::SetUp();
        ASSERT_TRUE(g_Log.Open("log.txt"));
        m_Dir.WriteFile("contour.qcnt", "the old cache");
    }

    void TearDown() override
    {
        g_Log.Release();
        g_Log.Clear();
        ContourCacheTest::TearDown();
    }
};

TEST_F(ContourCacheWriteTest, ABlockedWriteKeepsTheOldCacheAndIsLogged)
{
    // A directory in the place of "contour.qcnt.tmp" makes the save's fopen of that temporary file
    // fail; the expected log shows the cache is written there first and only then replaces the
    // real file.
    std::filesystem::create_directory(m_Dir.Path() + "/contour.qcnt.tmp");
    m_Path.SaveContourCache("contour.qcnt");
    EXPECT_EQ(m_Dir.ReadFile("contour.qcnt"), "the old cache");
    EXPECT_NE(m_Dir.ReadFile("log.txt").find("<CBSpline::SaveContourCache> Error in fopen of \"contour.qcnt.tmp\": "
                                             "Is a directory; \"contour.qcnt\" is left as it was"),
              std::string::npos);

    // A folder that does not exist is not created by the save.
    m_Path.SaveContourCache("missing folder/contour.qcnt");
    EXPECT_FALSE(std::filesystem::exists(m_Dir.Path() + "/missing folder"));
}

TEST_F(ContourCacheWriteTest, AFullDiskKeepsTheOldCache)
{
    // The child process lowers its own file-size limit to 8 bytes and ignores SIGXFSZ, so a write
    // past that limit fails with an error instead of killing the process. Running inside
    // EXPECT_EXIT keeps the limit away from the other tests, and the exit code is 0 only if the
    // old cache survives and no temporary file is left.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The process may write no file longer than 8 bytes: the disk is full
    // for it after those.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = 8;
            setrlimit(RLIMIT_FSIZE, &limit);
            m_Path.SaveContourCache("contour.qcnt");
            const bool bKept = m_Dir.ReadFile("contour.qcnt") == "the old cache";
            std::exit(bKept && !std::filesystem::exists(m_Dir.Path() + "/contour.qcnt.tmp") ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A stale partial "contour.qcnt.tmp" must neither be read nor remain: the save overwrites it with
// the full cache, puts that in place and removes the temporary name.
TEST_F(ContourCacheWriteTest, AHalfFileLeftByACrashIsNeverRead)
{
    // A crash during an earlier write left only the temporary file behind.
    m_Dir.WriteFile("contour.qcnt.tmp", CacheBytes().substr(0, 20));
    m_Path.SaveContourCache("contour.qcnt");
    EXPECT_EQ(m_Dir.ReadFile("contour.qcnt"), CacheBytes());
    EXPECT_FALSE(std::filesystem::exists(m_Dir.Path() + "/contour.qcnt.tmp"));
}
} // namespace

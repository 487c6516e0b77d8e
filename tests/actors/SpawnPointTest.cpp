// Spawn points: their blocks, the copies they own, when they are active,
// where and how they place an enemy, recycling, quotas and the restart.

#include "EnemyFixture.h"

#include "actors/SpawnPoint.h"
#include "core/RandomTables.h"
#include "support/AllocationCounter.h"
#include "support/UpwardHooks.h"
#include "world/LevelSpawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

// The number of a default name "class CSpawnPoint <n>", or -1 for any other.
int UnnamedNumber(const std::string& name)
{
    // The trailing space is part of the prefix, so "class CSpawnPoint" alone gives -1 and "class
    // CSpawnPoint 12" gives 12.
    const std::string prefix = "class CSpawnPoint ";
    // rfind from position 0 is a starts-with test; a name that is only the prefix is turned away
    // here, so stoi never sees an empty string.
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size())
    {
        return -1;
    }
    const std::string digits = name.substr(prefix.size());
    // Any character that is not a digit, a sign included, gives -1: "class CSpawnPoint 7a" is -1
    // and "class CSpawnPoint 07" is 7.
    return digits.find_first_not_of("0123456789") == std::string::npos ? std::stoi(digits) : -1;
}
// One frame at 60 frames a second. One Update is one frame, so a 5 s timeout is 300 updates in the
// timing tests.
constexpr float FRAME = 1.0f / 60.0f;

// A module with a word of its own, for "re_parse".
class CAIMPaced : public CAIModule
{
public:
    // Takes "pace" and the float after it. Every other token goes to the base parser, so the
    // module's usual words in the block still reach CAIModule.
    bool ParseKeywords(CDataBuffer& buffer) override
    {
        if (buffer.IsToken("pace"))
        {
            m_f32Pace = buffer.GetFloat();
            return true;
        }
        return CAIModule::ParseKeywords(buffer);
    }
    // Update does nothing, so the module only carries the value it parsed.
    void Update(CEnemy*) override {}

    // The walker template sets this to 1. The re_parse test expects 3 on the point's copy and
    // still 1 on the template.
    float m_f32Pace = 0.0f;
};

// The walker template in SetUp names this module by the string given here, as "ai_module
// CAIMTestPaced".
CClassMaker<CAIModule, CAIMPaced> s_PacedMaker("CAIMTestPaced");

class SpawnPointTest : public EnemyFixture
{
protected:
    void SetUp() override
    {
        EnemyFixture::SetUp();
        // The points name the level's path; the fixture's path is not filed.
        m_pMain = new CBSpline;
        m_pMain->m_Name = "main";
        // It takes the fixture's control points and then builds its tables before any point places
        // an enemy on it.
        m_pMain->m_ControlPoints = m_Path.m_ControlPoints;
        m_pMain->BuildMidpoints();
        m_pMain->BuildArcTable();
        g_AssetRegistry.AddAsset(m_pMain);
        // Points read with "single_enemy" take the level's path, so they end on main without a
        // "path" word.
        m_Level.m_pPath = m_pMain;
        MakeObject(m_Player, LEVEL_OBJECT_PLAYER, 0.0f, 0.0f);
        // With the player on main, activity checks that need the same path pass unless a case
        // moves the player to another spline.
        m_Player.m_pPath = m_pMain;
        g_pPlayer = &m_Player;
        // The tests expect health 3 and points 100 on a fresh copy, and 9 and 200 after a point
        // with "scale 2" spawns it.
        m_pWalker = Template("walker", "bounding_sphere True stats 3 0 40 10 0 points 100 scale 2 "
                                       "ai_module CAIMTestPaced { pace 1 }");
        // Every Update of a point advances its countdown by this delta.
        g_GameDelta = FRAME;
    }

    // Reads the text as the level reads "spawn_points.qs"; the points made.
    std::vector<CSpawnPoint*> Read(const std::string& text)
    {
        // The text is written to the fixture's folder and loaded with "=:,\t {}" as separators, so
        // braces, commas and colons split tokens as spaces do.
        m_Folder.WriteFile("spawn_points.qs", text);
        CDataBuffer buffer;
        EXPECT_TRUE(buffer.Load("spawn_points.qs", "=:,\t {}", ""));
        // The level parser reads one keyword per call and stops at the end or at the first word it
        // refuses. The check below then reports that word.
        while (!buffer.m_bEnd && m_Level.ParseLevelKeyword(buffer))
        {
        }
        EXPECT_TRUE(buffer.m_bEnd) << "stopped at " << buffer.GetToken();
        // This collects every spawner in the level's list. Cases that loop clear the list first,
        // so each read sees only its own point.
        std::vector<CSpawnPoint*> points;
        for (CLevelSpawner* pPoint : m_Level.m_SpawnPoints)
        {
            points.push_back(static_cast<CSpawnPoint*>(pPoint));
        }
        return points;
    }

    CSpawnPoint& ReadOne(const std::string& text)
    {
        std::vector<CSpawnPoint*> points = Read(text);
        EXPECT_EQ(points.size(), 1u);
        // The last point read is returned. A test that reads twice clears the list between reads,
        // so the size check stays at one.
        return *points.back();
    }

    // Only the path position moves and z stays 0. The zone test sets z itself to show that the
    // enemy takes the player's depth.
    void PlayerAt(float x, float y = 0.0f) { m_Player.m_PathPos = D3DXVECTOR3(x, y, 0.0f); }

    // Frames of the point alone until the seconds have passed.
    static void Run(CSpawnPoint& point, float f32Seconds)
    {
        // The 1e-4 slack keeps the float sum of FRAME from adding one more frame at the end:
        // Run(point, 1.0f) makes 60 updates, not 61.
        for (float t = 0.0f; t < f32Seconds - 1e-4f; t += FRAME)
        {
            // Only the point runs. Level objects are not updated, so a spawned enemy stays where
            // it was placed.
            point.Update();
        }
    }

    // The enemy leaves the level as a dead one does.
    void Remove(CEnemy* pEnemy)
    {
        // The flag is set first, as for a dead enemy. The point sees the removal on its next
        // Update and takes the copy home to its pool, which is why the tests call Update after
        // Remove.
        pEnemy->m_bRemove = 1;
        m_Level.RemoveObject(pEnemy);
    }

    // In these tests the level holds only spawned enemies, because the player is never added, so
    // this counts the live ones.
    size_t LiveCount() const { return m_Level.m_Objects.size(); }

    // The next draws of the random tables.
    static void NextInt(s32 value)
    {
        // The cursor is set one before index 0, so the next draw reads the value written there.
        g_RandomIntTable.m_s32Cursor = -1;
        g_RandomIntTable.m_Values[0] = value;
    }
    static void NextFloats(float a, float b = 0.0f)
    {
        // Pop-out uses both floats. Region placement uses only the first.
        g_RandomFloatTable.m_s32Cursor = -1;
        g_RandomFloatTable.m_Values[0] = a;
        g_RandomFloatTable.m_Values[1] = b;
    }

    // The level's path, filed as "main", which every block's "path main" names.
    CBSpline* m_pMain = nullptr;
    // The template that every block names as "enemy walker".
    CEnemy* m_pWalker = nullptr;
    CLevelObject m_Player;
    // The level makes its spawn points through the game's hooks.
    CInstalledUpwardHooks m_Hooks;
};

// --- The block
// ------------------------------------------------------------------------

TEST_F(SpawnPointTest, BlockReadsItsWordsAndMakesItsCopiesAtOnce)
{
    // One block uses every word. The read alone makes the three copies, before any Update.
    CSpawnPoint& point = ReadOne("spawn_point guards enemy walker asset_type level path main "
                                 "path_pos 400 20 quota 3 timeout 2 "
                                 "initial_timeout 1 loop True pop_out True scale 2 active_pos 300 "
                                 "active_pos_max 900 active_dist_sq 50 clamp_to_screen True "
                                 "spawn_on_ground True "
                                 "no_scroll_death True mark_boss True one_shot True zone_range 50 "
                                 "region_dist 40 "
                                 "y_range 30 type region\n");
    EXPECT_EQ(point.m_Name, "guards");
    EXPECT_EQ(point.m_pTemplate, m_pWalker);
    EXPECT_EQ(point.m_pPath, m_pMain);
    EXPECT_EQ(point.m_vPathPos, D3DXVECTOR3(400, 20, 0));
    EXPECT_EQ(point.m_u32Quota, 3u);
    // With no "num_enemies", the number of enemies follows the quota.
    EXPECT_EQ(point.m_u32NumEnemies, 3u);
    EXPECT_FLOAT_EQ(point.m_f32Timeout, 2.0f);
    // The countdown starts from initial_timeout (1), not from timeout (2).
    EXPECT_FLOAT_EQ(point.m_f32Countdown, 1.0f);
    EXPECT_TRUE(point.m_bLoop && point.m_bPopOut && point.m_bClampToScreen && point.m_bSpawnOnGround &&
                point.m_bNoScrollDeath && point.m_bMarkBoss && point.m_bOneShot);
    EXPECT_EQ(point.m_u32Scale, 2u);
    EXPECT_FLOAT_EQ(point.m_f32ActivePos, 300.0f);
    EXPECT_FLOAT_EQ(point.m_f32ActivePosMax, 900.0f);
    EXPECT_FLOAT_EQ(point.m_f32ActiveDistSq, 50.0f);
    EXPECT_FLOAT_EQ(point.m_f32ZoneRange, 50.0f);
    EXPECT_FLOAT_EQ(point.m_f32RegionDist, 40.0f);
    EXPECT_FLOAT_EQ(point.m_f32YRange, 30.0f);
    EXPECT_EQ(point.m_u32Type, SPAWN_TYPE_REGION);
    // Deep copies: each with a module of its own, all in the pool.
    ASSERT_EQ(point.m_Enemies.size(), 3u);
    EXPECT_EQ(point.m_Pool.size(), 3u);
    EXPECT_TRUE(point.m_Alive.empty());
    // Different module pointers from the template and between the copies show that each copy was
    // copied deeply.
    EXPECT_NE(point.m_Enemies[0].m_Modules.at(0).get(), m_pWalker->m_Modules.at(0).get());
    EXPECT_NE(point.m_Enemies[0].m_Modules.at(0).get(), point.m_Enemies[1].m_Modules.at(0).get());
    EXPECT_TRUE(point.m_bInit && point.m_bReady);
    // The point can be found under its block name like any other asset.
    EXPECT_EQ(Find<CSpawnPoint>("guards"), &point);
}

TEST_F(SpawnPointTest, PointsWithoutANameAreCountedByTheirClass)
{
    // The second block starts with a keyword, so "quota" is read as a word and not as a name. In
    // the third block "third" is no keyword, so it becomes the name.
    std::vector<CSpawnPoint*> points = Read("spawn_point enemy walker asset_type level path main quota 1\n"
                                            "spawn_point quota 1 enemy walker asset_type level path main\n"
                                            "spawn_point third enemy walker asset_type level path main quota 1\n");
    ASSERT_EQ(points.size(), 3u);
    // The count runs for the whole program: 0 for its first unnamed point,
    // wherever earlier tests in this process left it.
    const int nFirst = UnnamedNumber(points[0]->m_Name);
    // Only the step between the first and second unnamed point is checked, because the counter's
    // start depends on earlier tests.
    ASSERT_GE(nFirst, 0) << points[0]->m_Name;
    EXPECT_EQ(points[1]->m_Name, "class CSpawnPoint " + std::to_string(nFirst + 1));
    EXPECT_EQ(points[2]->m_Name, "third");
}

TEST_F(SpawnPointTest, PlacementWordsAndNumEnemies)
{
    struct Case
    {
        const char* words;
        u32 type;
        u32 quota;
        u32 numEnemies;
    };
    // Each case is read after "quota 1", so a quota in the case replaces it. Copies follow the
    // quota, and num_enemies does not add any.
    const Case cases[] = {
        {"type zone", SPAWN_TYPE_ZONE, 1, 1},
        {"zone True", SPAWN_TYPE_ZONE, 1, 1},
        {"type region zone False", SPAWN_TYPE_REGION, 1, 1},
        {"type region type normal", SPAWN_TYPE_NORMAL, 1, 1},
        // A word that is no placement is the next keyword.
        {"type quota 2", SPAWN_TYPE_NORMAL, 2, 2},
        {"num_enemies 4", SPAWN_TYPE_NORMAL, 1, 4},
        {"quota 256", SPAWN_TYPE_NORMAL, 256, 256}, // the most a point may hold
    };
    for (const Case& c : cases)
    {
        // Clearing the list lets ReadOne's size check see only this case's point.
        m_Level.m_SpawnPoints.clear();
        CSpawnPoint& point =
            ReadOne(std::string("spawn_point p enemy walker asset_type level path main quota 1 ") + c.words + "\n");
        EXPECT_EQ(point.m_u32Type, c.type) << c.words;
        EXPECT_EQ(point.m_u32Quota, c.quota) << c.words;
        EXPECT_EQ(point.m_u32NumEnemies, c.numEnemies) << c.words;
        // "num_enemies 4" leaves one copy: the copies follow the quota alone.
        EXPECT_EQ(point.m_Enemies.size(), c.quota) << c.words;
    }
}

TEST_F(SpawnPointTest, BlocksWithoutEnemyPathOrQuotaEndTheProgramInThatOrder)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // Enemy, path and quota are checked in that order, and the first one missing ends the program.
    // An unknown enemy or a quota over 256 ends it too, because every copy is made while the level
    // loads.
    const Case cases[] = {
        {"spawn_point p asset_type level\n", "No source enemy assigned to spawn point p"},
        {"spawn_point p asset_type level enemy walker\n", "No path assigned to spawn point p"},
        {"spawn_point p enemy walker asset_type level path main\n", "No quota assigned to spawn point p"},
        {"spawn_point p enemy nobody asset_type level path main quota 1\n", "Unable to find asset \"nobody\""},
        // Every copy is made as the level loads.
        {"spawn_point p enemy walker asset_type level path main quota 257\n",
         "^Spawn point p has a quota of 257, more than the 256 enemies a spawn point may hold\n$"},
        {"spawn_point p enemy walker asset_type level path main quota 1000000\n", "a quota of 1000000, more than"},
    };
    for (const Case& c : cases)
    {
        // EXPECT_EXIT runs Read in a child process and matches its exit code 255 and its error
        // text against the message pattern. The ^...$ pattern needs the whole message.
        EXPECT_EXIT(Read(c.text), testing::ExitedWithCode(255), c.message) << c.text;
    }
}

// --- Single enemies
// -------------------------------------------------------------------

TEST_F(SpawnPointTest, SingleEnemyMakesOneCopyOnTheLevelsPath)
{
    // The shorthand gives active_pos 500, path_pos 520,10 on the ground ("XY") and a 2 s wait. It
    // also gives an unnamed, level-owned point with a quota of 1 on the level's path.
    CSpawnPoint& point = ReadOne("spawn_point single_enemy walker at 500 XY 520 10 wait 2\n");
    EXPECT_GE(UnnamedNumber(point.m_Name), 0) << point.m_Name;
    EXPECT_EQ(point.m_eAssetType, ASSET_TYPE_LEVEL);
    EXPECT_EQ(point.m_u32Quota, 1u);
    EXPECT_EQ(point.m_Enemies.size(), 1u);
    EXPECT_EQ(point.m_Pool.size(), 1u);
    EXPECT_EQ(point.m_pPath, m_pMain);
    EXPECT_FLOAT_EQ(point.m_f32ActivePos, 500.0f);
    // With "at", the point is active by position only, so the distance test is off.
    EXPECT_FLOAT_EQ(point.m_f32ActiveDistSq, 0.0f);
    EXPECT_EQ(point.m_vPathPos, D3DXVECTOR3(520, 10, 0));
    EXPECT_TRUE(point.m_bSpawnOnGround);
    EXPECT_FLOAT_EQ(point.m_f32Countdown, 2.0f);

    m_Level.m_SpawnPoints.clear();
    // "_XY" leaves the enemy in the air and makes the point active within SINGLE_ENEMY_DIST_SQ of
    // its position instead of by path position.
    CSpawnPoint& aloft = ReadOne("spawn_point single_enemy walker _XY 520 10\n");
    EXPECT_FALSE(aloft.m_bSpawnOnGround);
    EXPECT_FLOAT_EQ(aloft.m_f32ActiveDistSq, CSpawnPoint::SINGLE_ENEMY_DIST_SQ);
}

TEST_F(SpawnPointTest, ReParseOffersWordsToTheEnemyThenItsModules)
{
    // "points" belongs to the enemy, "pace" to the module, "health" to the
    // enemy again; "loop" to none of them, so the point reads it.
    CSpawnPoint& point = ReadOne("spawn_point single_enemy walker re_parse "
                                 "points 7 pace 3 health 9 loop True\n");
    // The words go to the copy alone; the template's values are checked below.
    const CEnemy& copy = point.m_Enemies.at(0);
    EXPECT_EQ(copy.m_u32Points, 7u);
    EXPECT_FLOAT_EQ(static_cast<const CAIMPaced&>(*copy.m_Modules.at(0)).m_f32Pace, 3.0f);
    EXPECT_FLOAT_EQ(copy.m_f32StatHealth, 9.0f);
    EXPECT_TRUE(point.m_bLoop);
    // The template keeps its own.
    EXPECT_FLOAT_EQ(static_cast<const CAIMPaced&>(*m_pWalker->m_Modules.at(0)).m_f32Pace, 1.0f);
}

// --- When a point is active
// -----------------------------------------------------------

TEST_F(SpawnPointTest, ActivityByPositionDistanceAndHeight)
{
    struct Case
    {
        const char* words;
        float x;
        float y;
        bool bSamePath;
        bool bSpawns;
    };
    // Windows: [500,600) with active_pos alone and [500,900] with active_pos_max. Height: strictly
    // inside 100±30. Distance: strictly under 10000 squared units. 900 is 100 away, 100² = 10000,
    // so no spawn; 901 gives 99² = 9801, so it spawns. (1060,80) gives 3600+6400 = 10000, no
    // spawn; y 79 gives 9841, so it spawns.
    const Case cases[] = {
        // The 100-unit window past "active_pos" on the point's own path.
        {"active_pos 500", 499.0f, 0.0f, true, false},
        {"active_pos 500", 500.0f, 0.0f, true, true},
        {"active_pos 500", 599.0f, 0.0f, true, true},
        {"active_pos 500", 600.0f, 0.0f, true, false},
        {"active_pos 500", 900.0f, 0.0f, false, true},
        {"active_pos 500 active_pos_max 900", 900.0f, 0.0f, true, true},
        {"active_pos 500 active_pos_max 900", 901.0f, 0.0f, true, false},
        // A height window strictly between 70 and 130.
        {"path_pos 0 100 y_range 30", 0.0f, 70.0f, true, false},
        {"path_pos 0 100 y_range 30", 0.0f, 71.0f, true, true},
        {"path_pos 0 100 y_range 30", 0.0f, 129.0f, true, true},
        {"path_pos 0 100 y_range 30", 0.0f, 130.0f, true, false},
        {"path_pos 0 100 y_range 0", 0.0f, 100.0f, true, false},
        // A distance from "path_pos".
        {"path_pos 1000 0 active_dist_sq 10000", 901.0f, 0.0f, true, true},
        {"path_pos 1000 0 active_dist_sq 10000", 900.0f, 0.0f, true, false},
        {"path_pos 1000 0 active_dist_sq 10000", 1060.0f, 80.0f, true, false},
        {"path_pos 1000 0 active_dist_sq 10000", 1060.0f, 79.0f, true, true},
    };
    // A spline that differs from main only in identity, for the other-path cases.
    CBSpline other;
    for (const Case& c : cases)
    {
        m_Level.m_SpawnPoints.clear();
        CSpawnPoint& point =
            ReadOne(std::string("spawn_point p enemy walker asset_type level path main quota 1 ") + c.words + "\n");
        PlayerAt(c.x, c.y);
        m_Player.m_pPath = c.bSamePath ? m_pMain : &other;
        // Quota 1 and no initial_timeout, so the first active Update spawns.
        point.Update();
        EXPECT_EQ(point.m_Alive.size(), c.bSpawns ? 1u : 0u) << c.words << " at " << c.x << ", " << c.y;
    }
}

TEST_F(SpawnPointTest, SingleEnemyComesAtItsPositionOrWithinAbout387Units)
{
    struct Case
    {
        const char* text;
        float x;
        bool bSpawns;
    };
    // 387² = 149769 and 388² = 150544, so the test fixes SINGLE_ENEMY_DIST_SQ between them on
    // either side. "wait 1" holds back a point whose player stands right on it.
    const Case cases[] = {
        {"single_enemy walker at 500", 499.0f, false},
        {"single_enemy walker at 500", 500.0f, true},
        {"single_enemy walker at 500", 599.0f, true},
        {"single_enemy walker at 500", 600.0f, false},
        {"single_enemy walker _XY 1000 0", 1000.0f - 387.0f, true},
        {"single_enemy walker _XY 1000 0", 1000.0f - 388.0f, false},
        {"single_enemy walker _XY 1000 0", 1387.0f, true},
        {"single_enemy walker _XY 1000 0 wait 1", 1000.0f, false},
    };
    for (const Case& c : cases)
    {
        m_Level.m_SpawnPoints.clear();
        CSpawnPoint& point = ReadOne(std::string("spawn_point ") + c.text + "\n");
        PlayerAt(c.x);
        point.Update();
        EXPECT_EQ(point.m_Alive.size(), c.bSpawns ? 1u : 0u) << c.text << " at " << c.x;
    }
}

// --- Quotas, timing and recycling
// -----------------------------------------------------

TEST_F(SpawnPointTest, QuotaOfThreeMakesThreeEnemiesThenThePointIsExhausted)
{
    // Timeout 1 over 10 s is ample time for all three spawns. The quota counts down to 0 as each
    // copy leaves.
    CSpawnPoint& point = ReadOne("spawn_point p enemy walker asset_type level path main quota 3 "
                                 "active_dist_sq 1e9 timeout 1\n");
    Run(point, 10.0f);
    ASSERT_EQ(point.m_Alive.size(), 3u);
    EXPECT_EQ(LiveCount(), 3u);
    EXPECT_EQ(point.m_u32Quota, 0u);
    std::vector<CEnemy*> alive(point.m_Alive.begin(), point.m_Alive.end());
    for (CEnemy* pEnemy : alive)
    {
        // While any copy is alive the point is not exhausted, even with the quota at 0.
        EXPECT_FALSE(point.IsExhausted());
        Remove(pEnemy);
        point.Update();
    }
    EXPECT_TRUE(point.IsExhausted());
    // Once exhausted the point spawns nothing more, and every copy is back in the pool.
    Run(point, 10.0f);
    EXPECT_EQ(LiveCount(), 0u);
    EXPECT_EQ(point.m_Pool.size(), 3u);
}

TEST_F(SpawnPointTest, LoopingQuotaOfTwoKeepsTwoAliveForEver)
{
    // Looping restores the quota as copies come home. After 6 s both enemies are out, since the
    // first spawns at once and the second after 5 s.
    CSpawnPoint& point = ReadOne("spawn_point p enemy walker asset_type level path main quota 2 "
                                 "loop True active_dist_sq 1e9 timeout 5\n");
    Run(point, 6.0f);
    ASSERT_EQ(point.m_Alive.size(), 2u);
    for (int round = 0; round < 3; ++round)
    {
        Remove(point.m_Alive.front());
        // A refill waits the full timeout after the removal: none at 4.9 s, one by 5.1 s.
        Run(point, 4.9f);
        EXPECT_EQ(point.m_Alive.size(), 1u) << round;
        Run(point, 0.2f);
        EXPECT_EQ(point.m_Alive.size(), 2u) << round;
        EXPECT_EQ(LiveCount(), 2u) << round;
        EXPECT_FALSE(point.IsExhausted());
    }
}

TEST_F(SpawnPointTest, FirstEnemyAtOnceThenOneEveryTimeout)
{
    CSpawnPoint& point = ReadOne("spawn_point p enemy walker asset_type level path main quota 3 "
                                 "timeout 5 initial_timeout 0 active_dist_sq 1e9\n");
    // The spawn times in frames: the first frame, then 5 s apart.
    std::vector<int> frames;
    // 670 frames reach past the third spawn at frame 600; quota 3 means no fourth appears.
    for (int frame = 0; frame < 11 * 60 + 10; ++frame)
    {
        const size_t before = point.m_Alive.size();
        point.Update();
        if (point.m_Alive.size() > before)
        {
            frames.push_back(frame);
        }
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], 0);
    EXPECT_NEAR(frames[1], 300, 1);
    EXPECT_NEAR(frames[2], 600, 1);
}

// --- The spawned enemy
// ----------------------------------------------------------------

// The copies are made at Init: a spawn allocates at most the level list's
// entry, and a removed copy's next spawn takes the entry its removal left.
TEST_F(SpawnPointTest, SpawnAndRecycleAllocateOnlyTheLevelListsEntry)
{
    CSpawnPoint& point = ReadOne("spawn_point p enemy walker asset_type level path main quota 1 "
                                 "loop True timeout 0 initial_timeout 0 active_dist_sq 1e9\n");
    // timeout 0 and initial_timeout 0 let each Update spawn. The first spawn may allocate once,
    // for the level list's entry.
    u64 u64Before = AllocationsOnThisThread();
    point.Update();
    ASSERT_EQ(point.m_Alive.size(), 1u);
    EXPECT_LE(AllocationsOnThisThread() - u64Before, 1u);
    for (int round = 0; round < 3; ++round)
    {
        Remove(point.m_Alive.front());
        u64Before = AllocationsOnThisThread();
        point.Update(); // home, and out again
        // Recycling allocates nothing: the copy and its list entry are reused.
        EXPECT_EQ(AllocationsOnThisThread() - u64Before, 0u) << round;
        EXPECT_EQ(point.m_Alive.size(), 1u) << round;
        EXPECT_EQ(LiveCount(), 1u) << round;
    }
}

TEST_F(SpawnPointTest, SpawnedEnemyIsResetScaledMarkedAndInTheLevel)
{
    CSpawnPoint& point = ReadOne("spawn_point p enemy walker asset_type level "
                                 "path main quota 1 path_pos 300 40 scale 2 "
                                 "mark_boss True clamp_to_screen True "
                                 "no_scroll_death True active_dist_sq 1e9\n");
    // The flag is set on both the template and the copy, so a cleared flag after the spawn can
    // only come from no_scroll_death.
    m_pWalker->m_bScrollDeath = 1;
    point.m_Enemies[0].m_bScrollDeath = 1;
    point.Update();
    ASSERT_EQ(point.m_Alive.size(), 1u);
    const CEnemy& enemy = *point.m_Alive.front();
    EXPECT_EQ(m_Level.m_Objects.back(), &enemy);
    EXPECT_EQ(enemy.m_PathPos, D3DXVECTOR3(300, 40, 0));
    // The world x is PATH_START plus the path position on main, and y is the path height.
    EXPECT_FLOAT_EQ(enemy.m_WorldMtx._41, PATH_START + 300.0f);
    EXPECT_FLOAT_EQ(enemy.m_WorldMtx._42, 40.0f);
    EXPECT_EQ(enemy.m_pPath, m_pMain);
    // Without spawn_on_ground the enemy starts in the air.
    EXPECT_TRUE(enemy.m_bAirborne);
    EXPECT_FALSE(enemy.m_bFlipped);
    // It grows from a tenth to the template's scale, made larger by two steps.
    EXPECT_FLOAT_EQ(enemy.m_fScale, 0.1f);
    EXPECT_FLOAT_EQ(enemy.m_f32TargetScale, 2.0f * (1.0f + 2.0f / 3.0f));
    // Health 3 becomes 9 and points 100 become 200 at point scale 2.
    EXPECT_FLOAT_EQ(enemy.m_f32StatHealth, 3.0f * 3.0f);
    EXPECT_EQ(enemy.m_u32Points, 200u);
    EXPECT_TRUE(enemy.m_bBoss);
    EXPECT_TRUE(enemy.m_bKeepOnScreen);
    EXPECT_FALSE(enemy.m_bScrollDeath);
}

TEST_F(SpawnPointTest, PopOutLeavesUpwardsBetween50And100)
{
    struct Case
    {
        float r1;
        float r2;
        float vx;
        float vy;
    };
    // The cases fit vx = -20 + 40·r1 and vy = 50 + 50·r2. For example r1 0.5 gives 0, and r2 0.25
    // gives 62.5.
    const Case cases[] = {{0.0f, 0.0f, -20.0f, 50.0f}, {1.0f, 1.0f, 20.0f, 100.0f}, {0.5f, 0.25f, 0.0f, 62.5f}};
    for (const Case& c : cases)
    {
        m_Level.m_SpawnPoints.clear();
        CSpawnPoint& point = ReadOne("spawn_point p enemy walker asset_type level path main quota 1 "
                                     "pop_out True active_dist_sq 1e9\n");
        NextFloats(c.r1, c.r2);
        point.Update();
        ASSERT_EQ(point.m_Alive.size(), 1u);
        EXPECT_FLOAT_EQ(point.m_Alive.front()->m_Velocity.x, c.vx) << c.r1;
        EXPECT_FLOAT_EQ(point.m_Alive.front()->m_Velocity.y, c.vy) << c.r2;
    }
}

TEST_F(SpawnPointTest, SpawnOnGroundDropsToTheFloorBelow)
{
    PolygonList floor;
    // A floor at height 15 over x 0..1000 on main, built before the block is read.
    AddFloor(floor, 0.0f, 1000.0f, 15.0f);
    m_pMain->GenerateHeightData(floor, CONTOUR_SEARCH_ALL);
    CSpawnPoint& point = ReadOne("spawn_point p enemy walker asset_type level path main quota 1 "
                                 "path_pos 300 80 spawn_on_ground True active_dist_sq 1e9\n");
    point.Update();
    ASSERT_EQ(point.m_Alive.size(), 1u);
    // The enemy drops from height 80 to the floor's 15 and lands, so it is no longer airborne.
    EXPECT_FLOAT_EQ(point.m_Alive.front()->m_PathPos.y, 15.0f);
    EXPECT_FALSE(point.m_Alive.front()->m_bAirborne);
}

TEST_F(SpawnPointTest, ZonePlacesAheadOnOddDrawsAndBehindOnEven)
{
    struct Case
    {
        s32 draw;
        float x;
        bool bFlipped;
    };
    // With the player at 600, an odd draw places the enemy 180 ahead, at 780, flipped. An even
    // draw places it 180 behind, at 420, not flipped.
    const Case cases[] = {{7, 600.0f + 180.0f, true}, {8, 600.0f - 180.0f, false}};
    for (const Case& c : cases)
    {
        m_Level.m_SpawnPoints.clear();
        CSpawnPoint& point = ReadOne("spawn_point p enemy walker asset_type level path main quota 1 "
                                     "type zone path_pos 0 25 active_pos 550\n");
        PlayerAt(600.0f);
        m_Player.m_PathPos.z = 4.0f;
        NextInt(c.draw);
        point.Update();
        ASSERT_EQ(point.m_Alive.size(), 1u);
        const CEnemy& enemy = *point.m_Alive.front();
        EXPECT_EQ(enemy.m_PathPos, D3DXVECTOR3(c.x, 25, 4)) << c.draw;
        EXPECT_EQ(enemy.m_bFlipped != 0, c.bFlipped) << c.draw;
        // It faces the way it is flipped.
        EXPECT_NEAR(enemy.m_Direction.x, c.bFlipped ? -1.0f : 1.0f, 1e-5f) << c.draw;
    }
}

TEST_F(SpawnPointTest, RegionAvoidsTheBandAroundThePlayer)
{
    struct Case
    {
        const char* range;
        s32 intDraw;
        float floatDraw;
        float x;
        bool bFlipped;
    };
    // The player at 1000, the band 900..1100.
    const Case cases[] = {
        // Room on both sides: below on a multiple of 5 only.
        {"active_pos 500 active_pos_max 1500", 10, 0.5f, 700.0f, false},
        {"active_pos 500 active_pos_max 1500", 11, 0.5f, 1300.0f, true},
        // Room below only, or above only.
        {"active_pos 500 active_pos_max 1000", 11, 0.5f, 700.0f, false},
        {"active_pos 950 active_pos_max 1500", 10, 0.5f, 1300.0f, true},
        // Nothing beyond the band: its edge.
        {"active_pos 950 active_pos_max 1050", 10, 0.5f, 1100.0f, true},
        // The zone range narrows the interval to 850..1150.
        {"active_pos 500 active_pos_max 1500 zone_range 150", 11, 1.0f, 1150.0f, true},
    };
    for (const Case& c : cases)
    {
        m_Level.m_SpawnPoints.clear();
        CSpawnPoint& point = ReadOne(std::string("spawn_point p enemy walker asset_type level path "
                                                 "main quota 1 type region "
                                                 "zone_range 0 path_pos 0 30 ") +
                                     c.range + "\n");
        PlayerAt(1000.0f);
        NextInt(c.intDraw);
        NextFloats(c.floatDraw);
        point.Update();
        ASSERT_EQ(point.m_Alive.size(), 1u) << c.range;
        const CEnemy& enemy = *point.m_Alive.front();
        EXPECT_FLOAT_EQ(enemy.m_PathPos.x, c.x) << c.range << " draw " << c.intDraw;
        EXPECT_FLOAT_EQ(enemy.m_PathPos.y, 30.0f);
        EXPECT_EQ(enemy.m_bFlipped != 0, c.bFlipped) << c.range;
    }
}

// --- Restart
// --------------------------------------------------------------------------

TEST_F(SpawnPointTest, ResetBringsEveryCopyHomeAndWaitsTheTimeout)
{
    CSpawnPoint& point = ReadOne("spawn_point p enemy walker asset_type level path main quota 2 "
                                 "timeout 3 initial_timeout 0 active_dist_sq 1e9\n");
    // At 3.1 s both are out: one at frame 0 and one at 3 s.
    Run(point, 3.1f);
    ASSERT_EQ(point.m_Alive.size(), 2u);
    // One copy is damaged to show that Reset restores health from the template.
    point.m_Alive.front()->m_f32StatHealth = 0.5f;
    point.Reset();
    EXPECT_EQ(point.m_u32Quota, 2u);
    // After a restart the countdown waits the full timeout (3), not initial_timeout (0).
    EXPECT_FLOAT_EQ(point.m_f32Countdown, 3.0f);
    EXPECT_TRUE(point.m_Alive.empty());
    EXPECT_EQ(point.m_Pool.size(), 2u);
    EXPECT_EQ(LiveCount(), 0u);
    for (const CEnemy& enemy : point.m_Enemies)
    {
        EXPECT_FLOAT_EQ(enemy.m_f32StatHealth, 3.0f);
        EXPECT_NE(std::find(point.m_Pool.begin(), point.m_Pool.end(), &enemy), point.m_Pool.end());
    }
    // The next spawn comes only once the 3 s have passed.
    Run(point, 2.9f);
    EXPECT_TRUE(point.m_Alive.empty());
    Run(point, 0.2f);
    EXPECT_EQ(point.m_Alive.size(), 1u);
}

TEST_F(SpawnPointTest, RestartLeavesOnlyExhaustedOneShotPointsSpent)
{
    // "spent" is a one-shot point that will be exhausted, "busy" is a one-shot point with its
    // enemy still alive, and "plain" is not one-shot.
    std::vector<CSpawnPoint*> points = Read("spawn_point spent enemy walker asset_type level path main quota 1 "
                                            "one_shot True "
                                            "active_dist_sq 1e9\n"
                                            "spawn_point busy enemy walker asset_type level path main quota 1 "
                                            "one_shot True "
                                            "active_dist_sq 1e9\n"
                                            "spawn_point plain enemy walker asset_type level path main quota 1 "
                                            "active_dist_sq 1e9\n");
    ASSERT_EQ(points.size(), 3u);
    for (CSpawnPoint* pPoint : points)
    {
        // Each point spawns its one enemy. The removals and the second Update below bring home
        // "spent" and "plain", so both are exhausted.
        pPoint->Update();
    }
    Remove(points[0]->m_Alive.front());
    Remove(points[2]->m_Alive.front());
    for (CSpawnPoint* pPoint : points)
    {
        pPoint->Update();
    }
    m_Level.RestartFromRespawn();
    // Only the exhausted one-shot point keeps quota 0. "busy" gets its quota back and its enemy
    // home, and "plain" refills although it was exhausted.
    EXPECT_EQ(points[0]->m_u32Quota, 0u);
    EXPECT_EQ(points[1]->m_u32Quota, 1u);
    EXPECT_TRUE(points[1]->m_Alive.empty());
    EXPECT_EQ(points[2]->m_u32Quota, 1u);
}

TEST_F(SpawnPointTest, QuotaAboveTheCopiesWaitsForOneToComeHome)
{
    CSpawnPoint& point = ReadOne("spawn_point p enemy walker asset_type level path main quota 1 "
                                 "num_enemies 3 active_dist_sq 1e9\n");
    ASSERT_EQ(point.m_Enemies.size(), 1u);
    // Reset sets the quota from num_enemies, so 1 at read time becomes 3, while there is still
    // only one copy.
    point.Reset();
    EXPECT_EQ(point.m_u32Quota, 3u);
    Run(point, 1.0f);
    EXPECT_EQ(point.m_Alive.size(), 1u);
    EXPECT_EQ(point.m_u32Quota, 2u);
    Remove(point.m_Alive.front());
    // The single copy goes out again only after coming home, so only one enemy is alive at a time
    // while the quota falls 3, 2, 1.
    Run(point, 1.0f);
    EXPECT_EQ(point.m_Alive.size(), 1u);
    EXPECT_EQ(point.m_u32Quota, 1u);
    EXPECT_EQ(LiveCount(), 1u);
}

TEST_F(SpawnPointTest, LevelRunsItsPointsAfterItsObjects)
{
    ReadOne("spawn_point p enemy walker asset_type level path main quota 1 "
            "active_dist_sq 1e9\n");
    // One level frame is enough for the point's first spawn.
    LevelFrame(FRAME);
    EXPECT_EQ(LiveCount(), 1u);
    m_Level.DeleteObjects();
    // Deleting the level's objects also empties its spawn point list.
    EXPECT_TRUE(m_Level.m_SpawnPoints.empty());
}
} // namespace

// The game's levels in the game's own frame. Each is entered through the
// level switch and runs 600 frames of a 60 Hz clock with the player at its
// start: nothing fails and nothing is logged. Then the player is carried
// through "heights" and "fortress" from stop to stop, kept alive, and every
// spawn point of the level brings its enemy out once the player comes to
// it. The pictures at the start and at each stop are kept to be looked at.

#include "DemoGameFixture.h"

#include "actors/Player.h"
#include "actors/SpawnPoint.h"
#include "app/Game.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace
{
class LevelFramesTest : public DemoGameFixture
{
protected:
    static CLevel& Level() { return *g_Game.m_pCurrentLevel; }

    // The points that have had an enemy out in the level.
    static void NoteSpawned(std::map<std::string, bool>& spawned)
    {
        for (CLevelSpawner* pSpawner : Level().m_SpawnPoints)
        {
            const CSpawnPoint* pPoint = dynamic_cast<const CSpawnPoint*>(pSpawner);
            if (pPoint)
            {
                spawned[pPoint->m_Name] = spawned[pPoint->m_Name] || !pPoint->m_Alive.empty();
            }
        }
    }

    // Frames with the player kept at full health, so that a tour sees every
    // stop whatever the enemies do.
    void RunAlive(u32 u32Frames, std::map<std::string, bool>& spawned)
    {
        for (u32 i = 0; i < u32Frames; ++i)
        {
            GetPlayer()->m_f32Health = GetPlayer()->m_f32MaxHealth;
            RunFrames(1);
            NoteSpawned(spawned);
        }
    }
};

TEST_F(LevelFramesTest, EveryLevelRuns600FramesWithoutAWordInTheLog)
{
    // What opening the log wrote.
    const std::string header = Log();
    for (const char* pLevel : {"demo", "tiny", "heights", "fortress"})
    {
        SCOPED_TRACE(pLevel);
        g_Game.LoadLevel(pLevel, false);
        ASSERT_NE(g_Game.m_pCurrentLevel, nullptr);
        EXPECT_EQ(Level().m_Name, pLevel);
        EXPECT_EQ(GetPlayer()->m_pPath, Level().m_pPath);
        EXPECT_FALSE(Level().m_pPath->m_FloorRecords.empty()) << "the level has its floors";
        RunFrames(600);
        SavePicture(BackBuffer(), std::string("level-") + pLevel + "-start");
        EXPECT_EQ(Log(), header);
        // The player stands where it started, on the floor.
        EXPECT_NEAR(GetPlayer()->m_PathPos.x, Level().m_StartingPoint.x, 1.0f);
        EXPECT_NEAR(GetPlayer()->m_PathPos.y, Level().m_StartingPoint.y, 1.0f);
    }
}

// A place the player is put at, the frames it stays there, and the spawn
// points that must have brought their enemy out by the end of the stay.
struct Stop
{
    const char* m_pName;
    f32 m_f32Dist;
    f32 m_f32Height;
    u32 m_u32Frames;
    std::vector<const char*> m_Points;
};

struct Tour
{
    const char* m_pLevel;
    std::vector<Stop> m_Stops;
};

const Tour TOURS[] = {
    {"heights",
     {
         {"foot", 200, 0, 120, {"foot-cactus"}},
         {"steps", 600, 30, 240, {"step-jumpers"}},
         {"shelf", 1250, 140, 240, {"shelf-gorilla", "shelf-turret"}},
         {"ridge", 1760, 200, 360, {"ridge-snake", "ridge-birds"}},
         {"summit", 2080, 280, 300, {"summit-grabber", "summit-crate", "summit-thrower"}},
     }},
    {"fortress",
     {
         {"yard", 300, 0, 60, {}},
         {"court", 660, 60, 300, {}},
     }},
};

// Names the level in the test's name and messages.
void PrintTo(const Tour& tour, std::ostream* pOut)
{
    *pOut << tour.m_pLevel;
}

class LevelTourTest : public LevelFramesTest, public testing::WithParamInterface<Tour>
{
};

TEST_P(LevelTourTest, EverySpawnPointBringsItsEnemyOutWhenThePlayerComes)
{
    g_Game.LoadLevel(GetParam().m_pLevel, false);
    std::map<std::string, bool> spawned;
    RunAlive(60, spawned);
    for (const Stop& stop : GetParam().m_Stops)
    {
        SCOPED_TRACE(stop.m_pName);
        GetPlayer()->m_PathPos = D3DXVECTOR3(stop.m_f32Dist, stop.m_f32Height + 5.0f, 0.0f);
        RunAlive(stop.m_u32Frames, spawned);
        SavePicture(BackBuffer(), std::string("level-") + GetParam().m_pLevel + "-" + stop.m_pName);
        for (const char* pPoint : stop.m_Points)
        {
            EXPECT_TRUE(spawned[pPoint]) << pPoint;
        }
    }
    for (const auto& point : spawned)
    {
        EXPECT_TRUE(point.second) << point.first << " never spawned";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTourTest, testing::ValuesIn(TOURS),
                         [](const testing::TestParamInfo<Tour>& tour) { return tour.param.m_pLevel; });
} // namespace

// The fortress's boss fought by keys alone: the boss turns back every star
// but the laser, which the player takes before the moat and throws at it
// from a distance; once its health is spent the game-done menu follows.
// The same fight in two runs of the program goes the same way.

#include "DemoGameFixture.h"

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "actors/SpawnPoint.h"
#include "ai/AIMGorilla.h"
#include "app/ChildProcess.h"
#include "app/Game.h"
#include "core/AssetRegistry.h"
#include "core/RandomTables.h"
#include "support/HeldActions.h"
#include "support/TempDir.h"
#include "support/MenuAssets.h"
#include "ui/Menu.h"
#include "ui/MenuManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// About two minutes of the fixture's clock.
constexpr u32 FIGHT_FRAMES = 7500;
// The laser flies 720 units; nearer than this the boss's charges reach the
// player before it can turn away.
constexpr f32 THROW_NEAREST = 150.0f;
constexpr f32 THROW_FARTHEST = 500.0f;
// Where the court begins past the moat, and its far end short of the end
// wall: the player backs off no further.
constexpr f32 COURT_START = 720.0f;
constexpr f32 COURT_FAR = 1300.0f;
// Where the court's floor ends at the moat.
constexpr f32 COURT_EDGE = 620.0f;
// Names the file a run of the program writes its fight's trace to.
const char* const TRACE_VARIABLE = "GAME_FIGHT_TRACE";
// Long enough for the boss to walk up, charge and take stars.
constexpr u32 TRACE_FRAMES = 900;
constexpr auto RUN_TIMEOUT = std::chrono::seconds(240);

class BossFightTest : public DemoGameFixture
{
protected:
    BossFightTest() { m_bDemoEvents = true; }

    void TearDown() override
    {
        ReleaseActions();
        DemoGameFixture::TearDown();
    }

    // One frame of a fight at a distance, with the moat behind the player:
    // too far, it walks at the boss; too near, it walks away, and turns
    // again to throw once the distance is right. On this level the path
    // runs towards -x, so "left" walks forward along it.
    void FightFrame(const CEnemy& boss, u32 u32Frame)
    {
        const CPlayer& player = *GetPlayer();
        const f32 f32Ahead = boss.m_PathPos.x - player.m_PathPos.x;
        const Action towards = f32Ahead > 0.0f ? ACTION_MOVE_LEFT : ACTION_MOVE_RIGHT;
        const Action away = f32Ahead > 0.0f ? ACTION_MOVE_RIGHT : ACTION_MOVE_LEFT;
        const bool bFacing = (f32Ahead > 0.0f) == (player.m_bFlipped == 0);
        if (player.m_bDead)
        {
            HoldOnly({});
        }
        else if (std::fabs(f32Ahead) > THROW_FARTHEST)
        {
            HoldOnly({towards});
        }
        else if (std::fabs(f32Ahead) < THROW_NEAREST && (f32Ahead < 0.0f ? player.m_PathPos.x < COURT_FAR : player.m_PathPos.x > COURT_START))
        {
            HoldOnly({away});
        }
        else if (!bFacing)
        {
            HoldOnly({towards});
        }
        else
        {
            HoldOnly(u32Frame % 4 < 2 ? std::initializer_list<Action>{ACTION_ATTACK_SHURIKEN} : std::initializer_list<Action>{});
        }
        RunFrames(1);
    }

    // Over the moat into the court, with the laser stars taken on the way,
    // until the boss has stood up; null when it never comes.
    CEnemy* MeetBoss(CSpawnPoint& keep)
    {
        GetPlayer()->m_PathPos = D3DXVECTOR3(680.0f, 80.0f, 0.0f);
        for (u32 i = 0; i < 300 && keep.m_Alive.empty(); ++i)
        {
            RunFrames(1);
        }
        return keep.m_Alive.empty() ? nullptr : keep.m_Alive.front();
    }

    // The fortress entered and a fight at the court's near end, where the
    // player stands its ground facing the boss and throws a star now and
    // then: the boss walks up, charges and takes the stars. A line a frame,
    // in exact figures: where the two stand, their health and how far each
    // random table has been drawn. Empty when the boss never comes.
    std::string FightAtCourtStart(u32 u32Frames)
    {
        std::string trace;
        CSpawnPoint* pKeep = EnterFortressKeep();
        CEnemy* pBoss = pKeep ? MeetBoss(*pKeep) : nullptr;
        if (!pBoss)
        {
            return trace;
        }
        CPlayer& player = *GetPlayer();
        player.m_PathPos = D3DXVECTOR3(COURT_START - 20.0f, pBoss->m_PathPos.y, 0.0f);
        player.m_bFlipped = 0;
        player.m_u32ShurikenKind = 1;
        for (u32 i = 0; i < u32Frames && !pBoss->m_bDead; ++i)
        {
            HoldOnly((i + 100) % 200 < 2 ? std::initializer_list<Action>{ACTION_ATTACK_SHURIKEN}
                                         : std::initializer_list<Action>{});
            RunFrames(1);
            char line[256];
            std::snprintf(line, sizeof(line), "%u player %a %a %a boss %a %a %a tables %d %d %d\n", i,
                          player.m_PathPos.x, player.m_PathPos.y, player.m_f32Health, pBoss->m_PathPos.x,
                          pBoss->m_PathPos.y, pBoss->m_f32StatHealth, g_RandomIntTable.m_s32Cursor,
                          g_RandomFloatTable.m_s32Cursor, g_RandomDirectionTable.m_s32Cursor);
            trace += line;
        }
        ReleaseActions();
        return trace;
    }
};

// Runs only in a program of its own, started by the test below.
class BossFightTraceTest : public BossFightTest
{
protected:
    void SetUp() override
    {
        if (!std::getenv(TRACE_VARIABLE))
        {
            GTEST_SKIP() << "run by BossFightRunsTest";
        }
        BossFightTest::SetUp();
    }
};

// The line where two traces first part, numbered from 0, with both forms of
// it; empty when they are the same.
std::string FirstDifference(const std::string& first, const std::string& second)
{
    std::istringstream firstLines(first);
    std::istringstream secondLines(second);
    std::string firstLine;
    std::string secondLine;
    for (u32 u32Line = 0;; ++u32Line)
    {
        const bool bFirst = static_cast<bool>(std::getline(firstLines, firstLine));
        const bool bSecond = static_cast<bool>(std::getline(secondLines, secondLine));
        if (!bFirst && !bSecond)
        {
            return "";
        }
        if (bFirst != bSecond || firstLine != secondLine)
        {
            return "line " + std::to_string(u32Line) + ":\n" + (bFirst ? firstLine : "(none)") + "\n" +
                   (bSecond ? secondLine : "(none)");
        }
    }
}

TEST_F(BossFightTest, LaserStarsBeatTheFortressBossThatTurnsBackOtherStarsAndTheGameIsWon)
{
    CSpawnPoint* pKeep = EnterFortressKeep();
    ASSERT_NE(pKeep, nullptr);
    CPlayer& player = *GetPlayer();

    CEnemy* pBoss = MeetBoss(*pKeep);
    ASSERT_NE(pBoss, nullptr) << "the boss came";
    RunFrames(30);
    ASSERT_TRUE(pBoss->m_bBoss);
    ASSERT_TRUE(pBoss->DeflectsProjectiles());
    // The player fights from the court's far end, so that the boss's charges
    // carry it towards the end wall rather than over the moat.
    player.m_PathPos = D3DXVECTOR3(COURT_FAR, pBoss->m_PathPos.y, 0.0f);
    const u32 u32Lives = player.m_u32Lives;

    // The plain stars come back off it.
    player.m_u32ShurikenKind = 0;
    const f32 f32FullHealth = pBoss->m_f32StatHealth;
    for (u32 i = 0; i < 180; ++i)
    {
        FightFrame(*pBoss, i);
    }
    ASSERT_FALSE(pKeep->m_Alive.empty());
    EXPECT_EQ(pKeep->m_Alive.front()->m_f32StatHealth, f32FullHealth) << "wave stars turned back";
    player.m_u32ShurikenKind = 1;

    // The fight goes on over a lost life: the player comes back outside the
    // court and walks in again to a boss that stands up anew.
    f32 f32BossHealth = pBoss->m_f32StatHealth;
    bool bBeaten = false;
    u32 u32Frame = 0;
    for (; u32Frame < FIGHT_FRAMES && !pKeep->IsExhausted(); ++u32Frame)
    {
        if (!pKeep->m_Alive.empty())
        {
            pBoss = pKeep->m_Alive.front();
            f32BossHealth = pBoss->m_f32StatHealth;
            bBeaten = bBeaten || (pBoss->m_bDead && f32BossHealth <= 0.0f);
        }
        FightFrame(*pBoss, u32Frame);
    }
    ReleaseActions();
    ASSERT_LT(u32Frame, FIGHT_FRAMES) << "the boss still stands with " << f32BossHealth << " health";
    EXPECT_TRUE(bBeaten) << "lost over an edge with " << f32BossHealth << " health";
    EXPECT_GE(player.m_u32Lives + 1, u32Lives) << "a fair fight: a life lost at most";

    for (u32 i = 0; i < 600 && CurrentMenuName() != "game-done"; ++i)
    {
        RunFrames(1);
    }
    EXPECT_EQ(CurrentMenuName(), "game-done");
    EXPECT_TRUE(pKeep->IsExhausted());
}

// The boss is kept on screen: wherever the court's locked view lets it go,
// there is floor. A charge past the player at the court's near end carries
// it to the edge of the view, short of the moat.
TEST_F(BossFightTest, AChargeAtTheCourtsNearEndStopsShortOfTheMoat)
{
    CSpawnPoint* pKeep = EnterFortressKeep();
    ASSERT_NE(pKeep, nullptr);
    CEnemy* pBoss = MeetBoss(*pKeep);
    ASSERT_NE(pBoss, nullptr) << "the boss came";
    CPlayer& player = *GetPlayer();
    // The view settles on the court's lock with the player at its near end.
    const D3DXVECTOR3 stand(COURT_EDGE + 50.0f, pBoss->m_PathPos.y, 0.0f);
    for (u32 i = 0; i < 120; ++i)
    {
        player.m_PathPos = stand;
        RunFrames(1);
    }

    CAIMGorilla* pGorilla = nullptr;
    for (const std::unique_ptr<CAIModule>& pModule : pBoss->m_Modules)
    {
        pGorilla = pGorilla ? pGorilla : dynamic_cast<CAIMGorilla*>(pModule.get());
    }
    ASSERT_NE(pGorilla, nullptr);
    pBoss->m_PathPos.x = stand.x + 100.0f;
    pBoss->m_bFlipped = 1;
    pGorilla->m_bCharging = 1;
    pGorilla->m_f32ChargeTimer = CAIMGorilla::CHARGE_TIME;
    f32 f32Farthest = pBoss->m_PathPos.x;
    for (u32 i = 0; i < 150; ++i)
    {
        RunFrames(1);
        if (pKeep->m_Alive.empty())
        {
            break;
        }
        f32Farthest = std::min(f32Farthest, pBoss->m_PathPos.x);
    }
    ASSERT_FALSE(pKeep->m_Alive.empty()) << "the boss fell out of the level";
    EXPECT_LT(f32Farthest, player.m_PathPos.x) << "the charge carried the boss past the player";
    EXPECT_GE(f32Farthest, COURT_EDGE);
    EXPECT_GE(pBoss->m_PathPos.y, 59.0f) << "on the court's floor";
    EXPECT_FALSE(pKeep->IsExhausted());
}

TEST_F(BossFightTraceTest, WritesItsFightToTheNamedFile)
{
    const std::string trace = FightAtCourtStart(TRACE_FRAMES);
    ASSERT_FALSE(trace.empty()) << "the boss came";
    // The boss came near enough to draw its charges.
    EXPECT_GE(g_RandomIntTable.m_s32Cursor, 0);
    std::ofstream(std::getenv(TRACE_VARIABLE)) << trace;
}

// The game takes nothing from the real clock, from a seed of the program's
// start or from where things lie in memory: two runs of the program fight
// the same fight frame by frame, the boss's charges included.
TEST(BossFightRunsTest, TheSameFightGoesTheSameWayInTwoRunsOfTheProgram)
{
    if (!std::getenv("DISPLAY"))
    {
        GTEST_SKIP() << "no X display to draw on";
    }
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    // A sharded run's variables would give each child a shard of its one
    // test to run, most often none.
    auto childEnvironment = [](const std::string& tracePath) {
        std::vector<std::string> environment = EnvironmentWith(TRACE_VARIABLE, tracePath);
        std::erase_if(environment, [](const std::string& variable) {
            return variable.starts_with("GTEST_SHARD_INDEX=") || variable.starts_with("GTEST_TOTAL_SHARDS=") ||
                   variable.starts_with("GTEST_SHARD_STATUS_FILE=");
        });
        return environment;
    };
    CTempDir folder;
    CChildProcess runs[2];
    std::string names[2];
    for (u32 i = 0; i < 2; ++i)
    {
        names[i] = "fight" + std::to_string(i);
        ASSERT_TRUE(runs[i].Start({program, "--gtest_filter=BossFightTraceTest.*"},
                                  childEnvironment(folder.Path() + "/" + names[i] + ".txt"), "",
                                  folder.Path() + "/" + names[i] + ".out", folder.Path() + "/" + names[i] + ".err"));
    }
    for (u32 i = 0; i < 2; ++i)
    {
        ASSERT_EQ(runs[i].Wait(RUN_TIMEOUT), 0)
            << folder.ReadFile(names[i] + ".out") << folder.ReadFile(names[i] + ".err");
    }
    const std::string first = folder.ReadFile(names[0] + ".txt");
    ASSERT_FALSE(first.empty());
    const std::string difference = FirstDifference(first, folder.ReadFile(names[1] + ".txt"));
    EXPECT_TRUE(difference.empty()) << "the runs part at " << difference;
}
} // namespace

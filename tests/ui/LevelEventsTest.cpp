// The events and triggers that act on the level, the player and the player
// camera, read from scripts as a level's event list is and run frame by
// frame against a stand-in player on the game's own camera and clocks.

#include "actors/PlayerCamera.h"
#include "actors/SpawnPoint.h"
#include "app/Game.h"
#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FrameTimer.h"
#include "core/Timer.h"
#include "events/EventList.h"
#include "events/TTimer.h"
#include "support/FakeTicks.h"
#include "support/TempDir.h"
#include "support/UpwardHooks.h"
#include "ui/EChangeLevel.h"
#include "ui/EConfigureCamera.h"
#include "ui/EFallDeath.h"
#include "ui/ELevelAdjuster.h"
#include "ui/ELockCamera.h"
#include "ui/ELockPlayer.h"
#include "ui/MenuGameHooks.h"
#include "ui/TFallDeath.h"
#include "ui/TPlayerPos.h"
#include "ui/TSpawnPoint.h"
#include "world/BSpline.h"
#include "world/Level.h"
#include "world/LevelObject.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
class LevelEventsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Released first, so Init starts from a released timer whatever an earlier test left
        // behind.
        g_Timer.Release();
        ASSERT_TRUE(g_Timer.Init());
        g_Game.Clear();
        // Marks the game ready for the tests that drive g_Game.Update and its pauses; TearDown
        // resets the flag.
        g_Game.m_bReady = true;
        g_PlayerCamera.Clear();
        g_PlayerCamera.m_pTarget = &m_Player;
        g_pPlayer = &m_Player;
        // Both clocks start at zero, so no timer advances until a test sets a frame length.
        SetClocks(0.0f, 0.0f);
    }

    void TearDown() override
    {
        g_pPlayer = nullptr;
        g_PlayerCamera.Clear();
        g_Game.Clear();
        g_Game.m_bReady = false;
        g_Timer.Release();
        SetClocks(0.0f, 0.0f);
        // Drops the spawn points, splines and lists the tests handed to the registry.
        g_AssetRegistry.Clear();
    }

    // Frame lengths in seconds for the app and game clocks; the pause test keeps the game delta at
    // zero while the app delta runs.
    static void SetClocks(float appDelta, float gameDelta)
    {
        g_FrameDelta = appDelta;
        g_GameDelta = gameDelta;
    }

    // One "EventList" block, read as a level reads its "event_list.qs".
    std::unique_ptr<CEventList> Read(const std::string& script)
    {
        // The class word and name are prefixed, so each script supplies only the block body; the
        // text goes through a file because CDataBuffer loads by path.
        m_Dir.WriteFile("list.qs", "EventList l " + script);
        CDataBuffer buffer;
        EXPECT_TRUE(buffer.Load("list.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
        auto pList = std::make_unique<CEventList>();
        EXPECT_TRUE(pList->Init(buffer));
        // m_bEnd confirms the whole file was consumed, so any keyword the reader skipped shows up
        // as the unread token.
        EXPECT_TRUE(buffer.m_bEnd) << "unread: " << buffer.GetToken();
        return pList;
    }

    // "<class name> <trigger block>".
    std::unique_ptr<CTrigger> ReadTrigger(const std::string& script)
    {
        m_Dir.WriteFile("t.qs", script);
        CDataBuffer buffer;
        EXPECT_TRUE(buffer.Load("t.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
        // The unique_ptr owns the trigger read from the class name and block.
        std::unique_ptr<CTrigger> pTrigger(CTrigger::ReadTrigger(buffer));
        EXPECT_NE(pTrigger, nullptr);
        return pTrigger;
    }

    // The stand-in player at a path position.
    void PlaceAt(float x, float y)
    {
        // Triggers that read the player's position use this field; z stays zero.
        m_Player.m_PathPos = D3DXVECTOR3(x, y, 0.0f);
    }

    // A spawn point of the level, filed under its name, with spawns left
    // to make and enemies out.
    static CSpawnPoint& AddSpawnPoint(const char* pName, u32 u32Quota, bool bLoop = false)
    {
        // Handed to the registry, which TearDown clears, so the returned reference holds for the
        // whole test.
        auto* pPoint = new CSpawnPoint;
        pPoint->m_Name = pName;
        pPoint->m_eAssetType = ASSET_TYPE_LEVEL;
        pPoint->m_u32Quota = u32Quota;
        pPoint->m_bLoop = bLoop;
        g_AssetRegistry.AddAsset(pPoint);
        return *pPoint;
    }

    // Fake tick source that the pause test advances by hand, 250 per frame, so the timer moves
    // without real time passing.
    CFakeTicks m_Ticks{1000};
    CTempDir m_Dir;
    CLevelObject m_Player;
    // The events pause the game and switch levels through the game's hooks.
    CInstalledUpwardHooks m_Hooks;
};

TEST_F(LevelEventsTest, EachClassIsMadeByItsExactName)
{
    const std::pair<const char*, CMaker<CEvent>*> events[] = {
        {"CELevelAdjuster", &g_ELevelAdjusterMaker}, {"CELockPlayer", &g_ELockPlayerMaker},
        {"CEConfigureCamera", &g_EConfigureCameraMaker}, {"CELockCamera", &g_ELockCameraMaker},
        {"CEFallDeath", &g_EFallDeathMaker}, {"CEChangeLevel", &g_EChangeLevelMaker}};
    for (const auto& [pName, pMaker] : events)
    {
        // Make looks up the exact class name, and the object it makes records which maker built
        // it.
        std::unique_ptr<CEvent> pEvent(CMaker<CEvent>::Make(pName));
        ASSERT_NE(pEvent, nullptr) << pName;
        EXPECT_EQ(pEvent->m_pMaker, pMaker) << pName;
    }
    const std::pair<const char*, CMaker<CTrigger>*> triggers[] = {
        {"CTPlayerPos", &g_TPlayerPosMaker}, {"CTFallDeath", &g_TFallDeathMaker}, {"CTSpawnPoint", &g_TSpawnPointMaker}};
    for (const auto& [pName, pMaker] : triggers)
    {
        std::unique_ptr<CTrigger> pTrigger(CMaker<CTrigger>::Make(pName));
        ASSERT_NE(pTrigger, nullptr) << pName;
        EXPECT_EQ(pTrigger->m_pMaker, pMaker) << pName;
    }
    // A lowercase class name makes nothing: class names are case sensitive, while keywords and
    // asset names (next test) are not.
    EXPECT_EQ(CMaker<CEvent>::Make("celockcamera"), nullptr);
}

// Every keyword, read and then copied as "add_list" copies: the copies keep
// what was read, and the triggers' defaults stand where nothing was given.
TEST_F(LevelEventsTest, KeywordsAreReadIgnoringCaseAndKeptByCopies)
{
    // Registered in lowercase; the script's ARENA still finds it because spawn point names are
    // matched ignoring case.
    CSpawnPoint& arena = AddSpawnPoint("arena", 2);
    // Mixes the case of keywords and boolean words, and leaves two triggers empty to show their
    // defaults.
    m_Dir.WriteFile("src.qs",
                    "EventList src { asset_type game "
                    "Event CELevelAdjuster { ACTION set_spectate bool True u32 b101 s32 -7 f32 2.5 "
                    "  startTrigger CTPlayerPos { } } "
                    "Event CELockPlayer { lock False startTrigger CTFallDeath { } } "
                    "Event CEConfigureCamera { scroll True follow True fly True speed 40 "
                    "  look_path eyes follow_path feet startTrigger CTSpawnPoint { spawn_point ARENA } } "
                    "Event CELockCamera { lock False extents 100 900 respawn_outside True "
                    "  startTrigger CTPlayerPos { pos 5 y_pos 6 flip_x True flip_y True } } "
                    "Event CEFallDeath { startTrigger CTFallDeath { extents 1 2 3 4 min_pos -8 } } "
                    "Event CEChangeLevel { level tiny reload True eye_catch False "
                    "  startTrigger CTTimer { } } }");
    // Loaded into the registry so add_list can find the source list by the name src.
    LoadAssetFile<CEventList>("src.qs", g_AssetRegistry);
    // add_list copies the six source events in order, so e[0] to e[5] follow the source.
    std::unique_ptr<CEventList> pList = Read("{ add_list src }");
    ASSERT_EQ(pList->m_Events.size(), 6u);
    const std::vector<CEvent*>& e = pList->m_Events;

    const auto& adjuster = dynamic_cast<const CELevelAdjuster&>(*e[0]);
    EXPECT_EQ(adjuster.m_u32Action, LEVEL_ADJUST_SET_SPECTATE);
    EXPECT_TRUE(adjuster.m_bValue);
    // b101 is read as binary, giving 5.
    EXPECT_EQ(adjuster.m_u32Value, 5u);
    EXPECT_EQ(adjuster.m_s32Value, -7);
    EXPECT_FLOAT_EQ(adjuster.m_f32Value, 2.5f);
    const auto& anywhere = dynamic_cast<const CTPlayerPos&>(*adjuster.m_pStartTrigger);
    // An empty CTPlayerPos keeps its defaults: pos -10, no height limit (-FLT_MAX) and no flips.
    EXPECT_FLOAT_EQ(anywhere.m_f32Pos, -10.0f);
    EXPECT_EQ(anywhere.m_f32YPos, -FLT_MAX);
    EXPECT_FALSE(anywhere.m_bFlipX || anywhere.m_bFlipY);

    EXPECT_FALSE(dynamic_cast<const CELockPlayer&>(*e[1]).m_bLock);
    const auto& anyFall = dynamic_cast<const CTFallDeath&>(*e[1]->m_pStartTrigger);
    // An empty CTFallDeath has zero extents and no minimum.
    EXPECT_EQ(anyFall.m_ExtentsA, D3DXVECTOR2(0.0f, 0.0f));
    EXPECT_EQ(anyFall.m_ExtentsB, D3DXVECTOR2(0.0f, 0.0f));
    EXPECT_EQ(anyFall.m_f32MinPos, -FLT_MAX);

    const auto& camera = dynamic_cast<const CEConfigureCamera&>(*e[2]);
    EXPECT_TRUE(camera.m_bScroll && camera.m_bFollow && camera.m_bFly);
    EXPECT_FLOAT_EQ(camera.m_f32Speed, 40.0f);
    EXPECT_EQ(camera.m_LookPathName, "eyes");
    EXPECT_EQ(camera.m_FollowPathName, "feet");
    const auto& points = dynamic_cast<const CTSpawnPoint&>(*camera.m_pStartTrigger);
    // The trigger holds the registered spawn point itself, found under the name written ARENA.
    EXPECT_EQ(points.m_SpawnPoints, std::vector<CSpawnPoint*>{&arena});

    const auto& lock = dynamic_cast<const CELockCamera&>(*e[3]);
    EXPECT_FALSE(lock.m_bLock);
    EXPECT_FLOAT_EQ(lock.m_f32ExtentsMin, 100.0f);
    EXPECT_FLOAT_EQ(lock.m_f32ExtentsMax, 900.0f);
    EXPECT_TRUE(lock.m_bRespawnOutside);
    const auto& pos = dynamic_cast<const CTPlayerPos&>(*lock.m_pStartTrigger);
    EXPECT_FLOAT_EQ(pos.m_f32Pos, 5.0f);
    EXPECT_FLOAT_EQ(pos.m_f32YPos, 6.0f);
    EXPECT_TRUE(pos.m_bFlipX && pos.m_bFlipY);

    const auto& fall = dynamic_cast<const CTFallDeath&>(*e[4]->m_pStartTrigger);
    EXPECT_EQ(fall.m_ExtentsA, D3DXVECTOR2(1.0f, 2.0f));
    EXPECT_EQ(fall.m_ExtentsB, D3DXVECTOR2(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(fall.m_f32MinPos, -8.0f);

    const auto& change = dynamic_cast<const CEChangeLevel&>(*e[5]);
    EXPECT_EQ(change.m_LevelName, "tiny");
    EXPECT_TRUE(change.m_bReload);
    EXPECT_FALSE(change.m_bEyeCatch);
}

TEST_F(LevelEventsTest, AnUnknownActionWordIsLeftForTheNextKeyword)
{
    // focus_player sets the action. The second action word, name, is not an action, so it stays in
    // the stream and is read as the name keyword with value n.
    std::unique_ptr<CEventList> pList =
        Read("{ Event CELevelAdjuster { action focus_player action name n startTrigger CTTimer { } } }");
    const auto& adjuster = dynamic_cast<const CELevelAdjuster&>(*pList->m_Events.at(0));
    EXPECT_EQ(adjuster.m_u32Action, LEVEL_ADJUST_FOCUS_PLAYER);
    EXPECT_EQ(adjuster.m_Name, "n");
}

// One trigger block, a player position, and whether Update must fire there.
struct PlayerPosCase
{
    const char* block;
    float x;
    float y;
    bool fires;
};

TEST_F(LevelEventsTest, PlayerPosFiresStrictlyInsideItsStretch)
{
    // The stretch is 100 long and open at both ends. pos 500 fires for 500 < x < 600, and with
    // flip_x for 400 < x < 500. The defaults give -10 < x < 90. y_pos 0 bounds height the same
    // way, 0 < y < 100, or -100 < y < 0 with flip_y.
    const PlayerPosCase cases[] = {
        // The defaults: past -10, at any height.
        {"{ }", -10.0f, 0.0f, false},
        {"{ }", -9.9f, 1.0e6f, true},
        {"{ }", 89.9f, -1.0e6f, true},
        {"{ }", 90.0f, 0.0f, false},
        {"{ pos 500 }", 500.0f, 0.0f, false},
        {"{ pos 500 }", 500.5f, 0.0f, true},
        {"{ pos 500 }", 599.9f, 0.0f, true},
        {"{ pos 500 }", 600.0f, 0.0f, false},
        {"{ pos 500 flip_x True }", 450.0f, 0.0f, true},
        {"{ pos 500 flip_x True }", 500.0f, 0.0f, false},
        {"{ pos 500 flip_x True }", 400.0f, 0.0f, false},
        {"{ pos 500 flip_x True }", 550.0f, 0.0f, false},
        {"{ pos 500 y_pos 0 }", 550.0f, 50.0f, true},
        {"{ pos 500 y_pos 0 }", 550.0f, 0.0f, false},
        {"{ pos 500 y_pos 0 }", 550.0f, 100.0f, false},
        {"{ pos 500 y_pos 0 flip_y True }", 550.0f, -50.0f, true},
        {"{ pos 500 y_pos 0 flip_y True }", 550.0f, 50.0f, false},
    };
    for (const PlayerPosCase& c : cases)
    {
        // A fresh trigger for each case, since a player-position trigger fires only on its first
        // entry.
        std::unique_ptr<CTrigger> pTrigger = ReadTrigger(std::string("CTPlayerPos ") + c.block);
        PlaceAt(c.x, c.y);
        EXPECT_EQ(pTrigger->Update(), c.fires) << c.block << " at " << c.x << ", " << c.y;
    }
}

TEST_F(LevelEventsTest, FallDeathFiresAtEveryEntryWherePlayerPosFiresOnce)
{
    std::unique_ptr<CTrigger> pFall = ReadTrigger("CTFallDeath { extents 100 0 200 -500 }");
    std::unique_ptr<CTrigger> pPos = ReadTrigger("CTPlayerPos { pos 100 }");
    std::unique_ptr<CEventList> pList =
        Read("{ Event CEFallDeath { startTrigger CTFallDeath { extents 100 0 200 -500 } } }");
    // Outside, in, in, out above the pit, in again.
    const D3DXVECTOR3 path[] = {{50, -10, 0}, {150, -10, 0}, {160, -20, 0}, {170, 10, 0}, {180, -30, 0}};
    std::string fallFired;
    std::string posFired;
    std::string deaths;
    for (const D3DXVECTOR3& p : path)
    {
        m_Player.m_PathPos = p;
        // Health is refilled each step, so a kill shows as health exactly 0 at that step only.
        m_Player.m_f32Health = 100.0f;
        fallFired += pFall->Update() ? '1' : '0';
        posFired += pPos->Update() ? '1' : '0';
        pList->Update();
        deaths += m_Player.m_f32Health == 0.0f ? '1' : '0';
    }
    // The fall trigger fires on every frame the player is inside its box, x 100 to 200 and y from
    // 0 down to -500, while the position trigger fires only on its first entry.
    EXPECT_EQ(fallFired, "01101");
    EXPECT_EQ(posFired, "01000");
    // The event kills each time its trigger fires, so the deaths follow the fall trigger's
    // pattern.
    EXPECT_EQ(deaths, "01101");
}

TEST_F(LevelEventsTest, FallDeathSparesAPlayerWhoLastStoodBelowItsMinimum)
{
    // min_pos is compared with the last ground height: ground at 0 or above (0 and 40) fires, and
    // ground below it (-0.5 and -300) spares the player. The same trigger fires again on repeated
    // calls.
    std::unique_ptr<CTrigger> pFall = ReadTrigger("CTFallDeath { extents 100 0 200 -500 min_pos 0 }");
    PlaceAt(150.0f, -10.0f);
    const std::pair<float, bool> cases[] = {{0.0f, true}, {40.0f, true}, {-0.5f, false}, {-300.0f, false}};
    for (const auto& [f32Ground, bFires] : cases)
    {
        m_Player.m_LastGroundPos = D3DXVECTOR3(90.0f, f32Ground, 0.0f);
        EXPECT_EQ(pFall->Update(), bFires) << "last ground at " << f32Ground;
    }
}

TEST_F(LevelEventsTest, SpawnPointFiresOnceEveryPointIsSpent)
{
    CSpawnPoint& first = AddSpawnPoint("first", 1);
    // The second point has no spawns left to make but still has one enemy out.
    CSpawnPoint& second = AddSpawnPoint("second", 0);
    CEnemy enemy;
    second.m_Alive.push_back(&enemy);
    std::unique_ptr<CTrigger> pBoth = ReadTrigger("CTSpawnPoint { spawn_point first spawn_point second }");
    // The first point still has one spawn to make.
    EXPECT_FALSE(pBoth->Update());

    first.m_u32Quota = 0;
    EXPECT_FALSE(pBoth->Update()) << "an enemy of the second is still out";
    second.m_Alive.clear();
    first.m_Alive.push_back(&enemy);
    EXPECT_FALSE(pBoth->Update()) << "an enemy of the first is still out";
    first.m_Alive.clear();
    EXPECT_TRUE(pBoth->Update());
    EXPECT_FALSE(pBoth->Update()) << "fires once until reset";

    // With no points listed none are unspent, so it fires at once.
    std::unique_ptr<CTrigger> pNone = ReadTrigger("CTSpawnPoint { }");
    EXPECT_TRUE(pNone->Update());
}

TEST_F(LevelEventsTest, LockPlayerKeepsThePlayerOnScreenUntilItsEndAndStaysInItsList)
{
    std::unique_ptr<CEventList> pList =
        Read("{ Event CELockPlayer { startTrigger CTPlayerPos { pos 100 } endTrigger CTPlayerPos { pos 300 } } "
             "  Event CELockPlayer { lock False startTrigger CTPlayerPos { pos 400 } "
             "                      endTrigger CTPlayerPos { pos 600 } } }");
    // Kept only to check the first lock's finished flag after the walk.
    const CEvent& lock = *pList->m_Events[0];
    // In, out again, back in (the start trigger has fired and stays quiet),
    // then through an unlocking stretch.
    const std::pair<float, bool> walk[] = {{50, false},  {150, true},  {250, true},  {350, false},
                                           {150, false}, {450, false}, {650, true}};
    // The first lock's end trigger at 350 releases the player. At 450 the unlocking event's start
    // releases again, and at 650 its end restores keep-on-screen.
    for (const auto& [x, bKept] : walk)
    {
        PlaceAt(x, 0.0f);
        pList->Update();
        EXPECT_EQ(m_Player.m_bKeepOnScreen != 0, bKept) << "at " << x;
    }
    // The end trigger fired at 350, yet the lock event stays unfinished in its list, unlike the
    // camera locks of the next test.
    EXPECT_FALSE(lock.m_bFinished);
}

TEST_F(LevelEventsTest, NestedCameraLocksRestoreTheOuterExtents)
{
    CLevel level;
    // The camera locks write respawn_outside onto the current level, so a level must be set.
    g_pCurrentLevel = &level;
    std::unique_ptr<CEventList> pList =
        Read("{ Event CELockCamera { extents 1000 2000 startTrigger CTPlayerPos { pos 900 } "
             "                       endTrigger CTPlayerPos { pos 1900 } } "
             "  Event CELockCamera { extents 1200 1400 respawn_outside True "
             "      startTrigger CTPlayerPos { pos 1100 } endTrigger CTPlayerPos { pos 1300 } } }");
    struct Step
    {
        float x;
        bool locked;
        float min;
        float max;
        bool respawnOutside;
    };
    // 950 locks 1000 to 2000. 1150 pushes the inner 1200 to 1400 with respawn outside. 1350 ends
    // the inner lock, restoring the outer extents and clearing respawn outside. 1950 ends the
    // outer lock and zeroes the extents.
    const Step steps[] = {
        {950, true, 1000, 2000, false},  {1150, true, 1200, 1400, true},  {1350, true, 1000, 2000, false},
        {1950, false, 0, 0, false},
    };
    for (const Step& s : steps)
    {
        PlaceAt(s.x, 0.0f);
        pList->Update();
        EXPECT_EQ(g_PlayerCamera.m_bLocked, s.locked) << "at " << s.x;
        EXPECT_FLOAT_EQ(g_PlayerCamera.m_f32LockMin, s.min) << "at " << s.x;
        EXPECT_FLOAT_EQ(g_PlayerCamera.m_f32LockMax, s.max) << "at " << s.x;
        EXPECT_EQ(level.m_bRespawnOutside != 0, s.respawnOutside) << "at " << s.x;
    }
    // Both camera lock events finish once their end triggers fire.
    EXPECT_TRUE(pList->m_Events[0]->m_bFinished && pList->m_Events[1]->m_bFinished);
}

TEST_F(LevelEventsTest, AnUnlockingEventLetsGoOfTheInnermostLock)
{
    // Two nested locks are pushed directly on the camera, the inner one last.
    g_PlayerCamera.LockExtents(0.0f, 500.0f);
    g_PlayerCamera.LockExtents(100.0f, 200.0f);
    std::unique_ptr<CEventList> pList = Read("{ Event CELockCamera { lock False startTrigger CTTimer { } } }");
    // The unlock pops only the inner lock, leaving the outer 0 to 500 in force.
    pList->Update();
    EXPECT_TRUE(g_PlayerCamera.m_bLocked);
    EXPECT_FLOAT_EQ(g_PlayerCamera.m_f32LockMin, 0.0f);
    EXPECT_FLOAT_EQ(g_PlayerCamera.m_f32LockMax, 500.0f);
}

TEST_F(LevelEventsTest, ConfigureCameraPrefersFollowThenScrollThenFly)
{
    // Splines registered by name so look_path and follow_path resolve; EYES in a row finds eyes,
    // so path names ignore case.
    auto* pEyes = new CBSpline;
    pEyes->m_Name = "eyes";
    g_AssetRegistry.AddAsset(pEyes);
    auto* pFeet = new CBSpline;
    pFeet->m_Name = "feet";
    g_AssetRegistry.AddAsset(pFeet);
    struct Case
    {
        const char* block;
        u32 mode;
        float speed;
    };
    // Follow wins over scroll and fly and keeps the camera's own speed, while scroll and fly take
    // the given speed. With no mode word, mode and speed stay as they were set before the case.
    const Case cases[] = {
        {"follow True scroll True fly True speed 30", PLAYER_CAMERA_FOLLOW, 7.0f},
        {"scroll True fly True speed 30", PLAYER_CAMERA_SCROLL, 30.0f},
        {"fly True speed 0.25 look_path EYES follow_path feet", PLAYER_CAMERA_FLY, 0.25f},
        {"speed 30", 9u, 7.0f},
    };
    for (const Case& c : cases)
    {
        // Reset before each case, so the last row can show that no mode word leaves mode and speed
        // untouched.
        g_PlayerCamera.m_u32Mode = 9;
        g_PlayerCamera.m_f32Speed = 7.0f;
        std::unique_ptr<CEventList> pList =
            Read(std::string("{ Event CEConfigureCamera { ") + c.block + " startTrigger CTTimer { } } }");
        pList->Update();
        EXPECT_EQ(g_PlayerCamera.m_u32Mode, c.mode) << c.block;
        EXPECT_FLOAT_EQ(g_PlayerCamera.m_f32Speed, c.speed) << c.block;
    }
    // Only the fly row named paths, and they are still set after the last row.
    EXPECT_EQ(g_PlayerCamera.m_pLookPath, pEyes);
    EXPECT_EQ(g_PlayerCamera.m_pFollowPath, pFeet);
    EXPECT_EQ(g_PlayerCamera.m_pTarget, &m_Player) << "following keeps the level's target";
}

TEST_F(LevelEventsTest, FallDeathEmptiesThePlayersHealth)
{
    m_Player.m_f32Health = 75.0f;
    // An empty CTTimer fires on the first Update, even with both clocks at zero.
    std::unique_ptr<CEventList> pList = Read("{ Event CEFallDeath { startTrigger CTTimer { } } }");
    pList->Update();
    EXPECT_EQ(m_Player.m_f32Health, 0.0f);
}

// Collects the switches the replacement hook receives; the captureless lambda can reach it only as
// a global.
std::vector<std::string> s_Switches;

// The switch itself is the game's; the event only names the level and
// whether the loading screen shows.
TEST_F(LevelEventsTest, ChangeLevelAsksForItsLevelOrReloadsTheCurrentOne)
{
    // Saved and restored, so later tests get the game's own loader back.
    const MenuGameHooks saved = g_MenuGameHooks;
    g_MenuGameHooks.m_pLoadLevel = [](const char* pName, bool bShowLoading) {
        s_Switches.push_back(std::string(pName) + (bShowLoading ? " loading" : ""));
    };
    CLevel level;
    level.m_Name = "demo";
    g_pCurrentLevel = &level;
    // Without eye_catch False the loading screen shows; reload True asks for the current level's
    // name even when a level is given.
    const std::pair<const char*, const char*> cases[] = {
        {"level tiny", "tiny loading"},
        {"level tiny eye_catch False", "tiny"},
        {"reload True", "demo loading"},
        {"level tiny reload True eye_catch False", "demo"},
    };
    for (const auto& [pWords, pExpected] : cases)
    {
        s_Switches.clear();
        std::unique_ptr<CEventList> pList =
            Read(std::string("{ Event CEChangeLevel { ") + pWords + " startTrigger CTTimer { } } }");
        pList->Update();
        EXPECT_EQ(s_Switches, std::vector<std::string>{pExpected}) << pWords;
    }
    g_pCurrentLevel = nullptr;
    g_MenuGameHooks = saved;
}

// While paused, the game runs only the level's list: the game clock stands
// and the player camera stays, and an "app" timer ends the pause.
TEST_F(LevelEventsTest, AnAppTimerEndsAScriptedPauseWhileOnlyTheLevelsListRuns)
{
    CLevel level;
    g_pCurrentLevel = &level;
    // The pause starts at once and ends on a 2-second timer that reads the app clock, which keeps
    // running while the game clock stands.
    m_Dir.WriteFile("list.qs", "EventList l { Event CELevelAdjuster { action pause_level bool True "
                               "  startTrigger CTTimer { } endTrigger CTTimer { length 2 time_source app } } }");
    CDataBuffer buffer;
    ASSERT_TRUE(buffer.Load("list.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
    ASSERT_TRUE(level.m_EventList.Init(buffer));
    // The game stamp is taken before the pause, to show it does not move while paused.
    UpdateGameTimer();
    const u32 u32Stamp = g_GameStampMs;

    // App frames of 0.25 s with no game time, the only clock that runs during the pause.
    SetClocks(0.25f, 0.0f);
    level.m_EventList.Update();
    // Only the game reason is set, the one the script owns.
    ASSERT_EQ(g_Game.m_u8PauseReasons, PAUSE_REASON_GAME);
    int frames = 0;
    while (g_Game.m_u8PauseReasons && frames < 20)
    {
        EXPECT_EQ(g_GameStampMs, u32Stamp) << "the game clock stands while paused";
        m_Ticks.Advance(250);
        // Each call sees the faked 250 ms pass; while paused it runs only the level's event list.
        g_Game.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 8) << "2 s of 0.25 s frames";
    EXPECT_EQ(g_Game.m_u8PauseReasons, 0);
    EXPECT_TRUE(level.m_EventList.m_Events[0]->m_bFinished);
    EXPECT_EQ(level.m_f32Time, 0.0f) << "the level itself did not run";
    EXPECT_EQ(g_GameStampMs, g_Timer.GetTimeMs()) << "the paused time is skipped";
    g_pCurrentLevel = nullptr;
}

TEST_F(LevelEventsTest, APauseWithFalseResumesAtItsStartAndPausesAtItsEnd)
{
    // Both reasons are set, so the test can show that the script clears and restores only its own.
    g_Game.Pause(PAUSE_REASON_GAME | PAUSE_REASON_WINDOW);
    std::unique_ptr<CEventList> pList =
        Read("{ Event CELevelAdjuster { action pause_level bool False "
             "  startTrigger CTTimer { } endTrigger CTTimer { length 1 } } }");
    // With one-second frames, the length-1 end timer fires on the second Update.
    SetClocks(1.0f, 0.0f);
    pList->Update();
    // pause_level False inverts both ends: its start clears the game reason, and its end sets it
    // again.
    EXPECT_EQ(g_Game.m_u8PauseReasons, PAUSE_REASON_WINDOW) << "the window's reason is not the script's";
    pList->Update();
    EXPECT_EQ(g_Game.m_u8PauseReasons, PAUSE_REASON_WINDOW | PAUSE_REASON_GAME);
}

TEST_F(LevelEventsTest, SpectateIsSetOnTheLevelAndResumesTheGame)
{
    CLevel level;
    g_pCurrentLevel = &level;
    g_Game.Pause(PAUSE_REASON_GAME);
    std::unique_ptr<CEventList> pList =
        Read("{ Event CELevelAdjuster { action set_spectate bool True startTrigger CTTimer { } } }");
    pList->Update();
    // Besides setting the level flag, the action clears the game pause reason set above.
    EXPECT_TRUE(level.m_bSpectate);
    EXPECT_EQ(g_Game.m_u8PauseReasons, 0);
    EXPECT_FALSE(pList->m_Events[0]->m_bFinished) << "only its end finishes it";
    g_pCurrentLevel = nullptr;
}

// A menu's list runs before any level is loaded: the events that reach the
// level or its path must leave everything as it is.
TEST_F(LevelEventsTest, LevelActionsDoNothingWithoutALevel)
{
    // The player gets an empty spline and the camera a known look vector, so any action that
    // reached them would show as a change.
    CBSpline noPath;
    m_Player.m_pPath = &noPath;
    g_PlayerCamera.m_vLook = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
    g_Game.Pause(PAUSE_REASON_GAME);
    std::unique_ptr<CEventList> pList =
        Read("{ Event CELevelAdjuster { action respawn_player startTrigger CTTimer { } } "
             "  Event CELevelAdjuster { action set_spectate bool True startTrigger CTTimer { } } "
             "  Event CELevelAdjuster { action focus_player startTrigger CTTimer { } } "
             "  Event CELockCamera { extents 5 6 respawn_outside True startTrigger CTTimer { } } "
             "  Event CEChangeLevel { reload True startTrigger CTTimer { } } }");
    pList->Update();
    EXPECT_EQ(g_PlayerCamera.m_vLook, D3DXVECTOR3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(g_Game.m_u8PauseReasons, PAUSE_REASON_GAME);
    // Reload with no current level neither starts a load nor sets a level.
    EXPECT_EQ(g_bLoadingLevel, 0);
    EXPECT_EQ(g_pCurrentLevel, nullptr);
    EXPECT_TRUE(g_PlayerCamera.m_bLocked) << "the camera's lock needs no level";
}

struct FatalCase
{
    const char* list;
    const char* message; // a regex of the whole stderr text
};

TEST_F(LevelEventsTest, BadBlocksEndTheProgramWithTheReadersPosition)
{
    // A looping spawn point, which a CTSpawnPoint trigger refuses.
    AddSpawnPoint("circling", 0, true);
    // Each list stops the program with code 255 and prints the reader's file and the token it
    // stopped at, such as the closing brace after a block with no action, or the bad word jump
    // itself.
    const FatalCase cases[] = {
        {"Event CELevelAdjuster { startTrigger CTTimer { } } }",
         "^CELevelAdjuster::VerifyParseData - Invalid/No action specified.\nFile : list.qs\nBuffer: }\n$"},
        {"Event CELevelAdjuster { action jump startTrigger CTTimer { } }",
         "^CELevelAdjuster::VerifyParseData - Invalid/No action specified.\nFile : list.qs\nBuffer: jump\n$"},
        {"Event CEChangeLevel { eye_catch False startTrigger CTTimer { } } }",
         "^CEChangeLevel::VerifyParseData - No Level Specified.\nFile : list.qs\nBuffer: }\n$"},
        {"Event CELevelAdjuster { action focus_player name nostart } }",
         "^No starting condition given to Event.\nFile : list.qs\nBuffer: }\n$"},
        {"Event CELockPlayer { } Event", "^No starting condition given to Event.\nFile : list.qs\nBuffer: Event\n$"},
        {"Event CEConfigureCamera { } }", "^No starting condition given to Event.\nFile : list.qs\nBuffer: }\n$"},
        {"Event CELockCamera { } }", "^No starting condition given to Event.\nFile : list.qs\nBuffer: }\n$"},
        {"Event CEFallDeath { } }", "^No starting condition given to Event.\nFile : list.qs\nBuffer: }\n$"},
        {"Event CEChangeLevel { level tiny } }", "^No starting condition given to Event.\nFile : list.qs\nBuffer: }\n$"},
        {"Event CEFallDeath { startTrigger CTSpawnPoint { spawn_point circling } } }",
         "^Looping spawn point used in CTSpawnPoint Event Trigger.\nFile : list.qs\nBuffer: }\n$"},
        {"Event CEFallDeath { startTrigger CTSpawnPoint { spawn_point nowhere } } }",
         "^Unable to find asset \"nowhere\" of type <class CSpawnPoint>\n$"},
    };
    for (const FatalCase& c : cases)
    {
        // EXPECT_EXIT runs Read in a child process, so each fatal exit ends only that child and
        // the loop goes on to the next case.
        EXPECT_EXIT(Read(std::string("{ ") + c.list), testing::ExitedWithCode(255), c.message) << c.list;
    }
}

TEST_F(LevelEventsTest, AFlyByToAPathTheLevelLacksEndsTheProgramWhenItStarts)
{
    auto* pPath = new CBSpline;
    pPath->m_Name = "main";
    g_AssetRegistry.AddAsset(pPath);
    std::unique_ptr<CEventList> pList =
        Read("{ Event CEConfigureCamera { fly True look_path gone follow_path gone startTrigger CTTimer { } } }");
    // The missing spline is looked up only when the event starts, so reading the list succeeds and
    // the first Update exits.
    EXPECT_EXIT(pList->Update(), testing::ExitedWithCode(255), "^Unable to find asset \"gone\" of type <class CBSpline>\n$");
}
} // namespace

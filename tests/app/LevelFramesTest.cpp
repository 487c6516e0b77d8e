// The game's levels in the game's own frame. Each is entered through the
// level switch and runs 600 frames of a 60 Hz clock with the player at its
// start: nothing fails and nothing is logged. Then the player is carried
// through "heights" and "fortress" from stop to stop, kept alive, and every
// spawn point of the level brings its enemy out once the player comes to
// it; and the two levels' events lead the camera and the player as their
// scripts mean to. The places where a player was stopped or saw a fault
// are looked at again: the path's end walls, the heights' ridge and lift,
// the fortress's walls. The pictures at the start and at each stop are
// kept to be looked at.

#include "DemoGameFixture.h"

#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "actors/SpawnPoint.h"
#include "app/Game.h"
#include "core/AssetRegistry.h"
#include "display/Display.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr u32 WIDTH = 640;
constexpr u32 HEIGHT = 480;
constexpr D3DCOLOR CLEAR = 0x00323264u;
// The player's figure about its feet, in world units.
constexpr f32 FIGURE_HALF_WIDTH = 8.0f;
constexpr f32 FIGURE_HEIGHT = 50.0f;

// How bright a pixel looks, 0 to 255.
float Brightness(D3DCOLOR pixel)
{
    return 0.3f * static_cast<float>((pixel >> 16) & 0xFF) + 0.59f * static_cast<float>((pixel >> 8) & 0xFF) +
           0.11f * static_cast<float>(pixel & 0xFF);
}

// A point on the front of the wall at one of a path's ends, as high as the
// player's middle: every level's ground is 120 deep about its path, and its
// end walls rise high above the floor beside them.
D3DXVECTOR3 WallFront(const CBSpline& path, f32 f32Dist)
{
    D3DXVECTOR3 point;
    path.GetPoint(f32Dist, &point);
    return D3DXVECTOR3(point.x, GetPlayer()->m_PathPos.y + 25.0f, -60.0f);
}

// A column of the frame that stands apart from both of its neighbours, as a
// seam or a face seen edge-on does: the column, and the rows in which it is
// at least 40 brighter than both or 40 darker than both.
struct LoneColumn
{
    u32 m_u32X;
    u32 m_u32Rows;
};

// The column of the frame that stands apart from its neighbours in the most
// rows.
LoneColumn MostApartColumn(const std::vector<D3DCOLOR>& frame)
{
    constexpr float SHARP = 40.0f;
    LoneColumn most = {0, 0};
    for (u32 x = 1; x + 1 < WIDTH; ++x)
    {
        u32 u32Rows = 0;
        for (u32 y = 0; y < HEIGHT; ++y)
        {
            const float fLeft = Brightness(frame[y * WIDTH + x - 1]);
            const float fSelf = Brightness(frame[y * WIDTH + x]);
            const float fRight = Brightness(frame[y * WIDTH + x + 1]);
            const bool bDarker = fSelf + SHARP <= std::min(fLeft, fRight);
            const bool bBrighter = fSelf - SHARP >= std::max(fLeft, fRight);
            u32Rows += bDarker || bBrighter ? 1 : 0;
        }
        if (u32Rows > most.m_u32Rows)
        {
            most = {x, u32Rows};
        }
    }
    return most;
}

// The pixels of clear colour in the bottom quarter of the frame, where the
// ground or water belongs.
std::ptrdiff_t ClearAtTheBottom(const std::vector<D3DCOLOR>& frame)
{
    return std::count_if(frame.end() - WIDTH * HEIGHT / 4, frame.end(),
                         [](D3DCOLOR pixel) { return (pixel & 0xFFFFFFu) == CLEAR; });
}

class LevelFramesTest : public DemoGameFixture
{
protected:
    static CLevel& Level() { return *g_pCurrentLevel; }

    // Where a point of the world is drawn, in pixels; false when off the
    // frame.
    static bool ToFrame(const D3DXVECTOR3& world, u32& u32X, u32& u32Y)
    {
        D3DXMATRIX viewProjection;
        D3DXMatrixMultiply(&viewProjection, g_pCamera->GetViewMatrix(), &g_ProjectionMat);
        D3DXVECTOR3 projected;
        D3DXVec3TransformCoord(&projected, &world, &viewProjection);
        const float fX = (projected.x + 1.0f) * 0.5f * WIDTH;
        const float fY = (1.0f - projected.y) * 0.5f * HEIGHT;
        const bool bOnScreen = fX >= 0.0f && fX < WIDTH && fY >= 0.0f && fY < HEIGHT;
        EXPECT_TRUE(bOnScreen) << fX << ", " << fY;
        u32X = bOnScreen ? static_cast<u32>(fX) : 0;
        u32Y = bOnScreen ? static_cast<u32>(fY) : 0;
        return bOnScreen;
    }

    // The pixel a point of the world is drawn at.
    static D3DCOLOR PixelAt(const std::vector<D3DCOLOR>& frame, const D3DXVECTOR3& world)
    {
        u32 u32X = 0;
        u32 u32Y = 0;
        return ToFrame(world, u32X, u32Y) ? frame[u32Y * WIDTH + u32X] : 0u;
    }

    // The pixels of the player's place, a box as wide and tall as its
    // figure about its feet, drawn in the colour of the wall's front: the
    // part of the figure that the wall hides. The front shows its colour at
    // the given point.
    static u32 WallOverThePlayer(const std::vector<D3DCOLOR>& frame, const D3DXVECTOR3& wallFront)
    {
        const CPlayer& player = *GetPlayer();
        const D3DXVECTOR3 feet(player.m_WorldMtx._41, player.m_WorldMtx._42, player.m_WorldMtx._43);
        const D3DCOLOR wall = PixelAt(frame, wallFront);
        u32 u32Left = 0;
        u32 u32Top = 0;
        u32 u32Right = 0;
        u32 u32Bottom = 0;
        if (!ToFrame(feet + D3DXVECTOR3(-FIGURE_HALF_WIDTH, FIGURE_HEIGHT, 0.0f), u32Left, u32Top) ||
            !ToFrame(feet + D3DXVECTOR3(FIGURE_HALF_WIDTH, 2.0f, 0.0f), u32Right, u32Bottom))
        {
            return WIDTH * HEIGHT;
        }
        u32 u32Hidden = 0;
        for (u32 y = u32Top; y <= u32Bottom; ++y)
        {
            for (u32 x = std::min(u32Left, u32Right); x <= std::max(u32Left, u32Right); ++x)
            {
                u32Hidden += (frame[y * WIDTH + x] & 0xFFFFFFu) == (wall & 0xFFFFFFu) ? 1 : 0;
            }
        }
        return u32Hidden;
    }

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

    // The action pressed in one frame and held for as many more, then let
    // go.
    void Hold(Action action, u32 u32Frames)
    {
        g_Input.m_u8Actions[action] = STATE_PRESSED;
        RunFrames(1);
        g_Input.m_u8Actions[action] = STATE_HELD;
        RunFrames(u32Frames);
        g_Input.m_u8Actions[action] = STATE_UP;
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
        ASSERT_NE(g_pCurrentLevel, nullptr);
        EXPECT_EQ(Level().m_Name, pLevel);
        EXPECT_EQ(GetPlayer()->m_pPath, Level().m_pPath);
        EXPECT_FALSE(Level().m_pPath->m_FloorRecords.empty()) << "the level has its floors";
        RunFrames(600);
        const std::vector<D3DCOLOR> frame = BackBuffer();
        SavePicture(frame, std::string("level-") + pLevel + "-after-600-frames");
        EXPECT_EQ(Log(), header);
        // The light from above and in front: the floor the player stands on
        // reads brighter on top than on its face towards the viewer.
        // A step ahead of the player, where the way goes on.
        const D3DXVECTOR3 ahead(GetPlayer()->m_WorldMtx._41 + 30.0f * GetPlayer()->m_Direction.x,
                                GetPlayer()->m_WorldMtx._42, 0.0f);
        const D3DCOLOR top = PixelAt(frame, ahead + D3DXVECTOR3(0.0f, 0.0f, -30.0f));
        const D3DCOLOR front = PixelAt(frame, ahead + D3DXVECTOR3(0.0f, -25.0f, -60.0f));
        EXPECT_GT(Brightness(top), Brightness(front) + 10.0f) << std::hex << top << " on top, " << front << " in front";
        EXPECT_EQ(ClearAtTheBottom(frame), 0) << "the ground fills the bottom of the view";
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
         // On the first step, where the camera starts to follow the player.
         {"steps", 480, 30, 240, {"step-jumpers"}},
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
    // Past the heights' opening fly-by.
    RunAlive(420, spawned);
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

// Nothing walks off either end of a level's path, where the world would
// hold the player still at the path's end while its path position ran on:
// knocked back towards the start, held against it and held against the
// end, the player stays on the path, stopped by the wall there, and the
// camera shows the whole figure beside the wall, not half of it behind the
// wall's front. The levels' events and enemies are left out. The demo
// comes last: its end wall's teleporter holds the game under its menu.
TEST_F(LevelFramesTest, EveryLevelsPathEndsInAWallAtEitherEnd)
{
    for (const char* pLevel : {"tiny", "heights", "fortress", "demo"})
    {
        SCOPED_TRACE(pLevel);
        const std::string folder = std::string("Levels/") + pLevel;
        m_Folder.WriteFile(folder + "/event_list.qs", "EventList no_events");
        std::filesystem::remove(m_Folder.Path() + "/" + folder + "/spawn_points.qs");
        g_Game.LoadLevel(pLevel, false);
        CPlayer& player = *GetPlayer();
        const CBSpline& path = *Level().m_pPath;
        const bool bBackwards = Level().m_bUseBackwardsPath != 0;

        const f32 f32Near = 40.0f;
        player.m_PathPos = D3DXVECTOR3(f32Near, player.GetGroundHeight(f32Near, path) + 1.0f, 0.0f);
        RunFrames(30);
        CLevelObject ahead;
        ahead.m_PathPos = player.m_PathPos + D3DXVECTOR3(10.0f, 0.0f, 0.0f);
        player.KnockBack(&ahead, 200.0f);
        RunFrames(60);
        EXPECT_GT(player.m_PathPos.x, 0.0f) << "knocked back";
        EXPECT_LT(player.m_PathPos.x, f32Near - 20.0f) << "knocked back";
        Hold(bBackwards ? ACTION_MOVE_RIGHT : ACTION_MOVE_LEFT, 150);
        EXPECT_GT(player.m_PathPos.x, 0.0f) << "held against the start";
        RunFrames(30);
        EXPECT_EQ(WallOverThePlayer(BackBuffer(), WallFront(path, 1.0f)), 0u)
            << "the whole figure beside the start wall";

        const f32 f32Far = path.m_f32Length - 60.0f;
        player.m_PathPos = D3DXVECTOR3(f32Far, player.GetGroundHeight(f32Far, path) + 1.0f, 0.0f);
        RunFrames(30);
        Hold(bBackwards ? ACTION_MOVE_LEFT : ACTION_MOVE_RIGHT, 150);
        EXPECT_LT(player.m_PathPos.x, path.m_f32Length) << "held against the end";
        if (std::string(pLevel) != "demo")
        {
            EXPECT_GT(player.m_PathPos.x, f32Far + 20.0f) << "walked to the end";
            RunFrames(30);
            EXPECT_EQ(WallOverThePlayer(BackBuffer(), WallFront(path, path.m_f32Length - 1.0f)), 0u)
                << "the whole figure beside the end wall";
        }
    }
}

// The heights' events: a fly-by with the player held still, then the camera
// scrolling on its own with the player kept in view, and never so far that
// a player who stands still leaves the view, then following it; and the end
// of the summit leading on to the fortress.
TEST_F(LevelFramesTest, TheHeightsOpenWithAFlyByScrollThenFollowAndLeadOnToTheFortress)
{
    g_Game.LoadLevel("heights", false);
    RunFrames(60);
    EXPECT_EQ(g_PlayerCamera.m_u32Mode, PLAYER_CAMERA_FLY);
    EXPECT_TRUE(Level().m_bSpectate);
    const std::vector<D3DCOLOR> flyBy = BackBuffer();
    SavePicture(flyBy, "level-heights-fly-by");
    EXPECT_EQ(ClearAtTheBottom(flyBy), 0) << "the ground fills the bottom of the view from high up too";
    RunFrames(340); // past six seconds
    EXPECT_EQ(g_PlayerCamera.m_u32Mode, PLAYER_CAMERA_SCROLL);
    EXPECT_FALSE(Level().m_bSpectate);
    EXPECT_TRUE(GetPlayer()->m_bKeepOnScreen);

    // The player stands still: the scroll leaves it in view, its figure
    // clear of the view's edge, until the camera follows it again.
    const CPlayer& player = *GetPlayer();
    const f32 f32Standing = player.m_PathPos.x;
    const ScrollWatch watch = WatchTheScroll(1200);
    SavePicture(BackBuffer(), "level-heights-scroll-over");
    EXPECT_EQ(g_PlayerCamera.m_u32Mode, PLAYER_CAMERA_FOLLOW);
    EXPECT_NEAR((400 + watch.m_u32Frames) * FRAME_MS * 0.001f, 9.5f, 0.1f) << "three and a half seconds after the fly-by's six";
    EXPECT_GT(watch.m_f32Leftmost, -0.9f);
    EXPECT_NEAR(player.m_PathPos.x, f32Standing, 1.0f);
    RunFrames(2);
    EXPECT_FALSE(player.m_bKeepOnScreen) << "the player is free to leave the view";

    GetPlayer()->m_PathPos = D3DXVECTOR3(2450.0f, 285.0f, 0.0f);
    RunFrames(10);
    ASSERT_NE(g_pCurrentLevel, nullptr);
    EXPECT_EQ(Level().m_Name, "fortress");
    EXPECT_EQ(GetPlayer()->m_PathPos, Level().m_StartingPoint);
}

// The heights' ridge past the chasm's lift, where the snake and the birds
// attack: a player who keeps to a place on its first stretch for thirty
// seconds is knocked about, but never thrown back off the ridge into the
// chasm. Each time it stands again it goes back to its place, the next one
// along the stretch, so that the blows come at each.
TEST_F(LevelFramesTest, TheHeightsRidgeNeverThrowsAKnockedBackPlayerIntoTheChasm)
{
    constexpr f32 RIDGE_START = 1590.0f;
    constexpr f32 RIDGE_HEIGHT = 200.0f;
    const f32 places[] = {1600.0f, 1615.0f, 1630.0f, 1645.0f, 1660.0f};
    // Straight into play: no fly-by, and the camera follows the player.
    m_Folder.WriteFile("Levels/heights/event_list.qs", "EventList no_events");
    g_Game.LoadLevel("heights", false);
    CPlayer& player = *GetPlayer();
    std::map<std::string, bool> spawned;
    u32 u32Place = 0;
    player.m_PathPos = D3DXVECTOR3(places[u32Place], RIDGE_HEIGHT, 0.0f);
    u32 u32Blows = 0;
    bool bHurt = false;
    f32 f32Lowest = RIDGE_HEIGHT;
    f32 f32Leftmost = places[0];
    for (u32 u32Frame = 0; u32Frame < 30 * 1000 / FRAME_MS; ++u32Frame)
    {
        RunAlive(1, spawned);
        if ((player.m_u32State & PLAYER_HURT) != 0 && !bHurt)
        {
            ++u32Blows;
            u32Place = (u32Place + 1) % std::size(places);
        }
        bHurt = (player.m_u32State & PLAYER_HURT) != 0;
        f32Lowest = std::min(f32Lowest, player.m_PathPos.y);
        f32Leftmost = std::min(f32Leftmost, player.m_PathPos.x);
        if (f32Lowest < RIDGE_HEIGHT - 20.0f || player.m_bDead)
        {
            SavePicture(BackBuffer(), "level-heights-ridge-thrown-off");
            break;
        }
        if (!bHurt && !player.m_bAirborne)
        {
            player.m_PathPos = D3DXVECTOR3(places[u32Place], RIDGE_HEIGHT, 0.0f);
        }
    }
    SavePicture(BackBuffer(), "level-heights-ridge");
    EXPECT_TRUE(spawned["ridge-snake"]);
    EXPECT_TRUE(spawned["ridge-birds"]);
    EXPECT_GE(u32Blows, 5u) << "the enemies attacked";
    EXPECT_FALSE(player.m_bDead);
    EXPECT_GE(f32Lowest, RIDGE_HEIGHT - 1.0f) << "thrown into the chasm, back to " << f32Leftmost;
    EXPECT_GT(f32Leftmost, RIDGE_START) << "thrown back off the ridge";
}

// The chasm's lift carries a player who waits on it at the shelf up above
// the lip at the ridge's edge: walking off at the top, the player steps
// over the lip and down onto the ridge.
TEST_F(LevelFramesTest, TheChasmsLiftCarriesAPlayerOverTheLipOntoTheRidge)
{
    m_Folder.WriteFile("Levels/heights/event_list.qs", "EventList no_events");
    std::filesystem::remove(m_Folder.Path() + "/Levels/heights/spawn_points.qs");
    g_Game.LoadLevel("heights", false);
    CPlayer& player = *GetPlayer();
    player.m_PathPos = D3DXVECTOR3(1530.0f, 145.0f, 0.0f);
    // Up at the lift's pace: a quarter of the way a second, once the player
    // stands on it.
    for (u32 u32Frame = 0; u32Frame < 400 && player.m_PathPos.y < 229.0f; ++u32Frame)
    {
        RunFrames(1);
    }
    EXPECT_GE(player.m_PathPos.y, 229.0f) << "carried up";
    Hold(ACTION_MOVE_RIGHT, 90);
    RunFrames(30);
    SavePicture(BackBuffer(), "level-heights-off-the-lift");
    EXPECT_GT(player.m_PathPos.x, 1600.0f);
    EXPECT_NEAR(player.m_PathPos.y, 200.0f, 0.5f) << "on the ridge";
}

// The fortress's keep: past the moat the camera keeps within the court and
// a player who dies there comes back outside it, until the boss is beaten.
TEST_F(LevelFramesTest, TheFortressLocksTheCourtUntilTheBossIsBeaten)
{
    g_Game.LoadLevel("fortress", false);
    std::map<std::string, bool> spawned;
    RunAlive(120, spawned);
    const f32 f32LevelLockMin = g_PlayerCamera.m_f32LockMin;
    GetPlayer()->m_PathPos = D3DXVECTOR3(680.0f, 65.0f, 0.0f);
    RunAlive(60, spawned);
    EXPECT_EQ(g_PlayerCamera.m_f32LockMin, 830.0f);
    EXPECT_TRUE(Level().m_bRespawnOutside);
    CSpawnPoint* pBoss = nullptr;
    FindAsset<CSpawnPoint>(g_AssetRegistry, "keep-boss", pBoss, true);
    ASSERT_EQ(pBoss->m_Alive.size(), 1u);
    CEnemy& boss = *pBoss->m_Alive.front();
    EXPECT_TRUE(boss.m_bBoss);
    EXPECT_TRUE(boss.m_bDeflectProjectiles);

    boss.m_f32StatHealth = 0.0f;
    for (int nFrame = 0; nFrame < 600 && g_PlayerCamera.m_f32LockMin == 830.0f; ++nFrame)
    {
        RunAlive(1, spawned);
    }
    EXPECT_EQ(g_PlayerCamera.m_f32LockMin, f32LevelLockMin) << "the court lets the camera go";
    EXPECT_FALSE(Level().m_bRespawnOutside);
}
// Walking away from the fortress's gate, the camera passes the tower behind
// it: faces of the walls far behind the way that the light does not reach
// still show their stone, never a black line from the top of the view down
// to the floor.
TEST_F(LevelFramesTest, TheWallsBehindTheFortressGateShowNoBlackLine)
{
    g_Game.LoadLevel("fortress", false);
    std::map<std::string, bool> spawned;
    for (const f32 f32Dist : {60.0f, 80.0f, 100.0f, 130.0f, 160.0f, 200.0f})
    {
        SCOPED_TRACE(f32Dist);
        GetPlayer()->m_PathPos = D3DXVECTOR3(f32Dist, 5.0f, 0.0f);
        RunAlive(60, spawned);
        const std::vector<D3DCOLOR> frame = BackBuffer();
        SavePicture(frame, "level-fortress-gate-" + std::to_string(static_cast<int>(f32Dist)));
        // The longest run of near-black pixels down from the top of the
        // view in any column (an enemy's dark outline stands lower down).
        u32 u32Longest = 0;
        for (u32 x = 0; x < WIDTH; ++x)
        {
            u32 y = 0;
            while (y < HEIGHT && Brightness(frame[y * WIDTH + x]) < 30.0f)
            {
                ++y;
            }
            u32Longest = std::max(u32Longest, y);
        }
        EXPECT_LT(u32Longest, 20u);
    }
}

// Walking away from the fortress's gate for a second and a half, along the
// curtain wall behind it, no column of the view stands apart from both its
// neighbours over a third of the view's height, as the edge of a face seen
// edge-on or a seam in the wall would: the stone shows whole, frame by
// frame.
TEST_F(LevelFramesTest, WalkingFromTheFortressGateTheWallShowsNoLineInAnyFrame)
{
    m_Folder.WriteFile("Levels/fortress/event_list.qs", "EventList no_events");
    std::filesystem::remove(m_Folder.Path() + "/Levels/fortress/spawn_points.qs");
    g_Game.LoadLevel("fortress", false);
    RunFrames(60);
    const CPlayer& player = *GetPlayer();
    const f32 f32Start = player.m_PathPos.x;
    LoneColumn worst = {0, 0};
    f32 f32WorstAt = 0.0f;
    std::vector<D3DCOLOR> worstFrame;
    // The way leads left: Left walks the player on along the path.
    g_Input.m_u8Actions[ACTION_MOVE_LEFT] = STATE_PRESSED;
    for (u32 u32Frame = 0; u32Frame < 1500 / FRAME_MS; ++u32Frame)
    {
        RunFrames(1);
        g_Input.m_u8Actions[ACTION_MOVE_LEFT] = STATE_HELD;
        const std::vector<D3DCOLOR> frame = BackBuffer();
        const LoneColumn column = MostApartColumn(frame);
        if (column.m_u32Rows > worst.m_u32Rows)
        {
            worst = column;
            f32WorstAt = player.m_PathPos.x;
            worstFrame = frame;
        }
    }
    g_Input.m_u8Actions[ACTION_MOVE_LEFT] = STATE_UP;
    EXPECT_GT(player.m_PathPos.x, f32Start + 90.0f) << "walked on from the gate";
    if (!worstFrame.empty())
    {
        SavePicture(worstFrame, "level-fortress-walk-from-the-gate");
    }
    EXPECT_LT(worst.m_u32Rows, HEIGHT / 3) << "column " << worst.m_u32X << " with the player at " << f32WorstAt;
}
} // namespace

// The demo level run by the game's own frame, with the player at its start
// and the player camera following it: entered through the level switch, 300
// frames of a 60 Hz clock, then a second more. The pictures are kept to
// be looked at; between the two, only what moves may change.

#include "DemoGameFixture.h"

#include "actors/DebugCamera.h"
#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "actors/Projectile.h"
#include "actors/ProjectileEmitter.h"
#include "app/Game.h"
#include "core/FrameTimer.h"
#include "core/Timer.h"
#include "display/Display.h"
#include "display/RenderStates.h"
#include "events/EventList.h"
#include "events/TTimer.h"
#include "graphics/Camera.h"
#include "graphics/CelShader.h"
#include "input/Input.h"
#include "input/StateByte.h"
#include "particles/Effect.h"
#include "particles/ParticleSystem.h"
#include "platform/d3d9/IDirect3DSurface9.h"
#include "platform/d3dx9/D3DX9.h"
#include "support/AllocationCounter.h"
#include "support/FakeTicks.h"
#include "support/MenuAssets.h"
#include "ui/EChangeLevel.h"
#include "ui/Menu.h"
#include "ui/MenuManager.h"
#include "world/Level.h"
#include "world/LevelObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr u32 WIDTH = 640;
constexpr u32 HEIGHT = 480;
constexpr D3DCOLOR CLEAR = 0x00323264u;

class DemoLevelFrameTest : public DemoGameFixture
{
protected:
    // Where the display object's bounding sphere lands on the screen, a few
    // pixels wider on every side.
    static RECT ScreenBox(CDisplayObject3D* pObject)
    {
        D3DXVECTOR3 centre;
        float fRadius = 0.0f;
        pObject->m_pMesh->GetBoundingSphere(&centre, &fRadius);
        D3DXVec3TransformCoord(&centre, &centre, &pObject->m_WorldMtx);
        return ScreenBox(centre, fRadius * pObject->m_fScale);
    }

    // Where a sphere of the world lands on the screen, a few pixels wider on
    // every side.
    static RECT ScreenBox(const D3DXVECTOR3& centre, float fRadius)
    {
        D3DXMATRIX viewProjection;
        D3DXMatrixMultiply(&viewProjection, g_pCamera->GetViewMatrix(), &g_ProjectionMat);
        D3DXVECTOR3 view;
        D3DXVec3TransformCoord(&view, &centre, g_pCamera->GetViewMatrix());
        D3DXVECTOR3 projected;
        D3DXVec3TransformCoord(&projected, &centre, &viewProjection);
        const float fX = (projected.x + 1.0f) * 0.5f * WIDTH;
        const float fY = (1.0f - projected.y) * 0.5f * HEIGHT;
        // The projection's x scale turns a radius at that depth into pixels.
        const float fPixels = fRadius * g_ProjectionMat._11 * 0.5f * WIDTH / view.z + 4.0f;
        return {static_cast<LONG>(fX - fPixels), static_cast<LONG>(fY - fPixels), static_cast<LONG>(fX + fPixels),
                static_cast<LONG>(fY + fPixels)};
    }

    // Where the player stands on the screen: the one figure of the demo's
    // first view that moves.
    std::vector<RECT> MovingBoxes() { return {ScreenBox(g_pPlayer)}; }

    // The colour the frame shows at a point of the world.
    static D3DCOLOR PixelAt(const std::vector<D3DCOLOR>& frame, const D3DXVECTOR3& world)
    {
        D3DXMATRIX viewProjection;
        D3DXMatrixMultiply(&viewProjection, g_pCamera->GetViewMatrix(), &g_ProjectionMat);
        D3DXVECTOR3 projected;
        D3DXVec3TransformCoord(&projected, &world, &viewProjection);
        const LONG x = static_cast<LONG>((projected.x + 1.0f) * 0.5f * WIDTH);
        const LONG y = static_cast<LONG>((1.0f - projected.y) * 0.5f * HEIGHT);
        EXPECT_TRUE(x >= 0 && x < static_cast<LONG>(WIDTH) && y >= 0 && y < static_cast<LONG>(HEIGHT)) << x << ", " << y;
        return x >= 0 && x < static_cast<LONG>(WIDTH) && y >= 0 && y < static_cast<LONG>(HEIGHT)
                   ? frame[static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)]
                   : 0u;
    }
};

struct Rgb
{
    int r, g, b;
};

Rgb Channels(D3DCOLOR pixel)
{
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

bool Inside(const RECT& box, u32 x, u32 y)
{
    return static_cast<LONG>(x) >= box.left && static_cast<LONG>(x) < box.right && static_cast<LONG>(y) >= box.top &&
           static_cast<LONG>(y) < box.bottom;
}

// Calls f(x, y, i) for every pixel i, at (x, y), that differs between the
// two pictures.
template <class F>
void ForEachChangedPixel(const std::vector<D3DCOLOR>& first, const std::vector<D3DCOLOR>& second, F f)
{
    for (u32 y = 0; y < HEIGHT; ++y)
    {
        for (u32 x = 0; x < WIDTH; ++x)
        {
            const size_t i = static_cast<size_t>(y) * WIDTH + x;
            if (first[i] != second[i])
            {
                f(x, y, i);
            }
        }
    }
}

struct Changes
{
    size_t m_Changed = 0;
    size_t m_Stray = 0; // outside every box
};

Changes CountChanges(const std::vector<D3DCOLOR>& first, const std::vector<D3DCOLOR>& second,
                     const std::vector<RECT>& boxes)
{
    Changes changes;
    ForEachChangedPixel(first, second, [&](u32 x, u32 y, size_t) {
        ++changes.m_Changed;
        const bool bInside =
            std::any_of(boxes.begin(), boxes.end(), [&](const RECT& box) { return Inside(box, x, y); });
        changes.m_Stray += bInside ? 0 : 1;
    });
    return changes;
}

TEST_F(DemoLevelFrameTest, TheDemoLevelRunsAndOnlyWhatMovesChanges)
{
    g_Game.LoadLevel("demo", false);
    ASSERT_NE(g_pCurrentLevel, nullptr);
    EXPECT_EQ(g_pCurrentLevel->m_Name, "demo");
    EXPECT_EQ(g_bLoadingLevel, 0);
    // The player stands on the path at the starting point (the path starts
    // at world x 10), facing along it.
    CPlayer& player = *GetPlayer();
    EXPECT_EQ(player.m_pPath, g_pCurrentLevel->m_pPath);
    EXPECT_EQ(player.m_PathPos, g_pCurrentLevel->m_StartingPoint);
    EXPECT_FLOAT_EQ(player.m_WorldMtx._41, 70.0f);
    EXPECT_FLOAT_EQ(player.m_Direction.x, 1.0f);
    RunFrames(300);
    const std::vector<D3DCOLOR> first = BackBuffer();
    SavePicture(first, "demo-level-300-frames");
    // The camera has come to rest on the player, in the middle of the view.
    const RECT playerBox = ScreenBox(g_pPlayer);
    EXPECT_NEAR((playerBox.left + playerBox.right) / 2, static_cast<LONG>(WIDTH / 2), 10);
    RunFrames(62); // a second: half the player's breath
    const std::vector<D3DCOLOR> second = BackBuffer();
    SavePicture(second, "demo-level-a-second-later");
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
    EXPECT_NEAR(g_pCurrentLevel->m_f32Time, 362 * FRAME_MS * 0.001f, 1e-3f);

    // The level covers the frame but for the clear colour above its sky.
    const size_t cleared = static_cast<size_t>(std::count_if(
        first.begin(), first.end(), [](D3DCOLOR pixel) { return (pixel & 0xFFFFFFu) == CLEAR; }));
    EXPECT_LT(cleared, first.size() / 4);

    const Changes changes = CountChanges(first, second, MovingBoxes());
    EXPECT_GT(changes.m_Changed, 0u) << "the player breathes";
    EXPECT_EQ(changes.m_Stray, 0u) << "nothing else changes";
}

// Running right along floor A: the player runs at its run speed, the camera
// keeps it in the middle while the course scrolls, and each foot kicks up
// dust as it comes down.
TEST_F(DemoLevelFrameTest, RunningTheFeetKickUpDustAndTheCameraKeepsThePlayerInTheMiddle)
{
    g_Game.LoadLevel("demo", false);
    RunFrames(60);
    CPlayer& player = *GetPlayer();
    g_Input.m_u8Actions[ACTION_MOVE_RIGHT] = 0x10;
    RunFrames(1);
    g_Input.m_u8Actions[ACTION_MOVE_RIGHT] = 0x11;
    u32 u32LeftSteps = 0;
    u32 u32RightSteps = 0;
    for (int nFrame = 0; nFrame < 90; ++nFrame)
    {
        RunFrames(1);
        u32LeftSteps += player.m_FootSteps.m_bStepLeft ? 1 : 0;
        u32RightSteps += player.m_FootSteps.m_bStepRight ? 1 : 0;
    }
    const std::vector<D3DCOLOR> running = BackBuffer();
    SavePicture(running, "demo-level-player-running");
    g_Input.m_u8Actions[ACTION_MOVE_RIGHT] = 0;
    EXPECT_TRUE(player.m_u32State & PLAYER_RUN);
    EXPECT_NEAR(player.m_Velocity.x, player.m_f32RunSpeed, 1e-3f);
    EXPECT_GT(player.m_PathPos.x, 150.0f);
    EXPECT_GE(u32LeftSteps, 2u);
    EXPECT_GE(u32RightSteps, 2u);
    const RECT playerBox = ScreenBox(g_pPlayer);
    EXPECT_NEAR((playerBox.left + playerBox.right) / 2, static_cast<LONG>(WIDTH / 2), 40);
}

// The pixels of the box at least 40 redder in the first picture than in the
// second.
size_t RedderIn(const std::vector<D3DCOLOR>& first, const std::vector<D3DCOLOR>& second, const RECT& box)
{
    size_t redder = 0;
    ForEachChangedPixel(first, second, [&](u32 x, u32 y, size_t i) {
        redder += Inside(box, x, y) && Channels(first[i]).r >= Channels(second[i]).r + 40 ? 1 : 0;
    });
    return redder;
}

// A hurt player flashes red while its hurt timer runs: a frame near the
// flash's height shows the figure redder than a frame after the timer has
// run out, where it stands in the same place and pose.
TEST_F(DemoLevelFrameTest, AHurtPlayerFlashesRedUntilItsHurtTimeIsOver)
{
    g_Game.LoadLevel("demo", false);
    RunFrames(300);
    CPlayer& player = *GetPlayer();
    player.m_f32HurtTimer = 1.5f;
    // The flash beats with the clock, some twelve times a second.
    RunFrames(1);
    for (int nFrame = 0; nFrame < 10 && player.m_Tint.r < 0.5f; ++nFrame)
    {
        RunFrames(1);
    }
    ASSERT_GE(player.m_Tint.r, 0.5f);
    const RECT box = ScreenBox(g_pPlayer);
    const std::vector<D3DCOLOR> flashing = BackBuffer();
    SavePicture(flashing, "demo-level-player-hurt");
    RunFrames(125); // a breath of two seconds: the same pose
    ASSERT_EQ(player.m_f32HurtTimer, 0.0f);
    const std::vector<D3DCOLOR> after = BackBuffer();
    SavePicture(after, "demo-level-player-no-longer-hurt");
    const size_t redder = RedderIn(flashing, after, box);
    const size_t lessRed = RedderIn(after, flashing, box);
    EXPECT_GT(redder, 100u);
    EXPECT_LT(lessRed, 10u);
}

// The demo course against the player's jumps: on floor C the block hanging
// 90 units up stops a double jump's head.
class DemoCourseJumpTest : public DemoLevelFrameTest
{
protected:
    // The player at rest on the course at the path x.
    CPlayer& PlaceAt(float fPathX, float fHeight)
    {
        g_Game.LoadLevel("demo", false);
        CPlayer& player = *GetPlayer();
        player.m_PathPos = D3DXVECTOR3(fPathX, fHeight, 0.0f);
        RunFrames(30);
        EXPECT_FALSE(player.m_bAirborne);
        return player;
    }

    // The action down for one frame and up again in the next.
    void Tap(Action action)
    {
        g_Input.m_u8Actions[action] = 0x10;
        RunFrames(1);
        g_Input.m_u8Actions[action] = 0;
        RunFrames(1);
    }

    void TearDown() override
    {
        std::fill(std::begin(g_Input.m_u8Actions), std::end(g_Input.m_u8Actions), u8(0));
        DemoLevelFrameTest::TearDown();
    }
};

TEST_F(DemoCourseJumpTest, UnderTheBlockADoubleJumpMeetsItsCeiling)
{
    CPlayer& player = PlaceAt(1190.0f, 20.0f);
    ASSERT_NEAR(player.m_PathPos.y, 20.0f, 0.1f) << "on floor C";
    Tap(ACTION_JUMP);
    RunFrames(12);
    Tap(ACTION_JUMP);
    bool bHitCeiling = false;
    float fHighest = player.m_PathPos.y;
    for (int nFrame = 0; nFrame < 90; ++nFrame)
    {
        RunFrames(1);
        bHitCeiling = bHitCeiling || player.m_bHitCeiling;
        fHighest = std::max(fHighest, player.m_PathPos.y);
    }
    EXPECT_TRUE(bHitCeiling);
    // Without the block a double jump rises some 70 units.
    EXPECT_LT(fHighest, 20.0f + 60.0f);
    EXPECT_GT(fHighest, 20.0f + 30.0f) << "a jump and a half";
    EXPECT_NEAR(player.m_PathPos.y, 20.0f, 0.1f) << "back on floor C";
}

// The menu that the death asks for leads back into the game: a lost life or
// a spent continue starts again, two seconds later, at the last respawn
// point behind the player, with the score and the star kind kept; after the
// last death the main menu's Start begins a new game in the demo. The
// player falls into the demo's gap from floor C, past the platform that
// waits at its other side.
struct DeathCase
{
    const char* m_pName;
    u32 m_u32Lives;
    u32 m_u32Continues;
    const char* m_pMenu;
    float m_fPathX; // where the player stands again
    u32 m_u32LivesAfter;
    u32 m_u32ContinuesAfter;
    bool m_bNewGame;
};

class DeathTest : public DemoLevelFrameTest, public testing::WithParamInterface<DeathCase>
{
protected:
    // Frames until the menu is the current one, at most u32Limit.
    void RunFramesUntilMenu(const char* pName, u32 u32Limit)
    {
        for (u32 i = 0; i < u32Limit && CurrentMenuName() != pName; ++i)
        {
            RunFrames(1);
        }
    }

    // Enter freshly pressed in one frame, held in the next, then let go.
    void PressEnter()
    {
        u8& enter = g_Input.m_Keyboard.m_u8State[MENU_KEY_ENTER];
        enter = STATE_PRESSED;
        RunFrames(1);
        enter = STATE_HELD;
        RunFrames(1);
        enter = STATE_UP;
    }
};

TEST_P(DeathTest, TheDeathsMenuLeadsBackIntoTheGame)
{
    const DeathCase& param = GetParam();
    g_Game.LoadLevel("demo", false);
    CPlayer& player = *GetPlayer();
    player.m_u32Lives = param.m_u32Lives;
    player.m_u32Continues = param.m_u32Continues;
    player.m_u32Score = 500;
    player.m_u32ShurikenKind = SHURIKEN_HOMING;
    player.m_PathPos = D3DXVECTOR3(1000.0f, 20.0f, 0.0f);
    RunFrames(30);
    ASSERT_FALSE(player.m_bAirborne) << "on floor C";
    EXPECT_EQ(CurrentMenuName(), "main-ingame");
    player.m_PathPos.x = 978.0f; // over the gap
    RunFramesUntilMenu(param.m_pMenu, 600);
    ASSERT_EQ(CurrentMenuName(), param.m_pMenu);
    EXPECT_TRUE(player.m_bDead);
    if (param.m_bNewGame)
    {
        RunFrames(30);
        EXPECT_TRUE(player.m_bDead) << "until Start is chosen";
        PressEnter();
    }
    RunFramesUntilMenu("main-ingame", 600);
    EXPECT_EQ(CurrentMenuName(), "main-ingame");
    EXPECT_FALSE(player.m_bDead) << "standing again";
    EXPECT_EQ(player.m_PathPos.x, param.m_fPathX);
    EXPECT_EQ(player.m_u32Lives, param.m_u32LivesAfter);
    EXPECT_EQ(player.m_u32Continues, param.m_u32ContinuesAfter);
    EXPECT_EQ(player.m_u32Score, param.m_bNewGame ? 0u : 500u);
    EXPECT_EQ(player.m_u32ShurikenKind, SHURIKEN_HOMING);
    RunFrames(30);
    EXPECT_FALSE(player.m_bDead);
    EXPECT_FALSE(player.m_bAirborne) << "on the ground it came back to";
}

INSTANTIATE_TEST_SUITE_P(
    Deaths, DeathTest,
    testing::Values(DeathCase{"ALostLifeStartsAgainAtTheRespawnPoint", 3, 3, "player-death", 650.0f, 2, 3, false},
                    DeathCase{"TheLastLifeSpendsAContinue", 0, 2, "continue", 650.0f, 3, 1, false},
                    DeathCase{"TheLastContinueStartsANewGame", 0, 0, "main", 60.0f, 3, 3, true}),
    [](const testing::TestParamInfo<DeathCase>& caseInfo) { return std::string(caseInfo.param.m_pName); });

// At the end wall the teleporter ends the demo: the player goes back to the
// start and the game holds under "level-done" until a choice there lets it
// run; "Again" starts the demo afresh. The way on shows before the player
// gets there: a lit doorway in a golden frame against the end wall.
TEST_F(DemoLevelFrameTest, TheEndWallsTeleporterHoldsTheGameUnderItsMenuUntilAgainIsChosen)
{
    g_Game.LoadLevel("demo", false);
    RunFrames(5);
    CPlayer& player = *GetPlayer();
    player.m_PathPos = D3DXVECTOR3(1680.0f, 85.0f, 0.0f);
    RunFrames(90);
    const std::vector<D3DCOLOR> door = BackBuffer();
    SavePicture(door, "demo-level-end-door");
    // The doorway glows a pale blue whatever the light; its frame is gold.
    const Rgb doorway = Channels(PixelAt(door, D3DXVECTOR3(1769.0f, 150.0f, 40.0f)));
    EXPECT_GT(doorway.b, 230) << doorway.r << " " << doorway.g << " " << doorway.b;
    EXPECT_GT(doorway.g, 200);
    const Rgb lintel = Channels(PixelAt(door, D3DXVECTOR3(1769.0f, 207.0f, 20.0f)));
    EXPECT_GT(lintel.r, 200) << lintel.r << " " << lintel.g << " " << lintel.b;
    EXPECT_LT(lintel.b, lintel.r - 80);

    player.m_PathPos = D3DXVECTOR3(1780.0f, 100.0f, 0.0f);
    RunFrames(2);
    EXPECT_EQ(CurrentMenuName(), "level-done");
    EXPECT_EQ(g_Game.m_u8PauseReasons, PAUSE_REASON_GAME);
    EXPECT_EQ(player.m_PathPos.x, 60.0f);
    const float f32Held = g_pCurrentLevel->m_f32Time;
    RunFrames(30);
    EXPECT_EQ(g_pCurrentLevel->m_f32Time, f32Held) << "the game holds";

    PressKey(MENU_KEY_DOWN);
    PressKey(MENU_KEY_ENTER, 1);
    RunFrames(2);
    EXPECT_EQ(CurrentMenuName(), "main-ingame");
    EXPECT_EQ(g_Game.m_u8PauseReasons, 0);
    EXPECT_EQ(player.m_PathPos.x, g_pCurrentLevel->m_StartingPoint.x);
    RunFrames(10);
    EXPECT_GT(g_pCurrentLevel->m_f32Time, 0.1f) << "the demo runs afresh";
}

// The pause menu and the end wall's "level-done" hold the game under them,
// and the Pause key, pressed once or twice, lets nothing run there: the
// level's time stands still. Leaving the menu lets the game run again.
TEST_F(DemoLevelFrameTest, AMenuThatHoldsTheGameKeepsHoldingItWhateverThePauseKeyDoes)
{
    struct HoldCase
    {
        const char* m_pMenu;
        std::function<void()> m_Open;
        std::function<void()> m_Leave;
    };
    const HoldCase cases[] = {
        {"pause", [this] { PressKey(MENU_KEY_ESCAPE); }, [this] { PressKey(MENU_KEY_ESCAPE); }},
        {"level-done", [] { GetPlayer()->m_PathPos = D3DXVECTOR3(1780.0f, 100.0f, 0.0f); },
         [this] {
             PressKey(MENU_KEY_DOWN);
             PressKey(MENU_KEY_ENTER, 1); // "Again"
         }},
    };
    for (const HoldCase& hold : cases)
    {
        SCOPED_TRACE(hold.m_pMenu);
        g_Game.LoadLevel("demo", false);
        RunFrames(30);
        hold.m_Open();
        RunFrames(3);
        ASSERT_EQ(CurrentMenuName(), hold.m_pMenu);
        CLevel& level = *g_pCurrentLevel;
        const f32 f32HeldTime = level.m_f32Time;
        for (int nPresses = 1; nPresses <= 2; ++nPresses)
        {
            g_Game.TogglePause();
            RunFrames(30);
            EXPECT_EQ(level.m_f32Time, f32HeldTime) << nPresses << " presses";
        }
        hold.m_Leave();
        RunFrames(2);
        EXPECT_EQ(CurrentMenuName(), "main-ingame");
        EXPECT_EQ(g_Game.m_u8PauseReasons, 0);
        const f32 f32LeftAt = g_pCurrentLevel->m_f32Time;
        RunFrames(10);
        EXPECT_GT(g_pCurrentLevel->m_f32Time, f32LeftAt) << "the game runs again";
    }
}

// While the debug camera shows the level, the player camera goes on
// following the player, and the light still falls from behind its eye.
TEST_F(DemoLevelFrameTest, ThePlayerCameraFollowsAndLightsWhileTheDebugCameraIsActive)
{
    g_Game.LoadLevel("demo", false);
    RunFrames(10);
    g_DebugCamera.CopyFromCamera(g_PlayerCamera);
    g_pCamera = &g_DebugCamera;
    GetPlayer()->m_PathPos = D3DXVECTOR3(300.0f, 40.0f, 0.0f);
    RunFrames(120);
    EXPECT_EQ(g_pCamera, &g_DebugCamera);
    EXPECT_NEAR(g_PlayerCamera.m_vLook.x, GetPlayer()->m_PathPos.x, 1.0f);
    D3DXVECTOR3 expected = -g_PlayerCamera.m_vViewVector;
    D3DXVec3Normalize(&expected, &expected);
    expected.y -= 0.25f;
    EXPECT_NEAR(g_Light.Direction.x, expected.x, 1e-5f);
    EXPECT_NEAR(g_Light.Direction.y, expected.y, 1e-5f);
    EXPECT_NEAR(g_Light.Direction.z, expected.z, 1e-5f);
}

// After a display-mode change the player's new controller plays what the
// player was doing: the run, the walk, or standing.
TEST_F(DemoLevelFrameTest, AfterADisplayModeChangeThePlayerAnimatesWhatItWasDoing)
{
    g_Game.LoadLevel("demo", false);
    RunFrames(10);
    CPlayer& player = *GetPlayer();
    const std::pair<u32, u32> cases[] = {{PLAYER_RUN, 2u}, {PLAYER_WALK, 1u}, {PLAYER_STAND, 0u}};
    for (const auto& [u32State, u32Set] : cases)
    {
        player.SetAnimation(5, 0.0f); // the jump
        player.m_u32State = u32State;
        g_Game.ChangeDisplayMode(g_Display.GetCurrentMode());
        EXPECT_NE(player.m_pAnimController, nullptr);
        EXPECT_EQ(player.m_u32AnimSet, u32Set) << u32State;
    }
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
}

// A full-screen mode that the screen does not offer cannot be had: the game
// goes on in its window, the frame as it was but for the figures, whose
// animations start again, and the log says why. Asking again changes
// nothing either.
TEST_F(DemoLevelFrameTest, AModeThatCannotBeHadLeavesTheFrameAsItWas)
{
    g_Game.LoadLevel("demo", false);
    ASSERT_NE(g_pCurrentLevel, nullptr);
    RunFrames(60);
    const std::vector<D3DCOLOR> before = BackBuffer();
    std::vector<RECT> moving = MovingBoxes();
    const DisplayMode unoffered = {1023, 767, 1, 0, 32, 70};
    for (int nTry = 1; nTry <= 2; ++nTry)
    {
        g_Game.ChangeDisplayMode(unoffered);
        EXPECT_TRUE(g_Display.m_bReady);
        const DisplayMode& mode = g_Display.GetCurrentMode();
        EXPECT_EQ(mode.Width, WIDTH);
        EXPECT_EQ(mode.Height, HEIGHT);
        EXPECT_FALSE(mode.FullScreen);

        g_Game.Draw(); // no time passes
        const std::vector<D3DCOLOR> after = BackBuffer();
        SavePicture(after, "demo-level-after-a-failed-mode-change");
        const std::vector<RECT> movedTo = MovingBoxes();
        moving.insert(moving.end(), movedTo.begin(), movedTo.end());
        EXPECT_EQ(CountChanges(before, after, moving).m_Stray, 0u) << "try " << nTry;
    }
    const std::string log = Log();
    EXPECT_NE(log.find("Full-screen mode 1023 x 767 at 70 Hz cannot be set, the display stays in 640 x 480"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
}

// A level object in the level's list shows its effects through the level's
// particle passes: its aura (a blue halo) drawn straight into the scene, an
// event effect (an orange cloud) through the particle target and its screen
// quad. Against the same frame without the object, only the object and its
// particles differ, and both colours are there.
TEST_F(DemoLevelFrameTest, AnObjectsEffectsShowThroughTheLevelsParticlePasses)
{
    g_Game.LoadLevel("demo", false);
    ASSERT_NE(g_pCurrentLevel, nullptr);
    CLevel& level = *g_pCurrentLevel;
    m_Folder.WriteFile("Scripts/Particles/halo.txt",
                       "Texture particle-dot FollowType SYSTEM MaxParticles 24 InitialAmount 24 EmitRate 0 "
                       "ParticleLifetime 1000 Initializer CPIPos Position Rand -30 30 Rand -30 30 Rand -30 30 "
                       "Initializer CPIColor Color 0.1 0.3 1 1 Initializer CPISize Size 12");
    m_Folder.WriteFile("Scripts/Particles/cloud.txt",
                       "Texture particle-dot FollowType SYSTEM MaxParticles 24 InitialAmount 24 EmitRate 0 "
                       "ParticleLifetime 1000 Initializer CPIPos Position Rand -15 15 Rand 30 60 Rand -15 15 "
                       "Initializer CPIColor Color 1 0.5 0.1 1 Initializer CPISize Size 12");
    m_Folder.WriteFile("Scripts/Particles/halo.fx.txt", "ParticleSystem halo");
    m_Folder.WriteFile("Scripts/Particles/cloud.fx.txt", "ParticleSystem cloud");
    m_Folder.WriteFile("Scripts/TestSystems.qs", "ParticleSystem halo halo.txt\nParticleSystem cloud cloud.txt\n");
    m_Folder.WriteFile("Scripts/TestEffects.qs", "EffectSystem halo halo.fx.txt\nEffectSystem cloud cloud.fx.txt\n");
    LoadAssetFile<CParticleSystem>("Scripts/TestSystems.qs", g_AssetRegistry);
    LoadAssetFile<CEffect>("Scripts/TestEffects.qs", g_AssetRegistry);
    LoadScript<CLevelObject>("LevelObject lamp\n{\n asset_type level\n GBoxMesh gem\n Movement False\n"
                             " PathPosition 180 70 0\n effect aura halo <center>\n effect damage cloud <center>\n}\n");
    CLevelObject* pLamp = Find<CLevelObject>("lamp");
    ASSERT_NE(pLamp, nullptr);
    pLamp->m_pPath = level.m_pPath;
    level.AddObject(pLamp);
    ASSERT_TRUE(pLamp->StartEventEffect(1, 1, true));
    RunFrames(30);
    ASSERT_TRUE(pLamp->m_Effects[9].m_bPlaying) << "the aura plays while the object lives";
    const std::vector<D3DCOLOR> with = BackBuffer();
    SavePicture(with, "demo-level-object-effects");
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
    // The same frame, time standing still, without the object.
    level.m_Objects.remove(pLamp);
    g_Game.Draw();
    const std::vector<D3DCOLOR> without = BackBuffer();

    const D3DXVECTOR3 centre(pLamp->m_CenterMatrix._41, pLamp->m_CenterMatrix._42, pLamp->m_CenterMatrix._43);
    const RECT reach = ScreenBox(centre + D3DXVECTOR3(0.0f, 20.0f, 0.0f), 80.0f);
    const RECT figure = ScreenBox(pLamp);
    size_t stray = 0;
    size_t blue = 0;
    size_t orange = 0;
    ForEachChangedPixel(with, without, [&](u32 x, u32 y, size_t i) {
        stray += Inside(reach, x, y) ? 0 : 1;
        if (Inside(figure, x, y))
        {
            return;
        }
        const Rgb a = Channels(with[i]);
        const Rgb b = Channels(without[i]);
        blue += (a.b - b.b > 40 && a.r - b.r < 20) ? 1 : 0;
        orange += (a.r - b.r > 40 && a.b - b.b < 20) ? 1 : 0;
    });
    EXPECT_EQ(stray, 0u) << "only the object and its particles differ";
    EXPECT_GT(blue, 100u) << "the aura's halo";
    EXPECT_GT(orange, 100u) << "the event effect's cloud";
}

// A stand-in owner (a plain level object) at the demo's start fires every
// demo emitter, each once facing right and once facing left. The frames at
// 0.3 s and 1 s are kept to be looked at: stars in flight with their
// trails, the fan of three sword waves, and the explosive star, which
// bounces and then blows up. Against the same frame without the shots,
// pixels change on both sides of the owner.
class DemoProjectilesFrameTest : public DemoLevelFrameTest
{
protected:
    // Shots of the level drawn and not: the pixels that they change, left
    // and right of the screen's middle.
    std::pair<size_t, size_t> ChangedBySides(const std::vector<D3DCOLOR>& with)
    {
        std::list<CLevelObject*>& objects = g_pCurrentLevel->m_Objects;
        std::list<CLevelObject*> shots;
        shots.swap(objects);
        g_Game.Draw();
        const std::vector<D3DCOLOR> without = BackBuffer();
        shots.swap(objects);
        size_t left = 0;
        size_t right = 0;
        ForEachChangedPixel(with, without, [&](u32 x, u32, size_t) { (x < WIDTH / 2 ? left : right) += 1; });
        return {left, right};
    }
};

TEST_F(DemoProjectilesFrameTest, EveryDemoEmitterFiresFromAStandInOwnerBothWays)
{
    g_Game.LoadLevel("demo", false);
    ASSERT_NE(g_pCurrentLevel, nullptr);
    CLevel& level = *g_pCurrentLevel;
    // The shots meet no player on their way: the camera keeps looking at
    // the player's place at the start, but the frame and the level leave
    // the player out.
    g_pPlayer = nullptr;
    RunFrames(60); // the delays have passed since the clock started
    // Near the start, in the middle of the start camera's view.
    CLevelObject owner;
    owner.m_pPath = level.m_pPath;
    owner.m_PathPos = level.m_StartingPoint + D3DXVECTOR3(180.0f, 0.0f, 0.0f);
    const char* const names[] = {"shuriken-wave", "shuriken-laser", "shuriken-homing", "shuriken-explosive",
                                 "slash-0",       "slash-1",        "slash-2",         "slash-3"};
    const size_t listed = level.m_Objects.size();
    std::vector<CProjectileEmitter> emitters;
    emitters.reserve(2 * std::size(names));
    for (const char* pName : names)
    {
        CProjectileEmitter* pEmitter = Find<CProjectileEmitter>(pName);
        ASSERT_NE(pEmitter, nullptr) << pName;
        emitters.push_back(*pEmitter); // facing right
        emitters.push_back(*pEmitter); // facing left
    }
    for (size_t i = 0; i < emitters.size(); ++i)
    {
        owner.m_bFlipped = static_cast<u8>(i % 2);
        emitters[i].Update(owner, nullptr, 0.0f);
    }
    // 1 + 1 + 1 + 1 + 1 + 2 + 3 + 3 shots each way.
    EXPECT_EQ(level.m_Objects.size(), listed + 2u * 13u);
    const CProjectileEmitter& fan = emitters[2 * 6];
    EXPECT_GT(fan.m_Pool[0].m_Velocity.y, 0.0f);
    EXPECT_EQ(fan.m_Pool[1].m_Velocity.y, 0.0f);
    EXPECT_LT(fan.m_Pool[2].m_Velocity.y, 0.0f);

    RunFrames(19);
    const std::vector<D3DCOLOR> early = BackBuffer();
    SavePicture(early, "demo-projectiles-0.3-seconds");
    const auto [earlyLeft, earlyRight] = ChangedBySides(early);
    EXPECT_GT(earlyLeft, 200u) << "shots fired facing left";
    EXPECT_GT(earlyRight, 200u) << "shots fired facing right";
    const CProjectile& explosive = emitters[2 * 3].m_Pool[0];
    EXPECT_FALSE(explosive.m_bInFinalStage) << "still bouncing";

    RunFrames(44);
    const std::vector<D3DCOLOR> late = BackBuffer();
    SavePicture(late, "demo-projectiles-1-second");
    EXPECT_TRUE(explosive.m_bInFinalStage || explosive.m_bDead) << "blown up";
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
    level.m_Objects.remove_if([](const CLevelObject* pObject) { return pObject->m_eType == LEVEL_OBJECT_PROJECTILE; });
}
// The next level after a game over starts a new game; one after a death
// with lives left goes on with what the player had.
TEST_F(DemoLevelFrameTest, TheLevelAfterAGameOverStartsWithThreeLivesThreeContinuesAndNoScore)
{
    g_Game.LoadLevel("demo", false);
    CPlayer& player = *GetPlayer();
    player.m_u32Score = 1200;
    player.m_u32Lives = 2;
    player.Die();
    g_Game.LoadLevel("demo", false);
    EXPECT_EQ(player.m_u32Lives, 1u);
    EXPECT_EQ(player.m_u32Continues, 3u);
    EXPECT_EQ(player.m_u32Score, 1200u);

    player.m_u32Lives = 0;
    player.m_u32Continues = 0;
    player.Die(); // the game is over
    g_Game.LoadLevel("demo", false);
    EXPECT_EQ(player.m_u32Lives, 3u);
    EXPECT_EQ(player.m_u32Continues, 3u);
    EXPECT_EQ(player.m_u32Score, 0u);
}

// The demo with the events of its own list.
class DemoLevelEventsFrameTest : public DemoLevelFrameTest
{
protected:
    DemoLevelEventsFrameTest() { m_bDemoEvents = true; }
};

// A level's own list changes the level from inside its update: the list
// stops its walk over the events it let go, and the next level runs. A
// reload starts the level afresh under its own name, its list read again.
TEST_F(DemoLevelEventsFrameTest, ALevelsOwnListChangesTheLevelAndReloadsItFromInsideItsUpdate)
{
    g_Game.LoadLevel("heights", false);
    CPlayer& player = *GetPlayer();
    player.m_PathPos = D3DXVECTOR3(2450.0f, 300.0f, 0.0f); // the summit's far end
    RunFrames(1);
    ASSERT_EQ(g_pCurrentLevel->m_Name, "fortress");
    EXPECT_EQ(g_bLoadingLevel, 0);
    RunFrames(30);
    CLevel& fortress = *g_pCurrentLevel;
    EXPECT_NEAR(player.m_PathPos.x, fortress.m_StartingPoint.x, 1e-3f);
    const size_t uFortressEvents = fortress.m_EventList.m_Events.size();

    auto* pReload = new CEChangeLevel;
    pReload->m_bReload = true;
    pReload->m_pStartTrigger = new CTTimer;
    pReload->m_pOwner = &fortress.m_EventList;
    fortress.m_EventList.m_Events.push_back(pReload);
    player.m_PathPos.x = 200.0f;
    RunFrames(1);
    EXPECT_EQ(g_pCurrentLevel, &fortress);
    EXPECT_NEAR(player.m_PathPos.x, fortress.m_StartingPoint.x, 1e-3f) << "at the start again";
    EXPECT_EQ(fortress.m_EventList.m_Events.size(), uFortressEvents) << "the list as its file has it";
    RunFrames(30);
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
}
// The device builds the program of each kind of draw the first time it
// meets it, and the GL driver builds code of its own for each program
// under each combination of states it is drawn with (llvmpipe compiles it,
// allocating as it goes): a stutter in play. The demo's are built while it
// loads: from its second frame on, no frame of its opening flight over the
// course, which brings the items into view, nor of the play after it, in
// which the player's first stars spark and glow, builds a program or
// allocates.
TEST_F(DemoLevelEventsFrameTest, PlayingTheDemoBuildsNothingAfterItsFirstFrame)
{
    g_Game.LoadLevel("demo", false);
    RunFrames(1);
    const IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    const UINT u32Built = pDevice->GetCompiledProgramCount();
    CFrameAllocationTally tally(1);
    const auto frames = [this, &tally](u32 u32Frames) {
        for (u32 i = 0; i < u32Frames; ++i)
        {
            tally.Count([this] { RunFrames(1); });
        }
    };
    while (g_pCurrentLevel->m_bSpectate && tally.m_nFrame < 1000)
    {
        frames(1);
    }
    EXPECT_FALSE(g_pCurrentLevel->m_bSpectate) << "the flight let the player go";
    frames(60); // the camera back on the player
    size_t shots = 0;
    for (int i = 0; i < 4; ++i)
    {
        // A star leaves the hand once the press is held.
        g_Input.m_u8Actions[ACTION_ATTACK_SHURIKEN] = STATE_PRESSED;
        frames(1);
        g_Input.m_u8Actions[ACTION_ATTACK_SHURIKEN] = STATE_HELD;
        frames(1);
        g_Input.m_u8Actions[ACTION_ATTACK_SHURIKEN] = STATE_UP;
        frames(3);
        const std::list<CLevelObject*>& objects = g_pCurrentLevel->m_Objects;
        shots += static_cast<size_t>(std::count_if(objects.begin(), objects.end(), [](const CLevelObject* pObject) {
            return pObject->m_eType == LEVEL_OBJECT_PROJECTILE && !pObject->m_bDead;
        }));
        frames(20);
    }
    EXPECT_GT(shots, 0u) << "the player threw";
    EXPECT_EQ(pDevice->GetCompiledProgramCount(), u32Built);
    EXPECT_EQ(tally.m_u64Allocations, 0u) << "the first in frame " << tally.m_nFirstAllocating << " of "
                                          << tally.m_nFrame;
}

// On floor D the camera scrolls on by itself after the arrival's pause:
// a player who stands still there stays in view, its feet clear of the
// view's edge, until the camera takes up following it again.
TEST_F(DemoLevelEventsFrameTest, FloorDsScrollNeverLeavesAPlayerWhoStandsStill)
{
    g_Game.LoadLevel("demo", false);
    RunFrames(250); // past the fly-by
    CPlayer& player = *GetPlayer();
    // On floor D short of the scroll, the camera come after the player;
    // then a step on.
    player.m_PathPos = D3DXVECTOR3(1400.0f, 85.0f, 0.0f);
    RunFrames(90);
    player.m_PathPos.x = 1425.0f;
    for (u32 u32Landing = 0; u32Landing < 60 && g_PlayerCamera.m_u32Mode != PLAYER_CAMERA_SCROLL; ++u32Landing)
    {
        RunFrames(1);
    }
    ASSERT_EQ(g_PlayerCamera.m_u32Mode, PLAYER_CAMERA_SCROLL);
    const f32 f32Standing = player.m_PathPos.x;
    const ScrollWatch watch = WatchTheScroll(1500);
    SavePicture(BackBuffer(), "demo-level-floor-d-scroll-over");
    EXPECT_EQ(g_PlayerCamera.m_u32Mode, PLAYER_CAMERA_FOLLOW);
    EXPECT_NEAR(watch.m_u32Frames * FRAME_MS * 0.001f, 4.5f, 0.1f) << "two and a half seconds after the two seconds' pause";
    EXPECT_GT(watch.m_f32Leftmost, -0.9f);
    EXPECT_NEAR(player.m_PathPos.x, f32Standing, 1.0f);
    RunFrames(2);
    EXPECT_FALSE(player.m_bKeepOnScreen) << "the player is free to leave the view";
}
} // namespace

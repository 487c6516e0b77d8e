// The player in the running program: the real executable in a copy of the
// staged run folder, on an X server of its own, steered with the keys of
// the demo's configuration (arrows to move, D to jump, A for the sword, S
// for a star; Shift and Ctrl step the weapons, C switches the camera) and
// the mouse wheel. Every step leaves a screenshot (Alt+S), copied to the
// build's screenshot folder to be looked at; what the pixels and the log
// tell is checked. Alt+D and Alt+S press D and S as well: the player jumps
// at the one and throws a star at the other, after the picture was taken.

#include "app/ChildProcess.h"
#include "app/RealClockTurn.h"
#include "app/StartedGame.h"
#include "app/VirtualDisplay.h"
#include "core/Types.h"
#include "support/ImageBytes.h"
#include "support/PngFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace
{
using namespace std::chrono_literals;

constexpr auto FILE_TIMEOUT = 20s;
constexpr auto EXIT_TIMEOUT = 60s;
constexpr u32 WIDTH = 640;
constexpr u32 HEIGHT = 480;
// The frames from a skip of the wheel until the game stands still under a
// pause it sets off: the frame that reads the wheel moves the player, the
// next one's events see it there and pause, and the one after that is the
// first drawn wholly paused; one more for the wheel's turn still on its way.
constexpr int FRAMES_TO_FREEZE = 4;
// The frames from a jump's key going down until the player has risen.
constexpr int FRAMES_A_JUMP_SHOWS_IN = 6;

struct Rgb
{
    int r, g, b;
};

Rgb Channels(u32 u32Argb)
{
    return {static_cast<int>((u32Argb >> 16) & 0xFF), static_cast<int>((u32Argb >> 8) & 0xFF),
            static_cast<int>(u32Argb & 0xFF)};
}

// The player's shirt, a clear blue that nothing else of the demo shows.
// Every box of the figure has a dark line round its faces, so that seen from
// the side, mid-stride, the shirt shows only three or four dozen pixels at
// 640 x 480: more than SHIRT_SHOWN of them in a part of the picture mean the
// player is there.
constexpr size_t SHIRT_SHOWN = 24;

bool IsShirt(u32 u32Argb)
{
    const Rgb c = Channels(u32Argb);
    return c.b > 120 && c.b > c.r + 80 && c.b > c.g + 30;
}

// The menus' white letters.
bool IsWhite(u32 u32Argb)
{
    const Rgb c = Channels(u32Argb);
    return c.r > 230 && c.g > 230 && c.b > 230;
}

// Pixels of the rectangle [left, right) x [top, bottom) that pass the test.
template <class F>
size_t CountIn(const CPng& picture, u32 u32Left, u32 u32Top, u32 u32Right, u32 u32Bottom, F test)
{
    size_t count = 0;
    for (u32 y = u32Top; y < u32Bottom && y < picture.m_u32Height; ++y)
    {
        for (u32 x = u32Left; x < u32Right && x < picture.m_u32Width; ++x)
        {
            count += test(picture.m_Argb[static_cast<size_t>(y) * picture.m_u32Width + x]) ? 1 : 0;
        }
    }
    return count;
}

// The shirt's pixels in the middle of the frame, where the camera keeps the
// player.
size_t ShirtNearCentre(const CPng& picture)
{
    return CountIn(picture, WIDTH / 3, HEIGHT / 4, WIDTH * 2 / 3, HEIGHT * 3 / 4, IsShirt);
}

// Pixels that differ between two pictures of the same size, in a rectangle.
size_t Changed(const CPng& a, const CPng& b, u32 u32Left = 0, u32 u32Top = 0, u32 u32Right = WIDTH,
               u32 u32Bottom = HEIGHT)
{
    if (a.m_Argb.size() != b.m_Argb.size())
    {
        return a.m_Argb.size() + b.m_Argb.size();
    }
    size_t count = 0;
    for (u32 y = u32Top; y < u32Bottom && y < a.m_u32Height; ++y)
    {
        for (u32 x = u32Left; x < u32Right && x < a.m_u32Width; ++x)
        {
            const size_t i = static_cast<size_t>(y) * a.m_u32Width + x;
            count += (a.m_Argb[i] & 0xFFFFFF) != (b.m_Argb[i] & 0xFFFFFF) ? 1 : 0;
        }
    }
    return count;
}

class PlayerProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
        {
            GTEST_SKIP() << "whole-program tests run where there is a display";
        }
        CopyRunFolder(m_Dir.Path());
        if (!m_bDemoEvents)
        {
            m_Dir.WriteFile("Levels/demo/event_list.qs", "EventList no_events");
        }
        ASSERT_TRUE(m_Display.IsRunning());
        ASSERT_NO_FATAL_FAILURE(Launch());
        if (EntersTheDemo())
        {
            ASSERT_NO_FATAL_FAILURE(StartTheDemo());
        }
    }

    void TearDown() override
    {
        if (m_Window)
        {
            Close();
        }
    }

    // The tests of the menus stay in the main menu the game opens on.
    virtual bool EntersTheDemo() const { return true; }

    // The game started in the folder, its main menu up and its window
    // focused.
    void Launch()
    {
        ASSERT_TRUE(m_Game.Start({GAME_EXECUTABLE}, EnvironmentWith("DISPLAY", m_Display.Name()), m_Dir.Path(),
                                 m_Dir.Path() + "/stdout.txt", m_Dir.Path() + "/stderr.txt"));
        m_Window = m_Display.WaitForWindow(m_Game.Pid());
        ASSERT_NE(m_Window, 0u) << m_Dir.ReadFile("stderr.txt");
        ASSERT_TRUE(m_Display.WaitForFrame(m_Window, 50, 50, 100)) << m_Dir.ReadFile("stderr.txt");
        // The main menu's panel fades in.
        Wait(800ms);
    }

    // Enter on Start plays the main menu's exit sequence and loads the demo
    // level, which takes what the machine makes of it; once the level is
    // shown the frame settles: the level's fly-by ends and the camera stands
    // on the player.
    void StartTheDemo()
    {
        Hold("Return", 200ms);
        ASSERT_TRUE(ShowsTheHud(Await("level-shown", ShowsTheHud))) << m_Dir.ReadFile("stderr.txt");
        Wait(m_SettleTime);
    }

    // The teleporter's menu over the level: "Well done!".
    static bool ShowsWellDone(const CPng& picture)
    {
        return CountIn(picture, 220, 140, 420, 185, IsWhite) > 150u;
    }

    // A level is played, not the menus: the HUD's first life is drawn.
    static bool ShowsTheHud(const CPng& picture)
    {
        return CountIn(picture, 5, 8, 30, 30, [](u32 c) { return (c & 0xFFFFFF) == 0x40C048u; }) > 20u;
    }

    // The window closed as the window manager closes it; the game ends well.
    void Close()
    {
        EXPECT_TRUE(m_Display.RequestClose(m_Window));
        EXPECT_EQ(m_Game.Wait(EXIT_TIMEOUT), 0) << m_Dir.ReadFile("stderr.txt");
        m_Window = 0;
    }

    // The window's picture after each frame the game draws until one shows
    // what is awaited, with a generous time for a busy machine, kept in the
    // screenshot folder as Shot keeps its pictures; the last one taken. The
    // game sees nothing of it, where Alt+S would throw a star.
    CPng Await(const std::string& name, const std::function<bool(const CPng&)>& awaited)
    {
        const CPng picture = m_Display.WaitForPicture(m_Window, awaited);
        if (!picture.m_Argb.empty())
        {
            std::filesystem::create_directories(ScreenshotFolder());
            const std::string png = EncodePng(RgbaPng(picture.m_u32Width, picture.m_u32Height, picture.m_Argb));
            std::ofstream(ScreenshotFolder() / (m_Prefix + "awaited-" + name + ".png"), std::ios::binary) << png;
        }
        return picture;
    }

    // The window's picture as it is, kept as Await keeps it.
    CPng Look(const std::string& name)
    {
        return Await(name, [](const CPng&) { return true; });
    }

    static std::filesystem::path ScreenshotFolder()
    {
        return std::filesystem::path(GAME_RUN_DIR).parent_path() / "screenshots";
    }

    // Alt+S, and the picture once the game has written it whole, kept in
    // the screenshot folder under the test's prefix, its number and the
    // name.
    CPng Shot(const std::string& name, u32 u32Width = WIDTH)
    {
        char fileName[16];
        std::snprintf(fileName, sizeof(fileName), "shot%03u.png", m_u32Shots);
        char number[8];
        std::snprintf(number, sizeof(number), "%02u-", m_u32Shots++);
        EXPECT_TRUE(m_Display.SendKeys("alt+s"));
        const std::string path = m_Dir.Path() + "/" + fileName;
        CPng picture;
        const auto deadline = std::chrono::steady_clock::now() + FILE_TIMEOUT;
        while (!ReadPng(path, &picture) && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(50ms);
        }
        EXPECT_EQ(picture.m_u32Width, u32Width) << name << "\n" << m_Dir.ReadFile("stderr.txt");
        const std::filesystem::path folder = ScreenshotFolder();
        std::filesystem::create_directories(folder);
        std::error_code error;
        std::filesystem::copy_file(path, folder / (m_Prefix + number + name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, error);
        return picture;
    }

    void Keys(const std::string& keys) { EXPECT_TRUE(m_Display.SendKeys(keys)) << keys; }
    // The keys held down until the window shows what the press does, then
    // let go; the picture that showed it. A jump or a star is soon over in
    // the frames of a busy machine: a press held for frames counted first
    // could see it end before it is looked for.
    CPng PressUntil(const std::string& keys, const std::string& name,
                    const std::function<bool(const CPng&)>& awaited)
    {
        EXPECT_TRUE(m_Display.KeyDown(keys)) << keys;
        const CPng picture = Await(name, awaited);
        EXPECT_TRUE(m_Display.KeyUp(keys)) << keys;
        return picture;
    }

    // A press the game sees down in a frame or two, however slow its frames
    // are.
    void Press(const std::string& keys) { Hold(keys, 100ms); }
    // Presses with a moment after each for a menu to act on it.
    void PressInMenu(const std::string& keys, int nTimes = 1)
    {
        for (int i = 0; i < nTimes; ++i)
        {
            Hold(keys, 150ms);
            // However slow the frames, the game reads the key let go before
            // the next press, which would be no fresh press to it otherwise.
            EXPECT_TRUE(m_Display.WaitForFrames(m_Window, CVirtualDisplay::FRAMES_A_KEY_TAKES)) << keys;
            Wait(150ms);
        }
    }
    void Hold(const std::string& keys, std::chrono::milliseconds duration)
    {
        EXPECT_TRUE(m_Display.HoldKeys(m_Window, keys, duration)) << keys;
    }

    static void Wait(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

    // The frame settles before a test begins: the level's fly-by of a
    // second and a half ends, and the camera stands on the player.
    std::chrono::milliseconds m_SettleTime = 2500ms;
    // Without them the demo runs with a list of no events: no fly-by, no
    // locked arena, no pause and no way on to the tiny level.
    bool m_bDemoEvents = true;
    // First, so that it is let go only once the game and its display are.
    CRealClockTurn m_Turn;
    CTempDir m_Dir;
    CVirtualDisplay m_Display{1024, 768};
    CChildProcess m_Game;
    unsigned long m_Window = 0;
    u32 m_u32Shots = 0;
    std::string m_Prefix = "play-";
};

// The demo with a list of no events: the player's moves and the course
// itself, without the level's scripts, which hold the camera in the arena
// when a knock or a fall takes the player there and change to the tiny
// level before the end wall. LevelWalkProcessTest walks those.
class PlainDemoProcessTest : public PlayerProcessTest
{
protected:
    PlainDemoProcessTest()
    {
        m_bDemoEvents = false;
        m_SettleTime = 1500ms;
    }
};

TEST_F(PlainDemoProcessTest, RunsJumpsThrowsEachStarSlashesAtEachLevelCrouchesAndLooksAroundWithTheDebugCamera)
{
    m_Prefix = "play-moves-";
    const CPng atStart = Shot("start");
    EXPECT_GT(ShirtNearCentre(atStart), SHIRT_SHOWN) << "the player stands in the middle of the frame";
    // Past the items of floor A, which would change the weapons, to the
    // open floor B.
    ASSERT_TRUE(m_Display.TurnWheel(m_Window, 3));
    Wait(1500ms);
    const CPng start = Shot("floor-b");

    // Running right: the course scrolls by under the player, who stays in
    // the middle, and dust puffs at its feet.
    ASSERT_TRUE(m_Display.KeyDown("Right"));
    Wait(700ms);
    const CPng running = Shot("running");
    Wait(200ms);
    ASSERT_TRUE(m_Display.KeyUp("Right"));
    EXPECT_GT(ShirtNearCentre(running), SHIRT_SHOWN);
    EXPECT_GT(Changed(start, running, 0, 0, WIDTH, HEIGHT / 4), 1000u) << "the course scrolls";

    Wait(600ms);
    const CPng standing = Shot("standing");
    Press("d");
    Wait(250ms);
    const CPng jump = Shot("jump");
    Wait(1200ms);
    Press("d");
    Wait(200ms);
    Press("d");
    Wait(250ms);
    const CPng doubleJump = Shot("double-jump");
    // Higher up, the player is seen higher on the screen than when standing;
    // with the camera following, at least its figure moved.
    EXPECT_GT(Changed(standing, jump, WIDTH / 3, 0, WIDTH * 2 / 3, HEIGHT), 300u);
    EXPECT_GT(Changed(standing, doubleJump, WIDTH / 3, 0, WIDTH * 2 / 3, HEIGHT), 300u);
    Wait(1200ms);

    // A star of each kind, Shift stepping from one to the next; each flies
    // off to the right of the player.
    const char* const kinds[] = {"wave", "laser", "homing", "explosive"};
    for (int nKind = 0; nKind < 4; ++nKind)
    {
        if (nKind > 0)
        {
            Keys("shift");
        }
        Wait(300ms);
        const CPng before = Shot(std::string("before-star-") + kinds[nKind]);
        Wait(700ms); // the star that Alt+S threw has gone
        Press("s");
        Wait(nKind == 1 ? 80ms : 150ms);
        const CPng star = Shot(std::string("star-") + kinds[nKind]);
        EXPECT_GT(Changed(before, star, WIDTH / 2, 0, WIDTH, HEIGHT), 150u) << kinds[nKind];
    }
    Keys("shift"); // back to the wave star
    Wait(1500ms);

    // Holding S throws wave stars in a fan: 0, -10, 0 and +10 degrees.
    // The picture is taken as the key is let go: Alt+S cannot press S while
    // it is down.
    ASSERT_TRUE(m_Display.KeyDown("s"));
    Wait(1100ms);
    ASSERT_TRUE(m_Display.KeyUp("s"));
    Shot("wave-fan");
    Wait(1500ms);

    // Aims in the air: up, up and forward, and down.
    const struct
    {
        const char* m_pName;
        const char* m_pKeys;
    } aims[] = {{"aim-up", "Up"}, {"aim-up-forward", "Up+Right"}, {"aim-down", "Down"}};
    for (const auto& aim : aims)
    {
        Press("d");
        Wait(120ms);
        ASSERT_TRUE(m_Display.KeyDown(aim.m_pKeys));
        Press("s");
        Wait(120ms);
        Shot(aim.m_pName);
        ASSERT_TRUE(m_Display.KeyUp(aim.m_pKeys));
        Wait(1500ms);
    }

    // The sword at each level, Ctrl stepping from one to the next: the
    // slash sends more waves at each level.
    for (int nLevel = 0; nLevel < 4; ++nLevel)
    {
        if (nLevel > 0)
        {
            Keys("ctrl");
        }
        Wait(600ms);
        Press("a");
        Wait(120ms);
        Shot("slash-" + std::to_string(nLevel));
        Wait(600ms);
    }

    ASSERT_TRUE(m_Display.KeyDown("Down"));
    Wait(500ms);
    const CPng crouching = Shot("crouching");
    ASSERT_TRUE(m_Display.KeyUp("Down"));
    EXPECT_GT(ShirtNearCentre(crouching), 20u);
    Wait(1200ms);

    // C hands the view to the debug camera, which keypad 8 lifts; C again
    // gives it back to the player camera, which never stopped following.
    const CPng before = Shot("before-debug-camera");
    Keys("c");
    Hold("KP_8", 800ms);
    const CPng lifted = Shot("debug-camera");
    Keys("c");
    Wait(300ms);
    const CPng back = Shot("player-camera-again");
    EXPECT_GT(Changed(before, lifted), 20000u) << "the debug camera moved up";
    EXPECT_LT(Changed(before, back), Changed(before, lifted)) << "the player camera's view again";
    EXPECT_GT(ShirtNearCentre(back), 20u);
    EXPECT_EQ(m_Dir.ReadFile("log.txt").find("Error"), std::string::npos) << m_Dir.ReadFile("log.txt");
}

TEST_F(PlayerProcessTest, TheWheelSkipsAlongThePathAndAFallIntoTheGapStartsAgainAtTheRespawnPoint)
{
    m_Prefix = "play-wheel-";
    Keys("alt+d"); // the debug lines; the player jumps
    Wait(1200ms);
    CPng previous = Shot("wheel-0");
    // Each notch skips 200 units ahead onto ground: path x 260, 460, 660, 860.
    for (int nNotch = 1; nNotch <= 4; ++nNotch)
    {
        ASSERT_TRUE(m_Display.TurnWheel(m_Window, 1));
        Wait(1200ms);
        const CPng skipped = Shot("wheel-" + std::to_string(60 + 200 * nNotch));
        EXPECT_GT(ShirtNearCentre(skipped), SHIRT_SHOWN) << nNotch;
        EXPECT_GT(Changed(previous, skipped, 0, 240, 200, 320), 20u) << "the position lines change " << nNotch;
        EXPECT_GT(Changed(previous, skipped, 0, 0, WIDTH, HEIGHT / 4), 1000u) << "the course moves " << nNotch;
        previous = skipped;
    }
    // One more notch crosses the gap to floor C, at 1060. A platform waits
    // at the gap's near side to ferry the player across; running back left
    // off floor C drops through the stretch it leaves open, below the
    // course, which costs a life: the death's menu shows "Ouch!" and the
    // lives left over the course, and two seconds later the player stands
    // again at the respawn point at 650, on floor B.
    ASSERT_TRUE(m_Display.TurnWheel(m_Window, 1));
    Wait(1200ms);
    const CPng beforeGap = Shot("floor-c");
    // The HUD's third head, which the lost life takes away.
    const auto thirdLife = [](const CPng& picture) {
        return CountIn(picture, 55, 8, 80, 30, [](u32 c) {
            const Rgb rgb = Channels(c);
            return rgb.g > 150 && rgb.r < 120 && rgb.b < 120;
        });
    };
    ASSERT_GT(thirdLife(beforeGap), 20u);
    const auto Ouch = [](const CPng& picture) { return CountIn(picture, 250, 170, 400, 220, IsWhite) > 150u; };
    ASSERT_TRUE(m_Display.KeyDown("Left"));
    bool bDied = false;
    for (int nShot = 0; nShot < 20 && !bDied; ++nShot)
    {
        Wait(200ms);
        bDied = thirdLife(Shot("death")) == 0u;
    }
    ASSERT_TRUE(m_Display.KeyUp("Left"));
    ASSERT_TRUE(bDied);
    EXPECT_TRUE(Ouch(Await("death-menu", Ouch))) << "\"Ouch!\"";
    // The menu's two seconds are the game's frame time, which runs slow on
    // a busy machine: look until the player stands in the middle again.
    const CPng respawned = Await("respawned", [&](const CPng& picture) {
        return !Ouch(picture) && ShirtNearCentre(picture) > SHIRT_SHOWN && Changed(beforeGap, picture, 0, 240, 200, 320) > 20u;
    });
    Shot("respawned");
    EXPECT_GT(ShirtNearCentre(respawned), SHIRT_SHOWN);
    EXPECT_GT(Changed(beforeGap, respawned, 0, 240, 200, 320), 20u) << "another position";
}

// The level keys in both levels: Alt+Y starts the level again with the
// player where it stood, Alt+R reads the level again, Alt+N steps
// to "tiny" and on through the levels back to the demo; keys pressed while
// "tiny" is read are dropped. Then
// ten Alt+Enter while the player runs and slashes: the figure, its sword
// trail and its dust go on after each device reset.
TEST_F(PlayerProcessTest, TheLevelKeysInBothLevelsAndTenModeChangesMidSlashWhileRunning)
{
    m_Prefix = "level-keys-";
    ASSERT_TRUE(m_Display.TurnWheel(m_Window, 1)); // to path x 260, on floor A
    Wait(1500ms);
    const CPng demo = Shot("demo");
    Keys("alt+y");
    Wait(2500ms); // the demo read again opens with its fly-by
    const CPng restarted = Shot("demo-alt-y");
    EXPECT_GT(ShirtNearCentre(restarted), SHIRT_SHOWN) << "the player stands where it stood";
    Keys("alt+r");
    Wait(2500ms); // the demo read again opens with its fly-by
    const CPng reloaded = Shot("demo-alt-r");
    EXPECT_GT(ShirtNearCentre(reloaded), SHIRT_SHOWN);

    // Alt+R and Alt+Y behind Alt+N reach the window while "tiny" is read.
    Keys("alt+n");
    Keys("alt+r");
    Keys("alt+y");
    Wait(3000ms);
    const CPng tiny = Shot("tiny");
    EXPECT_GT(Changed(demo, tiny), 20000u) << "another level";
    EXPECT_GT(ShirtNearCentre(tiny), SHIRT_SHOWN);
    Keys("alt+y");
    Wait(1500ms);
    EXPECT_GT(ShirtNearCentre(Shot("tiny-alt-y")), SHIRT_SHOWN);
    Keys("alt+r");
    Wait(1500ms);
    EXPECT_GT(ShirtNearCentre(Shot("tiny-alt-r")), SHIRT_SHOWN);
    // On through the other two levels: the heights open with a fly-by, the
    // fortress with the player at its start.
    Keys("alt+n");
    Wait(2000ms);
    EXPECT_GT(Changed(tiny, Shot("heights")), 20000u) << "another level";
    Keys("alt+n");
    Wait(2000ms);
    EXPECT_GT(ShirtNearCentre(Shot("fortress")), SHIRT_SHOWN);
    Keys("alt+n");
    Wait(2500ms); // past the demo's fly-by
    const CPng back = Shot("demo-again");
    EXPECT_GT(ShirtNearCentre(back), SHIRT_SHOWN);
    EXPECT_GT(Changed(tiny, back), 20000u) << "the demo again";

    ASSERT_TRUE(m_Display.KeyDown("Right"));
    Wait(500ms);
    for (int nChange = 0; nChange < 10; ++nChange)
    {
        Press("a");
        Keys("alt+Return");
        Wait(300ms);
    }
    Press("a");
    Wait(120ms);
    const CPng running = Shot("running-slash-after-ten-mode-changes");
    ASSERT_TRUE(m_Display.KeyUp("Right"));
    EXPECT_EQ(running.m_u32Width, WIDTH) << "ten changes end in the window";
    EXPECT_GT(ShirtNearCentre(running), SHIRT_SHOWN);
    Wait(1500ms);
    EXPECT_GT(ShirtNearCentre(Shot("standing-after-ten-mode-changes")), SHIRT_SHOWN);
}

// The demo walked to its end and on: the fly-by over the course as the
// level starts, the arena on floor C whose camera lock holds while the
// player walks, the two seconds' pause on arriving on floor D, and the
// teleporter at the end wall, whose menu leads on to the heights. The wheel
// skips ahead where the arena's enemies would keep the player.
class LevelWalkProcessTest : public PlayerProcessTest
{
protected:
    LevelWalkProcessTest() { m_Prefix = "walk-"; }

    // The walk enters the demo itself, to see its fly-by.
    bool EntersTheDemo() const override { return false; }

    // A notch of the wheel: 200 units ahead, onto the ground there.
    void Skip()
    {
        ASSERT_TRUE(m_Display.TurnWheel(m_Window, 1));
        Wait(1200ms);
    }
};

TEST_F(LevelWalkProcessTest, TheDemoFliesByLocksItsArenaPausesAndLeadsOnToTheHeights)
{
    // Start on the main menu; the demo opens with the camera flying over the
    // course, away from the player, for a second and a half.
    Hold("Return", 200ms);
    const CPng flyBy =
        Await("fly-by", [](const CPng& picture) { return ShowsTheHud(picture) && ShirtNearCentre(picture) == 0; });
    Shot("fly-by");
    Wait(2500ms);
    const CPng start = Shot("start");
    EXPECT_GT(ShirtNearCentre(start), SHIRT_SHOWN) << "the fly-by is over and the camera is on the player";
    EXPECT_GT(Changed(flyBy, start), 20000u) << "the fly-by looked at the course from elsewhere";

    // Six notches at once, before the enemies on the way can knock the
    // player aside: path x 1260, in the arena past the hanging block, whose
    // two locks hold the camera at 1300 and more. The stars that Alt+S
    // throws here clear the arena's boxes and gorilla.
    ASSERT_TRUE(m_Display.TurnWheel(m_Window, 6));
    Wait(1500ms);
    Shot("arena-locked");
    // Left is held until the player shows at the view's left edge, however
    // slowly a busy machine's game walks there.
    const auto atTheLeftEdge = [](const CPng& picture) {
        return CountIn(picture, 0, HEIGHT / 4, WIDTH / 6, HEIGHT * 3 / 4, IsShirt) > SHIRT_SHOWN;
    };
    const CPng held = PressUntil("Left", "arena-camera-held", atTheLeftEdge);
    // A following camera would have kept the player in the middle.
    EXPECT_EQ(ShirtNearCentre(held), 0u);
    EXPECT_TRUE(atTheLeftEdge(held)) << "at the view's left edge";
    Hold("Right", 1000ms);

    // Onto floor D: a star, a slash, and the game holds still for two
    // seconds; nothing moves meanwhile. The window is looked at directly:
    // a screenshot by the keys takes frames of its own, which a busy
    // machine makes long.
    ASSERT_TRUE(m_Display.TurnWheel(m_Window, 1));
    ASSERT_TRUE(m_Display.WaitForFrames(m_Window, FRAMES_TO_FREEZE));
    const CPng paused = Look("pause");
    Wait(1000ms);
    const CPng stillPaused = Look("pause-a-second-later");
    // Only the HUD's gem turns on, on the clock that runs while paused.
    EXPECT_EQ(Changed(paused, stillPaused, 0, HEIGHT / 6, WIDTH, HEIGHT), 0u);
    const CPng scrolled = Await("scrolling", [&stillPaused](const CPng& picture) {
        return Changed(stillPaused, picture, 0, 0, WIDTH, HEIGHT / 4) > 1000u;
    });
    EXPECT_GT(Changed(stillPaused, scrolled, 0, 0, WIDTH, HEIGHT / 4), 1000u) << "the camera scrolls on by itself";

    // At the end wall the teleporter holds the game under "Well done!";
    // its first choice leads on to the heights, another level, which flies
    // by before the camera comes to the player.
    Skip();
    ASSERT_TRUE(m_Display.KeyDown("Right"));
    const CPng done = Await("level-done", ShowsWellDone);
    ASSERT_TRUE(m_Display.KeyUp("Right"));
    ASSERT_TRUE(ShowsWellDone(done)) << "\"Well done!\"";
    Shot("level-done");
    Press("Return");
    const CPng heights = Await("heights", [](const CPng& picture) {
        return !ShowsWellDone(picture) && ShowsTheHud(picture) && ShirtNearCentre(picture) > SHIRT_SHOWN;
    });
    EXPECT_GT(ShirtNearCentre(heights), SHIRT_SHOWN);
    EXPECT_GT(Changed(start, heights), 20000u) << "another level";
    Shot("heights");
    EXPECT_EQ(m_Dir.ReadFile("log.txt").find("Error"), std::string::npos) << m_Dir.ReadFile("log.txt");
}

// The demo comes alive as the player walks it with the position lines on:
// the six items of floor A taken one by one, walkers growing in from their
// spawn point and one shot down, hoppers popping out on floor B, the ferry
// across the gap, boxes dropping and the gorilla at the wall, the lift up
// to floor D, the rider on the upper path, and the teleporter at the end
// wall, which ends the level under its menu; "Again" starts it anew. The
// wheel skips the player along the path (60, 260, 460, ...) to keep the
// walk short.
TEST_F(PlainDemoProcessTest, WalkingTheDemoTakesItsItemsMeetsItsEnemiesRidesItsPlatformsAndEndsAtTheTeleporter)
{
    m_Prefix = "demo-walk-";
    Keys("alt+d"); // the position lines; the player jumps
    Wait(1200ms);
    Shot("items-in-the-first-view");
    // Short steps right: one item taken at each.
    for (int nStep = 1; nStep <= 6; ++nStep)
    {
        Hold("Right", 160ms);
        Wait(250ms);
        Shot("items-step-" + std::to_string(nStep));
    }
    Hold("Right", 400ms);
    Wait(300ms);
    const CPng taken = Shot("items-taken");
    EXPECT_GT(ShirtNearCentre(taken), SHIRT_SHOWN);

    // Floor A's walkers come up ahead once the player is past 250.
    Hold("Right", 300ms);
    Wait(900ms);
    Shot("walkers-growing-in");
    for (int nStar = 0; nStar < 6; ++nStar)
    {
        Press("s");
        Wait(150ms);
    }
    Shot("walker-shot-down");
    Wait(400ms);
    Shot("walker-burst");

    // Floor B: hoppers pop out of the ground around the player.
    ASSERT_TRUE(m_Display.TurnWheel(m_Window, 2));
    Wait(700ms);
    Shot("hoppers-popping-out");
    Wait(1200ms);
    Shot("hoppers-hopping");

    // The ferry waits at the end of floor B and carries the player across.
    ASSERT_TRUE(m_Display.TurnWheel(m_Window, 1));
    Wait(1000ms);
    Shot("before-the-ferry");
    Hold("Right", 700ms);
    Wait(1200ms);
    Shot("on-the-ferry");
    Wait(1500ms);
    Shot("ferry-over-the-gap");
    Wait(1500ms);
    Shot("ferry-at-floor-c");

    // Floor C: boxes drop near the wall, the gorilla waits there, and the
    // lift against the wall carries the player up to floor D.
    Hold("Right", 500ms);
    ASSERT_TRUE(m_Display.TurnWheel(m_Window, 1));
    Wait(1000ms);
    Shot("under-the-block");
    ASSERT_TRUE(m_Display.KeyDown("Right"));
    for (int nShot = 0; nShot < 5; ++nShot)
    {
        Wait(1200ms);
        Shot("to-the-lift-" + std::to_string(nShot));
    }
    ASSERT_TRUE(m_Display.KeyUp("Right"));

    // Floor D, past the gorilla: the rider comes round on the upper path.
    ASSERT_TRUE(m_Display.TurnWheel(m_Window, 1));
    Wait(1000ms);
    Shot("floor-d");
    ASSERT_TRUE(m_Display.KeyDown("Right"));
    for (int nShot = 0; nShot < 4; ++nShot)
    {
        Wait(800ms);
        Shot("floor-d-" + std::to_string(nShot));
    }
    ASSERT_TRUE(m_Display.KeyUp("Right"));
    // The teleporter at the end wall ends the level: the game holds under
    // "Well done!" and its three choices, and "Again" starts the demo anew
    // with the player back at the start. On a busy machine the camera then
    // takes a while to ease back onto the player: look until it stands in
    // the middle.
    Wait(1000ms);
    Shot("level-done");
    Press("Down");
    Press("Return");
    const CPng back = Await("back-at-the-start", [](const CPng& picture) {
        return !ShowsWellDone(picture) && ShirtNearCentre(picture) > SHIRT_SHOWN;
    });
    Shot("back-at-the-start");
    EXPECT_GT(ShirtNearCentre(back), SHIRT_SHOWN);

    // Alt+R reads the level again: the items, the spawn points and the
    // platforms as they were at the start.
    Keys("alt+r");
    Wait(2000ms);
    Shot("after-alt-r");
    EXPECT_EQ(m_Dir.ReadFile("log.txt").find("Error"), std::string::npos) << m_Dir.ReadFile("log.txt");
}

// The demo's menus, walked by keys from the main menu the game opens on:
// Start(0), Levels(1), Options(2), Credits(3), Quit(4); in "options"
// resolution(0), full screen(1), vertical sync(2), Apply(3), input
// device(4), Controls(5), Back(6); in "controls" the seven actions in their
// order, then Back; "levels" and "pause" lie side by side.
class MenuProcessTest : public PlayerProcessTest
{
protected:
    bool EntersTheDemo() const override { return false; }

    std::string Config() const { return m_Dir.ReadFile("config.ini"); }
};

TEST_F(MenuProcessTest, ApplyingEightHundredBySixHundredShowsItAndTheNextStartKeepsIt)
{
    m_Prefix = "menu-display-";
    const CPng menu = Shot("main-menu");
    EXPECT_EQ(menu.m_u32Width, WIDTH);
    PressInMenu("Down", 2);
    PressInMenu("Return");
    Shot("options-640x480");
    PressInMenu("Right");
    Shot("options-800x600-chosen");
    PressInMenu("Down", 3);
    PressInMenu("Return");
    Await("options-800x600", [](const CPng& picture) { return picture.m_u32Width == 800u; });
    const CPng applied = Shot("options-800x600-applied", 800u);
    EXPECT_EQ(applied.m_u32Height, 600u);
    Close();
    EXPECT_NE(Config().find("[Display_Windowed]\nVSync: 0\nWidth: 800\nHeight: 600\n"), std::string::npos)
        << Config();
    EXPECT_NE(Config().find("Start_Full_Screen: 0\n"), std::string::npos) << Config();

    ASSERT_NO_FATAL_FAILURE(Launch());
    const CPng again = Shot("next-start", 800u);
    EXPECT_EQ(again.m_u32Height, 600u);
}

// What changes in the middle of the frame, where the camera keeps the
// player, while it stands, and then from a press of the key on.
struct Change
{
    size_t m_Standing;
    size_t m_Pressed;
};

TEST_F(MenuProcessTest, JumpReboundToFJumpsWithFAndTheNextStartKeepsIt)
{
    m_Prefix = "menu-rebind-";
    // Alt+S, the screenshot, also presses S, the star's key: a star thrown
    // across the frame would hide the jump.
    Close();
    std::string config = Config();
    const std::string shuriken = "ATTACK_SHURIKEN: \"s\"";
    ASSERT_NE(config.find(shuriken), std::string::npos) << config;
    config.replace(config.find(shuriken), shuriken.size(), "ATTACK_SHURIKEN: \"F12\"");
    m_Dir.WriteFile("config.ini", config);
    ASSERT_NO_FATAL_FAILURE(Launch());

    PressInMenu("Down", 2);
    PressInMenu("Return");
    PressInMenu("Down", 5);
    PressInMenu("Return");
    Shot("controls");
    PressInMenu("Down", 4);
    // No screenshot while it waits: Alt would be bound.
    PressInMenu("Return");
    PressInMenu("f");
    Shot("jump-bound-to-f");
    // Escape leads back to the options, then to the main menu.
    PressInMenu("Escape", 2);
    ASSERT_NO_FATAL_FAILURE(StartTheDemo());

    // The key is held while the window is looked at in every frame for
    // frames enough that a jump would show, however slow they are; the most
    // that changed in any of them counts.
    const auto JumpAt = [this](const std::string& key, const std::string& name) {
        const CPng first = Look(name + "-standing");
        Wait(250ms);
        const CPng second = Look(name + "-still-standing");
        size_t uMost = 0;
        int nLooks = 0;
        const auto lookedLongEnough = std::chrono::steady_clock::now() + 1000ms;
        PressUntil(key, name + "-" + key, [&](const CPng& picture) {
            uMost = std::max(uMost, Changed(second, picture, WIDTH / 3, 0, WIDTH * 2 / 3, HEIGHT));
            return ++nLooks >= FRAMES_A_JUMP_SHOWS_IN && std::chrono::steady_clock::now() >= lookedLongEnough;
        });
        return Change{Changed(first, second, WIDTH / 3, 0, WIDTH * 2 / 3, HEIGHT), uMost};
    };
    const Change d = JumpAt("d", "demo");
    EXPECT_LT(d.m_Pressed, 2 * d.m_Standing + 300) << "D no longer jumps";
    Wait(1000ms);
    const Change f = JumpAt("f", "demo");
    EXPECT_GT(f.m_Pressed, 2 * f.m_Standing + 300) << f.m_Standing;
    Close();
    EXPECT_NE(Config().find("JUMP: \"f\"\n"), std::string::npos) << Config();

    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(StartTheDemo());
    const Change next = JumpAt("f", "next-start");
    EXPECT_GT(next.m_Pressed, 2 * next.m_Standing + 300) << next.m_Standing;
}

// Levels, then the second level side by side: "tiny", a green and brown
// slab on the clear colour with the player on it.
TEST_F(MenuProcessTest, TheLevelsMenuLoadsTiny)
{
    m_Prefix = "menu-levels-";
    PressInMenu("Down");
    PressInMenu("Return");
    Shot("levels");
    PressInMenu("Right");
    PressInMenu("Return");
    const auto isSoil = [](u32 c) {
        const Rgb rgb = Channels(c);
        return rgb.r > rgb.g + 20 && rgb.g > rgb.b + 20;
    };
    const auto Slab = [&isSoil](const CPng& picture) {
        return CountIn(picture, 0, HEIGHT / 3, WIDTH, HEIGHT * 2 / 3, isSoil) > 2000u;
    };
    // However long the loading, then the camera settles.
    Await("tiny-shown", Slab);
    Wait(1500ms);
    const CPng tiny = Shot("tiny");
    EXPECT_TRUE(Slab(tiny)) << "the slab";
    const size_t uClear = CountIn(tiny, 0, 0, WIDTH, HEIGHT, [](u32 c) { return (c & 0xFFFFFF) == 0x323264; });
    EXPECT_GT(uClear, WIDTH * HEIGHT / 3) << "a slab, not the demo's sky";
}

// Escape in the demo pauses it under the pause menu: nothing moves below
// the HUD, whose icons turn on app time. Escape again lets it run.
TEST_F(MenuProcessTest, EscapePausesTheDemoAndEscapeAgainLetsItRun)
{
    m_Prefix = "menu-pause-";
    ASSERT_NO_FATAL_FAILURE(StartTheDemo());
    ASSERT_TRUE(m_Display.KeyDown("Right"));
    Wait(300ms);
    PressInMenu("Escape");
    ASSERT_TRUE(m_Display.KeyUp("Right"));
    const CPng paused = Shot("paused");
    Wait(1000ms);
    const CPng later = Shot("paused-a-second-later");
    EXPECT_EQ(Changed(paused, later, 0, HEIGHT / 6, WIDTH, HEIGHT), 0u) << "the level is frozen";
    EXPECT_GT(CountIn(paused, 260, 375, 420, 412, IsWhite), 150u) << "\"Pause\", in the band at the bottom";
    PressInMenu("Escape");
    ASSERT_TRUE(m_Display.KeyDown("Right"));
    Wait(500ms);
    ASSERT_TRUE(m_Display.KeyUp("Right"));
    const CPng running = Shot("running-again");
    EXPECT_GT(Changed(later, running, 0, HEIGHT / 6, WIDTH, HEIGHT), 1000u) << "the level runs";
}

// Quit in the main menu ends the program as closing its window does, and
// the configuration is written.
TEST_F(MenuProcessTest, QuitEndsTheProgramWellAndWritesTheConfiguration)
{
    std::filesystem::remove(m_Dir.Path() + "/config.ini");
    PressInMenu("Down", 4);
    // Held until the program has ended: no frame comes after it.
    ASSERT_TRUE(m_Display.WaitForFrames(m_Window, CVirtualDisplay::FRAMES_A_KEY_TAKES));
    ASSERT_TRUE(m_Display.KeyDown("Return"));
    EXPECT_EQ(m_Game.Wait(EXIT_TIMEOUT), 0) << m_Dir.ReadFile("stderr.txt");
    m_Window = 0;
    EXPECT_NE(Config().find("[Input_Keyboard]"), std::string::npos) << Config();
}
} // namespace

// The player in the running program: the real executable in a copy of the
// staged run folder, on an X server of its own, steered with the keys of
// the demo's configuration (arrows to move, D to jump, A for the sword, S
// for a star; Shift and Ctrl step the weapons, C switches the camera) and
// the mouse wheel. Every step leaves a screenshot (Alt+S), copied to the
// build's screenshot folder to be looked at; what the pixels and the log
// tell is checked. The game runs on the tests' frame clock
// (app/GameProgram.h): its time is the frames it drew, and keys reach it
// between two frames, so each run plays the same game.
// Alt+D and Alt+S are the window's alone: the player neither jumps nor
// throws at them.

#include "app/FrameClock.h"
#include "app/GameProgram.h"
#include "app/PlayerPictures.h"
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

namespace
{
using namespace std::chrono_literals;

constexpr u32 WIDTH = 640;
constexpr u32 HEIGHT = 480;
// What the game clears each frame to, which a level's drawing covers.
constexpr u32 CLEAR_COLOUR = 0x323264;
// The frames after the one that reads a skip of the wheel, which moves the
// player, until the game stands still under a pause the skip sets off: the
// next one's events see the player there and pause, and the one after that
// is the first drawn wholly paused.
constexpr int FRAMES_TO_FREEZE = 2;
// Where the pause menu's band begins, 600 of the virtual 768 rows down.
constexpr u32 PAUSE_BAND_TOP = 375;

struct Rgb
{
    int r, g, b;
};

Rgb Channels(u32 u32Argb)
{
    return {static_cast<int>((u32Argb >> 16) & 0xFF), static_cast<int>((u32Argb >> 8) & 0xFF),
            static_cast<int>(u32Argb & 0xFF)};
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
        if (m_Game.Window())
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
        ASSERT_TRUE(m_Game.Start(m_Dir.Path())) << m_Game.Errors();
        // The main menu's panel fades in.
        Play(800ms);
    }

    // Enter on Start plays the main menu's exit sequence and loads the demo
    // level; once the HUD shows, after the level's fly-by where it has one,
    // the frame settles with the camera on the player.
    void StartTheDemo()
    {
        Hold("Return", 200ms);
        ASSERT_TRUE(ShowsTheHud(Await("level-shown", ShowsTheHud))) << m_Game.Errors();
        Play(m_SettleTime);
    }

    // The teleporter's menu over the level: "Well done!".
    static bool ShowsWellDone(const CPng& picture)
    {
        return CountIn(picture, 220, 140, 420, 185, IsWhite) > 150u;
    }

    // A level is drawn: the frames between levels, where the menus stand,
    // show mostly the clear colour.
    static bool ShowsALevel(const CPng& picture)
    {
        const size_t uCleared =
            CountIn(picture, 0, 0, WIDTH, HEIGHT, [](u32 c) { return (c & 0xFFFFFF) == CLEAR_COLOUR; });
        return !picture.m_Argb.empty() && uCleared < picture.m_Argb.size() / 3;
    }

    // The demo read again opens with its fly-by, which hides the HUD and the
    // player; the picture once they show again.
    CPng AwaitTheFlyByOver(const std::string& name)
    {
        // Well into the fly-by, past the frames of the level before.
        Play(2000ms);
        return Await(name, ShowsTheHud);
    }

    // The window closed as the window manager closes it; the game ends well.
    void Close() { EXPECT_EQ(m_Game.Close(), 0) << m_Game.Errors(); }

    // The window's picture after each frame until one shows what is
    // awaited, kept in the screenshot folder as Shot keeps its pictures;
    // the last one taken. The game sees nothing of it, where Alt+S takes
    // frames of its own.
    CPng Await(const std::string& name, const std::function<bool(const CPng&)>& awaited)
    {
        return Kept(name, m_Game.PlayUntil(awaited));
    }

    // The window's picture as it is, kept as Await keeps it.
    CPng Look(const std::string& name) { return Kept(name, m_Game.Picture()); }

    CPng Kept(const std::string& name, const CPng& picture) const
    {
        if (!picture.m_Argb.empty())
        {
            std::filesystem::create_directories(ScreenshotFolder());
            const std::string png = EncodePng(RgbaPng(picture.m_u32Width, picture.m_u32Height, picture.m_Argb));
            std::ofstream(ScreenshotFolder() / (m_Prefix + "awaited-" + name + ".png"), std::ios::binary) << png;
        }
        return picture;
    }

    static std::filesystem::path ScreenshotFolder()
    {
        return std::filesystem::path(GAME_RUN_DIR).parent_path() / "screenshots";
    }

    // Alt+S, and the picture the game wrote, kept in the screenshot folder
    // under the test's prefix, its number and the name.
    CPng Shot(const std::string& name, u32 u32Width = WIDTH)
    {
        char fileName[16];
        std::snprintf(fileName, sizeof(fileName), "shot%03u.png", m_u32Shots);
        char number[8];
        std::snprintf(number, sizeof(number), "%02u-", m_u32Shots++);
        EXPECT_TRUE(m_Game.Keys("alt+s"));
        const CPng picture = m_Game.PlayUntilPictureFile(fileName);
        EXPECT_EQ(picture.m_u32Width, u32Width) << name << "\n" << m_Game.Errors();
        const std::filesystem::path folder = ScreenshotFolder();
        std::filesystem::create_directories(folder);
        std::error_code error;
        std::filesystem::copy_file(m_Dir.Path() + "/" + fileName, folder / (m_Prefix + number + name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, error);
        return picture;
    }

    // Keys pressed and let go between two frames: what the window's messages
    // act on (Alt and the letter, Shift and Ctrl for the weapons, C for the
    // camera); the devices see nothing of them.
    void Keys(const std::string& keys) { EXPECT_TRUE(m_Game.Keys(keys)) << keys; }
    void KeyDown(const std::string& keys) { ASSERT_TRUE(m_Game.KeyDown(keys)) << keys; }
    void KeyUp(const std::string& keys) { ASSERT_TRUE(m_Game.KeyUp(keys)) << keys; }
    // The keys held down until the window shows what the press does, then
    // let go; the picture that showed it.
    CPng PressUntil(const std::string& keys, const std::string& name,
                    const std::function<bool(const CPng&)>& awaited)
    {
        EXPECT_TRUE(m_Game.KeyDown(keys)) << keys;
        const CPng picture = Await(name, awaited);
        EXPECT_TRUE(m_Game.KeyUp(keys)) << keys;
        return picture;
    }

    // A press as a player's, for the devices to read.
    void Press(const std::string& keys) { Hold(keys, 100ms); }
    // Presses with a moment after each for a menu to act on it.
    void PressInMenu(const std::string& keys, int nTimes = 1)
    {
        for (int i = 0; i < nTimes; ++i)
        {
            Hold(keys, 100ms);
            Play(150ms);
        }
    }
    void Hold(const std::string& keys, std::chrono::milliseconds duration)
    {
        EXPECT_TRUE(m_Game.Hold(keys, duration)) << keys;
    }
    void TurnWheel(int nNotches) { ASSERT_TRUE(m_Game.TurnWheel(nNotches)); }

    // The game plays on for that much of its time.
    void Play(std::chrono::milliseconds duration) { EXPECT_TRUE(m_Game.Play(duration)) << m_Game.Errors(); }
    void PlayFrames(int nFrames) { EXPECT_TRUE(m_Game.PlayFrames(nFrames)) << m_Game.Errors(); }

    // The frame settles before a test begins: the HUD shows once the
    // level's fly-by is over, and the camera comes to stand on the player.
    std::chrono::milliseconds m_SettleTime = 1000ms;
    // Without them the demo runs with a list of no events: no fly-by, no
    // locked arena, no pause and no way on to the tiny level.
    bool m_bDemoEvents = true;
    CTempDir m_Dir;
    CVirtualDisplay m_Display{1024, 768};
    CGameProgram m_Game{m_Display};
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
    TurnWheel(3);
    Play(1500ms);
    const CPng start = Shot("floor-b");

    // Running right: the course scrolls by under the player, who stays in
    // the middle, and dust puffs at its feet.
    KeyDown("Right");
    Play(700ms);
    const CPng running = Shot("running");
    Play(200ms);
    KeyUp("Right");
    EXPECT_GT(ShirtNearCentre(running), SHIRT_SHOWN);
    EXPECT_GT(Changed(start, running, 0, 0, WIDTH, HEIGHT / 4), 1000u) << "the course scrolls";

    Play(600ms);
    const CPng standing = Shot("standing");
    Press("d");
    Play(250ms);
    const CPng jump = Shot("jump");
    Play(1200ms);
    Press("d");
    Play(200ms);
    Press("d");
    Play(250ms);
    const CPng doubleJump = Shot("double-jump");
    // Higher up, the player is seen higher on the screen than when standing;
    // with the camera following, at least its figure moved.
    EXPECT_GT(Changed(standing, jump, WIDTH / 3, 0, WIDTH * 2 / 3, HEIGHT), 300u);
    EXPECT_GT(Changed(standing, doubleJump, WIDTH / 3, 0, WIDTH * 2 / 3, HEIGHT), 300u);
    Play(1200ms);

    // A star of each kind, Shift stepping from one to the next; each flies
    // off to the right of the player.
    const char* const kinds[] = {"wave", "laser", "homing", "explosive"};
    for (int nKind = 0; nKind < 4; ++nKind)
    {
        if (nKind > 0)
        {
            Keys("shift");
        }
        Play(300ms);
        const CPng before = Shot(std::string("before-star-") + kinds[nKind]);
        Press("s");
        Play(nKind == 1 ? 80ms : 150ms);
        const CPng star = Shot(std::string("star-") + kinds[nKind]);
        EXPECT_GT(Changed(before, star, WIDTH / 2, 0, WIDTH, HEIGHT), 150u) << kinds[nKind];
    }
    Keys("shift"); // back to the wave star
    Play(1500ms);

    // Holding S throws wave stars in a fan: 0, -10, 0 and +10 degrees.
    // The picture is taken as the key is let go: Alt+S cannot press S while
    // it is down.
    KeyDown("s");
    Play(1100ms);
    KeyUp("s");
    Shot("wave-fan");
    Play(1500ms);

    // Aims in the air: up, up and forward, and down.
    const struct
    {
        const char* m_pName;
        const char* m_pKeys;
    } aims[] = {{"aim-up", "Up"}, {"aim-up-forward", "Up+Right"}, {"aim-down", "Down"}};
    for (const auto& aim : aims)
    {
        Press("d");
        Play(120ms);
        KeyDown(aim.m_pKeys);
        Press("s");
        Play(120ms);
        Shot(aim.m_pName);
        KeyUp(aim.m_pKeys);
        Play(1500ms);
    }

    // The sword at each level, Ctrl stepping from one to the next: the
    // slash sends more waves at each level.
    for (int nLevel = 0; nLevel < 4; ++nLevel)
    {
        if (nLevel > 0)
        {
            Keys("ctrl");
        }
        Play(600ms);
        Press("a");
        Play(120ms);
        Shot("slash-" + std::to_string(nLevel));
        Play(600ms);
    }

    KeyDown("Down");
    Play(500ms);
    const CPng crouching = Shot("crouching");
    KeyUp("Down");
    EXPECT_GT(ShirtNearCentre(crouching), 20u);
    Play(1200ms);

    // C hands the view to the debug camera, which keypad 8 lifts; C again
    // gives it back to the player camera, which never stopped following.
    const CPng before = Shot("before-debug-camera");
    Keys("c");
    Hold("KP_8", 800ms);
    const CPng lifted = Shot("debug-camera");
    Keys("c");
    Play(300ms);
    const CPng back = Shot("player-camera-again");
    EXPECT_GT(Changed(before, lifted), 20000u) << "the debug camera moved up";
    EXPECT_LT(Changed(before, back), Changed(before, lifted)) << "the player camera's view again";
    EXPECT_GT(ShirtNearCentre(back), 20u);
    EXPECT_EQ(m_Dir.ReadFile("log.txt").find("Error"), std::string::npos) << m_Dir.ReadFile("log.txt");
}

TEST_F(PlayerProcessTest, TheWheelSkipsAlongThePathAndAFallIntoTheGapStartsAgainAtTheRespawnPoint)
{
    m_Prefix = "play-wheel-";
    Keys("alt+d"); // the debug lines
    Play(1200ms);
    CPng previous = Shot("wheel-0");
    // Each notch skips 200 units ahead onto ground: path x 260, 460, 660, 860.
    for (int nNotch = 1; nNotch <= 4; ++nNotch)
    {
        TurnWheel(1);
        Play(1200ms);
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
    TurnWheel(1);
    Play(1200ms);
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
    KeyDown("Left");
    bool bDied = false;
    for (int nShot = 0; nShot < 20 && !bDied; ++nShot)
    {
        Play(200ms);
        bDied = thirdLife(Shot("death")) == 0u;
    }
    KeyUp("Left");
    ASSERT_TRUE(bDied);
    EXPECT_TRUE(Ouch(Await("death-menu", Ouch))) << "\"Ouch!\"";
    // After the menu's two seconds the player stands in the middle again.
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
    TurnWheel(1); // to path x 260, on floor A
    Play(1500ms);
    const CPng demo = Shot("demo");
    Keys("alt+y");
    const CPng restarted = AwaitTheFlyByOver("demo-alt-y");
    EXPECT_GT(ShirtNearCentre(restarted), SHIRT_SHOWN) << "the player stands where it stood";
    Keys("alt+r");
    const CPng reloaded = AwaitTheFlyByOver("demo-alt-r");
    EXPECT_GT(ShirtNearCentre(reloaded), SHIRT_SHOWN);

    // Alt+R and Alt+Y behind Alt+N reach the window while "tiny" is read.
    Keys("alt+n");
    Keys("alt+r");
    Keys("alt+y");
    Play(3000ms);
    const CPng tiny = Shot("tiny");
    EXPECT_GT(Changed(demo, tiny), 20000u) << "another level";
    EXPECT_GT(ShirtNearCentre(tiny), SHIRT_SHOWN);
    Keys("alt+y");
    Play(1500ms);
    EXPECT_GT(ShirtNearCentre(Shot("tiny-alt-y")), SHIRT_SHOWN);
    Keys("alt+r");
    Play(1500ms);
    EXPECT_GT(ShirtNearCentre(Shot("tiny-alt-r")), SHIRT_SHOWN);
    // On through the other two levels: the heights open with a fly-by, the
    // fortress with the player at its start.
    Keys("alt+n");
    Play(2000ms);
    EXPECT_GT(Changed(tiny, Shot("heights")), 20000u) << "another level";
    Keys("alt+n");
    Play(2000ms);
    EXPECT_GT(ShirtNearCentre(Shot("fortress")), SHIRT_SHOWN);
    Keys("alt+n");
    Play(4500ms); // past the demo's fly-by
    const CPng back = Shot("demo-again");
    EXPECT_GT(ShirtNearCentre(back), SHIRT_SHOWN);
    EXPECT_GT(Changed(tiny, back), 20000u) << "the demo again";

    KeyDown("Right");
    Play(500ms);
    for (int nChange = 0; nChange < 10; ++nChange)
    {
        Press("a");
        Keys("alt+Return");
        Play(300ms);
    }
    Press("a");
    Play(120ms);
    const CPng running = Shot("running-slash-after-ten-mode-changes");
    KeyUp("Right");
    EXPECT_EQ(running.m_u32Width, WIDTH) << "ten changes end in the window";
    EXPECT_GT(ShirtNearCentre(running), SHIRT_SHOWN);
    Play(1500ms);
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
        TurnWheel(1);
        Play(1200ms);
    }
};

TEST_F(LevelWalkProcessTest, TheDemoFliesByLocksItsArenaPausesAndLeadsOnToTheHeights)
{
    // Start on the main menu; the demo opens with the camera flying over the
    // course, away from the player, for three and a half seconds, the
    // player and the HUD hidden.
    Hold("Return", 200ms);
    const CPng flyBy = Await("fly-by", [](const CPng& picture) {
        return ShowsALevel(picture) && !ShowsTheHud(picture) && ShirtNearCentre(picture) == 0;
    });
    Shot("fly-by");
    Await("fly-by-over", ShowsTheHud);
    Play(1000ms);
    const CPng start = Shot("start");
    EXPECT_GT(ShirtNearCentre(start), SHIRT_SHOWN) << "the fly-by is over and the camera is on the player";
    EXPECT_GT(Changed(flyBy, start), 20000u) << "the fly-by looked at the course from elsewhere";

    // Six notches at once, before the enemies on the way can knock the
    // player aside: path x 1260, in the arena past the hanging block, whose
    // two locks hold the camera at 1300 and more. Stars thrown there clear
    // the arena's boxes and gorilla.
    TurnWheel(6);
    Play(1500ms);
    Shot("arena-locked");
    Hold("s", 400ms);
    // Left is held until the player shows at the view's left edge.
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
    // a screenshot by the keys takes frames of its own.
    TurnWheel(1);
    PlayFrames(FRAMES_TO_FREEZE);
    const CPng paused = Look("pause");
    Play(1000ms);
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
    KeyDown("Right");
    const CPng done = Await("level-done", ShowsWellDone);
    KeyUp("Right");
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
    Keys("alt+d"); // the position lines
    Play(1200ms);
    Shot("items-in-the-first-view");
    // Short steps right: one item taken at each.
    for (int nStep = 1; nStep <= 6; ++nStep)
    {
        Hold("Right", 160ms);
        Play(250ms);
        Shot("items-step-" + std::to_string(nStep));
    }
    Hold("Right", 400ms);
    Play(300ms);
    const CPng taken = Shot("items-taken");
    EXPECT_GT(ShirtNearCentre(taken), SHIRT_SHOWN);

    // Floor A's walkers come up ahead once the player is past 250.
    Hold("Right", 300ms);
    Play(900ms);
    Shot("walkers-growing-in");
    for (int nStar = 0; nStar < 6; ++nStar)
    {
        Press("s");
        Play(150ms);
    }
    Shot("walker-shot-down");
    Play(400ms);
    Shot("walker-burst");

    // Floor B: hoppers pop out of the ground around the player.
    TurnWheel(2);
    Play(700ms);
    Shot("hoppers-popping-out");
    Play(1200ms);
    Shot("hoppers-hopping");

    // The ferry waits at the end of floor B and carries the player across,
    // once stars have kept the hoppers out of the way.
    TurnWheel(1);
    Play(1000ms);
    Shot("before-the-ferry");
    for (int nStar = 0; nStar < 3; ++nStar)
    {
        Press("s");
        Play(150ms);
    }
    Hold("Right", 1000ms);
    Play(1200ms);
    Shot("on-the-ferry");
    Play(1500ms);
    Shot("ferry-over-the-gap");
    Play(1500ms);
    Shot("ferry-at-floor-c");

    // Floor C: boxes drop near the wall, the gorilla waits there, and the
    // lift against the wall carries the player up to floor D.
    Hold("Right", 500ms);
    TurnWheel(1);
    Play(1000ms);
    Shot("under-the-block");
    KeyDown("Right");
    for (int nShot = 0; nShot < 5; ++nShot)
    {
        Play(1200ms);
        Shot("to-the-lift-" + std::to_string(nShot));
    }
    KeyUp("Right");

    // Floor D, past the gorilla: the rider comes round on the upper path.
    TurnWheel(1);
    Play(1000ms);
    Shot("floor-d");
    KeyDown("Right");
    for (int nShot = 0; nShot < 4; ++nShot)
    {
        Play(800ms);
        Shot("floor-d-" + std::to_string(nShot));
    }
    KeyUp("Right");
    // The teleporter at the end wall ends the level: the game holds under
    // "Well done!" and its three choices, and "Again" starts the demo anew
    // with the player back at the start, where the camera eases back onto
    // it.
    Play(1000ms);
    EXPECT_TRUE(ShowsWellDone(Shot("level-done"))) << "the teleporter's menu";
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
    Play(2000ms);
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

    // The key is held while the window is looked at in every frame for a
    // second; the most that changed in any of them counts.
    const auto JumpAt = [this](const std::string& key, const std::string& name) {
        const CPng first = Look(name + "-standing");
        Play(250ms);
        const CPng second = Look(name + "-still-standing");
        size_t uMost = 0;
        int nLooks = 0;
        const int nLongEnough = CFrameClock::FramesFor(1000ms);
        PressUntil(key, name + "-" + key, [&](const CPng& picture) {
            uMost = std::max(uMost, Changed(second, picture, WIDTH / 3, 0, WIDTH * 2 / 3, HEIGHT));
            return ++nLooks >= nLongEnough;
        });
        return Change{Changed(first, second, WIDTH / 3, 0, WIDTH * 2 / 3, HEIGHT), uMost};
    };
    const Change d = JumpAt("d", "demo");
    EXPECT_LT(d.m_Pressed, 2 * d.m_Standing + 300) << "D no longer jumps";
    Play(1000ms);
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
    Play(1500ms);
    const CPng tiny = Shot("tiny");
    EXPECT_TRUE(Slab(tiny)) << "the slab";
    const size_t uClear = CountIn(tiny, 0, 0, WIDTH, HEIGHT, [](u32 c) { return (c & 0xFFFFFF) == 0x323264; });
    EXPECT_GT(uClear, WIDTH * HEIGHT / 3) << "a slab, not the demo's sky";
}

// Escape in the demo pauses it under the pause menu: nothing moves below
// the HUD, whose icons turn on app time. The Pause key, pressed once or
// twice there, lets nothing run either: Right held after it walks no one,
// and the level's time in the HUD stands. Escape again lets it run.
TEST_F(MenuProcessTest, EscapePausesTheDemoThePauseKeyCannotLetItRunAndEscapeAgainDoes)
{
    m_Prefix = "menu-pause-";
    ASSERT_NO_FATAL_FAILURE(StartTheDemo());
    KeyDown("Right");
    Play(300ms);
    PressInMenu("Escape");
    KeyUp("Right");
    const CPng paused = Shot("paused");
    Play(1000ms);
    const CPng later = Shot("paused-a-second-later");
    EXPECT_EQ(Changed(paused, later, 0, HEIGHT / 6, WIDTH, HEIGHT), 0u) << "the level is frozen";
    EXPECT_GT(CountIn(paused, 260, 375, 420, 412, IsWhite), 150u) << "\"Pause\", in the band at the bottom";
    for (int nPresses = 1; nPresses <= 2; ++nPresses)
    {
        PressInMenu("Pause");
        Hold("Right", 500ms);
        const CPng held = Shot("pause-key-" + std::to_string(nPresses));
        EXPECT_EQ(Changed(paused, held, 0, HEIGHT / 6, WIDTH, PAUSE_BAND_TOP), 0u) << nPresses << " presses";
        EXPECT_EQ(Changed(paused, held, 440, 30, 600, 50), 0u) << nPresses << " presses: the level's time";
    }
    PressInMenu("Escape");
    KeyDown("Right");
    Play(500ms);
    KeyUp("Right");
    const CPng running = Shot("running-again");
    EXPECT_GT(Changed(later, running, 0, HEIGHT / 6, WIDTH, HEIGHT), 1000u) << "the level runs";
}

// The HUD's life icons shown, 36 of the virtual 1024 columns apart.
u32 LivesShown(const CPng& picture)
{
    u32 u32Lives = 0;
    for (u32 i = 0; i < 5; ++i)
    {
        const u32 u32Left = (16 + 36 * i) * WIDTH / 1024;
        const size_t uGreen = CountIn(picture, u32Left, 10, u32Left + 20, 30,
                                      [](u32 c) { return (c & 0xFFFFFF) == 0x40C048u; });
        u32Lives += uGreen > 20u ? 1 : 0;
    }
    return u32Lives;
}

// The HUD's score, on its panel at the top right, between the corner and
// the time below.
size_t ScoreChanged(const CPng& a, const CPng& b)
{
    return Changed(a, b, 440, 8, 612, 28);
}

// The game's end, "Victory!", over the level.
bool ShowsVictory(const CPng& picture)
{
    return CountIn(picture, 240, 135, 420, 185, IsWhite) > 150u;
}

// The main menu's frame but for its ring, which turns.
size_t ChangedButTheRing(const CPng& a, const CPng& b)
{
    return Changed(a, b) - Changed(a, b, 440, 40, 560, 140);
}

// The game's end, reached at once past the items of floor A in a demo whose
// list shows it there: the credits lead back to the main menu, which covers
// the level that runs on behind it (the position lines included) as it
// looks at start-up, and Start begins a new game, with three lives and no
// score.
TEST_F(MenuProcessTest, AfterTheGamesEndTheMainMenuCoversTheLevelAndStartBeginsANewGame)
{
    m_Prefix = "menu-game-end-";
    m_Dir.WriteFile("Levels/demo/event_list.qs",
                    "EventList the_end\nEvent CEShowMenu\n\tmenu game-done\n\tstartTrigger CTPlayerPos pos 300\n");
    const CPng mainAtStartUp = Look("main-menu-at-start-up");
    ASSERT_NO_FATAL_FAILURE(StartTheDemo());
    const CPng firstStart = Look("first-start");
    EXPECT_EQ(LivesShown(firstStart), 3u);
    Keys("alt+d"); // the position lines
    Play(1200ms);

    // The extra life and the coin on floor A, then on to the end.
    const CPng taken = PressUntil("Right", "items-taken", [&firstStart](const CPng& picture) {
        return LivesShown(picture) == 4 && ScoreChanged(firstStart, picture) > 0;
    });
    EXPECT_EQ(LivesShown(taken), 4u);
    EXPECT_GT(ScoreChanged(firstStart, taken), 0u) << "the coin's points";
    ASSERT_TRUE(ShowsVictory(PressUntil("Right", "game-done", ShowsVictory)));
    Play(1000ms);
    Shot("game-done");

    // The credits, then Back: the main menu.
    PressInMenu("Return");
    Play(1500ms);
    Shot("credits");
    PressInMenu("Return");
    const CPng mainAfter = Await("main-menu-after-the-credits", [&mainAtStartUp](const CPng& picture) {
        return ChangedButTheRing(mainAtStartUp, picture) == 0;
    });
    EXPECT_EQ(ChangedButTheRing(mainAtStartUp, mainAfter), 0u) << "the main menu covers the level";
    Shot("main-menu-after-the-credits");

    // Start: the demo again, with a new game's lives and score.
    Hold("Return", 200ms);
    ASSERT_TRUE(ShowsTheHud(Await("new-game-shown", ShowsTheHud)));
    Play(500ms);
    const CPng newGame = Look("new-game");
    EXPECT_EQ(LivesShown(newGame), 3u);
    EXPECT_EQ(ScoreChanged(firstStart, newGame), 0u) << "no score";
}

// Quit in the main menu ends the program as closing its window does, and
// the configuration is written.
TEST_F(MenuProcessTest, QuitEndsTheProgramWellAndWritesTheConfiguration)
{
    std::filesystem::remove(m_Dir.Path() + "/config.ini");
    PressInMenu("Down", 4);
    // Held until the program has ended: no frame comes after it.
    KeyDown("Return");
    EXPECT_EQ(m_Game.WaitForExit(), 0) << m_Game.Errors();
    EXPECT_NE(Config().find("[Input_Keyboard]"), std::string::npos) << Config();
}
} // namespace

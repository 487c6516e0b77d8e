// The real program in a copy of the staged run folder, on an X server of its
// own, driven by key presses and the window's close request; what it wrote
// tells what it did. It runs on the tests' frame clock (app/GameProgram.h
// says how a test drives it), but for one test on the real clock.

#include "app/ChildProcess.h"
#include "app/GameProgram.h"
#include "app/StartedGame.h"
#include "app/VirtualDisplay.h"
#include "core/PackedFile.h"
#include "core/Types.h"
#include "support/PngFile.h"
#include "support/TempDir.h"
#include "zippack/ZipWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

namespace
{
constexpr auto EXIT_TIMEOUT = std::chrono::seconds(60);
constexpr auto FILE_TIMEOUT = std::chrono::seconds(30);
constexpr int KEY_ATTEMPTS = 3;
// The demo level opens with the camera flying over the course for three
// and a half seconds; then it stands on the player.
constexpr auto CAMERA_SETTLE_TIME = std::chrono::milliseconds(4500);
// The main menu's panel fades in at every showing.
constexpr auto PANEL_FADE_TIME = std::chrono::milliseconds(800);
// A switch of the display mode, the window shown anew.
constexpr auto MODE_CHANGE_TIME = std::chrono::milliseconds(500);
// Start's exit sequence (0.6 s) and the demo level's loading screen, where
// the frames cannot be seen.
constexpr auto START_TIME = std::chrono::milliseconds(2000);
// A key pressed as a player presses it: the devices read it down.
constexpr auto KEY_HOLD_TIME = std::chrono::milliseconds(200);
constexpr u32 CLEAR_COLOUR = 0x323264;

struct Mode
{
    int m_nWidth;
    int m_nHeight;
    int m_nRefreshRate;
};

std::string ModeLines(const Mode& mode)
{
    std::ostringstream text;
    text << "VSync: 0\nWidth: " << mode.m_nWidth << "\nHeight: " << mode.m_nHeight
         << "\nBits_Per_Pixel: 32\nRefresh_Rate: " << mode.m_nRefreshRate << "\n";
    return text.str();
}

// "config.ini" as the game writes it, with the default volumes and bindings
// (and no input device line for a device without a name).
std::string FixedConfig(bool bFullScreen, const Mode& fullScreen, const Mode& windowed,
                        const std::string& inputDevice = "Keyboard")
{
    return "\n[Startup_Mode]\nStart_Full_Screen: " + std::string(bFullScreen ? "1" : "0") +
           "\n\n[Display_Full]\n" + ModeLines(fullScreen) + "\n[Display_Windowed]\n" + ModeLines(windowed) +
           "\n[Music_Volume]\nVolume: 0.65\n"
           "\n[Sound_Volume]\nVolume: 1\n"
           "\n[General_Settings]\n" +
           (inputDevice.empty() ? std::string() : "InputDevice: \"" + inputDevice + "\"\n") +
           "\n[Input_Keyboard]\nMOVE_UP: \"UP\"\nMOVE_LEFT: \"LEFT\"\nMOVE_DOWN: \"DOWN\"\nMOVE_RIGHT: \"RIGHT\"\n"
           "JUMP: \"d\"\nATTACK_SWORD: \"a\"\nATTACK_SHURIKEN: \"s\"\n"
           "\n[Input_Joypad]\nMOVE_UP: \"Joystick Up\"\nMOVE_LEFT: \"Joystick Left\"\nMOVE_DOWN: \"Joystick Down\"\n"
           "MOVE_RIGHT: \"Joystick Right\"\nJUMP: \"Joystick Button 2\"\nATTACK_SWORD: \"Joystick Button 0\"\n"
           "ATTACK_SHURIKEN: \"Joystick Button 1\"\n";
}

// The same settings, written by hand: sections in another order, keys in
// another case, sections left out.
const char* const HAND_WRITTEN_WINDOWED_CONFIG =
    "[display_windowed]\nwidth: 640\nheight: 480\n\n[startup_mode]\nstart_full_screen: 0\n\n"
    "[General_Settings]\nInputDevice: \"Keyboard\"\n";

const Mode DEFAULT_FULL_SCREEN = {800, 600, 0};
const Mode WINDOW_640 = {640, 480, 0};
const Mode TOGGLED_FULL_SCREEN = {1024, 768, 70};

class GameProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
        {
            GTEST_SKIP() << "whole-program tests run where there is a display";
        }
        CopyRunFolder(m_Dir.Path());
    }

    // The game on a virtual display of that size, on the frame clock.
    CGameProgram& Game(int nScreenWidth = 1024, int nScreenHeight = 768)
    {
        m_pDisplay = std::make_unique<CVirtualDisplay>(nScreenWidth, nScreenHeight);
        m_pGame = std::make_unique<CGameProgram>(*m_pDisplay);
        return *m_pGame;
    }

    // Enter on the main menu's first option, Start, then its exit sequence
    // and the demo level's loading, until the level is shown, then the
    // level's fly-by until the camera stands on the player at the course's
    // left end, with nothing beside it. A game in full screen shows its
    // frames in a window of its own, whose pixels cannot be read through
    // the one the process made: the time they take instead.
    static void StartTheDemo(CGameProgram& game, bool bFramesSeen = true)
    {
        // The menu has come up and its panel faded in.
        ASSERT_TRUE(game.Play(PANEL_FADE_TIME));
        ASSERT_TRUE(game.Hold("Return", KEY_HOLD_TIME));
        if (bFramesSeen)
        {
            ASSERT_TRUE(IsDemoLevel(game.PlayUntil(IsDemoLevel))) << game.Errors();
        }
        else
        {
            ASSERT_TRUE(game.Play(START_TIME));
        }
        ASSERT_TRUE(game.Play(CAMERA_SETTLE_TIME));
    }

    // Alt+S until the first screenshot is there: a window that leaves full
    // screen is shown anew and loses the keyboard focus on the way, and keys
    // that come in that moment are lost. A later screenshot is harmless.
    static CPng ScreenshotByKeys(CGameProgram& game)
    {
        CPng pixels;
        for (int i = 0; i < KEY_ATTEMPTS && pixels.m_u32Width == 0; ++i)
        {
            // Fails while the window is not shown; the next round tries again.
            game.Focus();
            EXPECT_TRUE(game.Keys("alt+s"));
            pixels = game.PlayUntilPictureFile("shot000.png");
        }
        return pixels;
    }

    // The main menu: its frame of tiles round the edges, the clear colour
    // inside it, and the panel in the middle.
    static void ExpectMainMenuShown(const CPng& pixels)
    {
        ASSERT_EQ(pixels.m_u32Width, 640u);
        EXPECT_NE(At(pixels, 4, 4), CLEAR_COLOUR) << "the frame";
        EXPECT_NE(At(pixels, 635, 475), CLEAR_COLOUR) << "the frame";
        EXPECT_EQ(At(pixels, 60, 240), CLEAR_COLOUR) << "inside the frame";
        EXPECT_NE(At(pixels, 320, 400), CLEAR_COLOUR) << "the panel";
    }

    static bool IsMainMenu(const CPng& pixels)
    {
        return pixels.m_u32Width == 640u && pixels.m_u32Height == 480u && At(pixels, 4, 4) != CLEAR_COLOUR &&
               At(pixels, 635, 475) != CLEAR_COLOUR && At(pixels, 60, 240) == CLEAR_COLOUR &&
               At(pixels, 320, 400) != CLEAR_COLOUR;
    }

    static u32 At(const CPng& pixels, u32 x, u32 y) { return pixels.m_Argb[y * pixels.m_u32Width + x] & 0x00FFFFFF; }

    // The demo level: its sky, course and figures fill the frame, the earth
    // below the course its bottom.
    static void ExpectDemoLevelShown(const CPng& pixels)
    {
        EXPECT_LT(ClearedPixels(pixels), pixels.m_Argb.size() / 3);
        ASSERT_FALSE(pixels.m_Argb.empty());
        EXPECT_NE(pixels.m_Argb.back() & 0x00FFFFFF, CLEAR_COLOUR) << "the earth below the course";
        EXPECT_NE(pixels.m_Argb.front() & 0x00FFFFFF, CLEAR_COLOUR) << "the sky";
    }

    // The game's window shows the whole frame, at the frame's size, on the
    // screen.
    void ExpectWindowShowsTheFrame(const CGameProgram& game, int nScreenWidth, int nScreenHeight, u32 u32Width,
                                   u32 u32Height) const
    {
        WindowGeometry geometry = {};
        ASSERT_TRUE(m_pDisplay->GetGeometry(game.Window(), &geometry));
        EXPECT_TRUE(geometry.m_bViewable);
        EXPECT_EQ(geometry.m_nWidth, static_cast<int>(u32Width));
        EXPECT_EQ(geometry.m_nHeight, static_cast<int>(u32Height));
        EXPECT_GE(geometry.m_nX, 0);
        EXPECT_GE(geometry.m_nY, 0);
        EXPECT_LE(geometry.m_nX + geometry.m_nWidth, nScreenWidth);
        EXPECT_LE(geometry.m_nY + geometry.m_nHeight, nScreenHeight);
    }

    static bool IsDemoLevel(const CPng& pixels)
    {
        return !pixels.m_Argb.empty() && ClearedPixels(pixels) < pixels.m_Argb.size() / 3 &&
               (pixels.m_Argb.back() & 0x00FFFFFF) != CLEAR_COLOUR &&
               (pixels.m_Argb.front() & 0x00FFFFFF) != CLEAR_COLOUR;
    }

    static size_t ClearedPixels(const CPng& pixels)
    {
        size_t uCleared = 0;
        for (u32 u32Argb : pixels.m_Argb)
        {
            uCleared += (u32Argb & 0x00FFFFFF) == CLEAR_COLOUR;
        }
        return uCleared;
    }

    CTempDir m_Dir;
    std::unique_ptr<CVirtualDisplay> m_pDisplay;
    std::unique_ptr<CGameProgram> m_pGame;
};

// The game on the real clock, as a player runs it, written so that nothing
// in it depends on how many frames a second the machine draws: it opens on
// its main menu, Start enters the demo level, and closing the window ends
// it well.
TEST_F(GameProcessTest, OnTheRealClockOpensOnTheMainMenuStartsTheDemoTakesScreenshotsAndRewritesTheConfiguration)
{
    m_Dir.WriteFile("config.ini", HAND_WRITTEN_WINDOWED_CONFIG);
    CVirtualDisplay display(1024, 768);
    ASSERT_TRUE(display.IsRunning());
    CChildProcess game;
    ASSERT_TRUE(game.Start({GAME_EXECUTABLE}, EnvironmentWith("DISPLAY", display.Name()), m_Dir.Path(),
                           m_Dir.Path() + "/stdout.txt", m_Dir.Path() + "/stderr.txt"));
    const unsigned long window = display.WaitForWindow(game.Pid());
    ASSERT_NE(window, 0u) << m_Dir.ReadFile("stderr.txt");
    ASSERT_TRUE(display.WaitForFrame(window, 50, 50, 100)) << m_Dir.ReadFile("stderr.txt");
    const auto screenshot = [this](const char* pName) {
        CPng picture;
        const auto deadline = std::chrono::steady_clock::now() + FILE_TIMEOUT;
        while (!ReadPng(m_Dir.Path() + "/" + pName, &picture) && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return picture;
    };

    // The panel shows, and fades in on the game's time, which is the wall
    // clock's here; then Alt+S.
    ASSERT_TRUE(IsMainMenu(display.WaitForPicture(window, IsMainMenu)));
    std::this_thread::sleep_for(PANEL_FADE_TIME);
    ASSERT_TRUE(display.SendKeys("alt+s"));
    const CPng menu = screenshot("shot000.png");
    EXPECT_EQ(menu.m_u32Height, 480u);
    ExpectMainMenuShown(menu);

    // Held for frames enough that a slow one sees it down. The level's
    // fly-by shows its course as well as the camera on the player does.
    ASSERT_TRUE(display.HoldKeys(window, "Return", KEY_HOLD_TIME));
    ASSERT_TRUE(IsDemoLevel(display.WaitForPicture(window, IsDemoLevel))) << m_Dir.ReadFile("stderr.txt");
    ASSERT_TRUE(display.SendKeys("alt+s"));
    const CPng shot = screenshot("shot001.png");
    EXPECT_EQ(shot.m_u32Width, 640u);
    EXPECT_EQ(shot.m_u32Height, 480u);
    ExpectDemoLevelShown(shot);

    EXPECT_TRUE(display.RequestClose(window));
    EXPECT_EQ(game.Wait(EXIT_TIMEOUT), 0) << m_Dir.ReadFile("stderr.txt");
    EXPECT_EQ(m_Dir.ReadFile("config.ini"), FixedConfig(false, DEFAULT_FULL_SCREEN, WINDOW_640));
    const std::string log = m_Dir.ReadFile("log.txt");
    EXPECT_TRUE(std::regex_match(log, std::regex("\\[[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\\] Logging started\n\n")))
        << log;
}

// Alt+Enter, then Alt+S: the screenshot has the size of the mode the game
// is in, and closing writes that mode to the configuration.
struct AltEnterCase
{
    const char* m_pName;
    std::string m_StartConfig;
    int m_nScreenWidth;
    int m_nScreenHeight;
    u32 m_u32ShotWidth;
    u32 m_u32ShotHeight;
    bool m_bStartsInFullScreen;
    bool m_bShotWhole; // the screenshot shows the level, not a frame caught in the switch
    std::string m_SavedConfig;
};

class GameProcessAltEnterTest : public GameProcessTest, public testing::WithParamInterface<AltEnterCase>
{
};

TEST_P(GameProcessAltEnterTest, SwitchesTheDisplayModeAndTheConfigurationKeepsIt)
{
    const AltEnterCase& param = GetParam();
    m_Dir.WriteFile("config.ini", param.m_StartConfig);
    CGameProgram& game = Game(param.m_nScreenWidth, param.m_nScreenHeight);
    ASSERT_TRUE(game.Start(m_Dir.Path())) << game.Errors();
    ASSERT_NO_FATAL_FAILURE(StartTheDemo(game, !param.m_bStartsInFullScreen));

    ASSERT_TRUE(game.Keys("alt+Return"));
    ASSERT_TRUE(game.Play(MODE_CHANGE_TIME));
    const CPng shot = ScreenshotByKeys(game);
    EXPECT_EQ(shot.m_u32Width, param.m_u32ShotWidth);
    EXPECT_EQ(shot.m_u32Height, param.m_u32ShotHeight);
    if (param.m_bShotWhole)
    {
        ExpectDemoLevelShown(shot);
    }
    ExpectWindowShowsTheFrame(game, param.m_nScreenWidth, param.m_nScreenHeight, param.m_u32ShotWidth,
                              param.m_u32ShotHeight);

    EXPECT_EQ(game.Close(), 0) << game.Errors();
    EXPECT_EQ(m_Dir.ReadFile("config.ini"), param.m_SavedConfig);
}

INSTANTIATE_TEST_SUITE_P(
    AltEnter, GameProcessAltEnterTest,
    testing::Values(AltEnterCase{"WithoutA70HzModeKeepsTheGameRunningInItsWindow",
                                 FixedConfig(false, DEFAULT_FULL_SCREEN, WINDOW_640), 1024, 768, 640u, 480u, false,
                                 true, FixedConfig(false, DEFAULT_FULL_SCREEN, WINDOW_640)},
                    AltEnterCase{"LeavesFullScreenForA640By480WindowWhateverTheConfigurationSays",
                                 FixedConfig(true, {1024, 768, 0}, {800, 600, 0}), 1024, 768, 640u, 480u, true,
                                 false, FixedConfig(false, {1024, 768, 0}, WINDOW_640)},
                    AltEnterCase{"WithoutA1024By768ModeKeepsTheGameRunningInItsWindow",
                                 FixedConfig(false, DEFAULT_FULL_SCREEN, WINDOW_640), 800, 600, 640u, 480u, false,
                                 true, FixedConfig(false, DEFAULT_FULL_SCREEN, WINDOW_640)}),
    [](const testing::TestParamInfo<AltEnterCase>& caseInfo) { return std::string(caseInfo.param.m_pName); });

// The virtual screen's one mode has no refresh rate it tells, so 70 Hz
// cannot be had: the game opens in its windowed mode, seen, and the file it
// writes starts it windowed from then on, the full-screen mode kept as it
// was.
TEST_F(GameProcessTest, AFullScreenStartTheScreenCannotGiveOpensTheWindowAndIsNotWrittenBack)
{
    m_Dir.WriteFile("config.ini", FixedConfig(true, TOGGLED_FULL_SCREEN, WINDOW_640));
    CGameProgram& game = Game();
    ASSERT_TRUE(game.Start(m_Dir.Path())) << game.Errors();
    ExpectWindowShowsTheFrame(game, 1024, 768, 640, 480);

    EXPECT_EQ(game.Close(), 0) << game.Errors();
    EXPECT_EQ(m_Dir.ReadFile("config.ini"), FixedConfig(false, TOGGLED_FULL_SCREEN, WINDOW_640));
    EXPECT_NE(m_Dir.ReadFile("log.txt").find("] <CGame::InitDisplay> Full-screen mode 1024 x 768 at 70 Hz cannot "
                                             "be set, starting windowed\n\n"),
              std::string::npos)
        << m_Dir.ReadFile("log.txt");
}

// Alt+Enter is the window's: on the main menu it chooses nothing, however
// often it comes, with Enter held for frames enough that the menu would
// have read it. It cannot leave the window either (no 70 Hz), and the file
// written at the close starts the game in a window that is seen.
TEST_F(GameProcessTest, AltEnterOnTheMainMenuChoosesNothingAndTheNextStartIsSeen)
{
    m_Dir.WriteFile("config.ini", HAND_WRITTEN_WINDOWED_CONFIG);
    CGameProgram& game = Game();
    ASSERT_TRUE(game.Start(m_Dir.Path())) << game.Errors();
    ASSERT_TRUE(game.Play(PANEL_FADE_TIME));
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(game.Hold("alt+Return", KEY_HOLD_TIME));
        ASSERT_TRUE(game.Play(MODE_CHANGE_TIME));
    }
    // Longer than Start's exit sequence and the demo's loading take, had
    // Enter reached the menu.
    ASSERT_TRUE(game.Play(START_TIME));
    ASSERT_TRUE(game.Keys("alt+s"));
    ExpectMainMenuShown(game.PlayUntilPictureFile("shot000.png"));
    ExpectWindowShowsTheFrame(game, 1024, 768, 640, 480);
    EXPECT_EQ(game.Close(), 0) << game.Errors();
    const std::string written = m_Dir.ReadFile("config.ini");
    EXPECT_EQ(written, FixedConfig(false, DEFAULT_FULL_SCREEN, WINDOW_640));

    ASSERT_TRUE(game.Start(m_Dir.Path())) << game.Errors();
    ExpectWindowShowsTheFrame(game, 1024, 768, 640, 480);
    EXPECT_EQ(game.Close(), 0) << game.Errors();
    EXPECT_EQ(m_Dir.ReadFile("config.ini"), written);
}

// In full screen the window first shrinks out of the message box's way.
TEST_F(GameProcessTest, AScriptErrorEndsTheProgramWithTheLoaderMessageAfterReleasingTheGame)
{
    const Mode fullScreen = {1024, 768, 0};
    m_Dir.WriteFile("config.ini", "[Display_Full]\nWidth: 1024\nHeight: 768\n[Startup_Mode]\nStart_Full_Screen: 1\n"
                                  "[General_Settings]\nInputDevice: \"Keyboard\"\n");
    m_Dir.WriteFile("Scripts/GenericEvents.qs", "EventList fine\n{\n\tasset_type game\n}\n\nSoundFile misplaced\n{\n}\n");
    CGameProgram& game = Game();
    ASSERT_TRUE(game.Launch(m_Dir.Path()));

    EXPECT_EQ(game.WaitForExit(), 255);
    EXPECT_EQ(m_Dir.ReadFile("stderr.txt"), "Unable to intialize object \"\" of type \"class CEventList\"\n\n"
                                            "File : Scripts/GenericEvents.qs\nBuffer: SoundFile\n");
    // Released before the message: the configuration was saved, with the
    // mode the display was in.
    EXPECT_EQ(m_Dir.ReadFile("config.ini"), FixedConfig(true, fullScreen, WINDOW_640));
}

// An image the decoder refuses (here one cut off half-way) stops start-up
// with the asset loader's message, naming the texture and where its script
// had got to; the log names the call that failed.
TEST_F(GameProcessTest, ABadImageInTheGraphicsArchiveEndsStartUpWithTheLoaderMessage)
{
    CPackedFile staged;
    staged.Open("Graphics.zip");
    CZipWriter writer;
    for (const auto& entry : staged.GetEntries())
    {
        char* pBytes = staged.ReadPackedFile(entry.first);
        std::string bytes(pBytes, entry.second.size);
        delete[] pBytes;
        writer.AddEntry(entry.first, entry.first == "sprites/orb.png" ? bytes.substr(0, bytes.size() / 2) : bytes);
    }
    ASSERT_TRUE(writer.WriteFile(m_Dir.Path() + "/Graphics.zip"));
    m_Dir.WriteFile("config.ini", HAND_WRITTEN_WINDOWED_CONFIG);
    CGameProgram& game = Game();
    ASSERT_TRUE(game.Launch(m_Dir.Path()));

    EXPECT_EQ(game.WaitForExit(), 255);
    EXPECT_EQ(m_Dir.ReadFile("stderr.txt"), "Unable to intialize object \"orb\" of type \"class CTexture\"\n\n"
                                            "File : Scripts/Textures.qs\nBuffer: Texture\n");
    EXPECT_NE(m_Dir.ReadFile("log.txt").find("<CTexture::BuildAnim> Error in D3DXCreateTextureFromFileInMemoryEx ( "
                                             "g_Display.GetD3DDevice( ), pu8Image, u32FileSize, m_u32Width, "
                                             "m_u32Height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, "
                                             "D3DX_DEFAULT, m_bColorKey ? COLOR_KEY : 0, NULL, NULL, &m_pTexture )\n"
                                             "           Hresult: -2005529767\n"),
              std::string::npos)
        << m_Dir.ReadFile("log.txt");
}

// The virtual screen has no 800 x 600 mode, which the defaults ask for.
TEST_F(GameProcessTest, WithoutAConfigurationOnAScreenWithoutItsModeTheGameStartsInItsWindow)
{
    std::filesystem::remove(m_Dir.Path() + "/config.ini");
    CGameProgram& game = Game();
    ASSERT_TRUE(game.Start(m_Dir.Path())) << game.Errors();

    EXPECT_EQ(game.Close(), 0) << game.Errors();
    EXPECT_EQ(m_Dir.ReadFile("config.ini"), FixedConfig(false, DEFAULT_FULL_SCREEN, WINDOW_640, ""));
    EXPECT_NE(m_Dir.ReadFile("log.txt").find("] <CGame::InitDisplay> Full-screen mode 800 x 600 cannot be set, "
                                             "starting windowed\n\n"),
              std::string::npos)
        << m_Dir.ReadFile("log.txt");
}

// Without OpenGL (SDL's dummy video driver) no mode can be set; the file
// then names no full-screen start that failed.
TEST_F(GameProcessTest, WhenNoModeCanBeSetTheGameEndsWithTheMessage)
{
    std::filesystem::remove(m_Dir.Path() + "/config.ini");
    CGameProgram& game = Game();
    ASSERT_TRUE(game.Launch(m_Dir.Path(), {"SDL_VIDEODRIVER=dummy"}));

    EXPECT_EQ(game.WaitForExit(), 255);
    EXPECT_EQ(m_Dir.ReadFile("stderr.txt"), "Failed to set display mode\n");
    EXPECT_EQ(m_Dir.ReadFile("config.ini"), FixedConfig(false, DEFAULT_FULL_SCREEN, WINDOW_640, ""));
}

// An X display that no server has: none holds its lock. The servers that
// tests start take the lowest free numbers.
std::string DisplayWithoutServer()
{
    int nNumber = 4000;
    while (std::filesystem::exists("/tmp/.X" + std::to_string(nNumber) + "-lock") ||
           std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(nNumber)))
    {
        ++nNumber;
    }
    return ":" + std::to_string(nNumber);
}

// SDL would fall back on its off-screen driver, where the game ran unseen and
// at exit wrote the windowed start it had fallen back to. A desktop session
// has a runtime folder, and Wayland's client library, which SDL tries after
// X, complains on every try without one.
TEST_F(GameProcessTest, WithNoServerBehindItsDisplayTheGameEndsWithTheMessageAndKeepsItsConfiguration)
{
    const std::string config = FixedConfig(true, TOGGLED_FULL_SCREEN, WINDOW_640);
    m_Dir.WriteFile("config.ini", config);
    const std::string display = DisplayWithoutServer();
    CGameProgram& game = Game();
    ASSERT_TRUE(game.Launch(m_Dir.Path(), {"DISPLAY=" + display, "XDG_RUNTIME_DIR=" + m_Dir.Path()}));

    EXPECT_EQ(game.WaitForExit(), 255);
    EXPECT_EQ(m_Dir.ReadFile("stderr.txt"), "Cannot open a window on the display \"" + display + "\"\n");
    EXPECT_EQ(m_Dir.ReadFile("config.ini"), config);
}

// Window sizes that no screen gives, written by hand: "-1" and a number of 20
// digits read as 65535.
struct WindowSizeCase
{
    const char* m_pName;
    const char* m_pWidth;
    const char* m_pHeight;
    Mode m_Used;
};

class GameProcessWindowSizeTest : public GameProcessTest, public testing::WithParamInterface<WindowSizeCase>
{
};

TEST_P(GameProcessWindowSizeTest, StartsInTheWindowThatCanBeHadAndKeepsIt)
{
    const WindowSizeCase& param = GetParam();
    m_Dir.WriteFile("config.ini", std::string("[Display_Windowed]\nWidth: ") + param.m_pWidth + "\nHeight: " +
                                      param.m_pHeight + "\n[Startup_Mode]\nStart_Full_Screen: 0\n"
                                      "[General_Settings]\nInputDevice: \"Keyboard\"\n");
    CGameProgram& game = Game();
    ASSERT_TRUE(game.Start(m_Dir.Path())) << game.Errors();

    // The file is written with the mode the game ran in.
    EXPECT_EQ(game.Close(), 0) << game.Errors();
    EXPECT_EQ(m_Dir.ReadFile("config.ini"), FixedConfig(false, DEFAULT_FULL_SCREEN, param.m_Used));
    EXPECT_NE(m_Dir.ReadFile("log.txt").find("<CDisplay::SetDisplayMode> Windowed mode "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, GameProcessWindowSizeTest,
    testing::Values(WindowSizeCase{"LargestNumbersTakeTheScreen", "-1", "99999999999999999999", {1024, 768, 0}},
                    WindowSizeCase{"LargerThanTheScreenTakesTheScreen", "40000", "30000", {1024, 768, 0}},
                    WindowSizeCase{"NoAreaTakesTheDefaultWindow", "0", "0", WINDOW_640}),
    [](const testing::TestParamInfo<WindowSizeCase>& caseInfo) { return std::string(caseInfo.param.m_pName); });

// 2,000 key events while the game is paused (its window takes a message a
// frame), then a close: the game does not work through them first. The file
// is written as the game releases itself, before the process's own
// teardown.
TEST_F(GameProcessTest, ACloseAfterABurstOfKeysEndsTheGameAtOnce)
{
    m_Dir.WriteFile("config.ini", HAND_WRITTEN_WINDOWED_CONFIG);
    CGameProgram& game = Game();
    ASSERT_TRUE(game.Start(m_Dir.Path())) << game.Errors();
    ASSERT_TRUE(game.Keys("Pause"));
    ASSERT_TRUE(game.PlayFrames(2));
    ASSERT_TRUE(m_pDisplay->SendKeyBurst(1000));

    ASSERT_TRUE(m_pDisplay->RequestClose(game.Window()));
    // Working through the burst first would take 4,000 frames.
    constexpr int CLOSE_FRAMES = 100;
    int nFrames = 0;
    while (nFrames < CLOSE_FRAMES && game.PlayFrames(1))
    {
        ++nFrames;
    }
    EXPECT_LT(nFrames, CLOSE_FRAMES);
    EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();
    EXPECT_EQ(m_Dir.ReadFile("config.ini"), FixedConfig(false, DEFAULT_FULL_SCREEN, WINDOW_640));
}

TEST_F(GameProcessTest, AWindowDestroyedByAnotherProgramEndsTheGameAsClosingItDoes)
{
    m_Dir.WriteFile("config.ini", HAND_WRITTEN_WINDOWED_CONFIG);
    CGameProgram& game = Game();
    ASSERT_TRUE(game.Start(m_Dir.Path())) << game.Errors();

    ASSERT_TRUE(m_pDisplay->DestroyWindow(game.Window()));
    EXPECT_EQ(game.WaitForExit(), 0);
    EXPECT_EQ(m_Dir.ReadFile("stderr.txt"), "");
    EXPECT_EQ(m_Dir.ReadFile("config.ini"), FixedConfig(false, DEFAULT_FULL_SCREEN, WINDOW_640));
}

// Xlib ends the process itself when the server goes: the game is released
// on the way out while its globals still exist, and the file is written.
TEST_F(GameProcessTest, AnExitFromOutsideTheGameStillReleasesIt)
{
    m_Dir.WriteFile("config.ini", HAND_WRITTEN_WINDOWED_CONFIG);
    CGameProgram& game = Game();
    ASSERT_TRUE(game.Start(m_Dir.Path())) << game.Errors();

    m_pDisplay->StopServer();
    EXPECT_EQ(game.WaitForExit(), 1);
    // Xlib words the lost connection in one of two ways, by whether a read
    // or a write of its own met it first.
    EXPECT_TRUE(std::regex_match(m_Dir.ReadFile("stderr.txt"),
                                 std::regex("X connection to :[0-9]+ broken [^\n]*\n|"
                                            "XIO: +fatal IO error [0-9]+ [^\n]* on X server [\\s\\S]*")))
        << m_Dir.ReadFile("stderr.txt");
    EXPECT_EQ(m_Dir.ReadFile("config.ini"), FixedConfig(false, DEFAULT_FULL_SCREEN, WINDOW_640));
}

// The debug text's font is looked up by name at start-up.
TEST_F(GameProcessTest, WithoutTheFontTestStartUpEndsWithTheRegistrysMessage)
{
    // The HUD and the menus, loaded before the debug text's font is looked
    // up, keep their own fonts.
    m_Dir.WriteFile("Scripts/Fonts.qs",
                    "Font Toast Height 20\nFont hud Height 20\nFont title Height 20\nFont menu Height 20\n");
    m_Dir.WriteFile("config.ini", HAND_WRITTEN_WINDOWED_CONFIG);
    CGameProgram& game = Game();
    ASSERT_TRUE(game.Launch(m_Dir.Path()));

    EXPECT_EQ(game.WaitForExit(), 255);
    EXPECT_EQ(m_Dir.ReadFile("stderr.txt"), "Unable to find asset \"Test\" of type <class CFont>\n");
}

TEST_F(GameProcessTest, AnUnreadableConfigurationEndsTheProgramAndIsLeftAsItWas)
{
    const std::string config = std::string(HAND_WRITTEN_WINDOWED_CONFIG) + "\n[Display_Full]\nVSync: maybe\n";
    m_Dir.WriteFile("config.ini", config);
    CGameProgram& game = Game();
    ASSERT_TRUE(game.Launch(m_Dir.Path()));

    EXPECT_EQ(game.WaitForExit(), 255);
    EXPECT_EQ(m_Dir.ReadFile("stderr.txt"), "CDataBuffer::GetBool, could not interpret script file: <maybe>\n");
    EXPECT_EQ(m_Dir.ReadFile("config.ini"), config);
}
} // namespace

TEST_F(GameProcessTest, WithMusicPresentTheGamePlaysNothingAndItsPauseLeavesTheMusicAlone)
{
    // The staged run folder has its demo music.
    ASSERT_TRUE(std::filesystem::exists(m_Dir.Path() + "/Music/evening.mp3"));
    m_Dir.WriteFile("config.ini", HAND_WRITTEN_WINDOWED_CONFIG);
    // OpenAL Soft's wave-file back end writes everything it mixes.
    m_Dir.WriteFile("alsoft.conf", "[wave]\nfile = " + m_Dir.Path() + "/heard.wav\n");
    CGameProgram& game = Game();
    ASSERT_TRUE(game.Start(m_Dir.Path(), {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + m_Dir.Path() + "/alsoft.conf"}))
        << game.Errors();

    ASSERT_TRUE(game.Keys("Pause"));
    ASSERT_TRUE(game.PlayFrames(5));
    ASSERT_TRUE(game.Keys("Pause"));
    ASSERT_TRUE(game.PlayFrames(5));
    EXPECT_EQ(game.Close(), 0) << game.Errors();

    EXPECT_EQ(m_Dir.ReadFile("log.txt").find("CMusic"), std::string::npos) << m_Dir.ReadFile("log.txt");
    const std::string heard = m_Dir.ReadFile("heard.wav");
    const size_t data = heard.find("data");
    ASSERT_NE(data, std::string::npos) << "the sound device wrote no wave file";
    EXPECT_GT(heard.size(), data + 8 + 1000) << "the sound device ran";
    EXPECT_EQ(heard.find_first_not_of('\0', data + 8), std::string::npos) << "something was heard";
}

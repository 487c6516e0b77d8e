/*
 * Tests CConfig, which loads config.ini into display modes, start mode, volumes, difficulty,
 * gamma, input device and keyboard and joypad binding codes, and writes the file back with Save.
 * The fixture writes text into a temporary folder, loads it and reads back what Save wrote, so
 * most tests are a load, save and reload round trip compared field by field. Other tests pin down
 * clamping of volumes, how unknown sections and keys end a section, and how binding names map to
 * each section's device. They also cover replacing the file on save and the fatal exits for a bad
 * VSync value and a write cut short.
 */
#include "core/Config.h"

#include "core/Log.h"
#include "input/InputNames.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// The file as the defaults write it when no display exists.
const char* const DEFAULT_FILE = "\n"
                                 "[Startup_Mode]\n"
                                 "Start_Full_Screen: 1\n"
                                 "\n"
                                 "[Display_Full]\n"
                                 "VSync: 0\n"
                                 "Width: 800\n"
                                 "Height: 600\n"
                                 "Bits_Per_Pixel: 32\n"
                                 "Refresh_Rate: 0\n"
                                 "\n"
                                 "[Display_Windowed]\n"
                                 "VSync: 0\n"
                                 "Width: 640\n"
                                 "Height: 480\n"
                                 "Bits_Per_Pixel: 32\n"
                                 "Refresh_Rate: 0\n"
                                 "\n"
                                 "[Music_Volume]\n"
                                 "Volume: 0.65\n"
                                 "\n"
                                 "[Sound_Volume]\n"
                                 "Volume: 1\n"
                                 "\n"
                                 "[General_Settings]\n"
                                 "\n"
                                 "[Input_Keyboard]\n"
                                 "MOVE_UP: \"UP\"\n"
                                 "MOVE_LEFT: \"LEFT\"\n"
                                 "MOVE_DOWN: \"DOWN\"\n"
                                 "MOVE_RIGHT: \"RIGHT\"\n"
                                 "JUMP: \"d\"\n"
                                 "ATTACK_SWORD: \"a\"\n"
                                 "ATTACK_SHURIKEN: \"s\"\n"
                                 "\n"
                                 "[Input_Joypad]\n"
                                 "MOVE_UP: \"Joystick Up\"\n"
                                 "MOVE_LEFT: \"Joystick Left\"\n"
                                 "MOVE_DOWN: \"Joystick Down\"\n"
                                 "MOVE_RIGHT: \"Joystick Right\"\n"
                                 "JUMP: \"Joystick Button 2\"\n"
                                 "ATTACK_SWORD: \"Joystick Button 0\"\n"
                                 "ATTACK_SHURIKEN: \"Joystick Button 1\"\n";

class ConfigTest : public testing::Test
{
protected:
    // Runs before each test so the input name tables used by the binding tests are ready before
    // any Load.
    void SetUp() override { InitInputNames(); }

    // Loads the text as "config.ini" into m_Config.
    void LoadText(const std::string& text)
    {
        m_Dir.WriteFile("config.ini", text);
        // ASSERT in a helper returns only from the helper, so the calling test goes on after a
        // failed Load.
        ASSERT_TRUE(m_Config.Load("config.ini"));
    }

    std::string SaveText()
    {
        // EXPECT rather than ASSERT, so the file on disk is still returned when Save fails.
        EXPECT_TRUE(m_Config.Save());
        return m_Dir.ReadFile("config.ini");
    }

    CTempDir m_Dir;
    CConfig m_Config;
};

// Parameters follow the order of the DisplayMode initialisers below: width, height, full screen,
// vsync, bits per pixel, refresh rate.
void ExpectMode(const DisplayMode& mode, u16 u16Width, u16 u16Height, u8 u8FullScreen, u8 u8VSync, u8 u8Bits,
                u8 u8Refresh)
{
    EXPECT_EQ(mode.Width, u16Width);
    EXPECT_EQ(mode.Height, u16Height);
    EXPECT_EQ(mode.FullScreen, u8FullScreen);
    EXPECT_EQ(mode.VSync, u8VSync);
    EXPECT_EQ(mode.BitsPerPixel, u8Bits);
    EXPECT_EQ(mode.RefreshRate, u8Refresh);
}

// Compares only what the file carries. Difficulty and gamma are left out because Save never writes
// them, and volumes use FLOAT_EQ since they pass through text with six significant digits.
void ExpectSameSettings(const CConfig& a, const CConfig& b)
{
    EXPECT_EQ(std::memcmp(&a.m_FullScreenMode, &b.m_FullScreenMode, sizeof(DisplayMode)), 0);
    EXPECT_EQ(std::memcmp(&a.m_WindowedMode, &b.m_WindowedMode, sizeof(DisplayMode)), 0);
    EXPECT_EQ(a.m_bStartWindowed, b.m_bStartWindowed);
    for (u32 i = 0; i < CConfig::NUM_BINDINGS; ++i)
    {
        EXPECT_EQ(a.m_u16KeyboardBindings[i], b.m_u16KeyboardBindings[i]) << i;
        EXPECT_EQ(a.m_u16JoypadBindings[i], b.m_u16JoypadBindings[i]) << i;
    }
    EXPECT_FLOAT_EQ(a.m_fSoundVolume, b.m_fSoundVolume);
    EXPECT_FLOAT_EQ(a.m_fMusicVolume, b.m_fMusicVolume);
    EXPECT_EQ(a.m_InputDevice, b.m_InputDevice);
}

TEST(ConfigDefaultsTest, AreThoseOfTheTable)
{
    const CConfig config;
    ExpectMode(config.m_FullScreenMode, 800, 600, 1, 0, 32, 0);
    ExpectMode(config.m_WindowedMode, 640, 480, 0, 0, 32, 0);
    EXPECT_FALSE(config.m_bStartWindowed);
    // Each default appears both as the live binding and in the default table kept beside it.
    const u16 keyboard[] = {0x1C8, 0x1CB, 0x1D0, 0x1CD, 0x120, 0x11E, 0x11F};
    const u16 joypad[] = {0x323, 0x321, 0x322, 0x320, 0x302, 0x300, 0x301};
    for (u32 i = 0; i < CConfig::NUM_BINDINGS; ++i)
    {
        EXPECT_EQ(config.m_u16KeyboardBindings[i], keyboard[i]);
        EXPECT_EQ(config.m_u16DefaultKeyboardBindings[i], keyboard[i]);
        EXPECT_EQ(config.m_u16JoypadBindings[i], joypad[i]);
        EXPECT_EQ(config.m_u16DefaultJoypadBindings[i], joypad[i]);
    }
    EXPECT_FLOAT_EQ(config.m_fSoundVolume, 1.0f);
    EXPECT_FLOAT_EQ(config.m_fMusicVolume, 0.65f);
    EXPECT_FLOAT_EQ(config.m_fDifficulty, 0.5f);
    EXPECT_FLOAT_EQ(config.m_fGamma, 0.0f);
    EXPECT_TRUE(config.m_InputDevice.empty());
    // Both flags stay false until Load: m_bReady marks a config in use and m_bInit one that was
    // read from a file.
    EXPECT_FALSE(config.m_bInit);
    EXPECT_FALSE(config.m_bReady);
}

TEST_F(ConfigTest, AMissingFileGivesTheDefaultsAndIsWrittenAtExit)
{
    // A missing file is no error. Load returns true and marks the config ready but not
    // initialised, and Save then writes every default.
    ASSERT_TRUE(m_Config.Load("config.ini"));
    EXPECT_FALSE(m_Config.m_bInit);
    EXPECT_TRUE(m_Config.m_bReady);
    ExpectMode(m_Config.m_FullScreenMode, 800, 600, 1, 0, 32, 0);
    EXPECT_EQ(SaveText(), DEFAULT_FILE);
}

TEST_F(ConfigTest, TheDemoFileIsWrittenBackByteForByte)
{
    // GAME_SOURCE_DIR must be defined when compiling. Writing the file under data/ back unchanged
    // holds Save's layout, order and number format to that file exactly.
    std::ifstream demo(std::string(GAME_SOURCE_DIR) + "/data/config.ini", std::ios::binary);
    ASSERT_TRUE(demo);
    std::stringstream text;
    text << demo.rdbuf();
    LoadText(text.str());
    EXPECT_TRUE(m_Config.m_bInit);
    EXPECT_TRUE(m_Config.m_bStartWindowed);
    EXPECT_EQ(m_Config.m_InputDevice, "Keyboard");
    EXPECT_EQ(SaveText(), text.str());
}

TEST_F(ConfigTest, AWrittenFileReadsBackTheSameSettings)
{
    ASSERT_TRUE(m_Config.Load("config.ini"));
    m_Config.m_FullScreenMode = {1280, 1024, 1, 1, 16, 75};
    m_Config.m_WindowedMode = {1024, 768, 0, 1, 32, 0};
    m_Config.m_bStartWindowed = true;
    // Codes of each set's own device, as the rebinding menu stores them.
    const u16 keyboard[] = {0x110, 0x129, 0x100, 0x12B, 0x19C, 0x158, 0x1D3};
    const u16 joypad[] = {0x323, 0x31F, 0x300, 0x320, 0x302, 0x309, 0x301};
    for (u32 i = 0; i < CConfig::NUM_BINDINGS; ++i)
    {
        m_Config.m_u16KeyboardBindings[i] = keyboard[i];
        m_Config.m_u16JoypadBindings[i] = joypad[i];
    }
    m_Config.m_fSoundVolume = 0.3f;
    m_Config.m_fMusicVolume = 0.125f;
    // The device name holds a colon, commas, spaces and a backslash, so it checks a value that
    // must come back whole through the file's key and value syntax.
    m_Config.m_InputDevice = "Gamepad: Pro, 2 \\ 1";
    SaveText();

    CConfig reread;
    ASSERT_TRUE(reread.Load("config.ini"));
    ExpectSameSettings(m_Config, reread);
}

TEST_F(ConfigTest, ABindingToTheSemicolonKeyCostsOnlyItself)
{
    ASSERT_TRUE(m_Config.Load("config.ini"));
    // ";" and the keys and joypad buttons after it.
    m_Config.m_u16KeyboardBindings[4] = 0x127;
    m_Config.m_u16KeyboardBindings[5] = 0x110;
    m_Config.m_u16KeyboardBindings[6] = 0x121;
    m_Config.m_u16JoypadBindings[4] = 0x305;
    // ';' starts a comment when the file is read, so Save never writes it; the cost, seen below,
    // is that JUMP reads back as its default.
    EXPECT_EQ(SaveText().find(';'), std::string::npos);

    CConfig reread;
    ASSERT_TRUE(reread.Load("config.ini"));
    EXPECT_EQ(reread.m_u16KeyboardBindings[4], 0x120); // JUMP comes back as its default
    EXPECT_EQ(reread.m_u16KeyboardBindings[5], 0x110);
    EXPECT_EQ(reread.m_u16KeyboardBindings[6], 0x121);
    EXPECT_EQ(reread.m_u16JoypadBindings[4], 0x305);
}

TEST_F(ConfigTest, AnEmptyInputDeviceReadsBackEmpty)
{
    ASSERT_TRUE(m_Config.Load("config.ini"));
    m_Config.m_u16KeyboardBindings[0] = 0x110;
    const std::string text = SaveText();
    // An empty device gets no line at all, so the reader never meets a key with nothing after it
    // just before the next section.
    EXPECT_EQ(text.find("InputDevice"), std::string::npos);

    CConfig reread;
    ASSERT_TRUE(reread.Load("config.ini"));
    EXPECT_EQ(reread.m_InputDevice, "");
    // The keyboard section after it is read, not taken for the device.
    EXPECT_EQ(reread.m_u16KeyboardBindings[0], 0x110);
}

TEST_F(ConfigTest, VolumesAreLimitedWhenReadAndWrittenAsRead)
{
    struct Case
    {
        const char* m_pValue;
        float m_fRead;
        const char* m_pWritten;
    };
    // Volumes read are held to 0.001 through 1, anything that is not a number reads as 0.001, and
    // each is written with six significant digits: "0.123456789" reads as about 0.123457 and is
    // written "0.123457".
    const Case cases[] = {
        {"0", 0.001f, "0.001"}, {"7", 1.0f, "1"},        {"0.5", 0.5f, "0.5"},
        {"abc", 0.001f, "0.001"}, {"nan", 0.001f, "0.001"}, {"-3", 0.001f, "0.001"},
        {"inf", 1.0f, "1"},     {"0.123456789", 0.123457f, "0.123457"},
    };
    for (const Case& c : cases)
    {
        // A new folder and config per case, as a CConfig loads only once.
        CTempDir dir;
        CConfig config;
        dir.WriteFile("config.ini", std::string("[Music_Volume]\nVolume: ") + c.m_pValue +
                                        "\n[Sound_Volume]\nVolume: " + c.m_pValue + "\n");
        ASSERT_TRUE(config.Load("config.ini"));
        EXPECT_NEAR(config.m_fMusicVolume, c.m_fRead, 1e-6f) << c.m_pValue;
        EXPECT_NEAR(config.m_fSoundVolume, c.m_fRead, 1e-6f) << c.m_pValue;
        ASSERT_TRUE(config.Save());
        const std::string text = dir.ReadFile("config.ini");
        const std::string line = std::string("\nVolume: ") + c.m_pWritten + "\n";
        EXPECT_NE(text.find("[Music_Volume]" + line), std::string::npos) << c.m_pValue;
        EXPECT_NE(text.find("[Sound_Volume]" + line), std::string::npos) << c.m_pValue;
    }
}

TEST_F(ConfigTest, AForeignKeyEndsItsSectionAndTheNextOneIsRead)
{
    // Traced: Colour is unknown in Display_Full, so that section ends and Height 999 is never
    // read, leaving 600. Section and key names match in any case, VSync reads True as 1 and
    // Refresh_Rate reads 0x3C as 60. Only the Difficulty under General_Settings counts.
    LoadText("[Display_Full]\nWidth: 1024\nColour: 5\nHeight: 999\n"
             "[display_windowed]\nwidth: 320\nVSync: True\nRefresh_Rate: 0x3C\n"
             "[Game_Settings]\nDifficulty: 0.9\n"
             "[General_Settings]\nGamma: 1.5\nDifficulty: 0.25\n");
    ExpectMode(m_Config.m_FullScreenMode, 1024, 600, 1, 0, 32, 0);
    ExpectMode(m_Config.m_WindowedMode, 320, 480, 0, 1, 32, 60);
    EXPECT_FLOAT_EQ(m_Config.m_fDifficulty, 0.25f);
    EXPECT_FLOAT_EQ(m_Config.m_fGamma, 1.5f);
}

TEST_F(ConfigTest, DifficultyUnderGameSettingsIsSkipped)
{
    LoadText("[Game_Settings]\nDifficulty: 0.9\nGamma: 2\n");
    EXPECT_FLOAT_EQ(m_Config.m_fDifficulty, 0.5f);
    EXPECT_FLOAT_EQ(m_Config.m_fGamma, 0.0f);
    // Neither is ever written.
    const std::string text = SaveText();
    EXPECT_EQ(text.find("Difficulty"), std::string::npos);
    EXPECT_EQ(text.find("Gamma"), std::string::npos);
}

TEST_F(ConfigTest, BindingsTakeTheDeviceOfTheirSection)
{
    // Keys match in any case (move_up, jump), but a binding name must match exactly; a name of any
    // device is stored under the device of the section it appears in.
    LoadText("[Input_Keyboard]\n"
             "move_up: \"Mouse Wheel Up\"\n"
             "MOVE_LEFT: \"Joystick Button 3\"\n"
             "MOVE_DOWN: \"NoSuchKey\"\n"
             "jump: \"q\"\n"
             "[Input_Joypad]\n"
             "MOVE_UP: \"q\"\n"
             "MOVE_LEFT: \"Mouse Button 4\"\n"
             "MOVE_DOWN: \"NoSuchButton\"\n"
             "JUMP: \"joystick up\"\n"
             "ATTACK_SWORD: \"Joystick Up\"\n"
             "[Input_Keyboard]\n"
             "ATTACK_SHURIKEN: \"F1\"\n");
    const u16* pKeys = m_Config.m_u16KeyboardBindings;
    EXPECT_EQ(pKeys[0], 0x108);
    EXPECT_EQ(pKeys[1], 0x103);
    EXPECT_EQ(pKeys[2], 0x100); // an unknown key name is "UNSET"
    EXPECT_EQ(pKeys[4], 0x110);
    EXPECT_EQ(pKeys[6], 0x13B); // a later section adds to the earlier one
    // MOVE_RIGHT appears in no section and keeps its default.
    EXPECT_EQ(pKeys[3], 0x1CD);

    const u16* pPad = m_Config.m_u16JoypadBindings;
    EXPECT_EQ(pPad[0], 0x310);
    EXPECT_EQ(pPad[1], 0x304);
    // An unknown name binds nothing: the default stays, not button 0.
    EXPECT_EQ(pPad[2], 0x322);
    EXPECT_EQ(pPad[4], 0x302); // names compare exactly
    // ATTACK_SWORD used the exact-case name, so it is bound.
    EXPECT_EQ(pPad[5], 0x323);
}

TEST_F(ConfigTest, TheCurrentDisplayIsWrittenWhereThereIsOne)
{
    ASSERT_TRUE(m_Config.Load("config.ini"));
    // With a live display, its mode replaces the stored record of the kind its FullScreen flag
    // names, and Start_Full_Screen follows that flag; the other record is written as stored.
    m_Config.SetLiveDisplayModeSource([](DisplayMode* pMode) {
        *pMode = {1024, 768, 0, 1, 32, 0};
        return true;
    });
    std::string text = SaveText();
    EXPECT_NE(text.find("Start_Full_Screen: 0\n"), std::string::npos);
    EXPECT_NE(text.find("[Display_Windowed]\nVSync: 1\nWidth: 1024\nHeight: 768\n"), std::string::npos);
    EXPECT_NE(text.find("[Display_Full]\nVSync: 0\nWidth: 800\nHeight: 600\n"), std::string::npos);

    m_Config.SetLiveDisplayModeSource([](DisplayMode* pMode) {
        *pMode = {1280, 720, 1, 0, 32, 60};
        return true;
    });
    text = SaveText();
    EXPECT_NE(text.find("Start_Full_Screen: 1\n"), std::string::npos);
    EXPECT_NE(text.find("[Display_Full]\nVSync: 0\nWidth: 1280\nHeight: 720\nBits_Per_Pixel: 32\nRefresh_Rate: 60\n"),
              std::string::npos);
    EXPECT_NE(text.find("[Display_Windowed]\nVSync: 0\nWidth: 640\nHeight: 480\n"), std::string::npos);

    // No display yet: the stored modes, and the start mode as configured.
    m_Config.SetLiveDisplayModeSource([](DisplayMode*) { return false; });
    m_Config.m_bStartWindowed = true;
    text = SaveText();
    EXPECT_NE(text.find("Start_Full_Screen: 0\n"), std::string::npos);
}

TEST_F(ConfigTest, BadFilesLoadWithDefaultsAndAreWrittenInTheFixedForm)
{
    const char junk[] = {'\0', '\xff', '\x01', '[', 'D', 'i', 's', 'p', 'l', 'a', 'y', '_', 'F', 'u', 'l', 'l',
                         ']', '\x7f', '"', '"', '"', '\x80', ';', '\r', '\r', '\n', '\0', 'W', 'i', 'd', 't', 'h'};
    const std::string binary(junk, sizeof(junk));
    // Empty, comment-only, unknown section, keys before any section, CRLF endings, no final line
    // feed, unreadable numbers, keys with no value at the end of the file, a large button number
    // and an unknown binding key.
    const std::string cases[] = {
        "",
        "   \n\n;only a comment\n",
        "[Nothing]\nWidth: 1\n",
        "Width: 1024\nVolume: 0.5\n",
        "[Display_Full]\r\nWidth: 1024\r\nHeight: 768\r\n[Sound_Volume]\r\nVolume: 0.5\r\n",
        "[Display_Full]\nWidth: 1024\nHeight: 768",
        "[Display_Full]\nWidth: wide\nHeight: -1\nBits_Per_Pixel: 99999\n",
        "[General_Settings]\nInputDevice:",
        "[Input_Keyboard]\nJUMP:",
        "[Input_Joypad]\nJUMP: \"Joystick Button 99\"\nSOMERSAULT: \"q\"\n",
        binary,
    };
    for (const std::string& text : cases)
    {
        CTempDir dir;
        CConfig config;
        dir.WriteFile("config.ini", text);
        ASSERT_TRUE(config.Load("config.ini"));
        ASSERT_TRUE(config.Save());
        // Whatever was read, the written form reads back to the same settings
        // and writes itself again unchanged.
        const std::string written = dir.ReadFile("config.ini");
        CConfig reread;
        ASSERT_TRUE(reread.Load("config.ini"));
        ExpectSameSettings(config, reread);
        ASSERT_TRUE(reread.Save());
        EXPECT_EQ(dir.ReadFile("config.ini"), written);
    }

    CTempDir dir;
    CConfig config;
    // These check that CRLF lines and a last line without a line feed are really read, not only
    // survived.
    dir.WriteFile("config.ini", "[Display_Full]\r\nWidth: 1024\r\nHeight: 768\r\n[Sound_Volume]\r\nVolume: 0.5");
    ASSERT_TRUE(config.Load("config.ini"));
    ExpectMode(config.m_FullScreenMode, 1024, 768, 1, 0, 32, 0);
    EXPECT_FLOAT_EQ(config.m_fSoundVolume, 0.5f);
    dir.WriteFile("config.ini", "[Display_Full]\nWidth: wide\nHeight: -1\n");
    CConfig garbage;
    ASSERT_TRUE(garbage.Load("config.ini"));
    EXPECT_EQ(garbage.m_FullScreenMode.Width, 0); // numbers that do not parse read as 0
    // "-1" read into the u16 height wraps to 0xFFFF.
    EXPECT_EQ(garbage.m_FullScreenMode.Height, 0xFFFF);
}

TEST_F(ConfigTest, LoadsOnceAndSavesOnlyWhenInUse)
{
    EXPECT_FALSE(m_Config.Save()); // not in use yet
    LoadText("[Startup_Mode]\nStart_Full_Screen: 0\n");
    EXPECT_TRUE(m_Config.m_bStartWindowed);
    m_Dir.WriteFile("config.ini", "[Startup_Mode]\nStart_Full_Screen: 1\n");
    // A second Load on a config in use fails and keeps what the first one read.
    EXPECT_FALSE(m_Config.Load("config.ini"));
    EXPECT_TRUE(m_Config.m_bStartWindowed);

    // A folder that does not exist makes Save fail.
    m_Config.m_FileName = "no/such/folder/config.ini";
    EXPECT_FALSE(m_Config.Save());

    // Clear returns the config to not in use, with the defaults, so Save refuses again.
    m_Config.Clear();
    EXPECT_FALSE(m_Config.m_bReady);
    EXPECT_FALSE(m_Config.Save());
    EXPECT_FALSE(m_Config.m_bStartWindowed);
}

// The old file is never opened for writing: a new one takes its name only
// once it is whole, so a kill during the write leaves the old one, and
// another name for the old file keeps what it held.
TEST_F(ConfigTest, SavingReplacesTheFileWithoutWritingIntoIt)
{
    LoadText("[Startup_Mode]\nStart_Full_Screen: 0\n");
    // old.ini is a hard link to the same file, so if Save wrote into config.ini in place, the new
    // text would show through old.ini too.
    ASSERT_EQ(link("config.ini", "old.ini"), 0);
    const std::string text = SaveText();
    EXPECT_NE(text.find("Start_Full_Screen: 0"), std::string::npos);
    EXPECT_EQ(m_Dir.ReadFile("old.ini"), "[Startup_Mode]\nStart_Full_Screen: 0\n");
    // The temporary file, named config.ini.tmp in the error message below, must be gone after a
    // successful save.
    EXPECT_FALSE(std::filesystem::exists("config.ini.tmp"));
}

// A disk that fills up during the write: no file may grow past 300 bytes,
// and the new text is twice that. The child tells what it left behind: a
// death test started afresh runs the test again, in a folder of its own.
[[noreturn]] void SaveOnAFullDisk(const std::string& old)
{
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG ("File too large") instead
    // of killing the process, so Save sees the error.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    limit.rlim_cur = limit.rlim_max = 300;
    // The 300-byte limit covers every file this child writes, the temporary config file among
    // them.
    setrlimit(RLIMIT_FSIZE, &limit);
    // Save's error goes to this log, which is appended to the report so the parent's regex can
    // check it.
    g_Log.Open("log.txt");
    CConfig config;
    config.Load("config.ini");
    std::string report = config.Save() ? "saved" : "not saved";
    const auto contents = [](const char* name) {
        std::ifstream file(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    report += contents("config.ini") == old ? "; old file kept" : "; old file changed";
    report += std::filesystem::exists("config.ini.tmp") ? "; temporary file left\n" : "\n";
    report += contents("log.txt");
    std::fputs(report.c_str(), stderr);
    // Exit code 0 tells the parent the child ran to its end; the verdict is all in the stderr
    // text.
    std::exit(0);
}

TEST(ConfigDeathTest, AWriteCutShortLeavesTheOldFileAndIsLogged)
{
    CTempDir dir;
    const std::string old = "[Startup_Mode]\nStart_Full_Screen: 0\n";
    dir.WriteFile("config.ini", old);
    // The regex wants no temporary file left, since that note would come before the line feed
    // after "old file kept". The log line is matched after its bracketed prefix.
    EXPECT_EXIT(SaveOnAFullDisk(old), testing::ExitedWithCode(0),
                "^not saved; old file kept\n"
                ".*\\] <CConfig::Save> Error in fwrite of \"config\\.ini\\.tmp\": File too large; "
                "\"config\\.ini\" is left as it was\n\n");
}

TEST_F(ConfigTest, GetDisplayModeGivesTheLiveOrTheDefaultRecord)
{
    // Only 1 is shown to give the live record; 0 and 2 both give the default one.
    EXPECT_EQ(m_Config.GetDisplayMode(true, 1), &m_Config.m_FullScreenMode);
    EXPECT_EQ(m_Config.GetDisplayMode(true, 0), &m_Config.m_DefaultFullScreenMode);
    EXPECT_EQ(m_Config.GetDisplayMode(false, 1), &m_Config.m_WindowedMode);
    EXPECT_EQ(m_Config.GetDisplayMode(false, 2), &m_Config.m_DefaultWindowedMode);
}

TEST(ConfigDeathTest, AVSyncThatIsNoBooleanIsFatal)
{
    CTempDir dir;
    // VSync goes through GetBool, which ends the program on a word it cannot read instead of
    // falling back to a default.
    dir.WriteFile("config.ini", "[Display_Full]\nVSync: maybe\n");
    CConfig config;
    EXPECT_EXIT(config.Load("config.ini"), testing::ExitedWithCode(255),
                "^CDataBuffer::GetBool, could not interpret script file: <maybe>\n$");
}
} // namespace

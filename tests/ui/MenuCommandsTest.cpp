/*
 * Tests the table of twelve menu commands, then each command's effect when a menu loaded from a
 * script is driven by key frames. The fixture builds on the settings fixture and saves the game
 * hooks. It also clears every key and joystick state and copies the keyboard set into the live
 * bindings, so each test starts in keyboard mode. ShowMenu writes a one-menu script into a
 * temporary folder, finds the menu named test and calls OnShow, so option texts exist before any
 * key. TearDown restores the hooks and clears the waiting flag, the pending mode, the registry and
 * the manager's menus, so no test sees another's state.
 */
#include "ui/MenuCommands.h"

#include "MenuSettingsFixture.h"
#include "actors/Player.h"
#include "core/AssetRegistry.h"
#include "display/Display.h"
#include "input/Input.h"
#include "input/StateByte.h"
#include "support/ScriptAssets.h"
#include "support/TempDir.h"
#include "ui/DisplayModeChoice.h"
#include "ui/Menu.h"
#include "ui/MenuGameHooks.h"
#include "ui/MenuManager.h"
#include "ui/MenuOption.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Indices into g_Input.m_Keyboard.m_u8State; Press writes the state byte at that index.
constexpr u32 KEY_ESCAPE = 0x01;
constexpr u32 KEY_ENTER = 0x1C;
constexpr u32 KEY_RIGHT = 0xCD;
constexpr u32 KEY_F = 0x21;
constexpr u32 KEY_SEMICOLON = 0x27;

// Each entry's name must match the list in order and carry an action; FindMenuCommand compares
// whole names regardless of case.
TEST(MenuCommandTableTest, NamesTheTwelveCommandsInOrderAndFindsThemIgnoringCase)
{
    const char* const names[NUM_MENU_COMMANDS] = {
        "GoToMenu",        "GoBack",           "StartGame",            "LoadLevel",
        "CloseApp",        "SetPlayerShuriken", "ChooseInputDevice",    "SetInput",
        "SetDisplayResolution", "SetDisplayVSync", "SetDisplayFullScreen", "ApplyDisplayMode",
    };
    for (u32 i = 0; i < NUM_MENU_COMMANDS; ++i)
    {
        EXPECT_STREQ(g_MenuCommands[i].m_pName, names[i]);
        EXPECT_NE(g_MenuCommands[i].m_pAction, nullptr) << names[i];
    }
    // Index 7 is SetInput and index 11 is ApplyDisplayMode in the list above, so the lowercase and
    // uppercase spellings must reach exactly those actions.
    EXPECT_EQ(FindMenuCommand("setinput"), g_MenuCommands[7].m_pAction);
    EXPECT_EQ(FindMenuCommand("APPLYDISPLAYMODE"), g_MenuCommands[11].m_pAction);
    // One extra letter finds nothing, so the lookup is not by prefix, and an empty name finds
    // nothing either.
    EXPECT_EQ(FindMenuCommand("SetInputs"), nullptr);
    EXPECT_EQ(FindMenuCommand(""), nullptr);
}

// Menus of the commands read from scripts, shown and driven by keys, with
// the settings and the input as the program starts.
class MenuCommandsTest : public MenuSettingsTest
{
protected:
    void SetUp() override
    {
        MenuSettingsTest::SetUp();
        // Tests replace hook functions; this copy lets TearDown put the program's own hooks back.
        m_SavedHooks = g_MenuGameHooks;
        ReleaseInputs();
        g_Config.m_InputDevice = "Keyboard";
        // The live bindings start as the keyboard set, which the rebinding and device tests later
        // compare against.
        std::memcpy(g_Input.m_u16Bindings, g_Config.m_u16KeyboardBindings, sizeof(g_Input.m_u16Bindings));
    }

    void TearDown() override
    {
        g_MenuGameHooks = m_SavedHooks;
        g_bWaitingForInput = false;
        g_PendingDisplayMode = {};
        g_AssetRegistry.Clear();
        // The manager outlives each test, so its current and pending menus are cleared along with
        // the registry that held them.
        CMenuManager::Get()->m_pCurrent = nullptr;
        CMenuManager::Get()->m_pPending = nullptr;
        ReleaseInputs();
        MenuSettingsTest::TearDown();
    }

    static void ReleaseInputs()
    {
        std::memset(g_Input.m_Keyboard.m_u8State, 0, sizeof(g_Input.m_Keyboard.m_u8State));
        std::memset(g_Input.m_Joysticks[0].m_u8State, 0, sizeof(g_Input.m_Joysticks[0].m_u8State));
        // Hold-off is cleared as well, since several tests check that a command sets it.
        g_Input.m_bHoldOff = false;
    }

    // One frame of the menu with the key freshly pressed, then one with it
    // held, then one with it up.
    static void Press(CMenu& menu, u32 u32Key)
    {
        Press(menu, g_Input.m_Keyboard.m_u8State[u32Key]);
    }

    // Taking the state byte itself lets the same three frames drive a joystick button as well as a
    // key.
    static void Press(CMenu& menu, u8& u8State)
    {
        u8State = STATE_PRESSED;
        menu.Update();
        u8State = STATE_HELD;
        menu.Update();
        u8State = STATE_UP;
        menu.Update();
    }

    CMenu& ShowMenu(const std::string& options)
    {
        // The options are placed inside a menu named test, so every test finds its menu under that
        // one name.
        LoadScript<CMenu>(m_Folder, "menu.qs", "Menu test { asset_type menu " + options + " }\n");
        CMenu* pMenu = nullptr;
        FindAsset<CMenu>(g_AssetRegistry, "test", pMenu, true);
        // OnShow fills the option texts, such as the current binding, which the tests read before
        // pressing anything.
        pMenu->OnShow();
        return *pMenu;
    }

    // Index 0 is the first option written in the script, 1 the second, and so on.
    static const std::string& Text(const CMenu& menu, u32 u32Option)
    {
        return menu.m_Options[u32Option]->m_Element.m_Text;
    }

    CTempDir m_Folder;
    MenuGameHooks m_SavedHooks;
};

// --- Rebinding ---------------------------------------------------------------------------

const char* const REBIND_JUMP = "option { name jump action SetInput action_type constant data 0 u32 4 }";

// A joystick is selected but the device is the keyboard, so a joystick button and the semicolon
// are both ignored while waiting. The jump binding stays at 0x120, shown as d, until Escape
// cancels.
TEST_F(MenuCommandsTest, WaitingInKeyboardModeAJoystickButtonOrSemicolonBindsNothingAndEscapeCancels)
{
    g_Input.m_s32SelectedJoystick = 0;
    CMenu& menu = ShowMenu(REBIND_JUMP);
    EXPECT_EQ(Text(menu, 0), "d");

    Press(menu, KEY_ENTER);
    EXPECT_TRUE(g_bWaitingForInput);
    EXPECT_TRUE(menu.m_bCapturing);
    EXPECT_EQ(Text(menu, 0), "press a key");

    Press(menu, g_Input.m_Joysticks[0].m_u8State[3]);
    Press(menu, KEY_SEMICOLON);
    EXPECT_TRUE(g_bWaitingForInput) << "still waiting";
    EXPECT_TRUE(menu.m_bCapturing);
    EXPECT_EQ(Text(menu, 0), "press a key");
    EXPECT_EQ(g_Config.m_u16KeyboardBindings[ACTION_JUMP], 0x120);

    // Hold-off is cleared here so that the check after Escape proves cancelling sets it again.
    g_Input.m_bHoldOff = false;
    Press(menu, KEY_ESCAPE);
    EXPECT_FALSE(g_bWaitingForInput);
    EXPECT_FALSE(menu.m_bCapturing);
    EXPECT_TRUE(g_Input.m_bHoldOff);
    EXPECT_EQ(Text(menu, 0), "d") << "the old binding is shown again";
    EXPECT_EQ(g_Config.m_u16KeyboardBindings[ACTION_JUMP], 0x120);
    EXPECT_EQ(g_Input.m_u16Bindings[ACTION_JUMP], 0x120);
}

// Pressing F while waiting stores 0x121 in both the keyboard set and the live bindings, and ends
// the wait.
TEST_F(MenuCommandsTest, WaitingInKeyboardModeALetterIsBoundAndShown)
{
    CMenu& menu = ShowMenu(REBIND_JUMP);
    Press(menu, KEY_ENTER);
    Press(menu, KEY_F);
    EXPECT_FALSE(g_bWaitingForInput);
    EXPECT_FALSE(menu.m_bCapturing);
    EXPECT_EQ(Text(menu, 0), "f");
    EXPECT_EQ(g_Config.m_u16KeyboardBindings[ACTION_JUMP], 0x121);
    EXPECT_EQ(g_Input.m_u16Bindings[ACTION_JUMP], 0x121);
    EXPECT_TRUE(g_Input.m_bHoldOff) << "F does not jump as well";

    // Shown again, the menu shows what is bound now.
    menu.OnShow();
    EXPECT_EQ(Text(menu, 0), "f");
}

// Data 7 is past the rebindable actions, so the option reads Key Unavailable, Enter starts no
// wait, and a later F changes no binding.
TEST_F(MenuCommandsTest, AnActionPastTheSeventhShowsKeyUnavailableAndNeverWaits)
{
    CMenu& menu = ShowMenu("option { name eighth action SetInput action_type constant data 0 u32 7 }");
    EXPECT_EQ(Text(menu, 0), "Key Unavailable");
    Press(menu, KEY_ENTER);
    EXPECT_FALSE(g_bWaitingForInput);
    EXPECT_FALSE(menu.m_bCapturing);
    Press(menu, KEY_F);
    // A default-built CConfig holds the bindings the program starts with, to compare the whole
    // keyboard set against.
    const CConfig defaults;
    EXPECT_EQ(std::memcmp(g_Config.m_u16KeyboardBindings, defaults.m_u16KeyboardBindings,
                          sizeof(defaults.m_u16KeyboardBindings)),
              0);
}

// --- The input device --------------------------------------------------------------------

TEST_F(MenuCommandsTest, ChangingTheDeviceShowsTheBindingsOfItsSet)
{
    // Both pads share a name and exist before Init, so the device choice lists them as Pad 1 and
    // Pad 2.
    CVirtualJoystick first("Pad");
    CVirtualJoystick second("Pad");
    ASSERT_TRUE(Init());
    CMenu& menu = ShowMenu("option { name device action ChooseInputDevice } " + std::string(REBIND_JUMP));
    EXPECT_EQ(Text(menu, 0), "Keyboard");
    EXPECT_EQ(Text(menu, 1), "d");

    // Each right press moves to the next device and wraps: Pad 1, Pad 2, Keyboard, then Pad 1
    // again. Both pads show the joypad set's jump binding and the keyboard shows d.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"Pad 1", "Joystick Button 2"}, {"Pad 2", "Joystick Button 2"}, {"Keyboard", "d"}, {"Pad 1", "Joystick Button 2"}};
    for (const auto& [device, jump] : steps)
    {
        Press(menu, KEY_RIGHT);
        EXPECT_EQ(Text(menu, 0), device);
        EXPECT_EQ(Text(menu, 1), jump) << device;
        EXPECT_EQ(g_Config.m_InputDevice, device);
    }
    // Ending on a pad leaves the joypad set copied into the live bindings.
    EXPECT_EQ(std::memcmp(g_Input.m_u16Bindings, g_Config.m_u16JoypadBindings, sizeof(g_Input.m_u16Bindings)), 0);

    // A pad's binding waits for a button, and says so.
    Press(menu, 0xD0); // down
    Press(menu, KEY_ENTER);
    EXPECT_TRUE(g_bWaitingForInput);
    EXPECT_EQ(Text(menu, 1), "press a button");
    Press(menu, KEY_ESCAPE);
    // Escape restores the pad binding's text in place of the waiting prompt.
    EXPECT_EQ(Text(menu, 1), "Joystick Button 2");
}

// --- Display, levels, menus and the player --------------------------------------------

std::vector<std::string> s_Calls;

// Changing size and full screen only alters what the menu shows; the display hook runs on Enter at
// Apply, and the level hook on Enter at the level option.
TEST_F(MenuCommandsTest, ApplyAndLoadLevelReachTheGameOnlyWhenSelected)
{
    s_Calls.clear();
    g_MenuGameHooks.m_pLoadLevel = [](const char* pName, bool bShowLoading) {
        s_Calls.push_back(std::string("level ") + pName + (bShowLoading ? " loading" : ""));
    };
    g_MenuGameHooks.m_pChangeDisplayMode = [](const DisplayMode& mode) {
        s_Calls.push_back("mode " + std::to_string(mode.Width) + " " + std::to_string(mode.FullScreen));
    };
    // The texts checked below come from the display's current mode, not from this pending value.
    g_PendingDisplayMode = {640, 480, 0, 0, 32, 0};
    CMenu& menu = ShowMenu("option { name size action SetDisplayResolution } "
                           "option { name full action SetDisplayFullScreen } "
                           "option { name apply action ApplyDisplayMode } "
                           "option { name tiny action LoadLevel data 0 string tiny }");
    // The current mode is the one shown first: whatever display a test
    // before this one in the same process left, or none (all zero). The
    // steps start from the first entry of its width (1280 x 720 steps on
    // from 1280 x 960), or from the first entry when no width matches.
    const DisplayMode current = g_Display.GetCurrentMode();
    u32 u32From = 0;
    while (u32From < NUM_RESOLUTIONS && g_Resolutions[u32From].m_u32Width != current.Width)
    {
        ++u32From;
    }
    // With no matching width the steps start from entry 0, so the next size shown is entry 1.
    u32From = u32From < NUM_RESOLUTIONS ? u32From : 0;
    // The modulo wraps from the last entry back to the first, so a right press on the last size
    // shows the first.
    const Resolution& next = g_Resolutions[(u32From + 1) % NUM_RESOLUTIONS];
    const auto Size = [](u32 u32Width, u32 u32Height) {
        return std::to_string(u32Width) + " x " + std::to_string(u32Height);
    };
    EXPECT_EQ(Text(menu, 0), Size(current.Width, current.Height));
    EXPECT_EQ(Text(menu, 1), current.FullScreen ? "Yes" : "No");
    Press(menu, KEY_RIGHT);
    EXPECT_EQ(Text(menu, 0), Size(next.m_u32Width, next.m_u32Height));
    Press(menu, 0xD0); // down
    Press(menu, KEY_RIGHT);
    EXPECT_EQ(Text(menu, 1), current.FullScreen ? "No" : "Yes");
    EXPECT_TRUE(s_Calls.empty()) << "nothing changes before Apply";
    // Down to Apply. The right press there must not apply anything, since the log expects exactly
    // two calls, one for each Enter.
    Press(menu, 0xD0);
    Press(menu, KEY_RIGHT);
    Press(menu, KEY_ENTER);
    Press(menu, 0xD0);
    Press(menu, KEY_RIGHT);
    Press(menu, KEY_ENTER);
    // The mode carries the stepped width and the flipped full-screen flag; the level is loaded
    // with its loading screen.
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"mode " + std::to_string(next.m_u32Width) + " " +
                                                     std::to_string(current.FullScreen ? 0 : 1),
                                                 "level tiny loading"}));
}

// A right press does not trigger GoToMenu. Enter makes the named menu pending, here the test menu
// itself.
TEST_F(MenuCommandsTest, GoToMenuMakesTheNamedMenuPending)
{
    CMenu& menu = ShowMenu("option { name next action GoToMenu data 0 string test }");
    Press(menu, KEY_RIGHT);
    EXPECT_EQ(CMenuManager::Get()->m_pPending, nullptr);
    // A single pressed frame is enough for Enter to act, without the held and up frames Press
    // adds.
    g_Input.m_Keyboard.m_u8State[KEY_ENTER] = STATE_PRESSED;
    menu.Update();
    EXPECT_EQ(CMenuManager::Get()->m_pPending, &menu);
}

// Kinds 1 and 3 are set, but 4 is refused, so the third option leaves the kind at 3.
TEST_F(MenuCommandsTest, TheShurikenKindIsSetOnlyToOneOfTheFour)
{
    CPlayer player;
    g_pPlayer = &player;
    CMenu& menu = ShowMenu("option { name laser action SetPlayerShuriken data 0 u32 1 } "
                           "option { name explosive action SetPlayerShuriken data 0 u32 3 } "
                           "option { name fifth action SetPlayerShuriken data 0 u32 4 }");
    const u32 expected[] = {1, 3, 3};
    for (u32 i = 0; i < 3; ++i)
    {
        Press(menu, KEY_ENTER);
        EXPECT_EQ(player.m_u32ShurikenKind, expected[i]) << i;
        Press(menu, 0xD0);
    }
    // Cleared so that no later test reads a pointer to this stack player.
    g_pPlayer = nullptr;
}

using MenuCommandsDeathTest = MenuCommandsTest;

// The menu name is only looked up when Enter is pressed, and a name with no menu ends the program
// with the registry's message naming the asset and type.
TEST_F(MenuCommandsDeathTest, GoToMenuOfAMissingMenuEndsTheProgram)
{
    CMenu& menu = ShowMenu("option { name next action GoToMenu data 0 string nowhere }");
    EXPECT_DEATH(Press(menu, KEY_ENTER), "Unable to find asset \"nowhere\" of type <class CMenu>");
}
} // namespace

/*
 * Tests for CMenu, its manager, its mosaic loader and CEyeCatch. Each test loads menus from script
 * text written into a temporary folder, then drives them by writing key states straight into
 * g_Input and calling Update. Commands are swapped for RecordCall, so each command call lands in
 * s_Calls in order and is compared as a whole vector. The fixture empties s_Calls and the keys
 * before each test. Afterwards it also clears the registry and the manager's current and pending
 * pointers, so no later test reaches a deleted menu.
 */
#include "ui/Menu.h"

#include "core/AssetRegistry.h"
#include "core/ByteOrder.h"
#include "graphics/DisplayObject3D.h"
#include "input/Input.h"
#include "input/StateByte.h"
#include "support/ScriptAssets.h"
#include "support/TempDir.h"
#include "ui/EyeCatch.h"
#include "ui/MenuGameHooks.h"
#include "ui/MenuManager.h"
#include "ui/MosaicGrid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace
{
// Every command call the menu makes, as (option name, call kind).
struct Call
{
    std::string m_Option;
    u32 m_u32Kind;
    // Defaulted equality lets EXPECT_EQ compare whole vectors of calls, in order.
    bool operator==(const Call& other) const = default;
};
// RecordCall gets no object to write into, so calls gather in this file-level vector, emptied by
// SetUp and by ThreeOptions.
std::vector<Call> s_Calls;

void RecordCall(CMenuOption* pOption, u32 u32CallKind)
{
    // Stores the option's name rather than its pointer, so the record stays readable after the
    // registry deletes the menu.
    s_Calls.push_back({pOption->m_Name, u32CallKind});
}

class MenuTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Calls.clear();
        ReleaseKeys();
    }

    void TearDown() override
    {
        ReleaseKeys();
        g_AssetRegistry.Clear();
        // Reset only after the registry clear, so the manager keeps no pointer into menus that
        // were just deleted.
        CMenuManager::Get()->m_pCurrent = nullptr;
        CMenuManager::Get()->m_pPending = nullptr;
    }

    static void ReleaseKeys()
    {
        std::memset(g_Input.m_Keyboard.m_u8State, 0, sizeof(g_Input.m_Keyboard.m_u8State));
    }

    // One frame of the menu with the key freshly pressed, then one with it
    // held.
    static void Press(CMenu& menu, u32 u32Key)
    {
        // The pressed frame is the one that acts; the held frame that follows is where a menu
        // clears its options' pressed flags. Leaving the key up lets the next Press start fresh.
        g_Input.m_Keyboard.m_u8State[u32Key] = STATE_PRESSED;
        menu.Update();
        g_Input.m_Keyboard.m_u8State[u32Key] = STATE_HELD;
        menu.Update();
        g_Input.m_Keyboard.m_u8State[u32Key] = STATE_UP;
    }

    CMenu& LoadMenu(const std::string& body)
    {
        // Every menu loaded this way is named test, so a second LoadMenu in one test replaces the
        // file and finds the new menu under the same name.
        LoadScript<CMenu>(m_Folder, "menu.qs", "Menu test { asset_type menu " + body + " }\n");
        CMenu* pMenu = Find<CMenu>("test");
        EXPECT_NE(pMenu, nullptr);
        return *pMenu;
    }

    // Three options a, b and c, each with the recording command.
    CMenu& ThreeOptions(const char* layout)
    {
        // Option a sits at 10,100, and selector_offset moves the selector by -5,2 from the
        // selected option's position.
        CMenu& menu = LoadMenu(std::string("layout ") + layout +
                               " option { name a pos 10 100 } option { name b pos 10 200 } option { name c pos 10 300 }"
                               " selector_offset -5 2");
        for (CMenuOption* pOption : menu.m_Options)
        {
            // Each option's command becomes the recorder, so only calls made after loading are
            // seen.
            pOption->m_pAction = RecordCall;
        }
        s_Calls.clear();
        return menu;
    }

    CTempDir m_Folder;
};

// --- Navigation ------------------------------------------------------------------------

TEST_F(MenuTest, ArrowsMoveWithWrapAndChangeTheSelectedOptionByLayout)
{
    struct Case
    {
        const char* m_pLayout;
        u32 m_u32Key;
        u32 m_u32Selection; // after the press, from option 0
        std::vector<Call> m_Calls;
    };
    // Along the layout's axis the arrows move the selection and wrap: from option 0, back goes to
    // 2 and forward to 1. Across the axis the selection stays on 0, and a gets DECREMENT or
    // INCREMENT instead.
    const Case cases[] = {
        {"vertical", MENU_KEY_UP, 2, {}},
        {"vertical", MENU_KEY_DOWN, 1, {}},
        {"vertical", MENU_KEY_LEFT, 0, {{"a", MENU_CALL_DECREMENT}}},
        {"vertical", MENU_KEY_RIGHT, 0, {{"a", MENU_CALL_INCREMENT}}},
        {"horizontal", MENU_KEY_LEFT, 2, {}},
        {"horizontal", MENU_KEY_RIGHT, 1, {}},
        {"horizontal", MENU_KEY_UP, 0, {{"a", MENU_CALL_DECREMENT}}},
        {"horizontal", MENU_KEY_DOWN, 0, {{"a", MENU_CALL_INCREMENT}}},
    };
    for (const Case& c : cases)
    {
        CMenu& menu = ThreeOptions(c.m_pLayout);
        Press(menu, c.m_u32Key);
        EXPECT_EQ(menu.m_u32Selection, c.m_u32Selection) << c.m_pLayout << " key " << c.m_u32Key;
        EXPECT_EQ(s_Calls, c.m_Calls) << c.m_pLayout << " key " << c.m_u32Key;
        // Clearing makes the next ThreeOptions load a new menu, which starts on option 0 with no
        // history.
        g_AssetRegistry.Clear();
    }
}

TEST_F(MenuTest, DownFromTheLastOptionSelectsTheFirstAndTheSelectorFollows)
{
    CMenu& menu = ThreeOptions("vertical");
    menu.m_u32Selection = 2;
    Press(menu, MENU_KEY_DOWN);
    // Down from option 2 of 3 wraps to 0. The selector then lands on a's position plus the offset:
    // 10-5 = 5 and 100+2 = 102.
    EXPECT_EQ(menu.m_u32Selection, 0u);
    // The selector is placed in the frame after the move.
    EXPECT_EQ(menu.m_Selector.m_fX, 5.0f);
    EXPECT_EQ(menu.m_Selector.m_fY, 102.0f);
}

TEST_F(MenuTest, EnterRunsTheCommandAndItsSubOptionsOrMarksAnOptionWithoutOne)
{
    CMenu& menu = LoadMenu("option { name go action GoBack sub_option { name first } sub_option { name second } }"
                           " option { name plain }");
    CMenuOption& go = *menu.m_Options[0];
    go.m_pAction = RecordCall;
    // Only go's second sub-option gets the recorder, so the expected calls show that the
    // sub-options run in order after the option's own command.
    go.m_SubOptions[1]->m_pAction = RecordCall; // the first has none and is skipped
    Press(menu, MENU_KEY_ENTER);
    EXPECT_EQ(s_Calls, (std::vector<Call>{{"go", MENU_CALL_SELECT}, {"second", MENU_CALL_SELECT}}));
    // An option that has a command is not marked as pressed.
    EXPECT_FALSE(go.m_bPressed);

    menu.m_u32Selection = 1;
    CMenuOption& plain = *menu.m_Options[1];
    g_Input.m_Keyboard.m_u8State[MENU_KEY_ENTER] = STATE_PRESSED;
    // plain has no command, so Enter only marks it as pressed.
    menu.Update();
    // Set for the event list of the next frame, which runs before the flag
    // is cleared.
    EXPECT_TRUE(plain.m_bPressed);
    g_Input.m_Keyboard.m_u8State[MENU_KEY_ENTER] = STATE_HELD;
    menu.Update();
    // The held frame clears the flag, so the flag lasts exactly one frame.
    EXPECT_FALSE(plain.m_bPressed);
}

TEST_F(MenuTest, EscapeRunsTheEscapeCommandAlsoOnAMenuWithoutOptions)
{
    CMenu& menu = LoadMenu("escape { name back action GoBack }");
    menu.m_EscapeOption.m_pAction = RecordCall;
    g_Input.m_Keyboard.m_u8State[MENU_KEY_ESCAPE] = STATE_PRESSED;
    // There are no options here, yet Escape still reaches the escape option.
    menu.Update();
    EXPECT_EQ(s_Calls, (std::vector<Call>{{"back", MENU_CALL_SELECT}}));
    EXPECT_TRUE(menu.m_EscapeOption.m_bPressed);
    // Cleared in the next frame as on any menu, so that the same press is
    // not seen again when the menu is shown again.
    g_Input.m_Keyboard.m_u8State[MENU_KEY_ESCAPE] = STATE_HELD;
    menu.Update();
    EXPECT_FALSE(menu.m_EscapeOption.m_bPressed);
    // Holding Escape does not call the command again.
    EXPECT_EQ(s_Calls.size(), 1u);
}

TEST_F(MenuTest, WhileCapturingOnlyEnterReachesTheSelectedOption)
{
    CMenu& menu = ThreeOptions("vertical");
    menu.m_EscapeOption.m_pAction = RecordCall;
    menu.m_EscapeOption.m_Name = "escape";
    // While capturing, the arrows and Escape neither move the selection nor call anything, not
    // even the escape command.
    menu.m_bCapturing = true;
    for (u32 u32Key : {MENU_KEY_UP, MENU_KEY_DOWN, MENU_KEY_LEFT, MENU_KEY_RIGHT, MENU_KEY_ESCAPE})
    {
        Press(menu, u32Key);
    }
    EXPECT_EQ(menu.m_u32Selection, 0u);
    EXPECT_TRUE(s_Calls.empty());
    Press(menu, MENU_KEY_ENTER);
    EXPECT_EQ(s_Calls, (std::vector<Call>{{"a", MENU_CALL_SELECT}}));
}

TEST_F(MenuTest, AConstantOptionIsCalledEveryFrameWhileSelected)
{
    CMenu& menu = LoadMenu("option { name wait action_type constant } option { name other }");
    menu.m_Options[0]->m_pAction = RecordCall;
    // No key is down; a selected constant option is still called on each Update, once per frame.
    menu.Update();
    menu.Update();
    EXPECT_EQ(s_Calls, (std::vector<Call>{{"wait", MENU_CALL_CONSTANT}, {"wait", MENU_CALL_CONSTANT}}));
}

// --- Showing -------------------------------------------------------------------------

TEST_F(MenuTest, AMenuShownAgainOpensOnItsFirstOptionAndRefreshesItsOptions)
{
    CMenu& a = ThreeOptions("vertical");
    LoadScript<CMenu>(m_Folder, "b.qs", "Menu b { asset_type menu option { name x } }\n");
    CMenu& b = *Find<CMenu>("b");
    CMenuManager& manager = *CMenuManager::Get();
    manager.SetNextMenu(&a);
    manager.Update();
    // When the manager makes a menu current, its options are sent REFRESH, and a's call comes
    // first.
    EXPECT_EQ(s_Calls.front(), (Call{"a", MENU_CALL_REFRESH}));
    Press(a, MENU_KEY_DOWN);
    EXPECT_EQ(a.m_u32Selection, 1u);
    manager.SetNextMenu(&b);
    manager.Update();
    EXPECT_EQ(manager.m_pCurrent, &b);
    manager.SetNextMenu(&a);
    manager.Update();
    EXPECT_EQ(manager.m_pCurrent, &a);
    // Showing a again after b puts its selection back on option 0, even though it was left on 1.
    EXPECT_EQ(a.m_u32Selection, 0u);
}

TEST_F(MenuTest, TheManagerLetsGoOfADeletedMenu)
{
    // Both menus use the level asset type, so releasing that type deletes the current and the
    // pending menu at once.
    LoadScript<CMenu>(m_Folder, "menus.qs",
                      "Menu here { asset_type level option { name x } }\n"
                      "Menu next { asset_type level option { name y } }\n");
    CMenuManager& manager = *CMenuManager::Get();
    manager.SetNextMenu(Find<CMenu>("here"));
    manager.Update();
    manager.SetNextMenu(Find<CMenu>("next"));
    g_AssetRegistry.ReleaseAssets(ASSET_TYPE_LEVEL);
    // Deleting them empties both of the manager's pointers, so the Update and Draw below find
    // nothing to touch.
    EXPECT_EQ(manager.m_pCurrent, nullptr);
    EXPECT_EQ(manager.m_pPending, nullptr);
    manager.Update();
    manager.Draw();
}

TEST_F(MenuTest, FindOptionLooksAtTheOptionsThenTheEscapeOption)
{
    CMenu& menu = LoadMenu("option { name Start } escape { name quit }");
    // Option names match without regard to case, and the escape option is searched after the list.
    EXPECT_EQ(menu.FindOption("start"), menu.m_Options[0]);
    EXPECT_EQ(menu.FindOption("QUIT"), &menu.m_EscapeOption);
    EXPECT_EQ(menu.FindOption("other"), nullptr);
}

TEST_F(MenuTest, TheInputStatesAreTheKeyboardsAndTheFirstReadyJoysticksOrReleasedButtons)
{
    CMenu& menu = LoadMenu("option { name x }");
    const u8* pButtons = nullptr;
    const u8* pKeys = nullptr;
    menu.GetInputStates(pButtons, pKeys);
    EXPECT_EQ(pKeys, g_Input.m_Keyboard.m_u8State);
    // With no joystick ready, the button states still point somewhere, and every button reads
    // released.
    ASSERT_NE(pButtons, nullptr);
    for (u32 i = 0; i < NUM_JOYSTICK_STATES; ++i)
    {
        EXPECT_EQ(pButtons[i], STATE_UP) << i;
    }
    CJoystick& first = g_Input.m_Joysticks[0];
    const bool bWasReady = first.m_bReady;
    // The flag is restored at once so that later tests see the joystick as it was.
    first.m_bReady = true;
    menu.GetInputStates(pButtons, pKeys);
    first.m_bReady = bWasReady;
    EXPECT_EQ(pButtons, first.m_u8State);
}

TEST_F(MenuTest, FindNextMenuEndsTheProgramOnlyWhenTheNextMenuIsUnknown)
{
    CMenu& menu = LoadMenu("option { name x }");
    // This name resolves (the menu's own name in upper case); it ends nothing and leaves no menu
    // pending.
    menu.m_NextMenuName = "TEST";
    menu.FindNextMenu();
    EXPECT_EQ(CMenuManager::Get()->m_pPending, nullptr);
    menu.m_NextMenuName = "nothing";
    EXPECT_EXIT(menu.FindNextMenu(), testing::ExitedWithCode(255),
                "^Unable to find asset \"nothing\" of type <class CMenu>\n$");
}

// --- Script ---------------------------------------------------------------------------

TEST_F(MenuTest, OptionBlocksReadTheirDataSlots)
{
    CMenu& menu = LoadMenu("option { name slots data 0 u32 7 data 1 s32 -3 data 2 f32 0.5 data 3 string levels "
                           "info_text \"more\" } option { name flags data 0 bool true data 1 bool false pos 1 2 }");
    const CMenuOption& slots = *menu.m_Options[0];
    EXPECT_EQ(slots.m_Data[0].m_u32Value, 7u);
    EXPECT_EQ(slots.m_Data[1].m_s32Value, -3);
    EXPECT_EQ(slots.m_Data[2].m_f32Value, 0.5f);
    EXPECT_EQ(slots.m_Data[3].m_String, "levels");
    EXPECT_EQ(slots.m_InfoText, "more");
    // A bool takes its word, and the block reads on after it.
    ASSERT_EQ(menu.m_Options.size(), 2u);
    const CMenuOption& flags = *menu.m_Options[1];
    // true is stored as 1 and false as 0 in the u32 value.
    EXPECT_EQ(flags.m_Data[0].m_u32Value, 1u);
    EXPECT_EQ(flags.m_Data[1].m_u32Value, 0u);
    EXPECT_EQ(flags.m_vPosition, D3DXVECTOR2(1.0f, 2.0f));
}

TEST_F(MenuTest, AnUnknownCommandIsLeftUnreadAndEndsTheScript)
{
    // The parser stops on the unknown word, and the fatal message shows it as the buffer.
    EXPECT_EXIT(LoadMenu("option { name x action NoSuchCommand }"), testing::ExitedWithCode(255),
                "Buffer: NoSuchCommand");
}

TEST_F(MenuTest, ADataIndexAboveThreeIsAScriptErrorNamingThePosition)
{
    // Slots run from 0 to 3; the message also names the file.
    EXPECT_EXIT(LoadMenu("option { name x data 4 u32 1 }"), testing::ExitedWithCode(255),
                "Menu option data index 4 is above 3\n\nFile : menu.qs");
}

TEST_F(MenuTest, AMissingEventListFileEndsTheProgram)
{
    EXPECT_EXIT(LoadMenu("event_list Scripts/Menus/none.qs"), testing::ExitedWithCode(255),
                "Unable to initialize data buffer 'Scripts/Menus/none.qs'");
    EXPECT_EXIT(LoadMenu("exit_event_list gone.qs"), testing::ExitedWithCode(255),
                "Unable to initialize data buffer 'gone.qs'");
}

TEST_F(MenuTest, ExitListsAreChosenByTheirExactName)
{
    // The file zoom.qs holds a list named Zoom, not zoom, so the name asked for below matches
    // nothing.
    m_Folder.WriteFile("zoom.qs", "EventList Zoom { }\n");
    m_Folder.WriteFile("fade.qs", "EventList fade { }\n");
    CMenu& menu = LoadMenu("exit_event_list zoom.qs exit_event_list fade.qs");
    menu.SetFinishing(true, "zoom");
    // Finishing is set even though no exit list matches, so no list runs.
    EXPECT_EQ(menu.m_pCurrentExitList, nullptr);
    EXPECT_TRUE(menu.m_bFinishing);
    menu.SetFinishing(true, "fade");
    EXPECT_EQ(menu.m_pCurrentExitList, menu.m_ExitLists[1]);
    // OnShow drops both the chosen list and the finishing flag.
    menu.OnShow();
    EXPECT_EQ(menu.m_pCurrentExitList, nullptr);
    EXPECT_FALSE(menu.m_bFinishing);
}

// --- Mosaics ------------------------------------------------------------------------------

class MosaicTest : public MenuTest
{
protected:
    // A grid of empty cells but for the ones given, cut to u32Bytes.
    void WriteGrid(const std::vector<std::pair<u32, u32>>& filled, u32 u32Bytes = MOSAIC_FILE_SIZE)
    {
        // Each cell is one 32-bit colour; the file holds MOSAIC_CELLS of them, little-endian, and
        // empty cells use MOSAIC_EMPTY_CELL.
        std::vector<u32> cells(MOSAIC_CELLS, MOSAIC_EMPTY_CELL);
        for (const auto& [u32Cell, u32Color] : filled)
        {
            cells[u32Cell] = u32Color;
        }
        std::string bytes;
        for (u32 u32Color : cells)
        {
            AppendLittleEndian32(bytes, u32Color);
        }
        // Cutting the bytes mimics a grid file that ends early.
        m_Folder.WriteFile("grid.qm", bytes.substr(0, u32Bytes));
    }

    // The tiles of a new menu, which lives as long as the test.
    const std::vector<CScreenSpaceController*>& Tiles()
    {
        // A std::list keeps earlier menus in place as new ones are added, so tiles already
        // returned stay valid.
        CMenu& menu = m_Menus.emplace_back();
        menu.LoadMosaic(m_TileObject, "grid.qm");
        return menu.m_Elements;
    }

    CDisplayObject3D m_TileObject;
    std::list<CMenu> m_Menus;
};

TEST_F(MosaicTest, EveryFilledCellBecomesATileCentredOnItsCell)
{
    WriteGrid({});
    EXPECT_TRUE(Tiles().empty());

    // The first and the last cell are filled, so the test can check both corners of the grid.
    WriteGrid({{0, 0xFFFFFFFF}, {MOSAIC_CELLS - 1, 0x80FF0000}});
    const std::vector<CScreenSpaceController*>& tiles = Tiles();
    ASSERT_EQ(tiles.size(), 2u);
    // Cell 0's tile is centred at 8,16 and is 17 wide and 16 high; the last cell's tile is at
    // 1016,768.
    EXPECT_EQ(tiles[0]->m_fX, 8.0f);
    EXPECT_EQ(tiles[0]->m_fY, 16.0f);
    EXPECT_EQ(tiles[0]->m_fWidth, 17.0f);
    EXPECT_EQ(tiles[0]->m_fHeight, 16.0f);
    EXPECT_EQ(tiles[1]->m_fX, 1016.0f);
    EXPECT_EQ(tiles[1]->m_fY, 768.0f);
    // The colour keeps its alpha byte of 0x80.
    EXPECT_EQ(tiles[1]->GetColor(), 0x80FF0000u);
}

TEST_F(MosaicTest, AShortOrMissingGridAddsNoTilesPastItsEnd)
{
    // Cells 0 and 1 filled; the file stops in the middle of cell 1.
    WriteGrid({{0, 0xFF00FF00}, {1, 0xFF0000FF}}, 6);
    // Cell 0 takes bytes 0 to 3; cell 1 has only two of its four bytes, so it gives no tile.
    EXPECT_EQ(Tiles().size(), 1u);
    m_Folder.WriteFile("grid.qm", "");
    EXPECT_TRUE(Tiles().empty());
    // An empty file and a missing file both give no tiles and end nothing.
    std::remove((m_Folder.Path() + "/grid.qm").c_str());
    EXPECT_TRUE(Tiles().empty());
}

TEST_F(MenuTest, TheRegistryDeletesTheDecorationAndTheMenuOnlyItsTiles)
{
    // Under the sanitizers a second delete of a decoration element fails.
    CMenu& menu = LoadMenu("obj_2d { name deco pos 1 2 } obj_2d { pos 3 4 }");
    ASSERT_EQ(menu.m_Elements.size(), 2u);
    // A named obj_2d is also registered under its name; the unnamed one is not looked up here.
    EXPECT_EQ(Find<CScreenSpaceController>("deco"), menu.m_Elements[0]);
    // The registry deletes the named decoration, and the menu's own release must not delete it
    // again.
    g_AssetRegistry.ReleaseAssets(0xFF);
}

TEST_F(MenuTest, AnEyeCatchTakesNoInput)
{
    LoadScript<CEyeCatch>(m_Folder, "eye.qs", "eyeCatch loading { asset_type menu main_image x option { name o } }\n");
    CEyeCatch& eyeCatch = *Find<CEyeCatch>("loading");
    eyeCatch.m_Options[0]->m_pAction = RecordCall;
    // Enter on an eye-catch calls nothing, even with a command set on its option.
    Press(eyeCatch, MENU_KEY_ENTER);
    EXPECT_TRUE(s_Calls.empty());
    EXPECT_EQ(eyeCatch.m_MainImage, "x");
    // main_image is kept only as a name; no tile is made from it here.
    EXPECT_EQ(eyeCatch.m_pTile, nullptr);
}

// An eye-catch can start a level behind the loading screen: the one it is
// given, or the one it holds.
std::vector<std::string> s_LevelSwitches;

TEST_F(MenuTest, AnEyeCatchBeginsALevelWithTheLoadingScreenShown)
{
    // The hooks are global, so they are saved here and restored before any check can fail.
    const MenuGameHooks saved = g_MenuGameHooks;
    s_LevelSwitches.clear();
    g_MenuGameHooks.m_pLoadLevel = [](const char* pName, bool bShowLoading) {
        s_LevelSwitches.push_back(std::string("level ") + pName + (bShowLoading ? " loading" : ""));
    };
    LoadScript<CEyeCatch>(m_Folder, "eye.qs", "eyeCatch loading { asset_type menu }\n");
    CEyeCatch& eyeCatch = *Find<CEyeCatch>("loading");
    // BeginLevel passes on the name it is given, and LoadLevel uses m_LevelName; both ask for the
    // loading screen.
    EXPECT_TRUE(eyeCatch.BeginLevel("tiny"));
    eyeCatch.m_LevelName = "heights";
    EXPECT_TRUE(eyeCatch.LoadLevel());
    g_MenuGameHooks.m_pLoadLevel = nullptr;
    // With no hook set, BeginLevel still returns true and records nothing, which the final list
    // confirms.
    EXPECT_TRUE(eyeCatch.BeginLevel("demo")) << "without a game to ask there is nothing to switch";
    g_MenuGameHooks = saved;
    EXPECT_EQ(s_LevelSwitches, (std::vector<std::string>{"level tiny loading", "level heights loading"}));
}
} // namespace

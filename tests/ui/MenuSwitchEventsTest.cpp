// Events and the trigger that lead from menu to menu in event lists: showing
// a menu, starting its exit sequence, checking where it leads, and reacting
// to an option without a command; with their fatal messages.

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FrameTimer.h"
#include "events/EventList.h"
#include "input/Input.h"
#include "input/StateByte.h"
#include "support/ScriptAssets.h"
#include "support/TempDir.h"
#include "ui/EFinishMenu.h"
#include "ui/Menu.h"
#include "ui/MenuManager.h"
#include "ui/TOptionActive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
#define AT_ONCE " startTrigger CTTimer { } "

// "main" has the options Start (no command) and Quit and an escape option;
// its own list finishes it through the exit list "leave" when Start is
// activated. "pause" has no options. "other" has two options.
const char* const MENUS = "Menu main { asset_type menu"
                          " option { name Start pos 10 10 }"
                          " option { name Quit pos 10 50 }"
                          " escape { name Back }"
                          " event_list main-events.qs exit_event_list stay.qs exit_event_list leave.qs }\n"
                          "Menu pause { asset_type menu escape { name Resume } }\n"
                          "Menu other { asset_type menu option { name a } option { name b } }\n";

class MenuSwitchEventsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ReleaseKeys();
        m_Folder.WriteFile("main-events.qs", "EventList main-events {"
                                             " Event CEFinishMenu { menu main exit_list leave next_menu other"
                                             " startTrigger CTOptionActive { option main start } } }");
        m_Folder.WriteFile("stay.qs", "EventList stay { }");
        m_Folder.WriteFile("leave.qs", "EventList leave { Event CEShowMenu { menu other" AT_ONCE "} }");
        LoadScript<CMenu>(m_Folder, "menus.qs", MENUS);
        m_pMain = Find<CMenu>("main");
        m_pPause = Find<CMenu>("pause");
        m_pOther = Find<CMenu>("other");
    }

    void TearDown() override
    {
        ReleaseKeys();
        g_FrameDelta = 0.0f;
        Manager().m_pCurrent = nullptr;
        Manager().m_pPending = nullptr;
        g_AssetRegistry.Clear();
    }

    static CMenuManager& Manager() { return *CMenuManager::Get(); }

    static void ReleaseKeys()
    {
        std::memset(g_Input.m_Keyboard.m_u8State, 0, sizeof(g_Input.m_Keyboard.m_u8State));
    }

    // The menu becomes current, as at the top of a frame.
    static void Show(CMenu* pMenu)
    {
        Manager().SetNextMenu(pMenu);
        Manager().Update();
    }

    // A frame of the manager with the key in that state.
    static void Frame(u32 u32Key, u8 u8State)
    {
        g_Input.m_Keyboard.m_u8State[u32Key] = u8State;
        Manager().Update();
    }

    std::unique_ptr<CEventList> Read(const std::string& events)
    {
        m_Folder.WriteFile("list.qs", "EventList list { " + events + " }");
        CDataBuffer buffer;
        EXPECT_TRUE(buffer.Load("list.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
        std::unique_ptr<CEventList> pList = std::make_unique<CEventList>();
        EXPECT_TRUE(pList->Init(buffer));
        return pList;
    }

    CTempDir m_Folder;
    CMenu* m_pMain = nullptr;
    CMenu* m_pPause = nullptr;
    CMenu* m_pOther = nullptr;
};

TEST_F(MenuSwitchEventsTest, AnOptionWithoutACommandFinishesItsMenuIntoTheNextOne)
{
    Show(m_pMain);
    Frame(MENU_KEY_ENTER, STATE_PRESSED);
    // The flag is seen by the menu's own list at its next update.
    EXPECT_FALSE(m_pMain->m_bFinishing);
    EXPECT_EQ(Manager().m_pPending, nullptr);
    Frame(MENU_KEY_ENTER, STATE_HELD);
    EXPECT_TRUE(m_pMain->m_bFinishing);
    EXPECT_EQ(m_pMain->m_pCurrentExitList, m_pMain->m_ExitLists[1]);
    EXPECT_EQ(m_pMain->m_NextMenuName, "other");
    // The exit list ran in the same update and asked for the next menu.
    EXPECT_EQ(Manager().m_pPending, m_pOther);
    Frame(MENU_KEY_ENTER, STATE_UP);
    EXPECT_EQ(Manager().m_pCurrent, m_pOther);
    // Shown again, the menu starts over: no longer finishing, Start still
    // finishes it.
    Show(m_pMain);
    EXPECT_FALSE(m_pMain->m_bFinishing);
    EXPECT_EQ(m_pMain->m_pCurrentExitList, nullptr);
    Frame(MENU_KEY_ENTER, STATE_PRESSED);
    Frame(MENU_KEY_ENTER, STATE_HELD);
    EXPECT_EQ(Manager().m_pPending, m_pOther);
}

TEST_F(MenuSwitchEventsTest, FinishingWithAnExitListTheMenuLacksRunsNothingMore)
{
    Show(m_pMain);
    std::unique_ptr<CEventList> pList = Read("Event CEFinishMenu { menu main exit_list nothing" AT_ONCE "}");
    pList->Update();
    EXPECT_TRUE(m_pMain->m_bFinishing);
    EXPECT_EQ(m_pMain->m_pCurrentExitList, nullptr);
    EXPECT_EQ(m_pMain->m_NextMenuName, "INVALID");
    // A list chosen before stays the one that runs.
    m_pMain->SetFinishing(true, "stay");
    pList = Read("Event CEFinishMenu { menu main exit_list nothing" AT_ONCE "}");
    pList->Update();
    EXPECT_EQ(m_pMain->m_pCurrentExitList, m_pMain->m_ExitLists[0]);
    Manager().Update();
    EXPECT_EQ(Manager().m_pPending, nullptr);
}

TEST_F(MenuSwitchEventsTest, ALoopingShowMakesItsMenuPendingAtEveryFiringAlsoWhenCurrent)
{
    std::unique_ptr<CEventList> pList =
        Read("Event CEShowMenu { menu other remove_top false remove true"
             " startTrigger CTTimer { length 1 loop true } endTrigger CTTimer { } }");
    g_FrameDelta = 0.5f;
    for (int nShowing = 0; nShowing < 3; ++nShowing)
    {
        pList->Update();
        EXPECT_EQ(Manager().m_pPending, nullptr) << nShowing;
        pList->Update();
        EXPECT_EQ(Manager().m_pPending, m_pOther) << nShowing;
        Manager().Update();
        EXPECT_EQ(Manager().m_pCurrent, m_pOther);
        // Every showing opens the menu on its first option.
        EXPECT_EQ(m_pOther->m_u32Selection, 0u);
        Frame(MENU_KEY_DOWN, STATE_PRESSED);
        Frame(MENU_KEY_DOWN, STATE_UP);
        EXPECT_EQ(m_pOther->m_u32Selection, 1u);
    }
    // Its end came in the first frame and finished nothing.
    EXPECT_FALSE(pList->m_Events[0]->m_bFinished);
}

// One frame of the manager and then of a list that runs after it, as the
// level's list does; true when the list asked for "pause".
bool FrameShowsOther(CEventList& later, u32 u32Key, u8 u8State)
{
    g_Input.m_Keyboard.m_u8State[u32Key] = u8State;
    CMenuManager::Get()->Update();
    later.Update();
    const bool bShown = CMenuManager::Get()->m_pPending == Find<CMenu>("pause");
    CMenuManager::Get()->m_pPending = nullptr;
    return bShown;
}

TEST_F(MenuSwitchEventsTest, OptionActiveFiresOncePerActivationInAListAfterTheMenu)
{
    struct Case
    {
        CMenu* m_pMenu;
        const char* m_pOption;
        u32 m_u32Key;
    };
    for (const Case& c : {Case{m_pMain, "Start", MENU_KEY_ENTER}, Case{m_pPause, "resume", MENU_KEY_ESCAPE},
                          Case{m_pMain, "back", MENU_KEY_ESCAPE}})
    {
        std::unique_ptr<CEventList> pLater =
            Read(std::string("Event CEShowMenu { menu pause startTrigger CTOptionActive { option ") +
                 c.m_pMenu->m_Name + " " + c.m_pOption + " loop true } }");
        // Each showing counts only its own press.
        for (int nShowing = 0; nShowing < 2; ++nShowing)
        {
            Show(c.m_pMenu);
            CMenuManager::Get()->m_pPending = nullptr;
            EXPECT_FALSE(FrameShowsOther(*pLater, c.m_u32Key, STATE_UP)) << c.m_pOption;
            EXPECT_TRUE(FrameShowsOther(*pLater, c.m_u32Key, STATE_PRESSED)) << c.m_pOption;
            EXPECT_FALSE(FrameShowsOther(*pLater, c.m_u32Key, STATE_HELD)) << c.m_pOption;
            EXPECT_FALSE(FrameShowsOther(*pLater, c.m_u32Key, STATE_UP)) << c.m_pOption;
        }
    }
}

TEST_F(MenuSwitchEventsTest, ExitMenuOnlyChecksBothMenus)
{
    m_pMain->m_NextMenuName = "other";
    Show(m_pMain);
    std::unique_ptr<CEventList> pList = Read("Event CEExitMenu { menu main" AT_ONCE "}");
    pList->Update();
    EXPECT_EQ(Manager().m_pCurrent, m_pMain);
    EXPECT_EQ(Manager().m_pPending, nullptr);
    EXPECT_FALSE(m_pMain->m_bFinishing);
}

struct SwitchFatalCase
{
    const char* m_pName;
    const char* m_pEvents;
    const char* m_pMessage; // a regex of the whole stderr text
};

class MenuSwitchEventsDeathTest : public MenuSwitchEventsTest, public testing::WithParamInterface<SwitchFatalCase>
{
};

TEST_P(MenuSwitchEventsDeathTest, EndsTheProgramWithTheMessage)
{
    EXPECT_EXIT(
        {
            std::unique_ptr<CEventList> pList = Read(GetParam().m_pEvents);
            pList->Update();
        },
        testing::ExitedWithCode(255), GetParam().m_pMessage);
}

#define END_OF_LIST "\nFile : list.qs\nBuffer: }\n$"
#define NO_MENU(name) "^Unable to find asset \"" name "\" of type <class CMenu>\n$"

INSTANTIATE_TEST_SUITE_P(
    Scripts, MenuSwitchEventsDeathTest,
    testing::Values(
        SwitchFatalCase{"ShowWithoutStartTrigger", "Event CEShowMenu { menu other }",
                        "^No starting condition given to Event." END_OF_LIST},
        SwitchFatalCase{"ShowOfAnUnknownMenu", "Event CEShowMenu { menu nothing" AT_ONCE "}", NO_MENU("nothing")},
        SwitchFatalCase{"FinishOfAnUnknownMenu", "Event CEFinishMenu { menu nothing" AT_ONCE "}",
                        NO_MENU("nothing")},
        SwitchFatalCase{"ExitOfAnUnknownMenu", "Event CEExitMenu { menu nothing" AT_ONCE "}", NO_MENU("nothing")},
        // main leads nowhere until a finish names its next menu.
        SwitchFatalCase{"ExitToNoMenu", "Event CEExitMenu { menu main" AT_ONCE "}", NO_MENU("")},
        SwitchFatalCase{"ExitToAnUnknownMenu",
                        "Event CEFinishMenu { menu main next_menu gone" AT_ONCE "}"
                        "Event CEExitMenu { menu main" AT_ONCE "}",
                        NO_MENU("gone")},
        SwitchFatalCase{"OptionActiveOfAnUnknownMenu",
                        "Event CEShowMenu { menu other startTrigger CTOptionActive { option nothing start } }",
                        NO_MENU("nothing")},
        SwitchFatalCase{"OptionActiveOfAnUnknownOption",
                        "Event CEShowMenu { menu other startTrigger CTOptionActive { option main nothing } }",
                        "^CTOptionActive::ParseKeywords - Unable to find menu option:\n"
                        "File : list.qs\nBuffer: }\n$"},
        SwitchFatalCase{"OptionActiveOfNoOption",
                        "Event CEShowMenu { menu other startTrigger CTOptionActive { loop true } }",
                        "^CTOptionActive::Init - No Option Specified." END_OF_LIST}),
    [](const testing::TestParamInfo<SwitchFatalCase>& param) { return std::string(param.param.m_pName); });

#undef NO_MENU
#undef END_OF_LIST
#undef AT_ONCE
} // namespace

// Events that animate screen-space elements and write the player's numbers
// into them, run from event lists as menus and the HUD run them; and the
// fatal messages of their blocks.

#include "actors/Player.h"
#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FrameTimer.h"
#include "events/EventList.h"
#include "support/ScriptAssets.h"
#include "support/TempDir.h"
#include "ui/EConfigSSCI.h"
#include "ui/EShowSimpleGameInfo.h"
#include "ui/EZoomSSC.h"
#include "ui/Menu.h"
#include "ui/ScreenSpaceController.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// A start trigger that fires at the list's first update.
#define AT_ONCE " startTrigger CTTimer { } "

// Files one rectangle element named Panel, reads event lists from a script written into a
// temporary folder, and steps them with a fixed frame delta.
class MenuEventsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The threadsafe style re-runs the test binary for each death test instead of forking the
        // current process.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        m_pPanel = Register("Panel");
    }

    void TearDown() override
    {
        // Events read these globals, so they are reset to keep one test's delta, player and assets
        // from reaching the next.
        g_FrameDelta = 0.0f;
        g_pPlayer = nullptr;
        g_AssetRegistry.Clear();
    }

    // A rectangle element filed under the name, as menus file their
    // "obj_2d" elements.
    static CScreenSpaceController* Register(const char* pName)
    {
        CScreenSpaceController* pElement = new CScreenSpaceController;
        // The element's red channel starts at 1, which the fade test checks is left alone.
        pElement->InitRect(0xFFFFFFFFu, 0.0f, 0.0f, 10.0f, 10.0f);
        pElement->m_Name = pName;
        // Filed in the registry so that events can find the element by name; TearDown clears it.
        g_AssetRegistry.AddAsset(pElement);
        return pElement;
    }

    std::unique_ptr<CEventList> Read(const std::string& events)
    {
        // Each call rewrites the same file, so the returned list holds only the events passed this
        // time.
        m_Dir.WriteFile("list.qs", "EventList list { " + events + " }");
        CDataBuffer buffer;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; a failed load still returns a list.
        EXPECT_TRUE(buffer.Load("list.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
        std::unique_ptr<CEventList> pList = std::make_unique<CEventList>();
        EXPECT_TRUE(pList->Init(buffer));
        return pList;
    }

    // Frames of the given "app" time: the list, then the element's values,
    // as a menu updates and draws.
    void RunFrames(CEventList& list, int nFrames, float fDelta)
    {
        g_FrameDelta = fDelta;
        for (int i = 0; i < nFrames; ++i)
        {
            // Events run before the element's interpolators move, as in a menu, so a value started
            // this frame is applied in the same frame.
            list.Update();
            m_pPanel->UpdateInterpolators();
        }
    }

    CTempDir m_Dir;
    CScreenSpaceController* m_pPanel = nullptr;
};

// The second case swaps start and end so both a fade in and a fade out are checked. With time 2,
// four frames of 0.25 are one second, half way.
TEST_F(MenuEventsTest, ConfigFadesAChannelInAndOutOverItsTime)
{
    struct Case
    {
        float m_fStart;
        float m_fEnd;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{1.0f, 0.0f}})
    {
        std::unique_ptr<CEventList> pList =
            Read("Event CEConfigSSCI { var color_a interpolator Panel time 2 start " + std::to_string(c.m_fStart) +
                 " end " + std::to_string(c.m_fEnd) + AT_ONCE "}");
        // The first frame starts it; a second of app time takes it halfway.
        RunFrames(*pList, 1, 0.0f);
        EXPECT_FLOAT_EQ(m_pPanel->m_Color.a, c.m_fStart);
        RunFrames(*pList, 4, 0.25f);
        EXPECT_FLOAT_EQ(m_pPanel->m_Color.a, 0.5f);
        // After two seconds the channel is at its end value.
        RunFrames(*pList, 4, 0.25f);
        EXPECT_FLOAT_EQ(m_pPanel->m_Color.a, c.m_fEnd);
        // More frames hold it at the end rather than carrying on past it.
        RunFrames(*pList, 4, 0.25f);
        EXPECT_FLOAT_EQ(m_pPanel->m_Color.a, c.m_fEnd);
        // The other channels stay as they were.
        EXPECT_FLOAT_EQ(m_pPanel->m_Color.r, 1.0f);
    }
}

// Time 0.5 gives speed 2, that is one over time, whatever the distance. A quarter second then
// covers half of 10 to 20, so pos_y is 15.
TEST_F(MenuEventsTest, ConfigTimeGivesTheSpeedWhateverTheDistance)
{
    std::unique_ptr<CEventList> pList =
        Read("Event CEConfigSSCI { var pos_y interpolator Panel time 0.5 start 10 end 20" AT_ONCE "}"
             "Event CEConfigSSCI { var width interpolator Panel speed 3 start 1 end 2 accel 4" AT_ONCE "}");
    const auto* pTimed = static_cast<const CEConfigSSCI*>(pList->m_Events[0]);
    EXPECT_FLOAT_EQ(pTimed->m_f32Speed, 2.0f);
    // The target is the Panel's own pos_y interpolator, found at read time.
    EXPECT_EQ(pTimed->m_pTarget, &m_pPanel->GetInterpolator(SSC_POS_Y));
    RunFrames(*pList, 1, 0.0f);
    const CInterpolator& width = m_pPanel->GetInterpolator(SSC_WIDTH);
    // The width event's speed and accel reach the interpolator once the first frame has started
    // it.
    EXPECT_FLOAT_EQ(width.m_fSpeed, 3.0f);
    EXPECT_FLOAT_EQ(width.m_fAccel, 4.0f);
    RunFrames(*pList, 1, 0.25f);
    EXPECT_FLOAT_EQ(m_pPanel->m_fY, 15.0f);
}

// The eight names map in order onto the element's interpolator indices 0 to 7.
TEST_F(MenuEventsTest, ConfigNamesEachOfItsChannels)
{
    const char* const names[] = {"pos_x", "pos_y", "width", "height", "color_a", "color_r", "color_g", "color_b"};
    for (u32 u32Channel = 0; u32Channel < 8; ++u32Channel)
    {
        std::unique_ptr<CEventList> pList = Read(std::string("Event CEConfigSSCI { var ") + names[u32Channel] +
                                                 " interpolator Panel speed 1 start 0 end 1" AT_ONCE "}");
        EXPECT_EQ(static_cast<const CEConfigSSCI*>(pList->m_Events[0])->m_pTarget,
                  &m_pPanel->GetInterpolator(u32Channel))
            << names[u32Channel];
    }
}

// At the start the element sits at pos 100,100, 200 wide and 100 high, so its centre is 200,150.
// It grows to 400 by 200 with that centre fixed, which ends it at 0,50.
TEST_F(MenuEventsTest, ZoomGrowsAnElementAboutItsCentre)
{
    std::unique_ptr<CEventList> pList = Read("Event CEZoomSSC { controller Panel pos 100 100 width 200 400 "
                                             "height 100 200 speed 1 start 0 end 1" AT_ONCE "}");
    RunFrames(*pList, 1, 0.0f);
    EXPECT_FLOAT_EQ(m_pPanel->m_fX, 100.0f);
    EXPECT_FLOAT_EQ(m_pPanel->m_fWidth, 200.0f);
    RunFrames(*pList, 1, 0.5f);
    EXPECT_FLOAT_EQ(m_pPanel->m_fX + m_pPanel->m_fWidth / 2.0f, 200.0f);
    EXPECT_FLOAT_EQ(m_pPanel->m_fY + m_pPanel->m_fHeight / 2.0f, 150.0f);
    RunFrames(*pList, 1, 0.5f);
    EXPECT_FLOAT_EQ(m_pPanel->m_fX, 0.0f);
    EXPECT_FLOAT_EQ(m_pPanel->m_fY, 50.0f);
    EXPECT_FLOAT_EQ(m_pPanel->m_fWidth, 400.0f);
    EXPECT_FLOAT_EQ(m_pPanel->m_fHeight, 200.0f);
    // The colour and rotation channels are not touched.
    EXPECT_FALSE(m_pPanel->GetInterpolator(SSC_COLOR_A).m_bReady);
}

// With no info_type the number written is the lives, and prefix and suffix wrap it.
TEST_F(MenuEventsTest, GameInfoWritesThePlayersNumberBetweenPrefixAndSuffix)
{
    CPlayer player;
    player.m_u32Score = 1250;
    g_pPlayer = &player;
    std::unique_ptr<CEventList> pList =
        Read("Event CEShowSimpleGameInfo { ssc Panel prefix \"Lives: \" suffix \" left\"" AT_ONCE "}");
    RunFrames(*pList, 1, 0.0f);
    // A new game has 3 lives.
    EXPECT_EQ(m_pPanel->m_Text, "Lives: 3 left");

    struct Case
    {
        const char* m_pType;
        const char* m_pText;
    };
    player.m_u32Continues = 2;
    // Each info_type reads a different player number; with adjustment 5 given, the text is still
    // just the plain number.
    for (const Case& c : {Case{"lives", "3"}, Case{"continues", "2"}, Case{"score", "1250"}, Case{"enemies", "0"}})
    {
        std::unique_ptr<CEventList> pTyped =
            Read(std::string("Event CEShowSimpleGameInfo { ssc Panel adjustment 5 info_type ") + c.m_pType +
                 AT_ONCE "}");
        RunFrames(*pTyped, 1, 0.0f);
        EXPECT_EQ(m_pPanel->m_Text, c.m_pText) << c.m_pType;
    }
}

// A looping timer of length 1 fires on the first one-second frame and writes 0. The score of 70
// appears only when another full second has passed, not after half.
TEST_F(MenuEventsTest, GameInfoWithALoopingTriggerFollowsTheNumber)
{
    CPlayer player;
    g_pPlayer = &player;
    std::unique_ptr<CEventList> pList = Read(
        "Event CEShowSimpleGameInfo { ssc Panel info_type score startTrigger CTTimer { length 1 loop true } }");
    RunFrames(*pList, 1, 1.0f);
    EXPECT_EQ(m_pPanel->m_Text, "0");
    player.m_u32Score = 70;
    RunFrames(*pList, 1, 0.5f);
    EXPECT_EQ(m_pPanel->m_Text, "0");
    RunFrames(*pList, 1, 0.5f);
    EXPECT_EQ(m_pPanel->m_Text, "70");
}

// An option's element is found by menu name and option name, ignoring case: back finds the escape
// option Back, and MAIN with lives finds main's Lives.
TEST_F(MenuEventsTest, AMenuOptionsElementIsATargetToo)
{
    LoadScript<CMenu>(m_Dir, "menus.qs", "Menu main { asset_type menu option { name Lives } escape { name Back } }");
    CMenu& menu = *Find<CMenu>("main");
    CPlayer player;
    g_pPlayer = &player;
    std::unique_ptr<CEventList> pList =
        Read("Event CEConfigSSCI { var color_a menu_option main back speed 1 start 0 end 1" AT_ONCE "}"
             "Event CEShowSimpleGameInfo { menu_option MAIN lives prefix x" AT_ONCE "}");
    EXPECT_EQ(static_cast<const CEConfigSSCI*>(pList->m_Events[0])->m_pTarget,
              &menu.m_EscapeOption.m_Element.GetInterpolator(SSC_COLOR_A));
    RunFrames(*pList, 1, 0.0f);
    // The prefix x followed by the lives of a new player, 3.
    EXPECT_EQ(menu.m_Options[0]->m_Element.m_Text, "x3");
}

// One script that must end the program, with the name it is listed under and the expected output.
struct EventFatalCase
{
    const char* m_pName;
    const char* m_pEvents;
    const char* m_pMessage; // a regex of the whole stderr text
};

// Each case also loads a menu main with an option Lives, so the menu_option cases reach the option
// lookup.
class MenuEventsDeathTest : public MenuEventsTest, public testing::WithParamInterface<EventFatalCase>
{
protected:
    void SetUp() override
    {
        MenuEventsTest::SetUp();
        LoadScript<CMenu>(m_Dir, "menus.qs", "Menu main { asset_type menu option { name Lives } }");
    }
};

TEST_P(MenuEventsDeathTest, EndsTheProgramWithTheMessage)
{
    // Read exits inside the event's parsing, so the list is never returned.
    EXPECT_EXIT(Read(GetParam().m_pEvents), testing::ExitedWithCode(255), GetParam().m_pMessage);
}

// Most messages are followed by the file and the token the parser stopped at, here the closing
// brace. An unknown element fails at its lookup without those lines, and naming the interpolator
// before var fails at the var token.
#define END_OF_LIST "\nFile : list.qs\nBuffer: }\n$"

// Cases are named by m_pName, so each shows separately in the test output.
INSTANTIATE_TEST_SUITE_P(
    Scripts, MenuEventsDeathTest,
    testing::Values(
        EventFatalCase{"ZoomWithoutStartTrigger", "Event CEZoomSSC { controller Panel speed 1 end 1 }",
                       "^No starting condition given to Event." END_OF_LIST},
        EventFatalCase{"ZoomOfSpeedZero", "Event CEZoomSSC { controller Panel end 1" AT_ONCE "}",
                       "^CEZoomSSC::VerifyParseData - Speed cannot be ZERO." END_OF_LIST},
        EventFatalCase{"ZoomFromStartToStart", "Event CEZoomSSC { controller Panel speed 1" AT_ONCE "}",
                       "^CEZoomSSC::VerifyParseData - Start cannot equal End." END_OF_LIST},
        EventFatalCase{"ZoomOfNoElement", "Event CEZoomSSC { speed 1 end 1" AT_ONCE "}",
                       "^CEZoomSSC::VerifyParseData - No Controller Specified." END_OF_LIST},
        EventFatalCase{"ZoomWithoutPos", "Event CEZoomSSC { controller Panel speed 1 end 1 width 1 2" AT_ONCE "}",
                       "^CEZoomSSC::VerifyParseData - No pos Specified." END_OF_LIST},
        EventFatalCase{"ZoomOfAnUnknownElement", "Event CEZoomSSC { controller Nothing }",
                       "^Unable to find asset \"Nothing\" of type <class CScreenSpaceController>\n$"},
        EventFatalCase{"ConfigWithoutVar", "Event CEConfigSSCI { speed 1 end 1" AT_ONCE "}",
                       "^CEConfigSSCI::VerifyParseData - No Type Specified." END_OF_LIST},
        EventFatalCase{"ConfigTargetBeforeVar", "Event CEConfigSSCI { interpolator Panel var width }",
                       "^CEConfigSSCI::VerifyParseData - No Type Specified.\nFile : list.qs\nBuffer: var\n$"},
        EventFatalCase{"ConfigOfSpeedZero", "Event CEConfigSSCI { var width interpolator Panel end 1" AT_ONCE "}",
                       "^CEConfigSSCI::VerifyParseData - Speed cannot be ZERO." END_OF_LIST},
        EventFatalCase{"ConfigOfTimeZero",
                       "Event CEConfigSSCI { var width interpolator Panel time 0 end 1" AT_ONCE "}",
                       "^CEConfigSSCI::VerifyParseData - Speed cannot be ZERO." END_OF_LIST},
        // A time that is not positive gives no speed, whatever "speed" said.
        EventFatalCase{"ConfigOfTimeZeroAndASpeed",
                       "Event CEConfigSSCI { var width interpolator Panel speed 1 time 0 end 1" AT_ONCE "}",
                       "^CEConfigSSCI::VerifyParseData - Speed cannot be ZERO." END_OF_LIST},
        EventFatalCase{"ConfigOfANegativeTimeAndASpeed",
                       "Event CEConfigSSCI { var width interpolator Panel time -2 speed 1 end 1" AT_ONCE "}",
                       "^CEConfigSSCI::VerifyParseData - Speed cannot be ZERO." END_OF_LIST},
        EventFatalCase{"ConfigFromStartToStart",
                       "Event CEConfigSSCI { var width interpolator Panel start 2 end 2 speed 1" AT_ONCE "}",
                       "^CEConfigSSCI::VerifyParseData - Start cannot equal End." END_OF_LIST},
        EventFatalCase{"ConfigOfNoElement", "Event CEConfigSSCI { var width speed 1 end 1" AT_ONCE "}",
                       "^CEConfigSSCI::VerifyParseData - No Target Specified." END_OF_LIST},
        EventFatalCase{"ConfigOfAnUnknownElement", "Event CEConfigSSCI { var width interpolator Nothing }",
                       "^Unable to find asset \"Nothing\" of type <class CScreenSpaceController>\n$"},
        EventFatalCase{"GameInfoOfNoElement", "Event CEShowSimpleGameInfo { prefix x" AT_ONCE "}",
                       "^CEShowSimpleGameInfo::VerifyParseData - No Controller Specified." END_OF_LIST},
        EventFatalCase{"GameInfoOfAnUnknownElement", "Event CEShowSimpleGameInfo { ssc Nothing }",
                       "^Unable to find asset \"Nothing\" of type <class CScreenSpaceController>\n$"},
        EventFatalCase{"ConfigOfAnUnknownOption", "Event CEConfigSSCI { var width menu_option main nothing }",
                       "^CEConfigSSC::ParseKeywords - Unable to find menu option:" END_OF_LIST},
        EventFatalCase{"ConfigOfAnUnknownMenu", "Event CEConfigSSCI { var width menu_option nothing lives }",
                       "^Unable to find asset \"nothing\" of type <class CMenu>\n$"},
        EventFatalCase{"GameInfoOfAnUnknownOption", "Event CEShowSimpleGameInfo { menu_option main nothing }",
                       "^CEConfigSSC::ParseKeywords - Unable to find menu option:" END_OF_LIST}),
    [](const testing::TestParamInfo<EventFatalCase>& param) { return std::string(param.param.m_pName); });

#undef END_OF_LIST
#undef AT_ONCE
} // namespace

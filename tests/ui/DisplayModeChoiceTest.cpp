/*
 * Tests the display-mode menu choices, which keep the chosen mode in the shared
 * g_PendingDisplayMode. FindResolution maps a width to an entry of a six-entry list, and
 * StepResolution moves round that list. ShowCurrentResolution puts the current mode's text in the
 * string and copies the whole mode into the pending one. ChooseResolution then swaps in only the
 * entry's width and height. ChooseFlag shows or flips a pending flag.
 */
#include "ui/DisplayModeChoice.h"

#include "ui/MenuAction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace
{
class DisplayModeChoiceTest : public testing::Test
{
protected:
    // The pending mode is a global, so each test leaves it zeroed for the next.
    void TearDown() override { g_PendingDisplayMode = {}; }

    static bool PendingIs(const DisplayMode& mode)
    {
        // The comparison is byte by byte, so flags, depth and rate must match as well as the size.
        return std::memcmp(&g_PendingDisplayMode, &mode, sizeof(mode)) == 0;
    }

    std::string m_Text;
};

TEST_F(DisplayModeChoiceTest, AResolutionIsFoundByItsWidthAlone)
{
    // Widths outside the list, such as 1366 or 0, fall to entry 0, as 640 does.
    const std::pair<u32, u32> widths[] = {{640, 0}, {1024, 2}, {1280, 4}, {1600, 5}, {1366, 0}, {0, 0}};
    for (const auto& [u32Width, u32Index] : widths)
    {
        EXPECT_EQ(FindResolution(u32Width), u32Index) << u32Width;
    }
}

TEST_F(DisplayModeChoiceTest, StepsGoRoundTheListAndAStrayIndexStartsFromTheFirst)
{
    struct Step
    {
        u32 m_u32From;
        bool m_bUp;
        u32 m_u32To;
    };
    // The steps wrap both ways: 0 down gives 5, and 5 up gives 0. An index past 5, such as 6 or
    // 99, starts from entry 0, so 6 up gives 1 and 99 down gives 5.
    const Step steps[] = {
        {2, false, 1}, {2, true, 3}, {0, false, 5}, {5, true, 0}, {6, true, 1}, {99, false, 5},
    };
    for (const Step& step : steps)
    {
        EXPECT_EQ(StepResolution(step.m_u32From, step.m_bUp), step.m_u32To) << step.m_u32From << step.m_bUp;
    }
}

TEST_F(DisplayModeChoiceTest, ShownAt1024x768ItShowsThatAndADecrementShows800x600)
{
    const DisplayMode current = {1024, 768, 0, 1, 32, 60};
    const u32 u32Index = ShowCurrentResolution(current, m_Text);
    EXPECT_EQ(u32Index, 2u);
    EXPECT_EQ(m_Text, "1024 x 768");
    EXPECT_TRUE(PendingIs(current)); // the flags, depth and rate as well

    EXPECT_EQ(ChooseResolution(u32Index, MENU_CALL_DECREMENT, m_Text), 1u);
    EXPECT_EQ(m_Text, "800 x 600");
    // Flags 0 and 1, depth 32 and rate 60 carry over from the shown mode.
    EXPECT_TRUE(PendingIs({800, 600, 0, 1, 32, 60}));
}

TEST_F(DisplayModeChoiceTest, From640x480ADecrementGoesRoundTo1600x1200)
{
    const u32 u32Index = ShowCurrentResolution({640, 480, 1, 0, 32, 0}, m_Text);
    EXPECT_EQ(ChooseResolution(u32Index, MENU_CALL_DECREMENT, m_Text), 5u);
    EXPECT_EQ(m_Text, "1600 x 1200");
    EXPECT_TRUE(PendingIs({1600, 1200, 1, 0, 32, 0}));
}

// A width in the list with a height that is not: the mode is shown and kept
// as it is until the option changes it.
TEST_F(DisplayModeChoiceTest, At1280x1024TheEntryOfItsWidthIsChosenButTheModeShownAndKept)
{
    const DisplayMode current = {1280, 1024, 0, 0, 32, 0};
    const u32 u32Index = ShowCurrentResolution(current, m_Text);
    EXPECT_EQ(u32Index, 4u);
    EXPECT_EQ(m_Text, "1280 x 1024");
    EXPECT_TRUE(PendingIs(current));

    // Selecting it or holding a constant option on it takes the entry.
    for (const u32 u32Kind : {MENU_CALL_SELECT, MENU_CALL_CONSTANT})
    {
        // Showing again resets the pending mode to 1280 x 1024 before each choice.
        ShowCurrentResolution(current, m_Text);
        EXPECT_EQ(ChooseResolution(u32Index, u32Kind, m_Text), 4u);
        EXPECT_EQ(m_Text, "1280 x 960");
        EXPECT_TRUE(PendingIs({1280, 960, 0, 0, 32, 0}));
    }
    EXPECT_EQ(ChooseResolution(u32Index, MENU_CALL_INCREMENT, m_Text), 5u);
    EXPECT_EQ(m_Text, "1600 x 1200");
}

TEST_F(DisplayModeChoiceTest, AFlagShowsTheCurrentModesAndAChangeTurnsOnlyThePendingOneOver)
{
    u8 u8Pending = 0;
    // A refresh ignores the state passed in and reports the current value, 0, leaving the pending
    // flag as it was.
    bool bState = ChooseFlag(true, MENU_CALL_REFRESH, 0, u8Pending, m_Text);
    EXPECT_FALSE(bState);
    EXPECT_EQ(m_Text, "No");
    EXPECT_EQ(u8Pending, 0);

    bState = ChooseFlag(bState, MENU_CALL_INCREMENT, 0, u8Pending, m_Text);
    EXPECT_TRUE(bState);
    EXPECT_EQ(m_Text, "Yes");
    EXPECT_EQ(u8Pending, 1);

    // Selecting and holding keep it; a decrement turns it over as well.
    for (const u32 u32Kind : {MENU_CALL_SELECT, MENU_CALL_CONSTANT})
    {
        EXPECT_TRUE(ChooseFlag(bState, u32Kind, 0, u8Pending, m_Text)) << u32Kind;
    }
    bState = ChooseFlag(bState, MENU_CALL_DECREMENT, 0, u8Pending, m_Text);
    EXPECT_FALSE(bState);
    EXPECT_EQ(m_Text, "No");
    EXPECT_EQ(u8Pending, 0);

    // With a current value of 1, the refresh shows "Yes" though false was passed.
    EXPECT_TRUE(ChooseFlag(false, MENU_CALL_REFRESH, 1, u8Pending, m_Text));
    EXPECT_EQ(m_Text, "Yes");
}
} // namespace

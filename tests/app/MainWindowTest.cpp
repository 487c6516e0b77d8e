/*
 * Tests of the main window on SDL's dummy driver: its title, the frame its style adds round the
 * client area, and how a move and a resize reach the stored window and client rectangles, which
 * are checked after StoreWindowRect.
 */
#include "app/MainWindowFixture.h"

#include <regex>

namespace
{
class MainWindowTest : public MainWindowFixture
{
protected:
    void SetUp() override { ASSERT_TRUE(OpenMainWindow("dummy")); }
};

TEST_F(MainWindowTest, IsTitledWithTheProductAndItsBuildNumber)
{
    // A capital first, then letters and spaces ending in a small letter, one space and a number.
    EXPECT_TRUE(std::regex_match(g_WindowTitle, std::regex("[A-Z][A-Za-z ]*[a-z] [0-9]+"))) << g_WindowTitle;
    EXPECT_LT(g_WindowTitle.size(), 100u);
}

TEST_F(MainWindowTest, TheClientRectangleIsTheWindowLessTheFrameOfItsStyle)
{
    EXPECT_EQ(g_WindowFrameAdjust.left, -3);
    EXPECT_EQ(g_WindowFrameAdjust.top, -26);
    EXPECT_EQ(g_WindowFrameAdjust.right, 3);
    EXPECT_EQ(g_WindowFrameAdjust.bottom, 3);

    ASSERT_TRUE(MoveWindow(g_hWnd, 100, 50, 300, 200, FALSE));
    ASSERT_TRUE(StoreWindowRect());
    EXPECT_EQ(g_WindowRect.left, 100);
    EXPECT_EQ(g_WindowRect.bottom, 250);
    // Window 100..400 by 50..250 less the frame: 103, 76, 397, 247.
    EXPECT_EQ(g_ClientRect.left, 103);
    EXPECT_EQ(g_ClientRect.top, 76);
    EXPECT_EQ(g_ClientRect.right, 397);
    EXPECT_EQ(g_ClientRect.bottom, 247);
}

TEST_F(MainWindowTest, ResizingKeepsTheClientAreasTopLeftCorner)
{
    ASSERT_TRUE(MoveWindow(g_hWnd, 100, 50, 300, 200, FALSE));
    ASSERT_TRUE(StoreWindowRect());

    // 640 x 480 plus the frame's 6 columns and 29 rows makes 646 x 509, so the window ends at 746
    // and 559.
    ASSERT_TRUE(ResizeWindow(640, 480));

    RECT window = {};
    ASSERT_TRUE(GetWindowRect(g_hWnd, &window));
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.top, 50);
    EXPECT_EQ(window.right, 746);
    EXPECT_EQ(window.bottom, 559);
    EXPECT_EQ(g_WindowRect.right, window.right);
    EXPECT_EQ(g_WindowRect.bottom, window.bottom);
    RECT client = {};
    ASSERT_TRUE(GetClientRect(g_hWnd, &client));
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    EXPECT_EQ(g_ClientRect.left, 103);
    EXPECT_EQ(g_ClientRect.right, 743);
}
} // namespace

#include "ui/DisplayModeChoice.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
TEST(DisplayModeChoiceTest, AResolutionIsFoundByItsWidthAlone)
{
    const std::pair<u32, u32> widths[] = {{640, 0}, {1024, 2}, {1280, 4}, {1600, 5}, {1366, 0}, {0, 0}};
    for (const auto& [u32Width, u32Index] : widths)
    {
        EXPECT_EQ(FindResolution(u32Width), u32Index) << u32Width;
    }
}

TEST(DisplayModeChoiceTest, StepsGoRoundTheListAndAStrayIndexStartsFromTheFirst)
{
    struct Step
    {
        u32 m_u32From;
        bool m_bUp;
        u32 m_u32To;
    };
    const Step steps[] = {
        {2, false, 1}, {2, true, 3}, {0, false, 5}, {5, true, 0}, {6, true, 1}, {99, false, 5},
    };
    for (const Step& step : steps)
    {
        EXPECT_EQ(StepResolution(step.m_u32From, step.m_bUp), step.m_u32To) << step.m_u32From << step.m_bUp;
    }
}
} // namespace

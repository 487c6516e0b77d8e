/*
 * Checks RuntimeSrand and RuntimeRand: seed 1 gives a fixed five-value sequence, and a seed
 * replays its own sequence while another seed differs. Over 100000 draws, the values reach both 0
 * and RUNTIME_RAND_MAX.
 */
#include "platform/win32/RuntimeRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<int> Draw(unsigned seed, int count)
{
    RuntimeSrand(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
    {
        values.push_back(RuntimeRand());
    }
    return values;
}

TEST(RuntimeRandomTest, SeedOneGivesTheClassicSequence)
{
    EXPECT_EQ(Draw(1, 5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(RuntimeRandomTest, SameSeedRepeatsAndValuesStayInRange)
{
    const std::vector<int> first = Draw(0xDEADBEEFu, 100000);
    EXPECT_EQ(Draw(0xDEADBEEFu, 100000), first);
    EXPECT_NE(Draw(2, 100000), first);

    // The minimum starts at the top and the maximum at zero, so the first draw moves both.
    int lowest = RUNTIME_RAND_MAX;
    int highest = 0;
    for (int value : first)
    {
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, RUNTIME_RAND_MAX);
}
} // namespace

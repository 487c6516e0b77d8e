/*
 * Death tests for FatalError. Each call runs in a child process, which must exit with code 255,
 * the low byte of -1. Its stderr must hold exactly the expected text, so anchored patterns catch
 * any extra output.
 */
#include "core/FatalError.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
void ReleaseGameForTest()
{
    std::fputs("game released\n", stderr);
}

TEST(FatalErrorDeathTest, WritesTheFormattedMessageAndExitsWithMinusOne)
{
    EXPECT_EXIT(FatalError("Unable to find asset \"%s\" of type <%s>", "hero", "class CPlayer"),
                testing::ExitedWithCode(255), "^Unable to find asset \"hero\" of type <class CPlayer>\n$");
}

TEST(FatalErrorDeathTest, CutsTheMessageAt511Characters)
{
    // 600 characters in give 511 out, written in the pattern as 5 × 100 + 11.
    const std::string longText(600, 'a');
    // glibc's regular expressions repeat at most 255 times in one brace.
    EXPECT_EXIT(FatalError("%s", longText.c_str()), testing::ExitedWithCode(255), "^(a{100}){5}a{11}\n$");
}

TEST(FatalErrorDeathTest, ReleasesTheGameFirst)
{
    EXPECT_EXIT(
        {
            SetFatalErrorRelease(ReleaseGameForTest);
            FatalError("broken");
        },
        testing::ExitedWithCode(255), "^game released\nbroken\n$");
}
} // namespace

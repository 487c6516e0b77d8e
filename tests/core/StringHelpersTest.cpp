/*
 * Checks the string helpers on fixed inputs. ReplaceAll edits a string in place. The narrow and
 * wide conversions go between UTF-8 and wide text both ways. FileExists and FileExistsW look up
 * files in a temporary folder. DebugPrintf writes one line to standard error, which the test
 * framework catches here.
 */
#include "core/StringHelpers.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
struct ReplaceCase
{
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* expected;
};

TEST(StringHelpersTest, ReplaceAllReplacesEveryOccurrenceOnce)
{
    // Each row is text, pattern, replacement and expected result. The search goes on after each
    // replacement, so "aaa" with "aa" gives "ba", not "bb". An empty pattern, or one longer than
    // the text, changes nothing.
    const ReplaceCase cases[] = {
        {"Levels/One/level.qs", "/", "\\", "Levels\\One\\level.qs"},
        {"no match", "/", "\\", "no match"},
        {"", "/", "\\", ""},
        {"unchanged", "", "x", "unchanged"},
        {"aaa", "aa", "b", "ba"},
        {"a-b-c", "-", "", "abc"},
        // A replacement that holds the pattern is not replaced again.
        {"aba", "a", "aa", "aabaa"},
        {"x", "longer than x", "y", "x"},
    };
    for (const ReplaceCase& c : cases)
    {
        std::string text = c.text;
        ReplaceAll(text, c.pattern, c.replacement);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.pattern;
    }
}

TEST(StringHelpersTest, WideAndNarrowConversionsRoundTrip)
{
    // ü is two bytes in UTF-8 and € three, and each is a single wide character.
    const std::string narrow = "Music\\M\xC3\xBCsik \xE2\x82\xAC.ogg";
    const std::wstring wide = L"Music\\M\u00FCsik \u20AC.ogg";
    EXPECT_EQ(ToWideString(narrow), wide);
    EXPECT_EQ(ToNarrowString(wide), narrow);
    EXPECT_EQ(ToWideString(""), L"");
    EXPECT_EQ(ToNarrowString(L""), "");
    // An embedded NUL is part of the text, not its end.
    EXPECT_EQ(ToWideString(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

TEST(StringHelpersTest, FileExists)
{
    CTempDir dir;
    dir.WriteFile("Present.qs", "x");
    const fs::path folder = dir.Path();

    const std::string present = (folder / "Present.qs").string();
    // The upper-case name is found too: the lookup ignores case, in the narrow and the wide form
    // alike.
    const std::string otherCase = (folder / "PRESENT.QS").string();
    const std::string missing = (folder / "Missing.qs").string();
    EXPECT_FALSE(FileExists(nullptr));
    EXPECT_FALSE(FileExists(&missing));
    EXPECT_TRUE(FileExists(&present));
    EXPECT_TRUE(FileExists(&otherCase));
    EXPECT_TRUE(FileExistsW(ToWideString(otherCase)));
    EXPECT_FALSE(FileExistsW(ToWideString(missing)));
    const std::string asFolder = folder.string();
    EXPECT_FALSE(FileExists(&asFolder)) << "a folder is no file";
}

TEST(StringHelpersTest, DebugPrintfWritesALineCutTo1023Characters)
{
    testing::internal::CaptureStderr();
    DebugPrintf("value %d of %s", 5, "six");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "value 5 of six\n");

    // The 2000 characters come out as 1023, then the newline.
    const std::string longText(2000, 'x');
    testing::internal::CaptureStderr();
    DebugPrintf("%s", longText.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(1023, 'x') + "\n");
}
} // namespace

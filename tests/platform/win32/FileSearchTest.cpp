/*
 * Builds a small tree in a temporary folder and walks it with FindFirstFileA and FindNextFileA.
 * Search collects each name and its directory flag, and the tests use it to check case-insensitive
 * folder and pattern matching, a sorted listing, reported sizes and the end of a search.
 */
#include "platform/win32/FileSearch.h"

#include "platform/win32/PathResolver.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
struct Found
{
    std::string m_Name;
    bool m_bDirectory;

    // The defaulted comparison lets whole result vectors be compared in one EXPECT_EQ.
    bool operator==(const Found&) const = default;
};

// Everything a search finds, in its order; empty when it finds nothing.
std::vector<Found> Search(const char* pattern)
{
    std::vector<Found> found;
    WIN32_FIND_DATAA data;
    HANDLE hSearch = FindFirstFileA(pattern, &data);
    // A folder or pattern that matches nothing gives an invalid handle, which is reported as an
    // empty list rather than as a failure.
    if (hSearch == INVALID_HANDLE_VALUE)
    {
        return found;
    }
    do
    {
        found.push_back({data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileA(hSearch, &data));
    EXPECT_TRUE(FindClose(hSearch));
    return found;
}

class FileSearchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Dir.WriteFile("Music/b.MP3", "b");
        m_Dir.WriteFile("Music/A.wma", "a");
        m_Dir.WriteFile("Music/c.mp3.txt", "c");
        // A directory whose name ends in .mp3, so patterns must match directories as well as
        // files.
        std::filesystem::create_directories(m_Dir.Path() + "/Music/x.mp3");
        // Called once every entry is written, before any test searches.
        FlushPathCache();
    }

    CTempDir m_Dir;
};
} // namespace

TEST_F(FileSearchTest, ListsTheFolderSortedWithTheDirectoryAttribute)
{
    // The folder is found in any case and with either separator.
    const std::vector<Found> expected = {
        {".", true}, {"..", true}, {"A.wma", false}, {"b.MP3", false}, {"c.mp3.txt", false}, {"x.mp3", true}};
    // The listing is sorted ignoring case, so A.wma comes before b.MP3. It follows . and .., which
    // are both reported as directories.
    EXPECT_EQ(Search(".\\music\\*"), expected);
    EXPECT_EQ(Search("./Music/*"), expected);
}

TEST_F(FileSearchTest, PatternsMatchIgnoringCase)
{
    // *.mp3 must match the end of the name, so c.mp3.txt is left out while the directory x.mp3 is
    // kept.
    EXPECT_EQ(Search("Music/*.mp3"), (std::vector<Found>{{"b.MP3", false}, {"x.mp3", true}}));
    EXPECT_EQ(Search("Music/?.WMA"), (std::vector<Found>{{"A.wma", false}}));
    EXPECT_EQ(Search("Music/*.ogg"), std::vector<Found>());
    EXPECT_EQ(Search("Nothing/*"), std::vector<Found>());
}

TEST_F(FileSearchTest, ReportsTheFileSizeAndEndsCleanly)
{
    WIN32_FIND_DATAA data;
    // A lower-case request finds the file under its stored name, b.MP3. Its size is the one byte
    // written in SetUp.
    HANDLE hSearch = FindFirstFileA("Music/b.mp3", &data);
    ASSERT_NE(hSearch, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "b.MP3");
    EXPECT_EQ(data.nFileSizeLow, 1u);
    // After the only match, every further call fails, not just the first.
    EXPECT_FALSE(FindNextFileA(hSearch, &data));
    EXPECT_FALSE(FindNextFileA(hSearch, &data));
    EXPECT_TRUE(FindClose(hSearch));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

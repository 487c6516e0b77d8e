/*
 * Tests the resolver that maps a path to the spelling the disk uses, ignoring case, through
 * ResolvePath, ResolvePathForWrite and OpenFile. Each name is matched against cached listings of
 * its folder. Each test builds a fresh tree and calls FlushPathCache, so no listing from another
 * test or folder carries over. The cases show how separators are normalised to '/'. They show what
 * happens to a path that matches nothing, and what happens to a name only being written. They also
 * show that a folder is refused as a file, with EISDIR.
 */
#include "platform/win32/PathResolver.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Unlike CTempDir::WriteFile, leaves the resolver's cached listings alone, so
// that the tests see what the cache makes of files created behind its back.
void WriteFile(const fs::path& path, const std::string& content)
{
    // The stream is a temporary, so the file is closed and its content on disk before the
    // statement ends and the next resolve runs.
    std::ofstream(path, std::ios::binary) << content;
}

// A fresh working folder holding Data/Scripts/Menu.qs and Data/log.TXT.
class PathResolverTest : public testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(m_Root / "Data" / "Scripts");
        WriteFile(m_Root / "Data" / "Scripts" / "Menu.qs", "menu");
        WriteFile(m_Root / "Data" / "log.TXT", "old log");
        // The tree was written behind the cache's back, so flushing makes this test start from
        // what is on disk.
        FlushPathCache();
    }

    std::string Root() const { return m_Root.string(); }

    CTempDir m_Dir;
    // This relies on member order: m_Dir is declared first and so is constructed before m_Root
    // reads its path.
    fs::path m_Root = m_Dir.Path();
};

struct ResolveCase
{
    const char* input;
    const char* expected;
};

TEST_F(PathResolverTest, ResolvesAbsolutePathsIgnoringCase)
{
    // Each case is resolved under the temp root, so only the part after it is compared.
    const ResolveCase cases[] = {
        {"/Data/Scripts/Menu.qs", "/Data/Scripts/Menu.qs"},
        {"/data/Scripts/Menu.qs", "/Data/Scripts/Menu.qs"},
        {"/Data/SCRIPTS/Menu.qs", "/Data/Scripts/Menu.qs"},
        {"/Data/Scripts/mENU.QS", "/Data/Scripts/Menu.qs"},
        {"\\DATA\\scripts\\menu.qs", "/Data/Scripts/Menu.qs"},
        {"//data\\\\scripts//\\menu.qs", "/Data/Scripts/Menu.qs"},
        {"/data/scripts", "/Data/Scripts"},
        // Nothing matches: the path comes back with '/' separators.
        {"/data/Missing/menu.qs", "/data/Missing/menu.qs"},
        {"\\Data\\Scripts\\Nope.qs", "/Data/Scripts/Nope.qs"},
        {"/Data/Scripts/Menu.qs/deeper", "/Data/Scripts/Menu.qs/deeper"},
    };
    for (const ResolveCase& c : cases)
    {
        EXPECT_EQ(ResolvePath(Root() + c.input), Root() + c.expected) << c.input;
    }
}

TEST_F(PathResolverTest, ResolvesRelativePathsFromTheWorkingDirectory)
{
    // Relative inputs are resolved against the working folder, so it must be the temp root here.
    fs::current_path(m_Root);
    const ResolveCase cases[] = {
        {"data/scripts/menu.qs", "Data/Scripts/Menu.qs"},
        {"./DATA/Scripts/Menu.QS", "./Data/Scripts/Menu.qs"},
        {".\\data\\SCRIPTS\\menu.qs", "./Data/Scripts/Menu.qs"},
        {"data/scripts/../LOG.txt", "Data/Scripts/../log.TXT"},
        {"Data/Scripts/Menu.qs", "Data/Scripts/Menu.qs"},
        {"data\\nothing.txt", "data/nothing.txt"},
    };
    for (const ResolveCase& c : cases)
    {
        EXPECT_EQ(ResolvePath(c.input), c.expected) << c.input;
    }
}

TEST_F(PathResolverTest, FindsAFileCreatedAfterItsFolderWasListed)
{
    const std::string newPath = Root() + "/data/scripts/new.qs";
    // This first lookup lists Scripts before New.qs exists, so the second lookup must not answer
    // from that listing alone.
    EXPECT_EQ(ResolvePath(newPath), newPath);

    WriteFile(m_Root / "Data" / "Scripts" / "New.qs", "new");
    EXPECT_EQ(ResolvePath(newPath), Root() + "/Data/Scripts/New.qs");
}

TEST_F(PathResolverTest, PrefersTheExactSpellingAmongSeveral)
{
    WriteFile(m_Root / "Data" / "a.txt", "lower");
    WriteFile(m_Root / "Data" / "A.txt", "upper");
    // When names differ only in case, an exact match wins over the first case-blind one; otherwise
    // both inputs would come back as the same file.
    EXPECT_EQ(ResolvePath(Root() + "/DATA/a.txt"), Root() + "/Data/a.txt");
    EXPECT_EQ(ResolvePath(Root() + "/DATA/A.txt"), Root() + "/Data/A.txt");
}

TEST_F(PathResolverTest, CachedListingsDoNotFollowTheWorkingDirectory)
{
    fs::create_directories(m_Root / "one");
    fs::create_directories(m_Root / "two");
    WriteFile(m_Root / "one" / "Same.txt", "1");
    WriteFile(m_Root / "two" / "SAME.txt", "2");

    fs::current_path(m_Root / "one");
    // The same relative name gives different answers after a folder change, so what is cached
    // cannot be keyed on "same.txt" alone.
    EXPECT_EQ(ResolvePath("same.txt"), "Same.txt");
    fs::current_path(m_Root / "two");
    EXPECT_EQ(ResolvePath("same.txt"), "SAME.txt");
}

TEST_F(PathResolverTest, WriteResolutionKeepsAnExistingSpellingElseTheGivenName)
{
    // An existing file keeps its disk spelling. For a new name the folders are still resolved, so
    // the writer lands beside existing files. If a folder is missing, the path stays as given.
    EXPECT_EQ(ResolvePathForWrite(Root() + "/data/LOG.txt"), Root() + "/Data/log.TXT");
    EXPECT_EQ(ResolvePathForWrite(Root() + "\\DATA\\scripts\\Fresh.txt"), Root() + "/Data/Scripts/Fresh.txt");
    EXPECT_EQ(ResolvePathForWrite(Root() + "/nowhere/Fresh.txt"), Root() + "/nowhere/Fresh.txt");

    fs::current_path(m_Root);
    EXPECT_EQ(ResolvePathForWrite("Fresh.txt"), "Fresh.txt");
    EXPECT_EQ(ResolvePathForWrite("data\\Fresh.txt"), "Data/Fresh.txt");
}

TEST_F(PathResolverTest, OpenFileReadsAndWritesThroughTheResolver)
{
    FILE* pRead = OpenFile(Root() + "\\DATA\\SCRIPTS\\MENU.QS", "rb");
    ASSERT_NE(pRead, nullptr);
    char text[8] = {};
    // The buffer holds more than the four bytes read, and its zero fill ends the string that is
    // compared below.
    EXPECT_EQ(std::fread(text, 1, sizeof(text), pRead), 4u);
    std::fclose(pRead);
    EXPECT_STREQ(text, "menu");

    // Writing and appending reuse the existing file instead of creating a
    // second one in another case.
    FILE* pWrite = OpenFile(Root() + "/data/LOG.txt", "w");
    ASSERT_NE(pWrite, nullptr);
    std::fputs("new", pWrite);
    std::fclose(pWrite);
    FILE* pAppend = OpenFile(Root() + "/DATA/log.txt", "a");
    ASSERT_NE(pAppend, nullptr);
    std::fputs(" more", pAppend);
    std::fclose(pAppend);
    EXPECT_EQ(m_Dir.ReadFile("Data/log.TXT"), "new more");
    // Data holds only Scripts and log.TXT, so neither "w" nor "a" made a second log in another
    // case.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Root / "Data"), fs::directory_iterator()), 2);

    // A new file is created under its given name in the resolved folder.
    FILE* pCreate = OpenFile(Root() + "/data/scripts/Save.ini", "wb");
    ASSERT_NE(pCreate, nullptr);
    std::fclose(pCreate);
    EXPECT_TRUE(fs::exists(m_Root / "Data" / "Scripts" / "Save.ini"));

    EXPECT_EQ(OpenFile(Root() + "/data/missing.txt", "r"), nullptr);
}

// The C library would open a folder for reading as an empty file; callers
// that test a file's existence by opening it must not take a folder for one.
TEST_F(PathResolverTest, AFolderNeverOpensAsAFile)
{
    for (const char* pPath : {"/Data", "/data/SCRIPTS", "\\DATA\\Scripts\\", "/Data/."})
    {
        for (const char* pMode : {"r", "rb", "r+", "w", "a"})
        {
            // errno is cleared first, so the check below sees what this call set rather than an
            // earlier one.
            errno = 0;
            FILE* pFile = OpenFile(Root() + pPath, pMode);
            EXPECT_EQ(pFile, nullptr) << pPath << " " << pMode;
            EXPECT_EQ(errno, EISDIR) << pPath << " " << pMode;
            if (pFile)
            {
                std::fclose(pFile);
            }
        }
    }
    // Opening folders with "w" and "a" must also have left the files inside them untouched.
    EXPECT_EQ(m_Dir.ReadFile("Data/Scripts/Menu.qs"), "menu");
}
} // namespace

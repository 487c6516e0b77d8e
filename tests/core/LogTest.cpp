/*
 * Tests CLog against a log.txt in a temporary folder. Open writes a start line over any older
 * file. Write appends an entry tagged with its caller's name, plus an Hresult line when the result
 * is nonzero. Release turns writing off. Contents masks each clock time to "[T]" so the expected
 * text can be written as fixed strings.
 */
#include "core/Log.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
// The time of day changes between runs: every "[HH:MM:SS]" becomes "[T]"
// after its shape is checked.
bool IsTimeOfDay(const std::string& text)
{
    // True when the two characters at the offset are digits whose value is at most max, so "23"
    // passes as an hour and "24" fails.
    auto twoDigits = [&](size_t at, int max) {
        return std::isdigit(static_cast<unsigned char>(text[at])) &&
               std::isdigit(static_cast<unsigned char>(text[at + 1])) &&
               (text[at] - '0') * 10 + (text[at + 1] - '0') <= max;
    };
    return text.size() == 8 && text[2] == ':' && text[5] == ':' && twoDigits(0, 23) && twoDigits(3, 59) &&
           twoDigits(6, 59);
}

std::string MaskTimes(const std::string& text)
{
    std::string masked;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Checking i + 9 < size first keeps text[i + 9] in range. For "[12:34:56] x" the bracket
        // at 0 matches and "[T]" is appended. Then i jumps to the closing bracket, which the
        // loop's ++i steps over.
        if (text[i] == '[' && i + 9 < text.size() && text[i + 9] == ']' && IsTimeOfDay(text.substr(i + 1, 8)))
        {
            masked += "[T]";
            i += 9;
        }
        else
        {
            masked += text[i];
        }
    }
    return masked;
}

class LogTest : public testing::Test
{
protected:
    std::string Contents() const { return MaskTimes(m_Dir.ReadFile("log.txt")); }

    CTempDir m_Dir;
    // m_Dir is declared first, so it is constructed before these initialisers call Path() on it.
    fs::path m_Folder = m_Dir.Path();
    std::string m_Path = (m_Folder / "log.txt").string();
    CLog m_Log;
};

TEST_F(LogTest, OpenReplacesAnOlderFileWithTheStartLine)
{
    m_Dir.WriteFile("log.txt", "an older log\nwith two lines\n");

    ASSERT_TRUE(m_Log.Open(m_Path.c_str()));
    EXPECT_TRUE(m_Log.m_bInit);
    EXPECT_TRUE(m_Log.m_bReady);
    EXPECT_EQ(Contents(), "[T] Logging started\n\n");

    // A second Open on a log that is already open fails.
    EXPECT_FALSE(m_Log.Open(m_Path.c_str()));
}

TEST_F(LogTest, EntriesCarryTheResultLineOnlyForANonZeroResult)
{
    ASSERT_TRUE(m_Log.Open(m_Path.c_str()));
    EXPECT_TRUE(m_Log.Write("CFont::Release", "Error in m_pD3DXFont->OnLostDevice( )", 0));
    // 0x8876086C read as a signed HRESULT is 2289436780 - 4294967296 = -2005530516, the number the
    // entry prints.
    EXPECT_TRUE(m_Log.Write("CDisplay::Reset", "Error in m_pDevice->Reset( )", static_cast<HRESULT>(0x8876086Cu)));
    EXPECT_TRUE(m_Log.Write("CGame::Init", "positive", 1));

    EXPECT_EQ(Contents(), "[T] Logging started\n\n"
                          "[T] <CFont::Release> Error in m_pD3DXFont->OnLostDevice( )\n\n\n"
                          "[T] <CDisplay::Reset> Error in m_pDevice->Reset( )\n"
                          "           Hresult: -2005530516\n\n"
                          "[T] <CGame::Init> positive\n"
                          "           Hresult: 1\n\n");
}

TEST_F(LogTest, NothingIsWrittenWhileLoggingIsOff)
{
    EXPECT_FALSE(m_Log.Write("CGame::Init", "too early", E_FAIL));
    // A refused Write never creates the file.
    EXPECT_FALSE(fs::exists(m_Path));

    ASSERT_TRUE(m_Log.Open(m_Path.c_str()));
    m_Log.Release();
    EXPECT_FALSE(m_Log.m_bInit);
    EXPECT_FALSE(m_Log.Write("CGame::Init", "after release", E_FAIL));
    EXPECT_EQ(Contents(), "[T] Logging started\n\n");
}

TEST_F(LogTest, AnUnwritableFileLeavesLoggingOff)
{
    const std::string badPath = (m_Folder / "missing" / "log.txt").string();
    EXPECT_FALSE(m_Log.Open(badPath.c_str()));
    EXPECT_FALSE(m_Log.m_bInit);
    EXPECT_FALSE(m_Log.Write("CGame::Init", "lost", E_FAIL));
}

TEST_F(LogTest, AFileRemovedAfterOpenIsCreatedAgainByTheNextEntry)
{
    ASSERT_TRUE(m_Log.Open(m_Path.c_str()));
    fs::remove(m_Path);
    EXPECT_TRUE(m_Log.Write("CGame::Init", "again", 0));
    // The recreated file gets the entry but no start line.
    EXPECT_EQ(Contents(), "[T] <CGame::Init> again\n\n\n");
}

TEST(GlobalLogTest, StartsClearedAndOff)
{
    EXPECT_FALSE(g_Log.m_bInit);
    EXPECT_FALSE(g_Log.m_bReady);
    EXPECT_TRUE(g_Log.m_strFileName.empty());
}
} // namespace

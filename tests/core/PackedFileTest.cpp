/*
 * Tests CPackedFile, which serves entries of a store-only zip archive by name and prefers a loose
 * file in a folder named after the archive. Archives are built in memory with CZipWriter and
 * written into the fixture's temporary directory. Open walks the local headers into a directory,
 * and GetFileSize and GetFile look names up in it. Broken input ends the program through
 * FatalError with exit code 255, which EXPECT_EXIT checks in a child process.
 */
#include "core/PackedFile.h"

#include "platform/win32/PathResolver.h"
#include "support/TempDir.h"
#include "zippack/ZipWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// This string is used as a regular expression, so the dot before zip is escaped.
const char* const PAST_END_MESSAGE =
    "Error reading packed file <Graphics\\.zip> - entry runs past the end of the archive";

// Each test runs in a fresh working directory, where the archives and the
// loose folders of the game lie.
class PackedFileTest : public testing::Test
{
protected:
    // The bytes GetFile returns, as many as it and GetFileSize say.
    std::string ReadEntry(const std::string& name)
    {
        const u32 u32Size = m_Pack.GetFileSize(name);
        u32 u32Read = 0;
        char* pBytes = m_Pack.GetFile(name, &u32Read);
        EXPECT_EQ(u32Read, u32Size);
        const std::string bytes(pBytes, u32Read);
        // GetFile hands back a new[] buffer that the caller must delete[].
        delete[] pBytes;
        return bytes;
    }

    // Two entries: "a.txt" (40 bytes of record) and "bb.txt" (42 bytes).
    static std::string TwoEntryArchive()
    {
        // Each local record is a 30-byte header, then the name, then the data. So a.txt spans
        // bytes 0..40, bb.txt spans 40..82, and the central directory follows at 82.
        CZipWriter writer;
        writer.AddEntry("a.txt", "hello");
        writer.AddEntry("bb.txt", "world!");
        return writer.GetBytes();
    }

    CTempDir m_Dir;
    CPackedFile m_Pack;
};

TEST_F(PackedFileTest, NamesMatchIgnoringCaseButNotSeparators)
{
    CZipWriter writer;
    writer.AddEntry("Textures/Hero.PNG", "hero");
    m_Dir.WriteFile("Graphics.zip", writer.GetBytes());
    ASSERT_TRUE(m_Pack.Open("Graphics.zip"));
    ASSERT_TRUE(m_Pack.IsOpen());

    for (const char* name : {"Textures/Hero.PNG", "textures/hero.png", "TEXTURES/HERO.png"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(m_Pack.GetFileSize(name), 4u);
        EXPECT_EQ(ReadEntry(name), "hero");
    }
    // Only letter case is ignored. A backslash or a trailing space makes a different name, and an
    // unknown name has size 0.
    EXPECT_EQ(m_Pack.GetFileSize("Textures\\Hero.PNG"), 0u);
    EXPECT_EQ(m_Pack.GetFileSize("Textures/Hero.PNG "), 0u);
}

TEST_F(PackedFileTest, LooseFileTakesPrecedenceWithOrWithoutTheArchive)
{
    m_Dir.WriteFile("Meshes/Level1/Rock.x", "loose bytes");
    CZipWriter writer;
    writer.AddEntry("level1/rock.x", "packed");
    const std::string archive = writer.GetBytes();

    for (bool bArchivePresent : {true, false})
    {
        SCOPED_TRACE(bArchivePresent ? "archive present" : "archive missing");
        if (bArchivePresent)
        {
            m_Dir.WriteFile("Meshes.zip", archive);
        }
        else
        {
            fs::remove("Meshes.zip");
            // The archive was just removed, so cached path lookups are flushed before Open looks
            // for it again.
            FlushPathCache();
        }
        ASSERT_TRUE(m_Pack.Open("Meshes.zip"));
        EXPECT_EQ(m_Pack.IsOpen(), bArchivePresent);
        // 11 is the length of "loose bytes", so the loose file wins over the 6-byte packed entry.
        // A missing archive still lets Open succeed.
        EXPECT_EQ(m_Pack.GetFileSize("Level1/Rock.x"), 11u);
        EXPECT_EQ(ReadEntry("Level1/Rock.x"), "loose bytes");
    }
}

TEST_F(PackedFileTest, LooseFolderIsLookedForWhenOpeningAndItsFilesOnEveryCall)
{
    CZipWriter writer;
    writer.AddEntry("a.txt", "packed");
    writer.AddEntry("b.txt", "packed");
    m_Dir.WriteFile("Sounds.zip", writer.GetBytes());
    ASSERT_TRUE(m_Pack.Open("Sounds.zip"));

    m_Dir.WriteFile("Sounds/a.txt", "made after opening");
    // The loose folder did not exist at Open, so the packed entry is still served.
    EXPECT_EQ(ReadEntry("a.txt"), "packed");

    ASSERT_TRUE(m_Pack.Open("Sounds.zip"));
    EXPECT_EQ(ReadEntry("a.txt"), "made after opening");
    m_Dir.WriteFile("Sounds/B.TXT", "added to the folder");
    // Once the folder is known, its files are looked up on each call, and B.TXT is found under the
    // name b.txt.
    EXPECT_EQ(ReadEntry("b.txt"), "added to the folder");
}

TEST_F(PackedFileTest, AFolderIsNeitherALooseFileNorAnArchive)
{
    CZipWriter writer;
    writer.AddEntry("dir.png", "packed");
    m_Dir.WriteFile("Graphics.zip", writer.GetBytes());
    fs::create_directories("Graphics/dir.png");
    fs::create_directories("Sounds.zip");
    FlushPathCache();

    // A directory called Graphics/dir.png does not hide the packed entry. A directory called
    // Sounds.zip is not opened as an archive.
    ASSERT_TRUE(m_Pack.Open("Graphics.zip"));
    EXPECT_EQ(m_Pack.GetFileSize("dir.png"), 6u);
    EXPECT_EQ(ReadEntry("dir.png"), "packed");

    ASSERT_TRUE(m_Pack.Open("Sounds.zip"));
    EXPECT_FALSE(m_Pack.IsOpen());
}

TEST_F(PackedFileTest, DirectoryHoldsEachLocalEntryOnceAndNothingElse)
{
    CZipWriter writer;
    writer.AddEntry("Dup.txt", "first");
    writer.AddEntry("x/empty", "");
    writer.AddEntry("dup.TXT", "second!");
    writer.AddEntry("last.bin", "end");
    m_Dir.WriteFile("Graphics.zip", writer.GetBytes());
    ASSERT_TRUE(m_Pack.Open("Graphics.zip"));

    // The central directory and the end record after the last entry add
    // nothing, and a repeated name keeps its first entry.
    ASSERT_EQ(m_Pack.GetEntries().size(), 3u);
    // The first entry, "Dup.txt" with 5 bytes, wins over the later "dup.TXT". The empty entry is
    // kept with size 0.
    EXPECT_EQ(m_Pack.GetFileSize("dup.txt"), 5u);
    EXPECT_EQ(ReadEntry("DUP.TXT"), "first");
    EXPECT_EQ(m_Pack.GetFileSize("x/empty"), 0u);
    EXPECT_EQ(ReadEntry("x/empty"), "");
    EXPECT_EQ(ReadEntry("last.bin"), "end");
}

TEST_F(PackedFileTest, EmptyArchivesOpenWithAnEmptyDirectory)
{
    // Both a zero-byte file and the bytes of a writer with no entries open with no entries.
    for (const std::string& bytes : {std::string(), CZipWriter().GetBytes()})
    {
        SCOPED_TRACE(bytes.size());
        m_Dir.WriteFile("Graphics.zip", bytes);
        ASSERT_TRUE(m_Pack.Open("Graphics.zip"));
        EXPECT_TRUE(m_Pack.IsOpen());
        EXPECT_TRUE(m_Pack.GetEntries().empty());
    }
}

TEST_F(PackedFileTest, OpenForgetsThePreviousArchiveAndCloseForgetsAll)
{
    m_Dir.WriteFile("Graphics.zip", TwoEntryArchive());
    ASSERT_TRUE(m_Pack.Open("Graphics.zip"));
    ASSERT_EQ(m_Pack.GetEntries().size(), 2u);

    // A missing archive still lets Open return true. The name is kept while the old entries are
    // dropped.
    ASSERT_TRUE(m_Pack.Open("Missing.zip"));
    EXPECT_FALSE(m_Pack.IsOpen());
    EXPECT_EQ(m_Pack.GetFileName(), "Missing.zip");
    EXPECT_TRUE(m_Pack.GetEntries().empty());
    EXPECT_EQ(m_Pack.GetFileSize("a.txt"), 0u);

    ASSERT_TRUE(m_Pack.Open("Graphics.zip"));
    m_Pack.Close();
    EXPECT_FALSE(m_Pack.IsOpen());
    EXPECT_EQ(m_Pack.GetFileName(), "");
    EXPECT_TRUE(m_Pack.GetEntries().empty());
}

TEST_F(PackedFileTest, LooseFilePathUsesTheArchiveNameBeforeItsFirstDot)
{
    struct Case
    {
        const char* archive;
        const char* name;
        const char* expected;
    };
    // The loose path is ".\", then the archive name up to its first dot after the first character,
    // then "\", then the entry name with "/" turned into "\". An empty archive name leaves two
    // backslashes in a row.
    const Case cases[] = {
        {"Graphics.zip", "textures/hero.png", ".\\Graphics\\textures\\hero.png"},
        {"a.b.zip", "c/d/e", ".\\a\\c\\d\\e"},
        {".hidden.zip", "x", ".\\.hidden\\x"},
        {"NoDot", "x\\y", ".\\NoDot\\x\\y"},
        {"", "x", ".\\\\x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.archive);
        m_Pack.Open(c.archive);
        EXPECT_EQ(m_Pack.GetLooseFilePath(c.name), c.expected);
    }
}

TEST_F(PackedFileTest, DeflatedEntryEndsTheProgramNamingTheArchive)
{
    CZipWriter writer;
    writer.AddEntry("stored.png", "ok");
    // Method 8 is deflate in the zip format. Such an entry makes Open exit, even after a stored
    // one.
    writer.AddEntry("deflated.png", "not really deflated", 8);
    m_Dir.WriteFile("Graphics.zip", writer.GetBytes());

    EXPECT_EXIT(m_Pack.Open("Graphics.zip"), testing::ExitedWithCode(255),
                "Error reading packed file <Graphics\\.zip> - compression must be store only");
}

TEST_F(PackedFileTest, MissingNameEndsTheProgramInGetFile)
{
    m_Dir.WriteFile("Graphics.zip", TwoEntryArchive());
    for (const char* archive : {"Graphics.zip", "Missing.zip"})
    {
        SCOPED_TRACE(archive);
        m_Pack.Open(archive);
        // With or without the archive, a missing name has size 0 from GetFileSize but ends the
        // program in GetFile.
        EXPECT_EQ(m_Pack.GetFileSize("nothing/here.png"), 0u);
        EXPECT_EXIT(m_Pack.GetFile("nothing/here.png"), testing::ExitedWithCode(255),
                    "CPackedFile::GetFile: failed to open file <nothing/here\\.png>");
    }
}

// Cuts and corrupted fields of a two-entry archive. Fewer than four bytes or
// the central directory end the walk; a header, name, extra field or data
// that runs past the end of the archive ends the program.
TEST_F(PackedFileTest, TruncatedOrCorruptArchiveEndsTheWalkOrTheProgram)
{
    // -1 marks the cases expected to exit rather than yield an entry count.
    constexpr int FATAL = -1;
    const std::string archive = TwoEntryArchive();
    auto cut = [&](size_t length) { return archive.substr(0, length); };
    // Copies the archive and overwrites bytes at the offset with the given ones.
    auto patch = [&](size_t offset, const std::string& bytes) { return std::string(archive).replace(offset, bytes.size(), bytes); };

    struct Case
    {
        const char* label;
        std::string bytes;
        int entries;
    };
    // 29 is one byte short of the 30-byte header, and 32 stops inside the name at 30..35. 39 is
    // one short of a.txt's data, 50 cuts bb.txt's header at 40..70, and 81 is one short of its
    // data. 90 stops inside the central directory at 82. The patches hit the zip local header
    // fields at offsets 18 (compressed size), 26 (name length) and 28 (extra length).
    const std::vector<Case> cases = {
        {"three bytes", cut(3), 0},
        {"signature only", cut(4), FATAL},
        {"header without its last byte", cut(29), FATAL},
        {"name cut", cut(32), FATAL},
        {"data short by one", cut(39), FATAL},
        {"first entry whole", cut(40), 1},
        {"three bytes after the first entry", cut(43), 1},
        {"second header cut", cut(50), FATAL},
        {"second data short by one", cut(81), FATAL},
        {"local entries whole", cut(82), 2},
        {"central directory cut", cut(90), 2},
        {"extra field past the end", patch(28, std::string("\xFF\xFF", 2)), FATAL},
        {"name past the end", patch(26, std::string("\xFF\xFF", 2)), FATAL},
        {"size of 4 GiB - 1", patch(18, std::string("\xFF\xFF\xFF\xFF", 4)), FATAL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        m_Dir.WriteFile("Graphics.zip", c.bytes);
        if (c.entries == FATAL)
        {
            // The exit happens in a child process, so the fixture here is unchanged and the
            // remaining checks are skipped.
            EXPECT_EXIT(m_Pack.Open("Graphics.zip"), testing::ExitedWithCode(255), PAST_END_MESSAGE);
            continue;
        }
        ASSERT_TRUE(m_Pack.Open("Graphics.zip"));
        EXPECT_EQ(m_Pack.GetEntries().size(), static_cast<size_t>(c.entries));
        if (c.entries > 0)
        {
            EXPECT_EQ(ReadEntry("a.txt"), "hello");
        }
    }
}

// The directory was read from the archive as it was; an archive that has
// vanished or shrunk since must not be read past its end.
TEST_F(PackedFileTest, ArchiveChangedAfterOpeningEndsTheProgramInGetFile)
{
    const std::string archive = TwoEntryArchive();
    for (bool bVanished : {true, false})
    {
        SCOPED_TRACE(bVanished ? "vanished" : "shrunk");
        m_Dir.WriteFile("Graphics.zip", archive);
        ASSERT_TRUE(m_Pack.Open("Graphics.zip"));
        if (bVanished)
        {
            fs::remove("Graphics.zip");
            FlushPathCache();
        }
        else
        {
            // 60 bytes cut into bb.txt's header at 40..70, so its data at 76..82 is gone.
            m_Dir.WriteFile("Graphics.zip", archive.substr(0, 60));
        }
        EXPECT_EQ(m_Pack.GetFileSize("bb.txt"), 6u);
        // The size still comes from the directory read at Open. ReadPackedFile returns null
        // instead of reading past the end, and GetFile turns that into a fatal error.
        EXPECT_EQ(m_Pack.ReadPackedFile("bb.txt"), nullptr);
        EXPECT_EXIT(m_Pack.GetFile("bb.txt"), testing::ExitedWithCode(255),
                    "CPackedFile::GetFile: failed to open file <bb\\.txt>");
    }
}
} // namespace

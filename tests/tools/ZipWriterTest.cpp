/*
 * Tests CZipWriter by parsing the bytes it produces at the ZIP format's fixed offsets, with no zip
 * library involved. Read16 and Read32 pull little-endian integers out of the byte string.
 * ReadLocal decodes one local file header with its name and data and returns where the next record
 * starts. The tests chain these to walk the local records, the central directory and the end
 * record, checking each part against the others.
 */
#include "zippack/ZipWriter.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace
{
constexpr std::uint32_t LOCAL_SIGNATURE = 0x04034B50u;
constexpr std::uint32_t CENTRAL_SIGNATURE = 0x02014B50u;
constexpr std::uint32_t END_SIGNATURE = 0x06054B50u;
// The end record's size when it carries no comment. The tests find it at size − 22, so this relies
// on the writer adding no archive comment.
constexpr size_t END_RECORD_SIZE = 22;

std::uint32_t Read16(const std::string& bytes, size_t offset)
{
    // Each char goes through uint8_t first, so bytes with the high bit set do not sign-extend.
    return static_cast<std::uint8_t>(bytes[offset]) | (static_cast<std::uint8_t>(bytes[offset + 1]) << 8);
}

std::uint32_t Read32(const std::string& bytes, size_t offset)
{
    // Low half first, as ZIP stores integers little-endian.
    return Read16(bytes, offset) | (Read16(bytes, offset + 2) << 16);
}

// The fields of one local record that a reader depends on.
struct LocalRecord
{
    std::uint32_t signature;
    std::uint32_t flags;
    std::uint32_t method;
    std::uint32_t crc;
    std::uint32_t compressedSize;
    std::uint32_t size;
    std::string name;
    std::string data;
    // Offset of the first byte after this record's data, where the next record begins.
    size_t next;
};

LocalRecord ReadLocal(const std::string& bytes, size_t offset)
{
    LocalRecord record;
    record.signature = Read32(bytes, offset);
    record.flags = Read16(bytes, offset + 6);
    record.method = Read16(bytes, offset + 8);
    // Skips the modification time and date at offsets 10–13.
    record.crc = Read32(bytes, offset + 14);
    record.compressedSize = Read32(bytes, offset + 18);
    record.size = Read32(bytes, offset + 22);
    const size_t nameLength = Read16(bytes, offset + 26);
    const size_t extraLength = Read16(bytes, offset + 28);
    record.name = bytes.substr(offset + 30, nameLength);
    // Data starts after the 30-byte fixed header, the name and the extra field, and runs for the
    // compressed size.
    record.data = bytes.substr(offset + 30 + nameLength + extraLength, record.compressedSize);
    record.next = offset + 30 + nameLength + extraLength + record.compressedSize;
    return record;
}
} // namespace

TEST(ZipWriterTest, LocalRecordsCarrySizesCrcAndDataInOrder)
{
    CZipWriter writer;
    ASSERT_TRUE(writer.AddEntry("Dir/Hello.txt", "hello"));
    ASSERT_TRUE(writer.AddEntry("empty", ""));
    const std::string bytes = writer.GetBytes();

    const LocalRecord first = ReadLocal(bytes, 0);
    EXPECT_EQ(first.signature, LOCAL_SIGNATURE);
    EXPECT_EQ(first.flags, 0u) << "no data descriptor may follow the data";
    EXPECT_EQ(first.method, 0u);
    EXPECT_EQ(first.crc, 0x3610A686u); // CRC-32 of "hello"
    EXPECT_EQ(first.compressedSize, 5u);
    EXPECT_EQ(first.size, 5u);
    EXPECT_EQ(first.name, "Dir/Hello.txt");
    EXPECT_EQ(first.data, "hello");

    const LocalRecord second = ReadLocal(bytes, first.next);
    EXPECT_EQ(second.signature, LOCAL_SIGNATURE);
    // An empty entry's CRC-32 is 0.
    EXPECT_EQ(second.crc, 0u);
    EXPECT_EQ(second.size, 0u);
    EXPECT_EQ(second.name, "empty");

    EXPECT_EQ(Read32(bytes, second.next), CENTRAL_SIGNATURE) << "the central directory follows the last entry";
}

TEST(ZipWriterTest, CentralDirectoryAndEndRecordDescribeEveryEntry)
{
    CZipWriter writer;
    ASSERT_TRUE(writer.AddEntry("a.bin", "12345"));
    // The third argument is the method recorded for the entry, checked as 8 at the end of this
    // test.
    ASSERT_TRUE(writer.AddEntry("b.bin", "xyz", 8));
    const std::string bytes = writer.GetBytes();

    const size_t end = bytes.size() - END_RECORD_SIZE;
    ASSERT_EQ(Read32(bytes, end), END_SIGNATURE);
    // Entries on this disk and entries in total, both 16-bit.
    EXPECT_EQ(Read16(bytes, end + 8), 2u);
    EXPECT_EQ(Read16(bytes, end + 10), 2u);
    const size_t centralSize = Read32(bytes, end + 12);
    const size_t centralOffset = Read32(bytes, end + 16);
    // The central directory must end exactly where the end record begins.
    EXPECT_EQ(centralOffset + centralSize, end);

    const size_t secondLocal = ReadLocal(bytes, 0).next;
    // The directory starts right after the second entry's data, with nothing in between.
    EXPECT_EQ(centralOffset, ReadLocal(bytes, secondLocal).next);

    // Each central header points back at its local header and repeats its
    // method, CRC and sizes.
    const size_t expectedLocal[] = {0, secondLocal};
    size_t offset = centralOffset;
    for (size_t localOffset : expectedLocal)
    {
        const LocalRecord local = ReadLocal(bytes, localOffset);
        ASSERT_EQ(Read32(bytes, offset), CENTRAL_SIGNATURE);
        EXPECT_EQ(Read16(bytes, offset + 10), local.method);
        EXPECT_EQ(Read32(bytes, offset + 16), local.crc);
        EXPECT_EQ(Read32(bytes, offset + 20), local.compressedSize);
        EXPECT_EQ(Read32(bytes, offset + 24), local.size);
        const size_t nameLength = Read16(bytes, offset + 28);
        // Offset 42 holds where this entry's local header starts.
        EXPECT_EQ(Read32(bytes, offset + 42), localOffset);
        EXPECT_EQ(bytes.substr(offset + 46, nameLength), local.name);
        // 46 fixed bytes plus the name, extra field and comment lengths. Walking both headers this
        // way must land exactly on the end record.
        offset += 46 + nameLength + Read16(bytes, offset + 30) + Read16(bytes, offset + 32);
    }
    EXPECT_EQ(offset, end);
    EXPECT_EQ(ReadLocal(bytes, secondLocal).method, 8u) << "a fixture keeps the method it asked for";
}

TEST(ZipWriterTest, NoEntriesGiveTheEndRecordAlone)
{
    const std::string bytes = CZipWriter().GetBytes();
    ASSERT_EQ(bytes.size(), END_RECORD_SIZE);
    EXPECT_EQ(Read32(bytes, 0), END_SIGNATURE);
    // Zero entries, and a directory offset of 0, since nothing precedes the end record.
    EXPECT_EQ(Read16(bytes, 10), 0u);
    EXPECT_EQ(Read32(bytes, 16), 0u);
}

TEST(ZipWriterTest, RefusesWhatNeedsTheSixtyFourBitExtension)
{
    CZipWriter writer;
    // 65536 characters do not fit the 16-bit name length, whose largest value is 65535.
    EXPECT_FALSE(writer.AddEntry(std::string(65536, 'n'), "x"));
    // 65535 entries fill the 16-bit entry count, so the next one is refused.
    for (int i = 0; i < 65535; ++i)
    {
        ASSERT_TRUE(writer.AddEntry("", ""));
    }
    EXPECT_FALSE(writer.AddEntry("one too many", ""));
    const std::string bytes = writer.GetBytes();
    // The refused entry leaves the count at 65535.
    EXPECT_EQ(Read16(bytes, bytes.size() - END_RECORD_SIZE + 10), 65535u);
}

TEST(ZipWriterTest, WriteFileWritesTheBytesOrFails)
{
    CZipWriter writer;
    ASSERT_TRUE(writer.AddEntry("x", "data"));
    CTempDir dir;
    const std::filesystem::path path = std::filesystem::path(dir.Path()) / "x.zip";

    ASSERT_TRUE(writer.WriteFile(path.string()));
    EXPECT_EQ(dir.ReadFile("x.zip"), writer.GetBytes());

    // The writer does not create missing folders, so this path fails.
    EXPECT_FALSE(writer.WriteFile((path.parent_path() / "no_such_folder" / "x.zip").string()));
    // Buffered bytes that fail only when the file is closed are a failure too.
    if (std::filesystem::exists("/dev/full"))
    {
        EXPECT_FALSE(writer.WriteFile("/dev/full"));
    }
}

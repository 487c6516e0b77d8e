/*
 * Turns the entries that CZipWriter collects into a store-only ZIP image. AddEntry checks the
 * limits, takes each entry's CRC-32 and its offset, and keeps running totals of the local and
 * central sections. GetBytes later writes local headers with their data, then the central
 * directory, then the end record, in the order the entries were added. Because AddEntry refuses
 * whatever would push a total past 32 bits, every size and offset that GetBytes casts to 32 bits
 * keeps its true value. WriteFile only puts GetBytes on disk.
 */
#include "zippack/ZipWriter.h"

#include <zlib.h>

#include <cstdio>
#include <limits>

namespace
{
constexpr std::uint32_t LOCAL_HEADER_SIGNATURE = 0x04034B50u;
constexpr std::uint32_t CENTRAL_HEADER_SIGNATURE = 0x02014B50u;
constexpr std::uint32_t END_RECORD_SIGNATURE = 0x06054B50u;

// These are the fixed parts of each header before the name; no extra field or comment is ever
// written, so the name is the only part whose length varies.
constexpr std::uint64_t LOCAL_HEADER_SIZE = 30;
constexpr std::uint64_t CENTRAL_HEADER_SIZE = 46;

// Version 1.0 is all that stored entries without extensions need; the
// "made by" host is MS-DOS so no external attributes have to be invented.
constexpr std::uint16_t VERSION_NEEDED = 10;
constexpr std::uint16_t VERSION_MADE_BY = 10;

// 1980-01-01 00:00:00, the first moment a DOS date can hold.
constexpr std::uint16_t DOS_TIME = 0x0000;
// A DOS date holds years since 1980 from bit 9, the month in bits 5 to 8 and the day in bits 0 to
// 4, so 0, 1 and 1 give 1980-01-01.
constexpr std::uint16_t DOS_DATE = (0 << 9) | (1 << 5) | 1;

// The end record counts entries in 16 bits and name lengths are 16-bit fields; sizes and offsets
// are 32-bit fields.
constexpr std::uint64_t MAX_ENTRIES = std::numeric_limits<std::uint16_t>::max();
constexpr std::uint64_t MAX_FIELD_16 = std::numeric_limits<std::uint16_t>::max();
constexpr std::uint64_t MAX_FIELD_32 = std::numeric_limits<std::uint32_t>::max();

// ZIP fields are little-endian: 0x0201 appends 0x01 and then 0x02.
void Append16(std::string& out, std::uint16_t u16Value)
{
    out.push_back(static_cast<char>(u16Value & 0xFF));
    out.push_back(static_cast<char>(u16Value >> 8));
}

void Append32(std::string& out, std::uint32_t u32Value)
{
    Append16(out, static_cast<std::uint16_t>(u32Value & 0xFFFF));
    Append16(out, static_cast<std::uint16_t>(u32Value >> 16));
}

std::uint32_t Crc32Of(const std::string& bytes)
{
    // zlib's crc32 takes a uInt length; feed it in pieces that fit one.
    uLong crc = crc32(0L, Z_NULL, 0);
    const Bytef* pData = reinterpret_cast<const Bytef*>(bytes.data());
    std::size_t remaining = bytes.size();
    while (remaining > 0)
    {
        // Pieces of 1 GiB: a 3 GiB input takes three calls, and chaining the running crc gives the
        // same value as one call would.
        const uInt piece = remaining > 0x40000000u ? 0x40000000u : static_cast<uInt>(remaining);
        crc = crc32(crc, pData, piece);
        pData += piece;
        remaining -= piece;
    }
    return static_cast<std::uint32_t>(crc);
}
} // namespace

bool CZipWriter::AddEntry(const std::string& name, const std::string& bytes, std::uint16_t u16Method)
{
    // Example: a first entry "a.txt" with 10 bytes adds 30+5+10=45 to the local total and 46+5=51
    // to the central total. It gets offset 0, and the next entry gets offset 45.
    const std::uint64_t u64NewLocalSize = m_u64LocalSize + LOCAL_HEADER_SIZE + name.size() + bytes.size();
    const std::uint64_t u64NewCentralSize = m_u64CentralSize + CENTRAL_HEADER_SIZE + name.size();
    if (m_Entries.size() >= MAX_ENTRIES || name.size() > MAX_FIELD_16 || bytes.size() > MAX_FIELD_32 ||
        u64NewLocalSize > MAX_FIELD_32 || u64NewCentralSize > MAX_FIELD_32)
    {
        return false;
    }

    // The local total before this entry is where its header will start, because GetBytes writes
    // the entries in this same order.
    m_Entries.push_back(
        Entry{name, bytes, u16Method, Crc32Of(bytes), static_cast<std::uint32_t>(m_u64LocalSize)});
    m_u64LocalSize = u64NewLocalSize;
    m_u64CentralSize = u64NewCentralSize;
    return true;
}

void CZipWriter::AppendLocalHeader(std::string& out, const Entry& entry) const
{
    const std::uint32_t u32Size = static_cast<std::uint32_t>(entry.m_Bytes.size());
    Append32(out, LOCAL_HEADER_SIGNATURE);
    Append16(out, VERSION_NEEDED);
    Append16(out, 0); // flags: sizes and CRC are in this header
    Append16(out, entry.m_u16Method);
    Append16(out, DOS_TIME);
    Append16(out, DOS_DATE);
    Append32(out, entry.m_u32Crc);
    // Both sizes are the stored length even when the method claims compression, since the bytes
    // are never compressed.
    Append32(out, u32Size); // compressed
    Append32(out, u32Size); // uncompressed
    Append16(out, static_cast<std::uint16_t>(entry.m_Name.size()));
    Append16(out, 0); // extra field length
    out += entry.m_Name;
}

void CZipWriter::AppendCentralHeader(std::string& out, const Entry& entry) const
{
    const std::uint32_t u32Size = static_cast<std::uint32_t>(entry.m_Bytes.size());
    Append32(out, CENTRAL_HEADER_SIGNATURE);
    Append16(out, VERSION_MADE_BY);
    Append16(out, VERSION_NEEDED);
    Append16(out, 0); // flags
    Append16(out, entry.m_u16Method);
    Append16(out, DOS_TIME);
    Append16(out, DOS_DATE);
    Append32(out, entry.m_u32Crc);
    Append32(out, u32Size);
    Append32(out, u32Size);
    Append16(out, static_cast<std::uint16_t>(entry.m_Name.size()));
    Append16(out, 0); // extra field length
    Append16(out, 0); // comment length
    Append16(out, 0); // disk number start
    Append16(out, 0); // internal attributes
    Append32(out, 0); // external attributes
    Append32(out, entry.m_u32Offset);
    out += entry.m_Name;
}

std::string CZipWriter::GetBytes() const
{
    std::string out;
    // The end record is 22 bytes with no comment.
    out.reserve(static_cast<std::size_t>(m_u64LocalSize + m_u64CentralSize) + 22);

    for (const Entry& entry : m_Entries)
    {
        AppendLocalHeader(out, entry);
        out += entry.m_Bytes;
    }

    // The central directory starts right after the last entry's data; with no entries it starts at
    // 0.
    const std::uint32_t u32CentralOffset = static_cast<std::uint32_t>(out.size());
    for (const Entry& entry : m_Entries)
    {
        AppendCentralHeader(out, entry);
    }
    const std::uint32_t u32CentralSize = static_cast<std::uint32_t>(out.size()) - u32CentralOffset;

    const std::uint16_t u16Count = static_cast<std::uint16_t>(m_Entries.size());
    Append32(out, END_RECORD_SIGNATURE);
    Append16(out, 0); // this disk
    Append16(out, 0); // disk holding the central directory
    Append16(out, u16Count); // entries on this disk
    Append16(out, u16Count); // entries in all
    Append32(out, u32CentralSize);
    Append32(out, u32CentralOffset);
    Append16(out, 0); // comment length
    return out;
}

bool CZipWriter::WriteFile(const std::string& path) const
{
    const std::string bytes = GetBytes();
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile)
    {
        return false;
    }
    // fwrite returns the count of bytes written, so a short write makes this false.
    const bool bWritten = std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    // A failed close can be the first sign of a full disk.
    const bool bClosed = std::fclose(pFile) == 0;
    return bWritten && bClosed;
}

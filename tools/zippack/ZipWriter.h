#pragma once
// Builds store-only ZIP archives: local headers carry the CRC-32 and both
// sizes (no data descriptors), then come the central directory and the end
// record. Every entry has the same fixed DOS time stamp, so the same entries
// always give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

class CZipWriter
{
public:
    // The method is written as given and the bytes are stored as they are, so
    // a test can make an entry that claims another method (8 is deflate).
    // Refuses (returns false) what a ZIP without its 64-bit extension cannot
    // hold: more than 65535 entries, a name over 65535 bytes, or sizes and
    // offsets past 32 bits.
    bool AddEntry(const std::string& name, const std::string& bytes, std::uint16_t u16Method = 0);

    // The whole archive; a writer with no entries gives the end record alone.
    std::string GetBytes() const;

    // Writes GetBytes() to the file; false when it cannot be written whole.
    bool WriteFile(const std::string& path) const;

private:
    struct Entry
    {
        std::string m_Name;
        std::string m_Bytes;
        std::uint16_t m_u16Method;
        std::uint32_t m_u32Crc;
        std::uint32_t m_u32Offset;
    };

    void AppendLocalHeader(std::string& out, const Entry& entry) const;
    void AppendCentralHeader(std::string& out, const Entry& entry) const;

    std::vector<Entry> m_Entries;
    std::uint64_t m_u64LocalSize = 0;
    std::uint64_t m_u64CentralSize = 0;
};

/*
 * Reads and writes the contour cache's bytes. Parse runs one reader front to back, through the
 * name, each floor's index list, start and end, the walls and the fall limit, and succeeds only
 * when the reader is still good and no byte is left. Write appends the same fields in the same
 * order; triangle pointers are neither written nor read.
 */
#include "world/ContourCache.h"

#include "core/ByteOrder.h"

#include <bit>

namespace
{
// The smallest floor record (no index) and a wall record, in bytes.
constexpr u64 FLOOR_RECORD_MIN_SIZE = 12;
constexpr u64 WALL_RECORD_SIZE = 12;

// Reads numbers from the front of the bytes; every read first checks that
// the bytes hold it, and a failed read fails all later ones.
class CByteReader
{
public:
    CByteReader(const u8* pData, size_t size) : m_pData(pData), m_u64Left(size) {}

    // Once a read has failed, Has is false from then on, so every later read fails too and returns
    // 0.
    bool Has(u64 u64Bytes) const { return m_bGood && u64Bytes <= m_u64Left; }
    bool AtEnd() const { return m_bGood && m_u64Left == 0; }

    u32 U32()
    {
        if (!Has(4))
        {
            m_bGood = false;
            return 0;
        }
        const u32 u32Value = ReadLittleEndian32(m_pData);
        Skip(4);
        return u32Value;
    }

    // A failed U32 gives all-zero bits, which bit_cast turns into 0.0f.
    f32 F32() { return std::bit_cast<f32>(U32()); }

    // A count of records of at least u64RecordSize bytes each, which must
    // all fit in the bytes left.
    u32 Count(u64 u64RecordSize)
    {
        // The u32 count widens to u64 before the product. Example: 3 records of 12 bytes need 36
        // bytes left; with 30 left the reader fails and the count is 0.
        const u32 u32Count = U32();
        if (!Has(u32Count * u64RecordSize))
        {
            m_bGood = false;
            return 0;
        }
        return u32Count;
    }

    bool String(std::string& out)
    {
        // With a record size of 1 the length must fit in what is left, so the assign below stays
        // inside the bytes.
        const u32 u32Length = Count(1);
        if (!m_bGood)
        {
            return false;
        }
        out.assign(reinterpret_cast<const char*>(m_pData), u32Length);
        Skip(u32Length);
        return true;
    }

    bool IsGood() const { return m_bGood; }

private:
    void Skip(u64 u64Bytes)
    {
        m_pData += u64Bytes;
        m_u64Left -= u64Bytes;
    }

    const u8* m_pData;
    u64 m_u64Left;
    bool m_bGood = true;
};
} // namespace

bool CContourCache::Parse(const u8* pData, size_t size)
{
    CByteReader reader(pData, size);
    if (!reader.String(m_SourceName))
    {
        return false;
    }

    m_FloorRecords.clear();
    // Only each floor's smallest size is checked here; each record's index list gets its own Count
    // below.
    const u32 u32Floors = reader.Count(FLOOR_RECORD_MIN_SIZE);
    m_FloorRecords.resize(u32Floors);
    for (FloorRecord& record : m_FloorRecords)
    {
        const u32 u32Indices = reader.Count(sizeof(u32));
        record.m_Indices.resize(u32Indices);
        for (u32& u32Index : record.m_Indices)
        {
            u32Index = reader.U32();
        }
        record.m_f32Start = reader.F32();
        record.m_f32End = reader.F32();
        // A truncated record stops the loop at once; members filled so far keep what was read.
        if (!reader.IsGood())
        {
            return false;
        }
    }

    m_WallRecords.clear();
    // This check covers all three floats of every wall, so the loop needs no check of its own.
    const u32 u32Walls = reader.Count(WALL_RECORD_SIZE);
    m_WallRecords.resize(u32Walls);
    for (WallRecord& wall : m_WallRecords)
    {
        // The file keeps the top before the bottom.
        wall.m_f32Dist = reader.F32();
        wall.m_f32Top = reader.F32();
        wall.m_f32Bottom = reader.F32();
    }
    m_f32FallLimit = reader.F32();
    // A missing fall limit fails the reader, so AtEnd is false; any bytes after it also make it
    // false.
    return reader.AtEnd();
}

std::string CContourCache::Write(const std::string& sourceName, const std::vector<FloorRecord>& floorRecords,
                                 const std::vector<WallRecord>& wallRecords, f32 f32FallLimit)
{
    std::string bytes;
    AppendLittleEndian32(bytes, static_cast<u32>(sourceName.size()));
    bytes += sourceName;
    AppendLittleEndian32(bytes, static_cast<u32>(floorRecords.size()));
    for (const FloorRecord& record : floorRecords)
    {
        AppendLittleEndian32(bytes, static_cast<u32>(record.m_Indices.size()));
        for (u32 u32Index : record.m_Indices)
        {
            AppendLittleEndian32(bytes, u32Index);
        }
        AppendLittleEndian32(bytes, std::bit_cast<u32>(record.m_f32Start));
        AppendLittleEndian32(bytes, std::bit_cast<u32>(record.m_f32End));
    }
    AppendLittleEndian32(bytes, static_cast<u32>(wallRecords.size()));
    for (const WallRecord& wall : wallRecords)
    {
        AppendLittleEndian32(bytes, std::bit_cast<u32>(wall.m_f32Dist));
        AppendLittleEndian32(bytes, std::bit_cast<u32>(wall.m_f32Top));
        AppendLittleEndian32(bytes, std::bit_cast<u32>(wall.m_f32Bottom));
    }
    AppendLittleEndian32(bytes, std::bit_cast<u32>(f32FallLimit));
    return bytes;
}

#include "sound/RiffWave.h"

#include <cstring>

namespace
{
constexpr u32 RIFF_HEADER_SIZE = 12;
constexpr u32 CHUNK_HEADER_SIZE = 8;
constexpr u32 MIN_FORMAT_SIZE = 16;

bool HasId(const u8* pBytes, const char* id)
{
    return std::memcmp(pBytes, id, 4) == 0;
}
} // namespace

bool FindRiffWaveChunks(const u8* pBytes, u32 u32Size, RiffWaveChunks& chunks)
{
    chunks = RiffWaveChunks();
    if (u32Size < RIFF_HEADER_SIZE || !HasId(pBytes, "RIFF") || !HasId(pBytes + 8, "WAVE"))
    {
        return false;
    }
    // Sizes are compared with what is left, never added to a position, so a
    // size near 4 GB cannot wrap the walk back into the file.
    u32 u32Pos = RIFF_HEADER_SIZE;
    bool bTruncated = false;
    while (u32Size - u32Pos >= CHUNK_HEADER_SIZE)
    {
        const u8* pChunk = pBytes + u32Pos;
        const u32 u32ChunkSize = ReadLittleEndian32(pChunk + 4);
        const u32 u32Left = u32Size - u32Pos - CHUNK_HEADER_SIZE;
        const bool bWhole = u32ChunkSize <= u32Left;
        if (HasId(pChunk, "fmt "))
        {
            chunks.m_pFormat = pChunk + CHUNK_HEADER_SIZE;
            chunks.m_u32FormatSize = u32ChunkSize;
            bTruncated |= !bWhole;
        }
        else if (HasId(pChunk, "data"))
        {
            chunks.m_pData = pChunk + CHUNK_HEADER_SIZE;
            chunks.m_u32DataSize = u32ChunkSize;
            bTruncated |= !bWhole;
        }
        // The pad byte after an odd size may be missing at the very end.
        const u32 u32Padded = u32ChunkSize + (u32ChunkSize & 1);
        if (!bWhole || u32Padded >= u32Left)
        {
            break;
        }
        u32Pos += CHUNK_HEADER_SIZE + u32Padded;
    }
    return !bTruncated && chunks.m_pFormat && chunks.m_pData && chunks.m_u32FormatSize >= MIN_FORMAT_SIZE;
}

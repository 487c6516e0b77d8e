#pragma once
// Builds the bytes of RIFF WAVE files for the tests, well formed or broken on
// purpose: every size can be given as it should be or as a lie.

#include "core/Types.h"

#include <string>
#include <vector>

inline std::string Le16(u16 u16Value)
{
    return {static_cast<char>(u16Value & 0xFF), static_cast<char>(u16Value >> 8)};
}

inline std::string Le32(u32 u32Value)
{
    return Le16(static_cast<u16>(u32Value & 0xFFFF)) + Le16(static_cast<u16>(u32Value >> 16));
}

// A chunk whose size field says u32Size (the content's own size when it is
// left out), padded to an even length unless bPad is false.
inline std::string Chunk(const char* id, const std::string& content, bool bPad = true)
{
    std::string chunk = std::string(id, 4) + Le32(static_cast<u32>(content.size())) + content;
    if (bPad && content.size() % 2 != 0)
    {
        chunk += '\0';
    }
    return chunk;
}

inline std::string ChunkClaiming(const char* id, u32 u32Size, const std::string& content)
{
    return std::string(id, 4) + Le32(u32Size) + content;
}

// The 16 bytes every format chunk starts with.
inline std::string PcmFormat(u16 u16Channels = 1, u32 u32Rate = 22050, u16 u16Bits = 16, u16 u16Tag = 1)
{
    const u16 u16Align = static_cast<u16>(u16Channels * u16Bits / 8);
    return Le16(u16Tag) + Le16(u16Channels) + Le32(u32Rate) + Le32(u32Rate * u16Align) + Le16(u16Align) +
           Le16(u16Bits);
}

inline std::string Riff(const std::string& chunks)
{
    return "RIFF" + Le32(static_cast<u32>(4 + chunks.size())) + "WAVE" + chunks;
}

inline std::string SampleBytes(const std::vector<s16>& samples)
{
    std::string bytes;
    for (s16 s16Sample : samples)
    {
        bytes += Le16(static_cast<u16>(s16Sample));
    }
    return bytes;
}

// A playable 16-bit mono wave of the samples.
inline std::string MonoWave(const std::vector<s16>& samples)
{
    return Riff(Chunk("fmt ", PcmFormat()) + Chunk("data", SampleBytes(samples)));
}

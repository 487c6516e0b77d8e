#pragma once
// Finds the format and the samples in the bytes of a RIFF WAVE file: "RIFF",
// a size, "WAVE", then chunks of a four-letter identifier, a little-endian
// 32-bit size and that many bytes, padded to an even length.

#include "core/ByteOrder.h"
#include "core/Types.h"

struct RiffWaveChunks
{
    const u8* m_pFormat = nullptr;
    u32 m_u32FormatSize = 0;
    const u8* m_pData = nullptr;
    u32 m_u32DataSize = 0;
};

// The last "fmt " and the last "data" chunk of the file. False when the bytes
// are no RIFF WAVE file, when either chunk is missing, when either runs past
// the end of the bytes, or when the format chunk is shorter than the 16 bytes
// that every format has.
bool FindRiffWaveChunks(const u8* pBytes, u32 u32Size, RiffWaveChunks& chunks);

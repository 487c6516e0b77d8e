#pragma once
// Numbers in files are little-endian whatever the machine: archives, waves
// and the contour cache read and write them byte by byte.

#include "core/Types.h"

#include <string>

inline u16 ReadLittleEndian16(const u8* pBytes)
{
    return static_cast<u16>(pBytes[0] | (pBytes[1] << 8));
}

inline u32 ReadLittleEndian32(const u8* pBytes)
{
    return static_cast<u32>(ReadLittleEndian16(pBytes)) | (static_cast<u32>(ReadLittleEndian16(pBytes + 2)) << 16);
}

inline void AppendLittleEndian32(std::string& bytes, u32 u32Value)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        bytes += static_cast<char>((u32Value >> shift) & 0xFFu);
    }
}

#pragma once
// Where a stream's bytes come from: a file, or bytes in memory (the fuzz
// target and tests feed the decoder without a file).

#include "core/Types.h"

#include <cstdio>
#include <memory>
#include <string>

class CByteSource
{
public:
    CByteSource() = default;
    CByteSource(const CByteSource&) = delete;
    CByteSource& operator=(const CByteSource&) = delete;
    virtual ~CByteSource() = default;

    // Up to u32Size bytes; 0 at the end.
    virtual u32 Read(u8* pBuffer, u32 u32Size) = 0;
    // False for a position outside 0..size.
    virtual bool Seek(u64 u64Position) = 0;
    virtual u64 GetPosition() const = 0;
    virtual u64 GetSize() const = 0;

    // The file through the path resolver; null when it does not open.
    static std::unique_ptr<CByteSource> OpenFile(const std::string& path);
    // The bytes are not copied: they must outlive the source.
    static std::unique_ptr<CByteSource> FromMemory(const u8* pData, u64 u64Size);
};

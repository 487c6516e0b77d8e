#pragma once
// The contour cache "contour.qcnt" of a level folder: the contour data of
// the level path, stored so that later loads need not generate it again.
//
// Binary, little-endian, no header:
//     u32 name length L, L bytes of the contour source's name (no zero)
//     u32 floor count F, then F times: u32 n, n x u32 triangle index,
//                                      f32 start, f32 end
//     u32 wall count W, then W times:  f32 dist, f32 top, f32 bottom
//     f32 fall limit
//
// The triangle indices are positions in the contour source's world-space
// triangle list, so only the engine that made that list can write the file.

#include "core/Types.h"
#include "world/ContourRecords.h"

#include <string>
#include <vector>

class CContourCache
{
public:
    // Reads the bytes of one cache. False when they are not exactly one: a
    // count or length that runs past the end, or bytes left after the fall
    // limit. The floor records hold indices only.
    bool Parse(const u8* pData, size_t size);

    // The bytes of a cache of these records (their index lists).
    static std::string Write(const std::string& sourceName, const std::vector<FloorRecord>& floorRecords,
                             const std::vector<WallRecord>& wallRecords, f32 f32FallLimit);

    std::string m_SourceName;
    std::vector<FloorRecord> m_FloorRecords;
    std::vector<WallRecord> m_WallRecords;
    f32 m_f32FallLimit = 0.0f;
};

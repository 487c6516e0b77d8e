/*
 * Starts every cell empty, then Read overwrites cells in file order, four bytes each, decoded as
 * little-endian.
 */
#include "ui/MosaicGrid.h"

#include "core/ByteOrder.h"
#include "core/StringHelpers.h"

#include <algorithm>
#include <string>

CMosaicGrid::CMosaicGrid()
{
    std::fill(std::begin(m_u32Cells), std::end(m_u32Cells), MOSAIC_EMPTY_CELL);
}

bool CMosaicGrid::Read(const char* fileName)
{
    std::string bytes;
    if (!ReadWholeFile(fileName, bytes))
    {
        return false;
    }
    // Only whole cells are read, and no more than the grid holds: a 10-byte file fills cells 0 and
    // 1, and bytes past 12288 are ignored.
    const u32 u32WholeCells = static_cast<u32>(std::min<size_t>(bytes.size() / 4, MOSAIC_CELLS));
    const u8* pBytes = reinterpret_cast<const u8*>(bytes.data());
    for (u32 u32Cell = 0; u32Cell < u32WholeCells; ++u32Cell)
    {
        m_u32Cells[u32Cell] = ReadLittleEndian32(pBytes + u32Cell * 4);
    }
    return true;
}

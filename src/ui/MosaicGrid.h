#pragma once
// A mosaic's grid file: 48 rows of 64 cells, top row first, each cell a
// little-endian ARGB colour, no header. Opaque magenta marks an empty cell.
// The 16-unit cells cover the whole 1024 x 768 virtual screen.

#include "core/Types.h"

constexpr u32 MOSAIC_COLUMNS = 64;
constexpr u32 MOSAIC_ROWS = 48;
constexpr u32 MOSAIC_CELLS = MOSAIC_COLUMNS * MOSAIC_ROWS;
constexpr u32 MOSAIC_FILE_SIZE = MOSAIC_CELLS * 4;
constexpr u32 MOSAIC_EMPTY_CELL = 0xFFFF00FF;
constexpr f32 MOSAIC_CELL_SIZE = 16.0f;

class CMosaicGrid
{
public:
    CMosaicGrid();

    // False, leaving every cell empty, when the file cannot be read. A file
    // shorter than a whole grid fills the cells it holds whole; the cells
    // past its end stay empty.
    bool Read(const char* fileName);
    u32 GetCell(u32 u32Column, u32 u32Row) const { return m_u32Cells[u32Row * MOSAIC_COLUMNS + u32Column]; }

private:
    u32 m_u32Cells[MOSAIC_CELLS];
};

/*
 * Files rectangle indices into a uniform x-z grid stored in compressed form: a prefix-sum array of
 * cell starts and one flat index array. Build takes the union of the filed rectangles and picks
 * cell counts from the target. It quarters the target until the total of cell entries fits, then
 * counts entries per cell, turns the counts into starts and fills the indices in a second pass.
 * Building and querying both go through the same clamping cell function, so they agree on which
 * cell a coordinate falls in.
 */
#include "world/TriangleGrid.h"

#include <algorithm>
#include <cmath>

namespace
{
// Cells per side at most, and entries at most: a grid of mostly huge
// triangles gets coarser cells rather than an entry per cell for each.
constexpr u32 MAX_CELLS_PER_SIDE = 512;
constexpr u64 MAX_ENTRIES = u64(1) << 25;

// A NaN coordinate fails both comparisons, so such a rectangle is skipped like an inverted one.
bool IsFiled(const GridRect& rect)
{
    return rect.m_f32MinX <= rect.m_f32MaxX && rect.m_f32MinZ <= rect.m_f32MaxZ;
}

u32 CellsAlong(f32 f32Extent, f32 f32OtherExtent, u32 u32TargetCells)
{
    if (!(f32Extent > 0.0f))
    {
        return 1;
    }
    // Example: extents 100 by 25 with target 64 give ratio 4, so sqrt(256) = 16 cells along x and
    // sqrt(16) = 4 along z, 64 in all. When the other extent is zero the ratio is the target
    // itself, so every target cell goes along this axis, up to 512.
    const f64 ratio = f32OtherExtent > 0.0f ? f64(f32Extent) / f64(f32OtherExtent) : f64(u32TargetCells);
    const f64 cells = std::sqrt(f64(u32TargetCells) * ratio);
    // Extents that overflowed give no ratio; one cell then holds them all.
    if (!(cells >= 1.0))
    {
        return 1;
    }
    return static_cast<u32>(std::min(cells, f64(MAX_CELLS_PER_SIDE)));
}

u32 CellOf(f32 f32Position, f32 f32Origin, f32 f32InvCellSize, u32 u32Cells)
{
    const f32 cell = (f32Position - f32Origin) * f32InvCellSize;
    // NaN also fails this test and lands in cell 0. Example: origin 0 with 16 cells over 100
    // (inverse 0.16): x = 37.5 gives cell 6, and x = 100 gives 16, which is clamped to 15.
    if (!(cell > 0.0f))
    {
        return 0;
    }
    if (cell >= f32(u32Cells))
    {
        return u32Cells - 1;
    }
    return static_cast<u32>(cell);
}
} // namespace

void CTriangleGrid::BuildSingleCell(u32 u32Count)
{
    m_bEverywhere = true;
    m_u32CellsX = 1;
    m_u32CellsZ = 1;
    m_CellStarts = {0, u32Count};
    m_Indices.resize(u32Count);
    for (u32 i = 0; i < u32Count; ++i)
    {
        m_Indices[i] = i;
    }
}

u32 CTriangleGrid::CellX(f32 x) const
{
    return CellOf(x, m_f32OriginX, m_f32InvCellSizeX, m_u32CellsX);
}

u32 CTriangleGrid::CellZ(f32 z) const
{
    return CellOf(z, m_f32OriginZ, m_f32InvCellSizeZ, m_u32CellsZ);
}

void CTriangleGrid::Build(const std::vector<GridRect>& rects, u32 u32TargetCells)
{
    m_bEverywhere = false;
    m_u32CellsX = 0;
    m_u32CellsZ = 0;
    // A single zero start keeps back() valid, so a build that files nothing leaves a grid with
    // zero cells, which queries reject.
    m_CellStarts.assign(1, 0);
    m_Indices.clear();

    bool bAny = false;
    for (const GridRect& rect : rects)
    {
        if (!IsFiled(rect))
        {
            continue;
        }
        m_f32OriginX = bAny ? std::min(m_f32OriginX, rect.m_f32MinX) : rect.m_f32MinX;
        m_f32OriginZ = bAny ? std::min(m_f32OriginZ, rect.m_f32MinZ) : rect.m_f32MinZ;
        m_f32MaxX = bAny ? std::max(m_f32MaxX, rect.m_f32MaxX) : rect.m_f32MaxX;
        m_f32MaxZ = bAny ? std::max(m_f32MaxZ, rect.m_f32MaxZ) : rect.m_f32MaxZ;
        bAny = true;
    }
    if (!bAny)
    {
        return;
    }

    const f32 f32ExtentX = m_f32MaxX - m_f32OriginX;
    const f32 f32ExtentZ = m_f32MaxZ - m_f32OriginZ;
    // Each retry quarters the target, which roughly halves the cells per side. At target 1 the
    // loop stops whatever the count.
    for (u32 u32Target = std::max(u32TargetCells, 1u);; u32Target = std::max(u32Target / 4, 1u))
    {
        m_u32CellsX = CellsAlong(f32ExtentX, f32ExtentZ, u32Target);
        m_u32CellsZ = CellsAlong(f32ExtentZ, f32ExtentX, u32Target);
        m_f32InvCellSizeX = f32ExtentX > 0.0f ? f32(m_u32CellsX) / f32ExtentX : 0.0f;
        m_f32InvCellSizeZ = f32ExtentZ > 0.0f ? f32(m_u32CellsZ) / f32ExtentZ : 0.0f;

        u64 u64Entries = 0;
        for (const GridRect& rect : rects)
        {
            if (!IsFiled(rect))
            {
                continue;
            }
            const u32 x0 = CellX(rect.m_f32MinX), x1 = CellX(rect.m_f32MaxX);
            const u32 z0 = CellZ(rect.m_f32MinZ), z1 = CellZ(rect.m_f32MaxZ);
            // The sum is kept in 64 bits because one rectangle alone may touch 512 x 512 cells.
            u64Entries += u64(x1 - x0 + 1) * (z1 - z0 + 1);
        }
        if (u64Entries <= MAX_ENTRIES || u32Target == 1)
        {
            break;
        }
    }

    // First pass: count the entries of each cell, stored row by row along z.
    std::vector<u32> counts(size_t(m_u32CellsX) * m_u32CellsZ, 0);
    for (const GridRect& rect : rects)
    {
        if (!IsFiled(rect))
        {
            continue;
        }
        for (u32 z = CellZ(rect.m_f32MinZ); z <= CellZ(rect.m_f32MaxZ); ++z)
        {
            for (u32 x = CellX(rect.m_f32MinX); x <= CellX(rect.m_f32MaxX); ++x)
            {
                ++counts[size_t(z) * m_u32CellsX + x];
            }
        }
    }
    m_CellStarts.resize(counts.size() + 1);
    m_CellStarts[0] = 0;
    // Prefix sums: counts 2, 0, 3 give starts 0, 2, 2, 5, and the last start is the total number
    // of entries.
    for (size_t c = 0; c < counts.size(); ++c)
    {
        m_CellStarts[c + 1] = m_CellStarts[c] + counts[c];
    }
    m_Indices.resize(m_CellStarts.back());

    // Filling in index order keeps every cell's list in the callers' order.
    std::vector<u32> next(m_CellStarts.begin(), m_CellStarts.end() - 1);
    for (size_t i = 0; i < rects.size(); ++i)
    {
        const GridRect& rect = rects[i];
        if (!IsFiled(rect))
        {
            continue;
        }
        for (u32 z = CellZ(rect.m_f32MinZ); z <= CellZ(rect.m_f32MaxZ); ++z)
        {
            for (u32 x = CellX(rect.m_f32MinX); x <= CellX(rect.m_f32MaxX); ++x)
            {
                // next[c] is the write cursor of cell c and ends at the start of cell c + 1.
                m_Indices[next[size_t(z) * m_u32CellsX + x]++] = static_cast<u32>(i);
            }
        }
    }
}

void CTriangleGrid::GetCandidates(f32 x, f32 z, const u32*& pIndices, u32& u32Count) const
{
    pIndices = m_Indices.data();
    if (m_bEverywhere)
    {
        u32Count = static_cast<u32>(m_Indices.size());
        return;
    }
    // Points on the max edges count as inside, and the cell function clamps them into the last
    // cell.
    if (m_u32CellsX == 0 || !(x >= m_f32OriginX && x <= m_f32MaxX && z >= m_f32OriginZ && z <= m_f32MaxZ))
    {
        u32Count = 0;
        return;
    }
    const size_t cell = size_t(CellZ(z)) * m_u32CellsX + CellX(x);
    pIndices = m_Indices.data() + m_CellStarts[cell];
    u32Count = m_CellStarts[cell + 1] - m_CellStarts[cell];
}

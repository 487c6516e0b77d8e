#pragma once
// Triangles filed by where they lie in the horizontal (x, z) plane, so that a
// vertical ray or a short probe needs to test only the few filed near it.
//
// Each triangle comes with a rectangle outside which it cannot matter to a
// query; it is filed in every cell that its rectangle touches. A query at a
// point returns the triangles of that point's cell, in the order they were
// given: all triangles whose rectangle holds the point, and some others,
// which the caller's exact test rejects.

#include "core/Types.h"

#include <vector>

struct GridRect
{
    f32 m_f32MinX = 0.0f;
    f32 m_f32MinZ = 0.0f;
    f32 m_f32MaxX = 0.0f;
    f32 m_f32MaxZ = 0.0f;
};

class CTriangleGrid
{
public:
    // One cell that holds every triangle index below the count: each query
    // answers with all of them, wherever it is.
    void BuildSingleCell(u32 u32Count);
    // Files the indices of the rectangles; a rectangle with a minimum above
    // its maximum is filed nowhere. The grid covers the rectangles' union
    // with about u32TargetCells cells, and with one at least even when the
    // union's extent is not a finite number.
    void Build(const std::vector<GridRect>& rects, u32 u32TargetCells);

    // The indices filed in the cell that holds (x, z); none outside the grid.
    void GetCandidates(f32 x, f32 z, const u32*& pIndices, u32& u32Count) const;

    u32 GetCellCount() const { return m_u32CellsX * m_u32CellsZ; }

private:
    // Cell coordinate of a position, limited to the grid; every caller goes
    // through it so that a point inside a rectangle always falls in a cell
    // that the rectangle was filed in.
    u32 CellX(f32 x) const;
    u32 CellZ(f32 z) const;

    bool m_bEverywhere = false;
    f32 m_f32OriginX = 0.0f;
    f32 m_f32OriginZ = 0.0f;
    f32 m_f32MaxX = 0.0f;
    f32 m_f32MaxZ = 0.0f;
    f32 m_f32InvCellSizeX = 0.0f;
    f32 m_f32InvCellSizeZ = 0.0f;
    u32 m_u32CellsX = 0;
    u32 m_u32CellsZ = 0;
    // Cell c holds m_Indices[m_CellStarts[c]] up to m_Indices[m_CellStarts[c + 1]].
    std::vector<u32> m_CellStarts;
    std::vector<u32> m_Indices;
};

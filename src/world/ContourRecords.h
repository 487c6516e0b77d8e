#pragma once
// The records a level path keeps of its contour source: what lies above and
// below each stretch of the path, and where walls block the way. Physics reads
// them every sub-step instead of testing the level's meshes.

#include "core/Types.h"
#include "graphics/Polygon.h"

#include <vector>

typedef std::vector<const Polygon*> PolygonPtrList;

// One stretch [start, end] of path distance. A vertical line through any of
// its ray positions meets exactly these triangles of the contour source; the
// list is empty over a gap.
struct FloorRecord
{
    f32 m_f32Start = 0.0f;
    f32 m_f32End = 0.0f;
    // Positions of the triangles in the source's triangle vector, in that
    // vector's order: what the cache stores.
    std::vector<u32> m_Indices;
    // The same triangles, for the physics.
    PolygonPtrList m_Triangles;
};

// A near-vertical triangle blocks heights from bottom to top at a path
// distance.
struct WallRecord
{
    f32 m_f32Dist = 0.0f;
    f32 m_f32Bottom = 0.0f;
    f32 m_f32Top = 0.0f;
};

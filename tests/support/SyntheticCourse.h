#pragma once
// A made-up level of any size for the contour tests and benchmarks: a
// winding path and, along it, floors at changing heights with slopes, gaps,
// steps with walls and stretches of ceiling, plus clutter of small triangles
// in every orientation around the path. The same seed gives the same course.

#include "world/ContourRecords.h"

#include <vector>

struct SyntheticCourse
{
    std::vector<D3DXVECTOR3> m_ControlPoints;
    PolygonList m_Triangles;
};

// About f32Length units of path and exactly u32Triangles triangles (at least
// what the floors, walls and ceilings take).
SyntheticCourse MakeSyntheticCourse(float f32Length, u32 u32Triangles, u32 u32Seed);

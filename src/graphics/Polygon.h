#pragma once
// A triangle of a mesh, in model space in the mesh's list and in world space
// in a display object's: three corners and the unit normal of its plane.
// Floors, ceilings, platforms, collision and the contour data refer to the
// world-space lists.

#include "platform/d3dx9/D3DX9Math.h"

#include <vector>

struct Polygon
{
    D3DXVECTOR3 m_Vertices[3];
    D3DXVECTOR3 m_Normal;
};

static_assert(sizeof(Polygon) == 48, "a polygon is three corners and a normal of three floats each");

typedef std::vector<Polygon> PolygonList;

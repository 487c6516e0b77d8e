#pragma once
// Temporary: the world-space triangle record until the mesh code brings its
// own. Three corners followed by the unit normal of their plane.

#include "platform/d3dx9/D3DX9Math.h"

struct Polygon
{
    D3DXVECTOR3 m_Vertices[3];
    D3DXVECTOR3 m_Normal;
};

#pragma once
// World-space triangles for the contour tests, with the normal that a display
// object gives its world polygons: the normalised cross product of the
// first and second edges from the first corner.

#include "world/ContourRecords.h"

inline Polygon MakeTriangle(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c)
{
    Polygon triangle;
    triangle.m_Vertices[0] = a;
    triangle.m_Vertices[1] = b;
    triangle.m_Vertices[2] = c;
    const D3DXVECTOR3 ab = b - a;
    const D3DXVECTOR3 ac = c - a;
    D3DXVec3Cross(&triangle.m_Normal, &ab, &ac);
    D3DXVec3Normalize(&triangle.m_Normal, &triangle.m_Normal);
    return triangle;
}

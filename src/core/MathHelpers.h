#pragma once
// Constants and small geometry functions shared by the level-path, physics,
// player and projectile code. The constants are constexpr, so every unit that
// includes this header carries its own copy, fixed before any code runs.

#include "platform/d3dx9/D3DX9Math.h"

constexpr float TWO_PI = 6.2831855f;

constexpr D3DXCOLOR COLOR_RED(1.0f, 0.0f, 0.0f, 1.0f);
constexpr D3DXCOLOR COLOR_GREEN(0.0f, 1.0f, 0.0f, 1.0f);
constexpr D3DXCOLOR COLOR_BLUE(0.0f, 0.0f, 1.0f, 1.0f);
constexpr D3DXCOLOR COLOR_WHITE(1.0f, 1.0f, 1.0f, 1.0f);
constexpr D3DXCOLOR COLOR_BLACK(0.0f, 0.0f, 0.0f, 1.0f);

// A tint is added to a material colour: black takes all colour away, none
// leaves it as it is.
constexpr D3DXCOLOR TINT_RED(1.0f, 0.0f, 0.0f, 1.0f);
constexpr D3DXCOLOR TINT_GREEN(0.0f, 1.0f, 0.0f, 1.0f);
constexpr D3DXCOLOR TINT_BLUE(0.0f, 0.0f, 1.0f, 1.0f);
constexpr D3DXCOLOR TINT_WHITE(1.0f, 1.0f, 1.0f, 1.0f);
constexpr D3DXCOLOR TINT_BLACK(-1.0f, -1.0f, -1.0f, 1.0f);
constexpr D3DXCOLOR TINT_NONE(0.0f, 0.0f, 0.0f, 1.0f);

constexpr D3DXVECTOR3 VEC_UP(0.0f, 1.0f, 0.0f);
constexpr D3DXVECTOR3 AXIS_X(1.0f, 0.0f, 0.0f);
constexpr D3DXVECTOR3 AXIS_Y(0.0f, 1.0f, 0.0f);
constexpr D3DXVECTOR3 AXIS_Z(0.0f, 0.0f, 1.0f);

constexpr D3DXMATRIX MATRIX_IDENTITY(1.0f, 0.0f, 0.0f, 0.0f,
                                     0.0f, 1.0f, 0.0f, 0.0f,
                                     0.0f, 0.0f, 1.0f, 0.0f,
                                     0.0f, 0.0f, 0.0f, 1.0f);

// Outputs may alias inputs in every function below.

// out = the projection of b onto a: a * ((b . a) / (a . a)).
void ProjectVector(const D3DXVECTOR3& a, const D3DXVECTOR3& b, D3DXVECTOR3& out);

// out = v mirrored at the plane with normal n; n need not be of unit length.
void ReflectVector(const D3DXVECTOR3& n, const D3DXVECTOR3& v, D3DXVECTOR3& out);

// Whether p and q lie on the same side of the line through a and b, in the
// plane of the four points; a point on the line counts as either side.
bool SameSideTest(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& p, const D3DXVECTOR3& q);

// Whether p, taken in the triangle's plane, lies inside the triangle; the
// edges and corners count as inside.
bool PointInTriangle(const D3DXVECTOR3& t0, const D3DXVECTOR3& t1, const D3DXVECTOR3& t2, const D3DXVECTOR3& p);

// Intersects the line origin + t * dir with the plane through planePoint.
// A two-sided test misses only when dir is parallel to the plane (|dir . n| <
// 1e-10); a one-sided test also misses unless dir . n > 0. t is not clamped,
// so a plane behind the origin is hit with a negative t. The hit point and t
// are stored when their pointers are not null.
bool IntersectRayPlane(const D3DXVECTOR3& origin, const D3DXVECTOR3& dir, const D3DXVECTOR3& planePoint,
                       const D3DXVECTOR3& planeNormal, bool bOneSided, D3DXVECTOR3* pHitPoint = nullptr,
                       float* pT = nullptr);

// out = point in the space of the matrix (the point transformed as a position
// by its inverse). A singular matrix has no such space: false, out untouched.
bool TransformToLocal(const D3DXMATRIX& matrix, const D3DXVECTOR3& point, D3DXVECTOR3& out);

// The meeting point of the lines point0 + s * dir0 and point1 + t * dir1;
// false, out untouched, when they are parallel or a direction is zero.
bool IntersectLines2D(const D3DXVECTOR2& point0, const D3DXVECTOR2& dir0, const D3DXVECTOR2& point1,
                      const D3DXVECTOR2& dir1, D3DXVECTOR2& out);

// The meeting point of the lines through the segments a0-a1 and b0-b1,
// accepted when, in x and in y, its distance from each segment's first end
// point is less than that segment's extent plus 0.1. out is written whenever
// the lines meet, accepted or not.
bool IntersectSegments2D(const D3DXVECTOR2& a0, const D3DXVECTOR2& a1, const D3DXVECTOR2& b0, const D3DXVECTOR2& b1,
                         D3DXVECTOR2& out);

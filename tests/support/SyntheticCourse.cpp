/*
 * Builds a random but repeatable test level from a seed. MakeSyntheticCourse first walks a chain
 * of control points with a drifting heading and builds a CBSpline over them. AddCourse then lays
 * floor pieces along the spline, and AddClutter tops the triangle count up with stray triangles.
 * One CCourseRandom threads through every step, so the order of the calls, and of the draws inside
 * them, fixes the course: adding or removing a draw changes everything drawn after it.
 */
#include "support/SyntheticCourse.h"

#include "support/Triangles.h"
#include "world/BSpline.h"

#include <cmath>

namespace
{
constexpr float CONTROL_SPACING = 40.0f;
constexpr float PIECE_LENGTH = 4.0f;
constexpr float HALF_WIDTH = 8.0f;
constexpr float CEILING_HEIGHT = 12.0f;
constexpr float CLUTTER_REACH = 30.0f;

// A small generator of its own, so that every library gives the same course.
class CCourseRandom
{
public:
    explicit CCourseRandom(u32 u32Seed) : m_u32State(u32Seed * 2654435761u + 1u) {}

    float Range(float f32Low, float f32High)
    {
        // Shift-and-xor update of the 32-bit state.
        m_u32State ^= m_u32State << 13;
        m_u32State ^= m_u32State >> 17;
        m_u32State ^= m_u32State << 5;
        // The low 24 bits over 2^24 give a value in [0, 1) that a float holds exactly. E.g.
        // 0x800000 gives 0.5, so Range(-3, 3) returns 0.
        return f32Low + (f32High - f32Low) * static_cast<float>(m_u32State & 0xFFFFFFu) / float(0x1000000);
    }

private:
    u32 m_u32State;
};

void AddQuad(PolygonList& triangles, const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c,
             const D3DXVECTOR3& d)
{
    triangles.push_back(MakeTriangle(a, b, c));
    // Splits the quad along b–c with the same winding in both halves, so the two normals agree.
    triangles.push_back(MakeTriangle(b, d, c));
}

D3DXVECTOR3 At(const D3DXVECTOR3& point, float f32Height)
{
    return D3DXVECTOR3(point.x, f32Height, point.z);
}

// Floors, steps with their walls, slopes, gaps and ceilings, piece by piece.
void AddCourse(const CBSpline& path, CCourseRandom& random, PolygonList& triangles)
{
    float f32Height = 0.0f;
    // Stops once less than a whole piece is left, so the spline's last partial piece gets no
    // floor.
    for (float s = 0.0f; s + PIECE_LENGTH < path.m_f32Length; s += PIECE_LENGTH)
    {
        D3DXVECTOR3 start, end, tangent;
        path.GetPoint(s, &start, &tangent);
        path.GetPoint(s + PIECE_LENGTH, &end);
        // The tangent turned a quarter turn in the horizontal plane, then scaled so the floor is
        // 16 units wide.
        D3DXVECTOR3 side(tangent.z, 0.0f, -tangent.x);
        D3DXVec3Normalize(&side, &side);
        side *= HALF_WIDTH;

        // Below 0.1 is a gap, 0.1–0.25 a step, 0.25–0.4 a slope, and the rest is flat: 10%, 15%,
        // 15% and 60%.
        const float f32Kind = random.Range(0.0f, 1.0f);
        float f32EndHeight = f32Height;
        if (f32Kind < 0.1f)
        {
            // A gap keeps f32Height and skips the ceiling draw, so the next piece resumes at the
            // same height.
            continue; // a gap
        }
        if (f32Kind < 0.25f)
        {
            // A step up or down, with the wall it makes.
            const float f32NewHeight = f32Height + random.Range(-3.0f, 3.0f);
            // A vertical wall across the path at the piece's start, from the old height up or down
            // to the new one.
            AddQuad(triangles, At(start - side, f32Height), At(start - side, f32NewHeight), At(start + side, f32Height),
                    At(start + side, f32NewHeight));
            f32Height = f32EndHeight = f32NewHeight;
        }
        else if (f32Kind < 0.4f)
        {
            f32EndHeight = f32Height + random.Range(-2.0f, 2.0f); // a slope
        }
        AddQuad(triangles, At(start - side, f32Height), At(start + side, f32Height), At(end - side, f32EndHeight),
                At(end + side, f32EndHeight));
        // One piece in five gets a flat ceiling 12 above the piece's start height, even over a
        // slope. Its corners swap sides, so its winding and normal run opposite to the floor's.
        if (random.Range(0.0f, 1.0f) < 0.2f)
        {
            const float f32Ceiling = f32Height + CEILING_HEIGHT;
            AddQuad(triangles, At(start + side, f32Ceiling), At(start - side, f32Ceiling), At(end + side, f32Ceiling),
                    At(end - side, f32Ceiling));
        }
        // The next piece starts where this one ended, so slopes chain into one another.
        f32Height = f32EndHeight;
    }
}

// Small triangles in every orientation near the path.
void AddClutter(const CBSpline& path, CCourseRandom& random, u32 u32Count, PolygonList& triangles)
{
    for (u32 i = 0; i < u32Count; ++i)
    {
        D3DXVECTOR3 centre;
        // A random point along the path. The x and z offsets are relative to it, but y is an
        // absolute height from -20 to 30.
        path.GetPoint(random.Range(0.0f, path.m_f32Length), &centre);
        centre.x += random.Range(-CLUTTER_REACH, CLUTTER_REACH);
        centre.y = random.Range(-20.0f, 30.0f);
        centre.z += random.Range(-CLUTTER_REACH, CLUTTER_REACH);
        const float f32Size = random.Range(0.5f, 3.0f);
        D3DXVECTOR3 corners[3];
        for (D3DXVECTOR3& corner : corners)
        {
            corner = centre + D3DXVECTOR3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                                          random.Range(-1.0f, 1.0f)) *
                                  f32Size;
        }
        triangles.push_back(MakeTriangle(corners[0], corners[1], corners[2]));
    }
}
} // namespace

SyntheticCourse MakeSyntheticCourse(float f32Length, u32 u32Triangles, u32 u32Seed)
{
    CCourseRandom random(u32Seed);
    SyntheticCourse course;
    D3DXVECTOR3 point(0.0f, 0.0f, 0.0f);
    float f32Heading = 0.0f;
    // E.g. f32Length 200 gives 5 + 3 = 8 control points.
    const u32 u32Points = static_cast<u32>(f32Length / CONTROL_SPACING) + 3;
    for (u32 i = 0; i < u32Points; ++i)
    {
        course.m_ControlPoints.push_back(point);
        // The heading drifts by up to 0.6 radians at each point, so the path winds without
        // doubling back sharply.
        f32Heading += random.Range(-0.6f, 0.6f);
        point += D3DXVECTOR3(std::cos(f32Heading) * CONTROL_SPACING, random.Range(-1.0f, 1.0f),
                             std::sin(f32Heading) * CONTROL_SPACING);
    }

    CBSpline path;
    path.m_ControlPoints = course.m_ControlPoints;
    path.BuildMidpoints();
    // Both builds run before AddCourse reads m_f32Length and calls GetPoint.
    path.BuildArcTable();
    AddCourse(path, random, course.m_Triangles);
    // If the floors, walls and ceilings alone already reach the count, no clutter is added and the
    // course may exceed u32Triangles.
    if (course.m_Triangles.size() < u32Triangles)
    {
        AddClutter(path, random, u32Triangles - static_cast<u32>(course.m_Triangles.size()), course.m_Triangles);
    }
    return course;
}

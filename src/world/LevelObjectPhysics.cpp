// One physics sub-step of a level object: integrate, move along the path,
// then correct the position against the contour data of the path (floors,
// ceilings and step-ups from the floor records, walls from the wall records)
// and against the triangles of the level's moving platforms. Every test
// uses the vertical line through the object's world position.

#include "world/LevelObject.h"

#include "core/MathHelpers.h"
#include "graphics/Camera.h"
#include "world/Level.h"
#include "world/MovingPlatform.h"

#include <cfloat>
#include <cmath>

namespace
{
// Landing: an airborne object lands on a floor at most this far below its
// previous height, a standing one keeps to one this far below; both climb
// floors up to FLOOR_CLIMB above it.
constexpr f32 FLOOR_TOLERANCE_AIRBORNE = 0.1f;
constexpr f32 FLOOR_TOLERANCE_STANDING = 1.0f;
constexpr f32 FLOOR_CLIMB = 6.0f;

// Rising: the head is the scaled bounding radius plus this above the feet.
// A surface the head meets within the ceiling band stops it; one the feet
// meet between the step band's limits is stepped onto.
constexpr f32 HEAD_ABOVE_RADIUS = 4.0f;
constexpr f32 CEILING_BAND_LOW = -0.1f;
constexpr f32 CEILING_BAND_HIGH = 4.0f;
constexpr f32 STEP_BAND_LOW = -5.5f;
constexpr f32 STEP_BAND_HIGH = -0.5f;

// Walls within this distance along the path are tested; their top this
// much lower and their bottom WALL_BOTTOM_SLACK lower count.
constexpr f32 WALL_REACH = 3.0f;
constexpr f32 WALL_TOP_SLACK = 3.0f;
constexpr f32 WALL_BOTTOM_SLACK = 2.0f;

// Platforms carry objects whose feet were at most PLATFORM_ABOVE above or
// PLATFORM_BELOW below their surface.
constexpr f32 PLATFORM_BELOW = -5.0f;
constexpr f32 PLATFORM_ABOVE = 2.0f;

// On a floor steeper than this (the normal's y below it) objects slide.
constexpr f32 STEEP_SLOPE = 0.6f;
constexpr f32 SLIDE_SPEED = 200.0f;
constexpr f32 SLIDE_AGAINST_MOTION = 2.0f / 3.0f;

// A landing that leaves an upward speed of this or more bounces off.
constexpr f32 BOUNCE_OFF_SPEED = 5.0f;

const D3DXVECTOR3 VERTICAL(0.0f, 1.0f, 0.0f);

bool FacesDown(const Polygon& triangle)
{
    return triangle.m_Normal.y < 0.0f;
}

// Where the vertical line through the point meets the triangle's plane.
bool HitVertical(const D3DXVECTOR3& point, const Polygon& triangle, D3DXVECTOR3& hit)
{
    return IntersectRayPlane(point, VERTICAL, triangle.m_Vertices[0], triangle.m_Normal, false, &hit);
}
} // namespace

const PolygonPtrList* CLevelObject::QueryPath()
{
    if (!m_pPath)
    {
        m_WorldPos.x = m_PathPos.x;
        m_WorldPos.z = 0.0f;
        m_PathSample = PathSample();
        return nullptr;
    }
    D3DXVECTOR3 point;
    const PolygonPtrList* pTriangles = nullptr;
    m_pPath->GetPoint(m_PathPos.x, &point, nullptr, &pTriangles, &m_PathSample);
    m_WorldPos.x = point.x;
    m_WorldPos.z = point.z;
    return pTriangles;
}

void CLevelObject::StepPhysics(f32 f32Delta)
{
    const u8 bWasAirborne = m_bAirborne;
    const f32 f32StartX = m_PathPos.x;
    m_PrevWorldPos = m_WorldPos;

    Integrate(f32Delta);
    m_u32NumForces = 0;
    MoveOnSlope(f32Delta);

    m_FloorNormal = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    const PolygonPtrList* pTriangles = QueryPath();
    if (m_bCheckLevelCollisions)
    {
        if (m_Velocity.y > 0.0f)
        {
            FindCeiling(pTriangles);
        }
        else
        {
            FindFloor(pTriangles);
        }
        CollideWalls();
        if (m_Velocity.y <= 0.0f)
        {
            FindPlatform();
        }
        else
        {
            m_pPlatform = nullptr;
        }
    }
    m_WorldPos.y = m_PathPos.y;

    // The wall flag stays up for the rest of the frame, so every later
    // sub-step of the frame is held back too.
    if (m_bHitWall)
    {
        m_PathPos.x = f32StartX;
    }
    if (m_bKeepOnScreen && g_pCamera)
    {
        D3DXVECTOR3 projected;
        g_pCamera->IsPointOnScreen(m_WorldPos, projected);
        const CLevel* pLevel = g_pCurrentLevel;
        const f32 u = pLevel && pLevel->m_bUseBackwardsPath ? -m_Velocity.x : m_Velocity.x;
        if ((projected.x < -1.0f && u < 0.0f) || (projected.x > 1.0f && u > 0.0f))
        {
            m_PathPos.x = f32StartX;
        }
    }

    if (m_eType == LEVEL_OBJECT_PROJECTILE || m_bAirborne)
    {
        return;
    }
    if (bWasAirborne)
    {
        const CLevel* pLevel = g_pCurrentLevel;
        const f32 b = (pLevel ? pLevel->m_f32Bounce : 0.0f) * m_f32Bounce;
        if (b > 0.0f && m_Velocity.y < 0.0f && D3DXVec3Dot(&m_FloorNormal, &m_FloorNormal) > 0.0f)
        {
            D3DXVECTOR3 alongNormal;
            ProjectVector(m_FloorNormal, m_Velocity, alongNormal);
            m_Velocity -= (1.0f + b) * alongNormal;
        }
        if (m_Velocity.y >= BOUNCE_OFF_SPEED)
        {
            m_bAirborne = 1;
            return;
        }
    }
    m_Velocity.y = 0.0f;
    m_LastGroundPos = m_PathPos;
}

void CLevelObject::MoveOnSlope(f32 f32Delta)
{
    const f32 s = m_f32MotionScale;
    const D3DXVECTOR3& n = m_FloorNormal;
    f32 dx = 0.0f;
    if (m_bAirborne || (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f))
    {
        dx = f32Delta * m_Velocity.x * s;
    }
    else
    {
        // The ground's slope shortens the way along the path.
        const f32 c = n.y;
        if (std::fabs(c) >= STEEP_SLOPE)
        {
            dx = f32Delta * m_Velocity.x * s * c;
        }
        else
        {
            D3DXVECTOR3 tangent(0.0f, 0.0f, 0.0f);
            if (m_pPath)
            {
                m_pPath->GetPoint(m_PathPos.x, nullptr, &tangent, nullptr, &m_PathSample);
            }
            // Downhill along the path, less strongly against the way the
            // object is walking.
            const f32 m = (1.0f - std::fabs(c)) * SLIDE_SPEED;
            f32 f32Slide = 0.0f;
            if (D3DXVec3Dot(&tangent, &n) > 0.0f)
            {
                f32Slide = m_Velocity.x > 0.0f ? SLIDE_AGAINST_MOTION * m : m;
            }
            else
            {
                f32Slide = m_Velocity.x < 0.0f ? -SLIDE_AGAINST_MOTION * m : -m;
            }
            dx = (m_Velocity.x + f32Slide) * f32Delta * s * c;
        }
    }
    m_PathPos.x += dx;
    m_PathPos.y += f32Delta * m_Velocity.y * s;

    // The platform moved over the whole frame; each sub-step carries its share.
    const f32 f32FrameTime = PhysicsFrameTime();
    if (m_pPlatform && f32FrameTime > 0.0f)
    {
        const D3DXVECTOR3& displacement = static_cast<CMovingPlatform*>(m_pPlatform)->m_vDisplacement;
        const f32 k = f32Delta / f32FrameTime;
        m_PathPos.x += k * displacement.x;
        m_PathPos.y += k * displacement.y;
    }
}

void CLevelObject::FindFloor(const PolygonPtrList* pTriangles)
{
    if (!pTriangles)
    {
        return;
    }
    const f32 f32Tolerance = m_bAirborne ? FLOOR_TOLERANCE_AIRBORNE : FLOOR_TOLERANCE_STANDING;
    m_bAirborne = 1;
    f32 f32Best = -FLT_MAX;
    // The floor record lists only the triangles under this stretch, so the
    // planes need no inside test.
    for (const Polygon* pTriangle : *pTriangles)
    {
        D3DXVECTOR3 hit;
        if (FacesDown(*pTriangle) || !HitVertical(m_WorldPos, *pTriangle, hit))
        {
            continue;
        }
        const f32 d = m_PrevWorldPos.y - hit.y;
        if (d > -FLOOR_CLIMB && d < f32Tolerance && hit.y > f32Best)
        {
            f32Best = hit.y;
            m_PathPos.y = hit.y;
            m_FloorNormal = pTriangle->m_Normal;
            m_bAirborne = 0;
        }
    }
}

void CLevelObject::FindCeiling(const PolygonPtrList* pTriangles)
{
    if (!pTriangles)
    {
        return;
    }
    m_bAirborne = 1;
    const f32 f32Head = m_f32BoundRadius * m_fScale + HEAD_ABOVE_RADIUS;
    f32 f32Best = -FLT_MAX;
    for (const Polygon* pTriangle : *pTriangles)
    {
        D3DXVECTOR3 hit;
        if (!HitVertical(m_WorldPos, *pTriangle, hit) || !(hit.y > f32Best))
        {
            continue;
        }
        const f32 e = f32Head + m_PrevWorldPos.y - hit.y;
        const f32 f = m_PrevWorldPos.y - hit.y;
        if (e > CEILING_BAND_LOW && e < CEILING_BAND_HIGH)
        {
            // The head stops under it; the upward speed is kept.
            m_bHitCeiling = 1;
            f32Best = hit.y;
            m_PathPos.y = hit.y - f32Head;
            m_FloorNormal = pTriangle->m_Normal;
        }
        else if (f > STEP_BAND_LOW && f < STEP_BAND_HIGH)
        {
            m_bAirborne = 0;
            m_PathPos.y = hit.y;
            f32Best = hit.y;
            m_FloorNormal = pTriangle->m_Normal;
        }
    }
}

void CLevelObject::CollideWalls()
{
    if (!m_pPath)
    {
        return;
    }
    const f32 h = m_f32BoundRadius * m_fScale;
    const f32 y = m_PathPos.y;
    const f32 x = m_PathPos.x;
    for (const WallRecord& wall : m_pPath->m_WallRecords)
    {
        if (!(std::fabs(wall.m_f32Dist - x) < WALL_REACH))
        {
            continue;
        }
        const f32 f32Top = wall.m_f32Top - WALL_TOP_SLACK;
        const bool bOverlaps = (wall.m_f32Bottom - WALL_BOTTOM_SLACK < y && y < f32Top) ||
                               (wall.m_f32Bottom < y + h && y + h < f32Top) || (y < f32Top && f32Top < y + h) ||
                               (y < wall.m_f32Bottom && wall.m_f32Bottom < y + h);
        if (!bOverlaps)
        {
            continue;
        }
        D3DXVECTOR3 normal;
        if (wall.m_f32Dist < x && m_Velocity.x < 0.0f)
        {
            normal = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
        }
        else if (wall.m_f32Dist > x && m_Velocity.x > 0.0f)
        {
            normal = D3DXVECTOR3(-1.0f, 0.0f, 0.0f);
        }
        else
        {
            continue;
        }
        m_FloorNormal = normal;
        m_bHitWall = 1;
        // Projectiles keep their speed and react to the flag themselves.
        if (m_eType != LEVEL_OBJECT_PROJECTILE)
        {
            m_Velocity.x = 0.0f;
        }
        return;
    }
}

void CLevelObject::FindPlatform()
{
    m_pPlatform = nullptr;
    const CLevel* pLevel = g_pCurrentLevel;
    if (!pLevel)
    {
        return;
    }
    f32 f32Best = -FLT_MAX;
    // Only heights whose d lies within the band can be taken.
    const f32 f32Low = m_PrevWorldPos.y - PLATFORM_ABOVE;
    const f32 f32High = m_PrevWorldPos.y - PLATFORM_BELOW;
    for (CMovingPlatform* pPlatform : pLevel->m_Platforms)
    {
        if (!pPlatform->MayStandOn(m_WorldPos.x, m_WorldPos.z, f32Low, f32High))
        {
            continue;
        }
        for (const Polygon& triangle : pPlatform->m_WorldPolygons)
        {
            D3DXVECTOR3 hit;
            if (FacesDown(triangle) || !HitVertical(m_WorldPos, triangle, hit))
            {
                continue;
            }
            const f32 d = m_PrevWorldPos.y - hit.y;
            if (d > PLATFORM_BELOW && d < PLATFORM_ABOVE && hit.y > f32Best &&
                PointInTriangle(triangle.m_Vertices[0], triangle.m_Vertices[1], triangle.m_Vertices[2], hit))
            {
                m_pPlatform = pPlatform;
                f32Best = hit.y;
                m_PathPos.y = hit.y;
                m_FloorNormal = triangle.m_Normal;
                m_bAirborne = 0;
            }
        }
    }
}

void CLevelObject::DropToFloor()
{
    const PolygonPtrList* pTriangles = QueryPath();
    m_WorldPos.y = m_PathPos.y;
    if (pTriangles)
    {
        // The highest floor at or below the object.
        f32 f32Best = -FLT_MAX;
        for (const Polygon* pTriangle : *pTriangles)
        {
            D3DXVECTOR3 hit;
            if (FacesDown(*pTriangle) || !HitVertical(m_WorldPos, *pTriangle, hit))
            {
                continue;
            }
            if (hit.y > f32Best && hit.y <= m_WorldPos.y)
            {
                f32Best = hit.y;
                m_PathPos.y = hit.y;
                m_FloorNormal = pTriangle->m_Normal;
                m_bAirborne = 0;
            }
        }
    }
    m_WorldPos.y = m_PathPos.y;
}

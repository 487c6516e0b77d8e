// Generating the contour data of a path: floor records from vertical rays
// cast every half unit along the path, wall records from probes along every
// arc sample, and the fall limit.

#include "world/BSpline.h"

#include "core/AssetRegistry.h"
#include "core/FatalError.h"
#include "core/Log.h"
#include "core/MathHelpers.h"
#include "display/GameWindow.h"
#include "graphics/DisplayObject3D.h"
#include "platform/win32/Messages.h"
#include "world/TriangleGrid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
constexpr f32 RAY_SPACING = 0.5f;
constexpr u32 PROGRESS_INTERVAL = 100;
// How far below the lowest floor an actor counts as fallen out.
constexpr f32 FALL_MARGIN = 50.0f;

// A triangle is a wall when its normal is this close to horizontal.
constexpr f32 WALL_NORMAL_Y_LIMIT = 0.1f;
// Edge crossings are tested this far inside the triangle, so that a crossing
// exactly on an edge counts.
constexpr f32 WALL_EDGE_INSET = 0.2f;
// Raw walls closer than this along the path, one of which starts within
// MERGE_HEIGHT of where the other ends, are one wall.
constexpr f32 MERGE_DISTANCE = 0.5f;
constexpr f32 MERGE_HEIGHT = 1.0f;

// What rounding may move a computed point off its exact place, as a floor in
// world units and a share of the largest coordinate in the scene. The grid
// files each triangle this much wider than its bounds.
constexpr f32 ROUNDING_SLACK = 0.01f;
constexpr f32 ROUNDING_SLACK_SHARE = 1e-5f;

const D3DXVECTOR3 RAY_DIRECTION(0.0f, 1.0f, 0.0f);

bool IsNearVertical(const Polygon& triangle)
{
    return triangle.m_Normal.y > -WALL_NORMAL_Y_LIMIT && triangle.m_Normal.y < WALL_NORMAL_Y_LIMIT;
}

bool PointInPolygon(const Polygon& triangle, const D3DXVECTOR3& point)
{
    return PointInTriangle(triangle.m_Vertices[0], triangle.m_Vertices[1], triangle.m_Vertices[2], point);
}

// The wall that a near-vertical triangle makes where the sample's probe line
// meets its plane: the heights between which the vertical line there crosses
// the triangle's edges. False when the probe misses the plane within the
// sample's length or the vertical line crosses fewer than two edges.
bool ProbeWall(const ArcSample& sample, const Polygon& triangle, WallRecord& wall)
{
    if (!IsNearVertical(triangle))
    {
        return false;
    }
    const D3DXVECTOR3 probe = sample.m_First - sample.m_Second;
    D3DXVECTOR3 hit;
    if (!IntersectRayPlane(sample.m_First, probe, triangle.m_Vertices[0], triangle.m_Normal, false, &hit))
    {
        return false;
    }
    const D3DXVECTOR3 toHit = hit - sample.m_First;
    f32 f32Offset = D3DXVec3Length(&toHit);
    if (!(f32Offset <= sample.m_f32Chord))
    {
        return false;
    }
    // A wall that the probe meets behind the sample's start stands that far
    // before it along the path, not after it: counted forwards, the sample
    // after a wall would report a second wall up to two samples beyond it.
    if (D3DXVec3Dot(&toHit, &probe) > 0.0f)
    {
        f32Offset = -f32Offset;
    }

    u32 u32Crossings = 0;
    f32 f32Bottom = FLT_MAX;
    f32 f32Top = -FLT_MAX;
    for (u32 e = 0; e < 3; ++e)
    {
        const D3DXVECTOR3& first = triangle.m_Vertices[e];
        D3DXVECTOR3 edge = first - triangle.m_Vertices[(e + 1) % 3];
        D3DXVec3Normalize(&edge, &edge);
        // In the triangle's plane, at right angles to the edge, pointing out.
        D3DXVECTOR3 outward;
        D3DXVec3Cross(&outward, &triangle.m_Normal, &edge);
        D3DXVECTOR3 crossing;
        if (!IntersectRayPlane(hit, RAY_DIRECTION, first, outward, false, &crossing) ||
            !PointInPolygon(triangle, crossing - outward * WALL_EDGE_INSET))
        {
            continue;
        }
        ++u32Crossings;
        f32Bottom = std::min(f32Bottom, crossing.y);
        f32Top = std::max(f32Top, crossing.y);
    }
    if (u32Crossings < 2)
    {
        return false;
    }
    wall.m_f32Dist = sample.m_f32Start + f32Offset;
    wall.m_f32Bottom = f32Bottom;
    wall.m_f32Top = f32Top;
    return true;
}

// The ray's triangles become the record's; the ray's lists are scratch.
void TakeRayLists(FloorRecord& ray, FloorRecord& record)
{
    std::swap(record.m_Indices, ray.m_Indices);
    std::swap(record.m_Triangles, ray.m_Triangles);
}

f32 LargestCoordinate(const D3DXVECTOR3& v)
{
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}
} // namespace

void CBSpline::GenerateContours(CDisplayObject3D* pSource, const char* fileName)
{
    m_FloorRecords.clear();
    m_ContourSource = pSource->m_Name;
    GenerateWallData();
    GenerateHeightData();
    if (fileName)
    {
        SaveContourCache(fileName);
    }
    // The progress reports took the window's title; the game's comes back.
    SetWindowTextA(g_hWnd, g_WindowTitle.c_str());
}

void CBSpline::GenerateWallData()
{
    CDisplayObject3D* pSource = nullptr;
    FindAsset<CDisplayObject3D>(g_AssetRegistry, m_ContourSource, pSource, true);
    GenerateWallData(pSource->m_WorldPolygons);
}

void CBSpline::GenerateHeightData()
{
    CDisplayObject3D* pSource = nullptr;
    FindAsset<CDisplayObject3D>(g_AssetRegistry, m_ContourSource, pSource, true);
    GenerateHeightData(pSource->m_WorldPolygons);
}

void CBSpline::ReportProgress(const char* text, f32 f32Percentage)
{
    char title[512];
    std::snprintf(title, sizeof(title), "Generating %s: %f%%", text, f32Percentage);
    SetWindowTextA(g_hWnd, title);

    // One message per report keeps the window answering; a closed window
    // ends the program here, since nothing generated so far is worth keeping.
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
        {
            std::_Exit(-1);
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool CBSpline::SameIndexSet(const PolygonPtrList& a, const PolygonPtrList& b)
{
    return std::is_permutation(a.begin(), a.end(), b.begin(), b.end());
}

void CBSpline::BuildGrid(const PolygonList& triangles, ContourSearch eSearch, bool bWalls,
                         CTriangleGrid& grid) const
{
    const u32 u32Count = static_cast<u32>(triangles.size());
    if (eSearch == CONTOUR_SEARCH_ALL)
    {
        grid.BuildSingleCell(u32Count);
        return;
    }

    f32 f32Scale = 0.0f;
    f32 f32PathBottom = FLT_MAX;
    f32 f32PathTop = -FLT_MAX;
    f32 f32LongestChord = 0.0f;
    for (const ArcSample& sample : m_ArcSamples)
    {
        f32Scale = std::max({f32Scale, LargestCoordinate(sample.m_First), LargestCoordinate(sample.m_Second)});
        f32PathBottom = std::min({f32PathBottom, sample.m_First.y, sample.m_Second.y});
        f32PathTop = std::max({f32PathTop, sample.m_First.y, sample.m_Second.y});
        f32LongestChord = std::max(f32LongestChord, sample.m_f32Chord);
    }
    for (const Polygon& triangle : triangles)
    {
        for (const D3DXVECTOR3& vertex : triangle.m_Vertices)
        {
            f32Scale = std::max(f32Scale, LargestCoordinate(vertex));
        }
    }
    const f32 f32Slack = ROUNDING_SLACK + ROUNDING_SLACK_SHARE * f32Scale;

    std::vector<GridRect> rects(u32Count);
    for (u32 i = 0; i < u32Count; ++i)
    {
        const Polygon& triangle = triangles[i];
        GridRect& rect = rects[i];
        if (bWalls && !IsNearVertical(triangle))
        {
            rect.m_f32MinX = 1.0f; // filed nowhere
            continue;
        }
        const D3DXVECTOR3* v = triangle.m_Vertices;
        f32 f32Margin = f32Slack;
        if (bWalls)
        {
            // The probe meets the plane within a chord of the sample's start,
            // and the edge crossings there lie on the vertical line through
            // that hit. The crossings, moved in by the inset, must fall
            // inside the triangle along its normal, whose horizontal part
            // reaches at most a tenth of the height between the hit and the
            // triangle away from it.
            const f32 f32Low = std::min({v[0].y, v[1].y, v[2].y, f32PathBottom - f32LongestChord});
            const f32 f32High = std::max({v[0].y, v[1].y, v[2].y, f32PathTop + f32LongestChord});
            const f32 f32Reach = 0.11f * (f32High - f32Low + 0.3f);
            f32Margin += f32LongestChord + WALL_EDGE_INSET + f32Reach;
        }
        rect.m_f32MinX = std::min({v[0].x, v[1].x, v[2].x}) - f32Margin;
        rect.m_f32MaxX = std::max({v[0].x, v[1].x, v[2].x}) + f32Margin;
        rect.m_f32MinZ = std::min({v[0].z, v[1].z, v[2].z}) - f32Margin;
        rect.m_f32MaxZ = std::max({v[0].z, v[1].z, v[2].z}) + f32Margin;
    }
    grid.Build(rects, u32Count);
}

void CBSpline::CastFloorRay(const D3DXVECTOR3& point, const PolygonList& triangles,
                            const CTriangleGrid& grid, FloorRecord& ray)
{
    ray.m_Indices.clear();
    ray.m_Triangles.clear();
    const u32* pCandidates = nullptr;
    u32 u32Candidates = 0;
    grid.GetCandidates(point.x, point.z, pCandidates, u32Candidates);
    for (u32 c = 0; c < u32Candidates; ++c)
    {
        const u32 u32Index = pCandidates[c];
        const Polygon& triangle = triangles[u32Index];
        D3DXVECTOR3 hit;
        if (!IntersectRayPlane(point, RAY_DIRECTION, triangle.m_Vertices[0], triangle.m_Normal, false, &hit) ||
            !PointInPolygon(triangle, hit))
        {
            continue;
        }
        ray.m_Indices.push_back(u32Index);
        ray.m_Triangles.push_back(&triangle);
        m_f32FallLimit = std::min(m_f32FallLimit, hit.y);
    }
}

void CBSpline::GenerateHeightData(const PolygonList& triangles, ContourSearch eSearch)
{
    if (m_ArcSamples.empty())
    {
        return;
    }
    CTriangleGrid grid;
    BuildGrid(triangles, eSearch, false, grid);

    // Reading a path refuses one this long; one made otherwise must not
    // overflow the ray count either.
    if (!(m_f32Length <= MAX_PATH_LENGTH))
    {
        FatalError("Path \"%s\" is longer than %.0f units", m_Name.c_str(), static_cast<double>(MAX_PATH_LENGTH));
    }
    m_f32FallLimit = FLT_MAX;
    const u32 u32Rays = static_cast<u32>(m_f32Length * 2.0f);
    const std::string text = "height data for " + m_Name;
    FloorRecord record;
    FloorRecord ray;
    for (u32 k = 0; k < u32Rays; ++k)
    {
        const f32 x = f32(k) * RAY_SPACING;
        if (k % PROGRESS_INTERVAL == 0)
        {
            ReportProgress(text.c_str(), f32(k) / f32(u32Rays) * 100.0f);
        }
        CastFloorRay(PointOnSample(FindArcSample(x), x), triangles, grid, ray);
        if (k == 0)
        {
            TakeRayLists(ray, record);
        }
        else if (!SameIndexSet(ray.m_Triangles, record.m_Triangles))
        {
            // A new stretch starts at the first ray that meets other
            // triangles than the stretch's first ray did.
            record.m_f32End = x;
            m_FloorRecords.push_back(std::move(record));
            record = FloorRecord();
            record.m_f32Start = x;
            TakeRayLists(ray, record);
        }
    }
    record.m_f32End = m_f32Length;
    m_FloorRecords.push_back(std::move(record));
    // Still FLT_MAX when no ray met a floor: then nothing may fall out.
    if (m_f32FallLimit != FLT_MAX)
    {
        m_f32FallLimit -= FALL_MARGIN;
    }
    KeepFallLimitBelowEverything();
}

void CBSpline::KeepFallLimitBelowEverything()
{
    if (m_f32FallLimit != FLT_MAX)
    {
        return;
    }
    // A limit above every height would have everything on the path fall out
    // in every frame.
    const std::string message = "No floor lies under path \"" + m_Name + "\": nothing falls out of it";
    g_Log.Write("CBSpline::KeepFallLimitBelowEverything", message.c_str(), S_OK);
    m_f32FallLimit = -FLT_MAX;
}

void CBSpline::GenerateWallData(const PolygonList& triangles, ContourSearch eSearch)
{
    CTriangleGrid grid;
    BuildGrid(triangles, eSearch, true, grid);

    const u32 u32Samples = static_cast<u32>(m_ArcSamples.size());
    const std::string text = "wall data for " + m_Name;
    std::vector<WallRecord> rawWalls;
    for (u32 i = 0; i < u32Samples; ++i)
    {
        if (i % PROGRESS_INTERVAL == 0)
        {
            ReportProgress(text.c_str(), f32(i) / f32(u32Samples) * 100.0f);
        }
        const ArcSample& sample = m_ArcSamples[i];
        const u32* pCandidates = nullptr;
        u32 u32Candidates = 0;
        grid.GetCandidates(sample.m_First.x, sample.m_First.z, pCandidates, u32Candidates);
        for (u32 c = 0; c < u32Candidates; ++c)
        {
            WallRecord wall;
            if (ProbeWall(sample, triangles[pCandidates[c]], wall))
            {
                rawWalls.push_back(wall);
            }
        }
    }
    MergeWalls(rawWalls);
}

void CBSpline::MergeWalls(const std::vector<WallRecord>& rawWalls)
{
    std::vector<bool> merged(rawWalls.size(), false);
    for (size_t w = 0; w < rawWalls.size(); ++w)
    {
        if (merged[w])
        {
            continue;
        }
        WallRecord wall = rawWalls[w];
        for (size_t v = w + 1; v < rawWalls.size(); ++v)
        {
            const WallRecord& later = rawWalls[v];
            if (merged[v] || !(std::fabs(later.m_f32Dist - wall.m_f32Dist) < MERGE_DISTANCE))
            {
                continue;
            }
            // One wall continues the other upwards or downwards.
            if (later.m_f32Bottom > wall.m_f32Top - MERGE_HEIGHT && later.m_f32Bottom < wall.m_f32Top + MERGE_HEIGHT)
            {
                wall.m_f32Top = later.m_f32Top;
                merged[v] = true;
            }
            else if (later.m_f32Top > wall.m_f32Bottom - MERGE_HEIGHT &&
                     later.m_f32Top < wall.m_f32Bottom + MERGE_HEIGHT)
            {
                wall.m_f32Bottom = later.m_f32Bottom;
                merged[v] = true;
            }
        }
        m_WallRecords.push_back(wall);
    }
}

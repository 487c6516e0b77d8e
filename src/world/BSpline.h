#pragma once
// The level path: a curve in the horizontal plane along which everything in a
// level moves. A position in path space is (distance along the path, world
// height, depth); the path turns the distance into world x and z.
//
//     BSpline path1 { asset_type level
//         point 0 0 0  point 100 0 0  point 200 0 50
//         contour_source level_geometry }
//
// The curve is a uniform quadratic B-spline: it starts at the midpoint of the
// first two control points, ends at the midpoint of the last two and passes
// through every midpoint, but not through the control points. An arc-length
// table of straight samples (500 per segment) answers position queries with
// two binary searches.
//
// The path also carries the contour data of one 3D display object (floor
// records, wall records and the fall limit), generated along the path or read
// from the level's contour cache.

#include "core/Asset.h"
#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "world/ContourRecords.h"

#include <string>
#include <vector>

class CContourCache;
class CDataBuffer;
class CDisplayObject3D;
class CTriangleGrid;

// One straight piece of the curve: its chord length, the arc lengths at its
// two ends and its two end points. Consecutive samples share their boundary
// distance bit for bit.
struct ArcSample
{
    f32 m_f32Chord = 0.0f;
    f32 m_f32Start = 0.0f;
    f32 m_f32End = 0.0f;
    D3DXVECTOR3 m_First = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 m_Second = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
};

// What a query found, kept by level objects between frames.
struct PathSample
{
    const ArcSample* m_pArcSample = nullptr;
    const FloorRecord* m_pFloorRecord = nullptr;
};

// No level's path comes near this length (in world units). Beyond it the
// distances along the path lose their half-unit steps and generating its
// contour data would take hours; reading a longer path ends the program.
constexpr f32 MAX_PATH_LENGTH = 1000000.0f;

// How contour generation finds the triangles a ray may meet: every triangle
// for every ray, or those filed near the ray in a grid over the level. Both
// give the same records.
enum ContourSearch
{
    CONTOUR_SEARCH_ALL,
    CONTOUR_SEARCH_GRID,
};

class CBSpline : public CStdInterface, public CAsset
{
public:
    CBSpline();
    CBSpline(const CBSpline&) = delete;
    CBSpline& operator=(const CBSpline&) = delete;
    ~CBSpline() override = default;

    // Clear forgets the length and the flags but keeps every table.
    bool Clear() override;
    bool Release() override;

    // A point that is not a finite number, or a path longer than
    // MAX_PATH_LENGTH, ends the program with a message naming the file.
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    bool VerifyParsedData() override;

    // The point and tangent at distance x, kept one unit inside both ends.
    // The tangent is the chord of the sample used: its length is that
    // sample's length, not 1. The floor triangles are those of the floor
    // record covering x, or null. Every output may be null.
    void GetPoint(f32 x, D3DXVECTOR3* pPosition, D3DXVECTOR3* pTangent = nullptr,
                  const PolygonPtrList** ppFloorTriangles = nullptr, PathSample* pSample = nullptr) const;
    // x as a fraction of the length, limited to [0, 1] with the clamp flag.
    f32 NormalizePosition(bool bClamp, f32 x) const;

    void BuildMidpoints();
    // Appends the samples of every segment; the length is measured anew.
    void BuildArcTable();
    // Segment i (from midpoint i over control point i+1 to midpoint i+1) at
    // parameter t in [0, 1].
    D3DXVECTOR3 EvaluateSegment(u32 u32Segment, f32 t) const;

    // The contour data of the display object's world triangles: the floor
    // records are made anew, the walls appended, and the cache is written
    // when a file name is given. The display object must outlive the records.
    void GenerateContours(CDisplayObject3D* pSource, const char* fileName = nullptr);
    // Each looks the contour source up by name (a missing one ends the
    // program) and appends its records.
    void GenerateWallData();
    void GenerateHeightData();
    // The same from a list of world-space triangles.
    void GenerateWallData(const PolygonList& triangles, ContourSearch eSearch = CONTOUR_SEARCH_GRID);
    void GenerateHeightData(const PolygonList& triangles, ContourSearch eSearch = CONTOUR_SEARCH_GRID);

    // Writes the contour cache: to a temporary file in the same folder that
    // then replaces the old one, so that a failed write (logged) keeps the
    // old cache whole.
    void SaveContourCache(const char* fileName) const;
    // Reads the contour cache: its floors replace the path's, its walls are
    // appended. A file that cannot be opened changes nothing. So does a
    // damaged one (a count past the end, bytes left over, an index past the
    // source's triangles), which is logged. A source that is not a
    // registered 3D display object ends the program.
    void LoadContourCache(const char* fileName);
    // Takes the records out of a read cache, whose indices must lie within
    // the source's triangles (false, nothing changed, when one does not).
    bool AdoptContourCache(CContourCache&& cache, const PolygonList& triangles);

    // Merges raw walls one after the other: a wall takes in every later one
    // that stands within half a unit of it and continues it upwards or
    // downwards. The merged walls are appended to the wall records.
    void MergeWalls(const std::vector<WallRecord>& rawWalls);

    // Shows the progress of a long generation in the main window's title and
    // answers one waiting window message; closing the window ends the
    // process at once.
    static void ReportProgress(const char* text, f32 f32Percentage);
    // Whether both lists hold the same triangles as often, in any order.
    static bool SameIndexSet(const PolygonPtrList& a, const PolygonPtrList& b);

    std::vector<ArcSample> m_ArcSamples;
    std::vector<WallRecord> m_WallRecords;
    std::vector<D3DXVECTOR3> m_ControlPoints;
    std::vector<D3DXVECTOR3> m_Midpoints;
    // The 3D display object whose triangles give the contour data.
    std::string m_ContourSource;
    // Sorted by distance; together they cover [0, m_f32Length].
    std::vector<FloorRecord> m_FloorRecords;
    f32 m_f32Length;
    // Below this height an actor has fallen out of the level: the lowest
    // floor found under the path, less 50. Without contour data, or with no
    // floor under the path, nothing falls out (-FLT_MAX).
    f32 m_f32FallLimit;

private:
    // A fall limit of FLT_MAX, the mark of a path over no floor, becomes
    // none, with a line in the log.
    void KeepFallLimitBelowEverything();
    // The sample whose range holds x; the nearest end sample for x outside
    // the table, which must not be empty.
    const ArcSample& FindArcSample(f32 x) const;
    const FloorRecord* FindFloorRecord(f32 x) const;
    // The point at x on the chord of the sample.
    static D3DXVECTOR3 PointOnSample(const ArcSample& sample, f32 x);

    void BuildGrid(const PolygonList& triangles, ContourSearch eSearch, bool bWalls, CTriangleGrid& grid) const;
    void CastFloorRay(const D3DXVECTOR3& point, const PolygonList& triangles, const CTriangleGrid& grid,
                      FloorRecord& ray);
};

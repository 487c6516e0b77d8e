// Any bytes as a contour cache. The reader must stay inside them and take
// only what is exactly one cache; written again, what it took gives the same
// bytes. Taken over by a path, every floor triangle must be one of the
// source's, and queries over the records must stay safe whatever numbers
// they hold.
#include "world/BSpline.h"
#include "world/ContourCache.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    static const PolygonList s_Triangles(16);
    CContourCache cache;
    if (!cache.Parse(pData, size))
    {
        return 0;
    }
    const std::string written =
        CContourCache::Write(cache.m_SourceName, cache.m_FloorRecords, cache.m_WallRecords, cache.m_f32FallLimit);
    if (written.size() != size || std::memcmp(written.data(), pData, size) != 0)
    {
        std::abort();
    }

    CBSpline path;
    path.m_ControlPoints = {{0, 0, 0}, {40, 0, 0}, {80, 0, 10}};
    path.BuildMidpoints();
    path.BuildArcTable();
    if (!path.AdoptContourCache(std::move(cache), s_Triangles))
    {
        return 0;
    }
    for (const FloorRecord& record : path.m_FloorRecords)
    {
        for (const Polygon* pTriangle : record.m_Triangles)
        {
            if (pTriangle < s_Triangles.data() || pTriangle >= s_Triangles.data() + s_Triangles.size())
            {
                std::abort();
            }
        }
    }
    for (float x = -2.0f; x < 45.0f; x += 1.5f)
    {
        const PolygonPtrList* pTriangles = nullptr;
        PathSample sample;
        path.GetPoint(x, nullptr, nullptr, &pTriangles, &sample);
        volatile size_t count = pTriangles ? pTriangles->size() : 0;
        (void)count;
    }
    return 0;
}

// Storing the contour data of a path in the level's contour cache and taking
// it back.

#include "world/BSpline.h"

#include "core/AssetRegistry.h"
#include "core/Log.h"
#include "core/StringHelpers.h"
#include "graphics/DisplayObject3D.h"
#include "world/ContourCache.h"

#include <string>
#include <utility>

void CBSpline::SaveContourCache(const char* fileName) const
{
    const std::string bytes = CContourCache::Write(m_ContourSource, m_FloorRecords, m_WallRecords, m_f32FallLimit);
    std::string failure;
    if (!WriteFileReplacing(fileName ? fileName : "", bytes, failure))
    {
        g_Log.Write("CBSpline::SaveContourCache", failure.c_str(), 0);
    }
}

void CBSpline::LoadContourCache(const char* fileName)
{
    const std::string name = fileName ? fileName : "";
    std::string bytes;
    if (!ReadWholeFile(name, bytes))
    {
        return;
    }
    // The records are taken only when the file is one cache whole and every
    // index names a triangle of the source as it is now.
    CContourCache cache;
    if (cache.Parse(reinterpret_cast<const u8*>(bytes.data()), bytes.size()))
    {
        CDisplayObject3D* pSource = nullptr;
        FindAsset<CDisplayObject3D>(g_AssetRegistry, cache.m_SourceName, pSource, true);
        if (AdoptContourCache(std::move(cache), pSource->m_WorldPolygons))
        {
            return;
        }
    }
    const std::string message = "The contour cache \"" + name + "\" is damaged or was made for other triangles; it is "
                                "not read";
    g_Log.Write("CBSpline::LoadContourCache", message.c_str(), 0);
}

bool CBSpline::AdoptContourCache(CContourCache&& cache, const PolygonList& triangles)
{
    for (const FloorRecord& record : cache.m_FloorRecords)
    {
        for (u32 u32Index : record.m_Indices)
        {
            if (u32Index >= triangles.size())
            {
                return false;
            }
        }
    }

    m_ContourSource = std::move(cache.m_SourceName);
    m_FloorRecords = std::move(cache.m_FloorRecords);
    for (FloorRecord& record : m_FloorRecords)
    {
        record.m_Triangles.clear();
        record.m_Triangles.reserve(record.m_Indices.size());
        for (u32 u32Index : record.m_Indices)
        {
            record.m_Triangles.push_back(&triangles[u32Index]);
        }
    }
    m_WallRecords.insert(m_WallRecords.end(), cache.m_WallRecords.begin(), cache.m_WallRecords.end());
    m_f32FallLimit = cache.m_f32FallLimit;
    // Caches written for a path over no floor hold a limit above everything.
    KeepFallLimitBelowEverything();
    return true;
}

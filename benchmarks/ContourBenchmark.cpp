// Generating the contour data of a level path: a 1,000-unit path over a
// course of thousands of triangles, with every triangle tested for every ray
// and probe, and with the triangles filed in a grid first. Reading a
// contour cache of 5,000 floor records, as a level load does.

#include "SmokeRun.h"

#include "core/AssetRegistry.h"
#include "graphics/DisplayObject3D.h"
#include "support/SyntheticCourse.h"
#include "support/TempDir.h"
#include "world/BSpline.h"
#include "world/ContourCache.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace
{
constexpr float PATH_LENGTH = 1000.0f;

const SyntheticCourse& Course(u32 u32Triangles)
{
    static std::map<u32, SyntheticCourse> s_Courses;
    auto it = s_Courses.find(u32Triangles);
    if (it == s_Courses.end())
    {
        it = s_Courses.emplace(u32Triangles, MakeSyntheticCourse(PATH_LENGTH, u32Triangles, 7)).first;
    }
    return it->second;
}

void BM_GenerateContours(benchmark::State& state)
{
    const ContourSearch eSearch = state.range(0) ? CONTOUR_SEARCH_GRID : CONTOUR_SEARCH_ALL;
    const SyntheticCourse& course = Course(static_cast<u32>(state.range(1)));
    CBSpline path;
    path.m_ControlPoints = course.m_ControlPoints;
    path.BuildMidpoints();
    path.BuildArcTable();
    for (auto _ : state)
    {
        path.m_FloorRecords.clear();
        path.m_WallRecords.clear();
        path.GenerateWallData(course.m_Triangles, eSearch);
        path.GenerateHeightData(course.m_Triangles, eSearch);
        benchmark::DoNotOptimize(path.m_FloorRecords.data());
    }
    state.counters["length"] = path.m_f32Length;
    state.counters["rays"] = static_cast<double>(static_cast<u32>(path.m_f32Length * 2.0f));
    state.counters["samples"] = static_cast<double>(path.m_ArcSamples.size());
    state.counters["floors"] = static_cast<double>(path.m_FloorRecords.size());
    state.counters["walls"] = static_cast<double>(path.m_WallRecords.size());
}
BENCHMARK(BM_GenerateContours)
    ->ArgNames({"grid", "triangles"})
    ->ArgsProduct({{0, 1}, MeasuredSizes<int64_t>({2500, 5000, 10000})})
    ->Unit(benchmark::kMillisecond);

// A cache of 5,000 floor records of three triangles each and 100 walls over
// a registered source of 10,000 triangles, in a folder of its own.
constexpr u32 CACHE_FLOOR_RECORDS = 5000;
constexpr u32 CACHE_TRIANGLES = 10000;

void WriteCacheOverASource(const CTempDir& folder)
{
    CDisplayObject3D* pSource = new CDisplayObject3D;
    pSource->m_Name = "course";
    pSource->m_WorldPolygons.resize(CACHE_TRIANGLES);
    g_AssetRegistry.AddAsset(pSource);

    std::vector<FloorRecord> floors(CACHE_FLOOR_RECORDS);
    for (u32 i = 0; i < CACHE_FLOOR_RECORDS; ++i)
    {
        floors[i].m_f32Start = f32(i) * 0.5f;
        floors[i].m_f32End = f32(i + 1) * 0.5f;
        floors[i].m_Indices = {(i * 7) % CACHE_TRIANGLES, (i * 7 + 1) % CACHE_TRIANGLES,
                               (i * 13 + 5) % CACHE_TRIANGLES};
    }
    const std::vector<WallRecord> walls(100, WallRecord{12.0f, 0.0f, 20.0f});
    folder.WriteFile("contour.qcnt", CContourCache::Write("course", floors, walls, -50.0f));
}

void BM_LoadContourCache(benchmark::State& state)
{
    CTempDir folder;
    WriteCacheOverASource(folder);
    for (auto _ : state)
    {
        CBSpline path;
        path.LoadContourCache("contour.qcnt");
        if (path.m_FloorRecords.size() != CACHE_FLOOR_RECORDS)
        {
            state.SkipWithError("the cache was not read");
            break;
        }
        benchmark::DoNotOptimize(path.m_FloorRecords.data());
    }
    g_AssetRegistry.Clear();
}
BENCHMARK(BM_LoadContourCache)->Unit(benchmark::kMillisecond);
} // namespace

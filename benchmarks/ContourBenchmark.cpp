// Generating the contour data of a level path: a 1,000-unit path over a
// course of thousands of triangles, with every triangle tested for every ray
// and probe, and with the triangles filed in a grid first.

#include "support/SyntheticCourse.h"
#include "world/BSpline.h"

#include <benchmark/benchmark.h>

#include <map>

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
    ->ArgsProduct({{0, 1}, {2500, 5000, 10000}})
    ->Unit(benchmark::kMillisecond);
} // namespace

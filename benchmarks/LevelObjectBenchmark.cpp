// Level objects on the demo level's course: 200 of them moved through one
// 1/60 s frame (four physics sub-steps each) against the contour data, with
// the same number of bare path look-ups as the anchor, and the same frame
// with 20 moving platforms above the course; and the contact tests
// among 50 to 800 objects on one path, every later object against every
// earlier one as the level's frame asks them, with the bare sphere test of
// the same pairs as the anchor, and the level's own frame dispatching the
// same contacts; and a crowd of 100 to 5,000 boxed objects whose contacts
// start and end as they sway, dispatched by the level's frame, against the
// same sway with a bare sphere test of each neighbouring pair.
#include "DemoCourse.h"
#include "FrameCounters.h"
#include "SmokeRun.h"

#include "core/FrameTimer.h"
#include "world/BSpline.h"
#include "world/Level.h"
#include "world/LevelObject.h"
#include "world/MovingPlatform.h"

#include "support/TestMesh.h"
#include "support/Triangles.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr float FRAME = 1.0f / 60.0f;

void BM_LevelObjectsOnDemoCourse(benchmark::State& state)
{
    DemoCourse& course = Course();
    if (!course.m_bReady)
    {
        state.SkipWithError("no staged demo course");
        return;
    }
    DemoLevel level;
    // Spread along the course, walking both ways, settled on the ground.
    const int count = static_cast<int>(state.range(0));
    std::vector<CLevelObject> objects(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        CLevelObject& object = objects[static_cast<size_t>(i)];
        object.m_pPath = &course.m_Path;
        object.m_PathPos = D3DXVECTOR3(20.0f + 1780.0f * static_cast<float>(i) / static_cast<float>(count), 90.0f, 0);
        object.Reset();
        object.m_bDrag = 0;
    }
    g_GameDelta = FRAME;
    for (int frame = 0; frame < 120; ++frame)
    {
        for (CLevelObject& object : objects)
        {
            object.Update();
        }
    }
    for (int i = 0; i < count; ++i)
    {
        objects[static_cast<size_t>(i)].m_Velocity.x = i % 2 ? 40.0f : -40.0f;
    }
    const CFrameCounters counters;
    for (auto _ : state)
    {
        for (CLevelObject& object : objects)
        {
            object.Update();
        }
    }
    counters.Report(state);
    int grounded = 0;
    for (const CLevelObject& object : objects)
    {
        grounded += object.m_bAirborne ? 0 : 1;
    }
    state.counters["grounded"] = grounded;
    state.counters["per_object_us"] = benchmark::Counter(static_cast<double>(count) * 1e-6,
                                                         benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelObjectsOnDemoCourse)->Arg(200)->Unit(benchmark::kMicrosecond);

// A slab 80 long, 10 thick and 60 deep, its top at 0: the demo's platform.
void AddSlab(CTestMesh& mesh)
{
    const D3DXVECTOR3 corners[8] = {{-40, -10, -30}, {40, -10, -30}, {40, 0, -30}, {-40, 0, -30},
                                    {-40, -10, 30},  {40, -10, 30},  {40, 0, 30},  {-40, 0, 30}};
    const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {3, 2, 6, 7}, {4, 5, 1, 0}, {4, 0, 3, 7}, {1, 5, 6, 2}};
    for (const auto& face : faces)
    {
        mesh.m_Polygons.push_back(MakeTriangle(corners[face[0]], corners[face[1]], corners[face[2]]));
        mesh.m_Polygons.push_back(MakeTriangle(corners[face[0]], corners[face[2]], corners[face[3]]));
    }
}

// The same frame of the same objects with 20 platforms shuttling over the
// course, each moved once a frame as the level moves them: every sub-step
// of every object also looks for a platform underneath.
void BM_LevelObjectsOnDemoCourseWithPlatforms(benchmark::State& state)
{
    DemoCourse& course = Course();
    if (!course.m_bReady)
    {
        state.SkipWithError("no staged demo course");
        return;
    }
    DemoLevel level;
    level.m_Level.m_pPath = &course.m_Path;
    CTestMesh slab;
    AddSlab(slab);
    const int platformCount = static_cast<int>(state.range(1));
    std::vector<std::unique_ptr<CMovingPlatform>> platforms;
    for (int i = 0; i < platformCount; ++i)
    {
        platforms.push_back(std::make_unique<CMovingPlatform>());
        CMovingPlatform& platform = *platforms.back();
        const float x = 60.0f + 1700.0f * static_cast<float>(i) / static_cast<float>(platformCount);
        platform.m_pMesh = &slab;
        platform.m_vLeftExt = D3DXVECTOR3(x, 150.0f, 0.0f);
        platform.m_vRightExt = D3DXVECTOR3(x + 40.0f, 150.0f, 0.0f);
        platform.m_vLastPos = platform.m_vLeftExt;
        platform.m_f32Speed = 0.5f;
        platform.Setup();
        level.m_Level.m_Platforms.push_back(&platform);
    }
    const int count = static_cast<int>(state.range(0));
    std::vector<CLevelObject> objects(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        CLevelObject& object = objects[static_cast<size_t>(i)];
        object.m_pPath = &course.m_Path;
        object.m_PathPos = D3DXVECTOR3(20.0f + 1780.0f * static_cast<float>(i) / static_cast<float>(count), 90.0f, 0);
        object.Reset();
        object.m_bDrag = 0;
    }
    g_GameDelta = FRAME;
    const auto frame = [&] {
        for (CLevelObject& object : objects)
        {
            object.Update();
        }
        for (auto& pPlatform : platforms)
        {
            pPlatform->Update();
        }
    };
    for (int i = 0; i < 120; ++i)
    {
        frame();
    }
    for (int i = 0; i < count; ++i)
    {
        objects[static_cast<size_t>(i)].m_Velocity.x = i % 2 ? 40.0f : -40.0f;
    }
    const CFrameCounters counters;
    for (auto _ : state)
    {
        frame();
    }
    counters.Report(state);
    int riding = 0;
    for (const CLevelObject& object : objects)
    {
        riding += object.m_pPlatform ? 1 : 0;
    }
    state.counters["riding"] = riding;
}
BENCHMARK(BM_LevelObjectsOnDemoCourseWithPlatforms)
    ->Args({200, 0})
    ->Args({200, 20})
    ->Unit(benchmark::kMicrosecond);

// The anchor: the path look-ups that the same frame makes, four for each of
// 200 objects, with nothing done with what they find.
void BM_PathLookUpsAnchor(benchmark::State& state)
{
    DemoCourse& course = Course();
    if (!course.m_bReady)
    {
        state.SkipWithError("no staged demo course");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
        {
            for (int step = 0; step < 4; ++step)
            {
                D3DXVECTOR3 point;
                const PolygonPtrList* pTriangles = nullptr;
                PathSample sample;
                course.m_Path.GetPoint(20.0f + 1780.0f * static_cast<float>(i) / static_cast<float>(count) +
                                           static_cast<float>(step) * 0.2f,
                                       &point, nullptr, &pTriangles, &sample);
                benchmark::DoNotOptimize(point);
                benchmark::DoNotOptimize(pTriangles);
            }
        }
    }
}
BENCHMARK(BM_PathLookUpsAnchor)->Arg(200)->Unit(benchmark::kMicrosecond);

// Objects of radius 5 standing 8 units apart along a path of the current
// level, so that each touches its nearest neighbours whatever their number.
template <class TObject>
struct ObjectRow
{
    explicit ObjectRow(size_t count) : m_Objects(count)
    {
        g_pCurrentLevel = &m_Level;
        for (size_t i = 0; i < count; ++i)
        {
            TObject& object = m_Objects[i];
            object.m_pPath = &m_Path;
            object.m_f32BoundRadius = 5.0f;
            object.m_f32BoundRadiusSq = 25.0f;
            D3DXMatrixTranslation(&object.m_WorldMtx, 8.0f * static_cast<float>(i), static_cast<float>(i % 3), 0.0f);
            object.m_pMesh = NO_MESH;
        }
    }
    ~ObjectRow()
    {
        m_Level.m_Objects.clear();
        g_pCurrentLevel = nullptr;
    }
    ObjectRow(const ObjectRow&) = delete;
    ObjectRow& operator=(const ObjectRow&) = delete;

    CBSpline m_Path;
    CLevel m_Level;
    std::vector<TObject> m_Objects;
};

// Contact tests among objects on one path, as the level's frame asks them:
// each object against every later one.
void BM_ContactTests(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    ObjectRow<CLevelObject> row(count);
    std::vector<CLevelObject>& objects = row.m_Objects;
    u64 contacts = 0;
    const auto frame = [&] {
        for (size_t a = 0; a < count; ++a)
        {
            for (size_t b = a + 1; b < count; ++b)
            {
                contacts += CLevelObject::Collide(&objects[b], &objects[a], 1, 1) ? 1 : 0;
            }
        }
    };
    // The contacts start in a first frame, which makes their list entries;
    // the measured frames find them going on.
    frame();
    state.counters["contacts"] = static_cast<double>(contacts);
    const CFrameCounters counters;
    for (auto _ : state)
    {
        frame();
    }
    counters.Report(state);
    state.counters["pairs"] = static_cast<double>(count * (count - 1) / 2);
}
BENCHMARK(BM_ContactTests)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

// An object that stays where it is, so that the level's frame is its
// contact dispatch alone.
class StillObject : public CLevelObject
{
public:
    void Update() override {}
};

// The same scene dispatched by the level's frame, whose sweep along x
// offers each object only the later ones its sphere can reach.
void BM_LevelContactDispatch(benchmark::State& state)
{
    ObjectRow<StillObject> row(static_cast<size_t>(state.range(0)));
    CLevel& level = row.m_Level;
    for (StillObject& object : row.m_Objects)
    {
        object.m_bBoundingSphere = 1;
        level.AddObject(&object);
    }
    level.Update();
    const CFrameCounters counters;
    for (auto _ : state)
    {
        level.Update();
    }
    counters.Report(state);
}
BENCHMARK(BM_LevelContactDispatch)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

// The anchor: the same pairs of the same objects with the bare sphere test
// on their centres, nothing looked up or recorded: what any test of every
// pair costs at the least.
void BM_SphereTestsAnchor(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    std::vector<D3DXVECTOR3> centres(count);
    for (size_t i = 0; i < count; ++i)
    {
        centres[i] = D3DXVECTOR3(8.0f * static_cast<float>(i), static_cast<float>(i % 3), 0.0f);
    }
    u64 touching = 0;
    for (auto _ : state)
    {
        for (size_t a = 0; a < count; ++a)
        {
            for (size_t b = a + 1; b < count; ++b)
            {
                const D3DXVECTOR3 offset = centres[b] - centres[a];
                touching += D3DXVec3LengthSq(&offset) <= 100.0f ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(touching);
    }
}
BENCHMARK(BM_SphereTestsAnchor)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);
// One of a crowd: a box 6 wide, high and deep at its home on the row, which
// sways 1.5 units along x each way, in step with every other one and against
// its neighbours, so that each pair of neighbours meets and parts again.
class SwayingObject : public CLevelObject
{
public:
    void Join(size_t index)
    {
        m_pMesh = nullptr;
        m_bBoundingSphere = 1;
        m_f32Home = 8.0f * static_cast<float>(index);
        m_f32Sway = index % 2 ? -1.5f : 1.5f;
        // Boxes level with each other meet face to face, which is no
        // contact: neighbours stand a little apart in height and depth.
        m_f32Height = static_cast<float>(index % 3);
        m_f32Depth = static_cast<float>(index % 2);
        m_CollisionMesh.SetBox(6.0f, 6.0f, 6.0f, &m_WorldMtx, nullptr);
        Update();
    }
    void Update() override
    {
        m_f32Phase += 0.3f;
        D3DXMatrixTranslation(&m_WorldMtx, m_f32Home + m_f32Sway * std::sin(m_f32Phase), m_f32Height, m_f32Depth);
    }
    void OnCollide(CLevelObject*) override { ++s_u64Started; }

    static u64 s_u64Started;

private:
    f32 m_f32Home = 0.0f;
    f32 m_f32Sway = 0.0f;
    f32 m_f32Height = 0.0f;
    f32 m_f32Depth = 0.0f;
    f32 m_f32Phase = 0.0f;
};
u64 SwayingObject::s_u64Started = 0;

// Frames of a whole sway and more: every contact the crowd makes has been
// made once before the timed frames.
constexpr int CROWD_WARM_UP_FRAMES = 60;

// The crowd's frame through the level: each object's update, then its
// contacts with the later ones. "started" counts the contacts that start
// a frame (each once per object).
void BM_CrowdedObjects(benchmark::State& state)
{
    ObjectRow<SwayingObject> row(static_cast<size_t>(state.range(0)));
    CLevel& level = row.m_Level;
    for (size_t i = 0; i < row.m_Objects.size(); ++i)
    {
        row.m_Objects[i].Join(i);
        level.AddObject(&row.m_Objects[i]);
    }
    for (int i = 0; i < CROWD_WARM_UP_FRAMES; ++i)
    {
        level.Update();
    }
    SwayingObject::s_u64Started = 0;
    const CFrameCounters counters;
    for (auto _ : state)
    {
        level.Update();
    }
    counters.Report(state);
    state.counters["started"] =
        benchmark::Counter(static_cast<double>(SwayingObject::s_u64Started), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CrowdedObjects)->ArgsProduct({MeasuredSizes<int64_t>({100, 1000, 5000})})->Unit(benchmark::kMicrosecond);

// The anchor: the same crowd's sway, and the bare sphere test of each
// object's centre against its next neighbour's, nothing looked up or
// recorded: what any frame of a crowd costs at the least.
void BM_CrowdAnchor(benchmark::State& state)
{
    ObjectRow<SwayingObject> row(static_cast<size_t>(state.range(0)));
    std::vector<SwayingObject>& objects = row.m_Objects;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        objects[i].Join(i);
    }
    u64 touching = 0;
    for (auto _ : state)
    {
        for (SwayingObject& object : objects)
        {
            object.Update();
        }
        for (size_t i = 1; i < objects.size(); ++i)
        {
            const D3DXVECTOR3 offset(objects[i].m_WorldMtx._41 - objects[i - 1].m_WorldMtx._41,
                                     objects[i].m_WorldMtx._42 - objects[i - 1].m_WorldMtx._42,
                                     objects[i].m_WorldMtx._43 - objects[i - 1].m_WorldMtx._43);
            touching += D3DXVec3LengthSq(&offset) <= 100.0f ? 1 : 0;
        }
        benchmark::DoNotOptimize(touching);
    }
}
BENCHMARK(BM_CrowdAnchor)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
} // namespace

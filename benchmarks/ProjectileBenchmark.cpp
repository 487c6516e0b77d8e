// Shots on the demo level's course: 90 of them in flight from three pools
// of 30, each with a trail, run through the level's frame; the anchor is
// 90 plain level objects with the same spheres, places and velocities in
// the same kind of level, measured frame by frame in the same run. And
// firing from pools whose slots have all flown once, which allocates
// nothing; and the Init of the demo's explosive-star emitter.

#include "BenchmarkDisplay.h"
#include "DemoCourse.h"
#include "FrameCounters.h"

#include "actors/Projectile.h"
#include "actors/ProjectileEmitter.h"
#include "core/AssetRegistry.h"
#include "core/FrameTimer.h"
#include "core/PackedFile.h"
#include "graphics/GBoxMesh.h"
#include "graphics/Texture.h"
#include "particles/Effect.h"
#include "particles/ParticleSystem.h"
#include "platform/win32/PathResolver.h"
#include "support/TempDir.h"
#include "world/LevelObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

namespace
{
constexpr float FRAME = 1.0f / 60.0f;
constexpr int SHOTS = 90;
constexpr float SPEED = 40.0f;
constexpr float RADIUS = 5.0f;

// A trail, a shot that walks the course under gravity for as long as the
// run lasts, and three emitters of it, read from scripts as at start-up.
class CShotAssets
{
public:
    CShotAssets()
    {
        FlushPathCache();
        CTexture* pSpark = new CTexture;
        pSpark->m_Name = "spark";
        g_AssetRegistry.AddAsset(pSpark);
        m_Folder.WriteFile("Scripts/Particles/trail.txt",
                           "Texture spark FollowType EMITTER EmitterUsage POSITION SmoothEmitter True "
                           "MaxParticles 48 EmitRate 90 ParticleLifetime 0.45 Initializer CPIVelSpherical "
                           "Magnitude 12 Initializer CPISize Size 12 Effector CPESizeFade from 0 to 0.45 Size 0");
        m_Folder.WriteFile("Scripts/Particles/trail.effect", "ParticleSystem trail");
        m_Folder.WriteFile("Scripts/ParticleSystems.qs", "ParticleSystem trail trail.txt\n");
        m_Folder.WriteFile("Scripts/EffectSystems.qs", "EffectSystem trail trail.effect\n");
        m_Folder.WriteFile("Scripts/projectiles.qs",
                           "projectile walker { asset_type game bounding_sphere True stage { speed 40 length 100000 "
                           "use_gravity True persistant True travel_effect trail } }\n");
        m_Folder.WriteFile("Scripts/ProjectileEmitters.qs",
                           "projectile_emitter a { asset_type game source walker }\n"
                           "projectile_emitter b { asset_type game source walker }\n"
                           "projectile_emitter c { asset_type game source walker }\n");
        LoadAssetFile<CParticleSystem>("Scripts/ParticleSystems.qs", g_AssetRegistry);
        LoadAssetFile<CEffect>("Scripts/EffectSystems.qs", g_AssetRegistry);
        LoadAssetFile<CProjectile>("Scripts/projectiles.qs", g_AssetRegistry);
        LoadAssetFile<CProjectileEmitter>("Scripts/ProjectileEmitters.qs", g_AssetRegistry);
        CollectAssets<CProjectileEmitter>(g_AssetRegistry, m_Emitters, true);
    }
    ~CShotAssets() { g_AssetRegistry.Clear(); }
    CShotAssets(const CShotAssets&) = delete;
    CShotAssets& operator=(const CShotAssets&) = delete;

    CTempDir m_Folder;
    std::vector<CProjectileEmitter*> m_Emitters;
};

// Where the i-th of the objects starts along the course. All walk forward,
// spaced apart, so that neither kind meets its own: what is compared is the
// frame of each object, not contacts.
float StartOf(int i)
{
    return 20.0f + 1780.0f * static_cast<float>(i) / static_cast<float>(SHOTS);
}

// The emitters fire in turn from an owner moved along the course until
// every slot flies.
void FireAll(const std::vector<CProjectileEmitter*>& emitters, CBSpline& path)
{
    CLevelObject owner;
    owner.m_pPath = &path;
    for (int i = 0; i < SHOTS; ++i)
    {
        owner.m_PathPos = D3DXVECTOR3(StartOf(i), 90.0f, 0.0f);
        emitters[static_cast<size_t>(i) % emitters.size()]->Update(owner, nullptr, 0.0f);
    }
}

void PlaceWalkers(std::vector<CLevelObject>& walkers, CBSpline& path, CLevel& level)
{
    for (int i = 0; i < SHOTS; ++i)
    {
        CLevelObject& walker = walkers[static_cast<size_t>(i)];
        walker.m_pPath = &path;
        walker.m_pMesh = NO_MESH;
        walker.m_bBoundingSphere = 1;
        walker.m_PathPos = D3DXVECTOR3(StartOf(i), 90.0f, 0.0f);
        walker.Reset();
        walker.m_bDrag = 0;
        walker.m_f32BoundRadius = RADIUS;
        walker.m_f32BoundRadiusSq = RADIUS * RADIUS;
        walker.m_Velocity.x = SPEED;
        level.AddObject(&walker);
    }
}

double TimeFrame(CLevel& level)
{
    g_pCurrentLevel = &level;
    const auto start = std::chrono::steady_clock::now();
    level.Update();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One frame of each level in turn: "shots_us" the level with the 90 shots,
// "plain_us" the one with the 90 plain objects, "ratio" the first over the
// second, and the allocations of each per frame.
void BM_ShotsAgainstPlainObjects(benchmark::State& state)
{
    DemoCourse& course = Course();
    if (!course.m_bReady)
    {
        state.SkipWithError("no staged demo course");
        return;
    }
    CShotAssets assets;
    DemoLevel shots;
    DemoLevel plain;
    g_GameDelta = FRAME;
    g_pCurrentLevel = &shots.m_Level;
    for (CProjectileEmitter* pEmitter : assets.m_Emitters)
    {
        for (CProjectile& shot : pEmitter->m_Pool)
        {
            shot.m_f32SavedRadius = RADIUS;
        }
    }
    FireAll(assets.m_Emitters, course.m_Path);
    std::vector<CLevelObject> walkers(SHOTS);
    PlaceWalkers(walkers, course.m_Path, plain.m_Level);
    // Both settle on the course first.
    for (int frame = 0; frame < 120; ++frame)
    {
        TimeFrame(shots.m_Level);
        TimeFrame(plain.m_Level);
    }
    double dShots = 0.0;
    double dPlain = 0.0;
    u64 u64ShotAllocations = 0;
    u64 u64PlainAllocations = 0;
    for (auto _ : state)
    {
        u64 u64Before = AllocationsOnThisThread();
        dShots += TimeFrame(shots.m_Level);
        u64ShotAllocations += AllocationsOnThisThread() - u64Before;
        u64Before = AllocationsOnThisThread();
        dPlain += TimeFrame(plain.m_Level);
        u64PlainAllocations += AllocationsOnThisThread() - u64Before;
    }
    // The plain objects that catch each other up on the slopes start contacts,
    // whose list entries allocate; the shots never meet their own.
    state.counters["shot_allocations"] =
        benchmark::Counter(static_cast<double>(u64ShotAllocations), benchmark::Counter::kAvgIterations);
    state.counters["plain_allocations"] =
        benchmark::Counter(static_cast<double>(u64PlainAllocations), benchmark::Counter::kAvgIterations);
    if (u64ShotAllocations != 0)
    {
        state.SkipWithError("the shots' frame allocated");
    }
    state.counters["listed"] = static_cast<double>(shots.m_Level.m_Objects.size());
    state.counters["shots_us"] = benchmark::Counter(dShots * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["plain_us"] = benchmark::Counter(dPlain * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = dPlain > 0.0 ? dShots / dPlain : 0.0;
    shots.m_Level.m_Objects.clear();
    plain.m_Level.m_Objects.clear();
    g_pCurrentLevel = nullptr;
}
BENCHMARK(BM_ShotsAgainstPlainObjects)->Unit(benchmark::kMicrosecond);

// One firing from each of the three pools, every slot of which has flown:
// a slot is reset and launched again, its trail started anew.
void BM_FireFromWarmPools(benchmark::State& state)
{
    DemoCourse& course = Course();
    if (!course.m_bReady)
    {
        state.SkipWithError("no staged demo course");
        return;
    }
    CShotAssets assets;
    DemoLevel level;
    FireAll(assets.m_Emitters, course.m_Path);
    CLevelObject owner;
    owner.m_pPath = &course.m_Path;
    owner.m_PathPos = D3DXVECTOR3(500.0f, 90.0f, 0.0f);
    const CFrameCounters counters;
    for (auto _ : state)
    {
        for (CProjectileEmitter* pEmitter : assets.m_Emitters)
        {
            pEmitter->Update(owner, nullptr, 0.0f);
        }
    }
    counters.Report(state);
    level.m_Level.m_Objects.clear();
}
BENCHMARK(BM_FireFromWarmPools)->Unit(benchmark::kMicrosecond);

// The Init of the demo's "shuriken-explosive" emitter, on the display with
// the global assets that its star needs: the 30 copies of its prototype,
// each with its four stage records and their effects. "pool_bytes" is what
// the pool holds in place; "allocations" what one Init allocates.
void BM_ExplosiveEmitterInit(benchmark::State& state)
{
    const std::filesystem::path oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(GAME_RUN_DIR);
    FlushPathCache();
    {
        CBenchmarkDisplay display;
        if (!display.Open() || !g_GraphicsPack.Open("Graphics.zip"))
        {
            state.SkipWithError("no display or run folder");
            std::filesystem::current_path(oldFolder);
            return;
        }
        LoadAssetFile<CTexture>("Scripts/Textures.qs", g_AssetRegistry);
        LoadAssetFile<CGBoxMesh>("Scripts/GBoxMeshes.qs", g_AssetRegistry);
        LoadAssetFile<CParticleSystem>("Scripts/ParticleSystems.qs", g_AssetRegistry);
        LoadAssetFile<CEffect>("Scripts/EffectSystems.qs", g_AssetRegistry);
        LoadAssetFile<CProjectile>("Scripts/projectiles.qs", g_AssetRegistry);
        CDataBuffer buffer;
        buffer.Load("Scripts/ProjectileEmitters.qs", g_ScriptSeparators, g_ScriptSingleCharTokens);
        while (!buffer.m_bEnd && buffer.GetToken() != "shuriken-explosive")
        {
            buffer.NextToken();
        }
        buffer.PreviousToken(); // back on the block's keyword
        u64 u64Allocations = 0;
        for (auto _ : state)
        {
            CProjectileEmitter emitter;
            buffer.PushPosition();
            const u64 u64Before = AllocationsOnThisThread();
            emitter.Init(buffer);
            u64Allocations += AllocationsOnThisThread() - u64Before;
            buffer.PopPosition();
            benchmark::DoNotOptimize(emitter.m_Pool.data());
        }
        state.counters["pool_bytes"] = static_cast<double>(CProjectileEmitter::POOL_SIZE * sizeof(CProjectile));
        state.counters["allocations"] =
            benchmark::Counter(static_cast<double>(u64Allocations), benchmark::Counter::kAvgIterations);
        buffer.Release();
        g_AssetRegistry.Clear();
        g_GraphicsPack.Close();
    }
    std::filesystem::current_path(oldFolder);
}
BENCHMARK(BM_ExplosiveEmitterInit)->Unit(benchmark::kMillisecond);
} // namespace

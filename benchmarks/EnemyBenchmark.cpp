// Enemies on the demo level's course: 100 copies of the demo's walker,
// hopper and rider templates, spaced along the course, run through the
// level's frame with their modules and their contacts with each other; the
// anchor is 100 plain level objects on the same figures with the same
// places and speeds in the same kind of level, measured frame by frame in
// the same run. The enemies' frame must allocate nothing.
//
// And ten turrets, each with its gun's pool of 30 shells, against ten
// copies of the gun alone: stand-ins on the turret's figure at the same
// places, firing the same shells along the same aims in the same frames.

#include "BenchmarkDisplay.h"
#include "DemoLevelBench.h"
#include "DemoCourse.h"
#include "FrameCounters.h"
#include "SmokeRun.h"

#include "actors/Enemy.h"
#include "actors/Projectile.h"
#include "actors/ProjectileEmitter.h"
#include "ai/AIMTurret.h"
#include "core/AssetRegistry.h"
#include "core/FrameTimer.h"
#include "core/PackedFile.h"
#include "graphics/GBoxMesh.h"
#include "graphics/Texture.h"
#include "particles/Effect.h"
#include "particles/ParticleSystem.h"
#include "platform/win32/PathResolver.h"
#include "sound/Sound3D.h"
#include "world/LevelObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

namespace
{
constexpr float FRAME = 1.0f / 60.0f;
constexpr int ENEMIES = 100;
const char* const KINDS[] = {"walker", "hopper", "rider"};

// The demo's figures and enemy templates, read from the run folder as at
// start-up; the templates' sounds stand in silent.
class CEnemyAssets
{
public:
    bool Load()
    {
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(GAME_RUN_DIR);
        FlushPathCache();
        if (!m_Display.Open() || !g_GraphicsPack.Open("Graphics.zip"))
        {
            return false;
        }
        for (const char* pSound : {"hit", "die", "spawn", "reflect"})
        {
            CSound3D* pSilent = new CSound3D;
            pSilent->m_Name = pSound;
            g_AssetRegistry.AddAsset(pSilent);
        }
        LoadAssetFile<CTexture>("Scripts/Textures.qs", g_AssetRegistry);
        LoadAssetFile<CGBoxMesh>("Scripts/GBoxMeshes.qs", g_AssetRegistry);
        // The shooters' shots and their sparks.
        LoadAssetFile<CParticleSystem>("Scripts/ParticleSystems.qs", g_AssetRegistry);
        LoadAssetFile<CEffect>("Scripts/EffectSystems.qs", g_AssetRegistry);
        LoadAssetFile<CProjectile>("Scripts/projectiles.qs", g_AssetRegistry);
        LoadAssetFile<CProjectileEmitter>("Scripts/ProjectileEmitters.qs", g_AssetRegistry);
        LoadAssetFile<CEnemy>("Scripts/Enemies.qs", g_AssetRegistry);
        for (const char* pKind : KINDS)
        {
            CEnemy* pTemplate = nullptr;
            FindAsset<CEnemy>(g_AssetRegistry, pKind, pTemplate, false);
            if (!pTemplate)
            {
                return false;
            }
            m_Templates.push_back(pTemplate);
        }
        return true;
    }

    ~CEnemyAssets()
    {
        g_AssetRegistry.Clear();
        g_GraphicsPack.Close();
        std::filesystem::current_path(m_OldFolder);
    }

    CBenchmarkDisplay m_Display;
    std::filesystem::path m_OldFolder;
    std::vector<CEnemy*> m_Templates;
};

float StartOf(int i)
{
    return 20.0f + 1780.0f * static_cast<float>(i) / static_cast<float>(ENEMIES);
}

// Copies made, reset, placed and listed as a spawn point does it.
void SpawnEnemies(std::vector<CEnemy>& enemies, const std::vector<CEnemy*>& templates, CBSpline& path,
                  CLevel& level)
{
    for (int i = 0; i < ENEMIES; ++i)
    {
        CEnemy& source = *templates[static_cast<size_t>(i) % templates.size()];
        CEnemy& enemy = enemies[static_cast<size_t>(i)];
        source.CopyFrom(enemy);
        enemy.ResetFrom(source);
        enemy.m_pPath = &path;
        enemy.m_PathPos = D3DXVECTOR3(StartOf(i), 90.0f, 0.0f);
        enemy.m_f32TargetScale = source.m_fScale;
        enemy.m_bAirborne = 1;
        level.AddObject(&enemy);
    }
}

// The same figures, places and scales as plain objects walking at the
// walker's speed.
void PlacePlain(std::vector<CLevelObject>& objects, const std::vector<CEnemy>& enemies, CLevel& level)
{
    for (int i = 0; i < ENEMIES; ++i)
    {
        const CEnemy& enemy = enemies[static_cast<size_t>(i)];
        CLevelObject& object = objects[static_cast<size_t>(i)];
        static_cast<CLevelObject&>(object) = enemy;
        object.m_eType = LEVEL_OBJECT_PLAIN;
        object.Reset();
        object.m_Velocity.x = 40.0f;
        level.AddObject(&object);
    }
}

double TimeFrame(CLevel& level)
{
    g_pCurrentLevel = &level;
    const auto start = std::chrono::steady_clock::now();
    level.Update();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What the enemies' own updates allocate over frames of the level, counted
// apart from the level's contact lists.
u64 UpdateAllocations(std::vector<CEnemy>& enemies, CLevel& level)
{
    u64 u64Allocations = 0;
    for (int frame = 0; frame < 100; ++frame)
    {
        const u64 u64Before = AllocationsOnThisThread();
        for (CEnemy& enemy : enemies)
        {
            enemy.Update();
        }
        u64Allocations += AllocationsOnThisThread() - u64Before;
        TimeFrame(level);
    }
    return u64Allocations;
}

// One frame of each level in turn: "enemies_us" the level with the 100
// enemies, "plain_us" the one with the 100 plain objects, "ratio" the first
// over the second, the allocations of each per frame, "open_contacts" the
// enemies' contacts under way at the end, and "copy_kb" the heap one
// enemy's copy takes.
void BM_EnemiesAgainstPlainObjects(benchmark::State& state)
{
    DemoCourse& course = Course();
    CEnemyAssets assets;
    if (!course.m_bReady || !assets.Load())
    {
        state.SkipWithError("no staged demo data or display");
        return;
    }
    DemoLevel enemyLevel;
    DemoLevel plainLevel;
    g_GameDelta = FRAME;
    std::vector<CEnemy> enemies(ENEMIES);
    const double dHeapBefore = HeapInUse();
    SpawnEnemies(enemies, assets.m_Templates, course.m_Path, enemyLevel.m_Level);
    state.counters["copy_kb"] = (HeapInUse() - dHeapBefore) / 1024.0 / ENEMIES;
    std::vector<CLevelObject> plain(ENEMIES);
    PlacePlain(plain, enemies, plainLevel.m_Level);
    // Both settle on the course and the enemies grow in first.
    for (int frame = 0; frame < 120; ++frame)
    {
        TimeFrame(enemyLevel.m_Level);
        TimeFrame(plainLevel.m_Level);
    }
    double dEnemies = 0.0;
    double dPlain = 0.0;
    u64 u64EnemyAllocations = 0;
    u64 u64PlainAllocations = 0;
    for (auto _ : state)
    {
        u64 u64Before = AllocationsOnThisThread();
        dEnemies += TimeFrame(enemyLevel.m_Level);
        u64EnemyAllocations += AllocationsOnThisThread() - u64Before;
        u64Before = AllocationsOnThisThread();
        dPlain += TimeFrame(plainLevel.m_Level);
        u64PlainAllocations += AllocationsOnThisThread() - u64Before;
    }
    state.counters["enemy_allocations"] =
        benchmark::Counter(static_cast<double>(u64EnemyAllocations), benchmark::Counter::kAvgIterations);
    state.counters["plain_allocations"] =
        benchmark::Counter(static_cast<double>(u64PlainAllocations), benchmark::Counter::kAvgIterations);
    const u64 u64UpdateAllocations = UpdateAllocations(enemies, enemyLevel.m_Level);
    state.counters["update_allocations"] = static_cast<double>(u64UpdateAllocations);
    if (u64UpdateAllocations != 0)
    {
        state.SkipWithError("the enemies' updates allocated");
    }
    size_t uContacts = 0;
    for (const CEnemy& enemy : enemies)
    {
        uContacts += enemy.m_ContactList.size();
    }
    state.counters["open_contacts"] = static_cast<double>(uContacts);
    state.counters["listed"] = static_cast<double>(enemyLevel.m_Level.m_Objects.size());
    state.counters["enemies_us"] = benchmark::Counter(dEnemies * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["plain_us"] = benchmark::Counter(dPlain * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = dPlain > 0.0 ? dEnemies / dPlain : 0.0;
    enemyLevel.m_Level.m_Objects.clear();
    plainLevel.m_Level.m_Objects.clear();
    g_pCurrentLevel = nullptr;
}
BENCHMARK(BM_EnemiesAgainstPlainObjects)->Unit(benchmark::kMicrosecond);

constexpr size_t TURRETS = 10;

// The seconds this thread has run: frames this short are timed by what
// they cost, not by what else the machine runs meanwhile.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

CAIMTurret& GunOf(CEnemy& turret)
{
    return static_cast<CAIMTurret&>(*turret.m_Modules[0]);
}

// Spread over floors A and B, a little above the ground: each fixes itself
// where it is put.
void SpawnTurrets(std::vector<CEnemy>& turrets, CEnemy& source, CBSpline& path, CLevel& level)
{
    for (size_t i = 0; i < TURRETS; ++i)
    {
        CEnemy& turret = turrets[i];
        source.CopyFrom(turret);
        turret.ResetFrom(source);
        turret.m_pPath = &path;
        turret.m_PathPos = D3DXVECTOR3(40.0f + 90.0f * static_cast<float>(i), 80.0f, 0.0f);
        turret.m_f32TargetScale = source.m_fScale;
        level.AddObject(&turret);
    }
}

// Plain objects as the turrets stand once grown and fixed, each with a copy
// of the turret's gun.
void PlaceStandIns(std::vector<CLevelObject>& standIns, std::vector<CProjectileEmitter>& guns,
                   std::vector<CEnemy>& turrets, CLevel& level)
{
    for (size_t i = 0; i < TURRETS; ++i)
    {
        CEnemy& turret = turrets[i];
        CLevelObject& standIn = standIns[i];
        static_cast<CLevelObject&>(standIn) = turret;
        standIn.m_eType = LEVEL_OBJECT_PLAIN;
        standIn.m_ContactList.clear();
        guns.push_back(GunOf(turret).m_Emitter);
        level.AddObject(&standIn);
    }
}

// The two levels side by side: the turrets' frame, then the stand-ins'
// frame, in which each gun fires if its turret fired in the frame before.
class CTurretsAndGuns
{
public:
    CTurretsAndGuns(CEnemy& turret, CBSpline& path) : m_Turrets(TURRETS), m_StandIns(TURRETS), m_Cursors(TURRETS)
    {
        SpawnTurrets(m_Turrets, turret, path, m_TurretLevel.m_Level);
        // Grown and fixed, short of the first burst two seconds in.
        for (int frame = 0; frame < 100; ++frame)
        {
            TimeFrame(m_TurretLevel.m_Level);
        }
        m_Guns.reserve(TURRETS);
        PlaceStandIns(m_StandIns, m_Guns, m_Turrets, m_GunLevel.m_Level);
        FireEverySlot();
    }

    // Every slot of every pool flies once, as in a game that has gone on for
    // a while: a slot's first flight makes its effects' particles.
    void FireEverySlot()
    {
        for (size_t i = 0; i < TURRETS; ++i)
        {
            CAIMTurret& gun = GunOf(m_Turrets[i]);
            for (u32 u32Shot = 0; u32Shot < CProjectileEmitter::POOL_SIZE; ++u32Shot)
            {
                g_pCurrentLevel = &m_TurretLevel.m_Level;
                gun.m_Emitter.Update(m_Turrets[i], &gun.m_vAim, 0.0f);
                g_pCurrentLevel = &m_GunLevel.m_Level;
                m_Guns[i].Update(m_StandIns[i], &gun.m_vAim, 0.0f);
            }
        }
    }

    ~CTurretsAndGuns()
    {
        m_TurretLevel.m_Level.m_Objects.clear();
        m_GunLevel.m_Level.m_Objects.clear();
    }

    CTurretsAndGuns(const CTurretsAndGuns&) = delete;
    CTurretsAndGuns& operator=(const CTurretsAndGuns&) = delete;

    double TurretFrame()
    {
        for (size_t i = 0; i < TURRETS; ++i)
        {
            m_Cursors[i] = GunOf(m_Turrets[i]).m_Emitter.m_u32PoolCursor;
        }
        g_pCurrentLevel = &m_TurretLevel.m_Level;
        const double dStart = ThreadSeconds();
        m_TurretLevel.m_Level.Update();
        return ThreadSeconds() - dStart;
    }

    double GunFrame()
    {
        g_pCurrentLevel = &m_GunLevel.m_Level;
        const double dStart = ThreadSeconds();
        for (size_t i = 0; i < TURRETS; ++i)
        {
            CAIMTurret& gun = GunOf(m_Turrets[i]);
            if (gun.m_Emitter.m_u32PoolCursor != m_Cursors[i])
            {
                m_Guns[i].Update(m_StandIns[i], &gun.m_vAim, 0.0f);
            }
        }
        m_GunLevel.m_Level.Update();
        return ThreadSeconds() - dStart;
    }

    // What the turrets' own updates allocate over frames of their level,
    // counted apart from the level's contact lists.
    u64 TurretAllocations()
    {
        u64 u64Allocations = 0;
        for (int frame = 0; frame < 300; ++frame)
        {
            g_pCurrentLevel = &m_TurretLevel.m_Level;
            const u64 u64Before = AllocationsOnThisThread();
            for (CEnemy& turret : m_Turrets)
            {
                turret.Update();
            }
            u64Allocations += AllocationsOnThisThread() - u64Before;
            TimeFrame(m_TurretLevel.m_Level);
        }
        return u64Allocations;
    }

    size_t TurretShells() const { return m_TurretLevel.m_Level.m_Objects.size() - TURRETS; }
    size_t GunShells() const { return m_GunLevel.m_Level.m_Objects.size() - TURRETS; }

private:
    DemoLevel m_TurretLevel;
    DemoLevel m_GunLevel;
    std::vector<CEnemy> m_Turrets;
    std::vector<CLevelObject> m_StandIns;
    std::vector<CProjectileEmitter> m_Guns;
    std::vector<u32> m_Cursors;
};

// One frame of each level in turn: "turrets_us" the level with the ten
// turrets, "guns_us" the one with the stand-ins, "ratio" the first over
// the second, "shells" the turrets' shells in flight on average, and the
// allocations of each per frame.
void BM_TurretsAgainstTheirGuns(benchmark::State& state)
{
    DemoCourse& course = Course();
    CEnemyAssets assets;
    CEnemy* pTurret = nullptr;
    if (course.m_bReady && assets.Load())
    {
        FindAsset<CEnemy>(g_AssetRegistry, "turret", pTurret, false);
    }
    if (!pTurret)
    {
        state.SkipWithError("no staged demo data or display");
        return;
    }
    CParticleSystem::InitVertexBuffer();
    g_GameDelta = FRAME;
    {
        CTurretsAndGuns levels(*pTurret, course.m_Path);
        // A few bursts, so that every list has the entries it needs.
        for (int frame = 0; frame < 600; ++frame)
        {
            levels.TurretFrame();
            levels.GunFrame();
        }
        double dTurrets = 0.0;
        double dGuns = 0.0;
        double dShells = 0.0;
        double dGunShells = 0.0;
        u64 u64TurretAllocations = 0;
        u64 u64GunAllocations = 0;
        for (auto _ : state)
        {
            u64 u64Before = AllocationsOnThisThread();
            dTurrets += levels.TurretFrame();
            u64TurretAllocations += AllocationsOnThisThread() - u64Before;
            dShells += static_cast<double>(levels.TurretShells());
            dGunShells += static_cast<double>(levels.GunShells());
            u64Before = AllocationsOnThisThread();
            dGuns += levels.GunFrame();
            u64GunAllocations += AllocationsOnThisThread() - u64Before;
        }
        state.counters["turret_allocations"] =
            benchmark::Counter(static_cast<double>(u64TurretAllocations), benchmark::Counter::kAvgIterations);
        state.counters["gun_allocations"] =
            benchmark::Counter(static_cast<double>(u64GunAllocations), benchmark::Counter::kAvgIterations);
        state.counters["turrets_us"] = benchmark::Counter(dTurrets * 1e6, benchmark::Counter::kAvgIterations);
        state.counters["guns_us"] = benchmark::Counter(dGuns * 1e6, benchmark::Counter::kAvgIterations);
        state.counters["shells"] = benchmark::Counter(dShells, benchmark::Counter::kAvgIterations);
        state.counters["gun_shells"] = benchmark::Counter(dGunShells, benchmark::Counter::kAvgIterations);
        state.counters["ratio"] = dGuns > 0.0 ? dTurrets / dGuns : 0.0;
        const u64 u64UpdateAllocations = levels.TurretAllocations();
        state.counters["update_allocations"] = static_cast<double>(u64UpdateAllocations);
        if (u64UpdateAllocations != 0)
        {
            state.SkipWithError("the turrets' updates allocated");
        }
    }
    g_pCurrentLevel = nullptr;
    CParticleSystem::ReleaseVertexBuffer();
}
BENCHMARK(BM_TurretsAgainstTheirGuns)->Unit(benchmark::kMicrosecond)->Iterations(Measured(3000));
} // namespace

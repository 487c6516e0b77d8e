// Enemies on the demo level's course: 100 copies of the demo's walker,
// hopper and rider templates, spaced along the course, run through the
// level's frame with their modules and their contacts with each other; the
// anchor is 100 plain level objects on the same figures with the same
// places and speeds in the same kind of level, measured frame by frame in
// the same run. The enemies' frame must allocate nothing.

#include "BenchmarkDisplay.h"
#include "DemoCourse.h"
#include "FrameCounters.h"

#include "actors/Enemy.h"
#include "core/AssetRegistry.h"
#include "core/PackedFile.h"
#include "graphics/GBoxMesh.h"
#include "graphics/Texture.h"
#include "platform/win32/PathResolver.h"
#include "sound/Sound3D.h"
#include "world/LevelObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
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
        for (const char* pSound : {"hit", "die", "spawn"})
        {
            CSound3D* pSilent = new CSound3D;
            pSilent->m_Name = pSound;
            g_AssetRegistry.AddAsset(pSilent);
        }
        LoadAssetFile<CTexture>("Scripts/Textures.qs", g_AssetRegistry);
        LoadAssetFile<CGBoxMesh>("Scripts/GBoxMeshes.qs", g_AssetRegistry);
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
    g_Game.m_pCurrentLevel = &level;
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
// over the second, the allocations of each per frame, and "open_contacts"
// the enemies' contacts under way at the end.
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
    g_Game.m_f32GameDelta = FRAME;
    std::vector<CEnemy> enemies(ENEMIES);
    SpawnEnemies(enemies, assets.m_Templates, course.m_Path, enemyLevel.m_Level);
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
    g_Game.m_pCurrentLevel = nullptr;
}
BENCHMARK(BM_EnemiesAgainstPlainObjects)->Unit(benchmark::kMicrosecond);
} // namespace

// The demo levels on the X display (Xvfb with Mesa's llvmpipe under the test
// command), in the staged run folder: loading "demo" with its contour cache,
// the same folder without its items, platforms, teleporter and spawn
// points, "tiny", which makes its contour data anew, and "heights" and
// "fortress" with their caches and their own ground meshes; and a whole
// frame of the demo level as played, once its opening fly-by is over, at
// 640 x 480 and at 1024 x 768 through the game's own update and draw, with
// the share of the level's update in it and the allocations of the timed
// frames. A trace of these frames replayed by glretrace is the anchor the
// frame is measured against (see the README's "The demo frame against its
// trace").

#include "DemoLevelBench.h"
#include "MeasureFrames.h"
#include "OpeningFlyBy.h"

#include "actors/Enemy.h"
#include "actors/Projectile.h"
#include "actors/ProjectileEmitter.h"
#include "app/Game.h"
#include "core/AssetRegistry.h"
#include "core/FrameTimer.h"
#include "core/PackedFile.h"
#include "core/Timer.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/CelShader.h"
#include "graphics/DisplayObject3D.h"
#include "graphics/GBoxMesh.h"
#include "graphics/Texture.h"
#include "particles/Effect.h"
#include "particles/ParticleSystem.h"
#include "platform/win32/PathResolver.h"
#include "sound/Sound3D.h"
#include "sound/SoundFile.h"
#include "world/Item.h"
#include "world/Level.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Frames run before the timed ones: the first second of play.
constexpr int WARM_UP_FRAMES = 60;

// Reading a level's folder as a level switch does, after the previous
// level's objects and "level" assets are let go. "level_kb" is what one load
// holds on the heap once done; "objects" the level's live objects.
void LoadLevelLoop(benchmark::State& state, CLevel* pLevel)
{
    for (auto _ : state)
    {
        pLevel->DeleteObjects();
        g_AssetRegistry.ReleaseAssets(ASSET_TYPE_LEVEL);
        pLevel->Load();
    }
    pLevel->DeleteObjects();
    g_AssetRegistry.ReleaseAssets(ASSET_TYPE_LEVEL);
    const double dBefore = HeapInUse();
    pLevel->Load();
    state.counters["level_kb"] = (HeapInUse() - dBefore) / 1024.0;
    state.counters["objects"] = static_cast<double>(pLevel->m_Objects.size());
    state.counters["items"] = static_cast<double>(pLevel->m_Items.size());
    state.counters["spawn_points"] = static_cast<double>(pLevel->m_SpawnPoints.size());
    pLevel->DeleteObjects();
}

void BM_LoadLevel(benchmark::State& state, const char* pName)
{
    CDemoLevelBench bench;
    if (!bench.Open())
    {
        state.SkipWithError("no display or run folder");
        return;
    }
    CLevel* pLevel = nullptr;
    FindAsset<CLevel>(g_AssetRegistry, pName, pLevel, true);
    LoadLevelLoop(state, pLevel);
}
BENCHMARK_CAPTURE(BM_LoadLevel, demo_with_cache, "demo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, tiny_making_contours, "tiny")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, heights_with_cache, "heights")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, fortress_with_cache, "fortress")->Unit(benchmark::kMillisecond);

// The demo's level script without the blocks of these directives: each runs
// up to the next empty line.
std::string WithoutBlocks(const std::string& text, std::initializer_list<const char*> directives)
{
    std::istringstream lines(text);
    std::string kept;
    std::string line;
    bool bSkipping = false;
    while (std::getline(lines, line))
    {
        for (const char* pDirective : directives)
        {
            bSkipping = bSkipping || line.rfind(pDirective, 0) == 0;
        }
        if (line.empty())
        {
            bSkipping = false;
        }
        if (!bSkipping)
        {
            kept += line + "\n";
        }
    }
    return kept;
}

// The event list's script without the events that name the word, each of
// which runs from its "Event" line up to the next one.
std::string WithoutEventsNaming(const std::string& text, const std::string& word)
{
    std::istringstream lines(text);
    std::string kept;
    std::string event;
    std::string line;
    const auto keep = [&kept, &event, &word] {
        if (event.find(word) == std::string::npos)
        {
            kept += event;
        }
        event.clear();
    };
    while (std::getline(lines, line))
    {
        if (line.rfind("Event", 0) == 0)
        {
            keep();
        }
        event += line + "\n";
    }
    keep();
    return kept;
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The anchor of the demo's load: the same folder, copied without its
// items, platforms, teleporter and spawn points, and without the events that
// wait for those spawn points.
void BM_LoadDemoWithoutItemsAndPlatforms(benchmark::State& state)
{
    CDemoLevelBench bench;
    if (!bench.Open())
    {
        state.SkipWithError("no display or run folder");
        return;
    }
    const std::filesystem::path bare = std::filesystem::temp_directory_path() / "demo-without-items";
    std::filesystem::remove_all(bare);
    std::filesystem::copy("Levels/demo", bare, std::filesystem::copy_options::recursive);
    std::filesystem::remove(bare / "items.qs");
    std::filesystem::remove(bare / "spawn_points.qs");
    const std::string level = ReadText(bare / "level.qs");
    std::ofstream(bare / "level.qs") << WithoutBlocks(level, {"moving_platform", "teleporter"});
    const std::string events = ReadText(bare / "event_list.qs");
    std::ofstream(bare / "event_list.qs") << WithoutEventsNaming(events, "CTSpawnPoint");
    FlushPathCache();
    CLevel* pLevel = nullptr;
    FindAsset<CLevel>(g_AssetRegistry, "demo", pLevel, true);
    const std::string folder = pLevel->m_SrcFolder;
    pLevel->m_SrcFolder = bare.string();
    LoadLevelLoop(state, pLevel);
    pLevel->m_SrcFolder = folder;
    std::filesystem::remove_all(bare);
}
BENCHMARK(BM_LoadDemoWithoutItemsAndPlatforms)->Unit(benchmark::kMillisecond);

// One frame of the demo level in a window of the arguments' size: the
// game's update, then its draw and present. The level's opening fly-by,
// whose camera sweeps the whole course, is let run out first: the frames
// timed are those of play, the camera on the player. "logic_us" is the
// level's update alone.
void BM_DemoLevelFrame(benchmark::State& state)
{
    CDemoLevelBench bench;
    if (!bench.Open(static_cast<u16>(state.range(0)), static_cast<u16>(state.range(1))))
    {
        state.SkipWithError("no display or run folder");
        return;
    }
    g_Game.LoadLevel("demo", false);
    // Returns the seconds of the update.
    const auto frame = [] {
        UpdateFrameTimer();
        const auto start = std::chrono::steady_clock::now();
        g_Game.Update();
        const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g_Game.Draw();
        return dSeconds;
    };
    if (!WaitOutTheOpeningFlyBy(frame))
    {
        state.SkipWithError("the opening fly-by did not end");
        return;
    }
    const double dLogicSeconds = MeasureFrames(state, WARM_UP_FRAMES, frame);
    state.counters["logic_us"] =
        benchmark::Counter(dLogicSeconds * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DemoLevelFrame)->Args({640, 480})->Args({1024, 768})->Unit(benchmark::kMicrosecond)->Iterations(Measured(2000));
} // namespace

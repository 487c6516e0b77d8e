// The demo levels on the X display (Xvfb with Mesa's llvmpipe under the test
// command), in the staged run folder: loading "demo" with its contour cache
// and "tiny", which makes its contour data anew; and a whole frame of the
// demo level at 640 x 480 through the game's own update and draw, with the
// share of the level's update in it and the allocations of the timed
// frames. A trace of these frames replayed by glretrace is the anchor the
// frame is measured against (see README).

#include "BenchmarkDisplay.h"
#include "MeasureFrames.h"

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
#include "particles/ParticleSystem.h"
#include "platform/win32/PathResolver.h"
#include "world/Level.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace
{
// Frames run before the timed ones: the first second of play.
constexpr int WARM_UP_FRAMES = 60;

// The display and the global assets a level needs, as start-up leaves them.
class CDemoLevelBench
{
public:
    bool Open()
    {
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(GAME_RUN_DIR);
        FlushPathCache();
        if (!m_Display.Open() || !g_GraphicsPack.Open("Graphics.zip") || !g_MeshesPack.Open("Meshes.zip"))
        {
            return false;
        }
        g_Timer.Init();
        g_CelShader.Restore();
        CParticleSystem::InitVertexBuffer();
        CParticleSystem::CreateScreenTexture();
        LoadAssetFile<CTexture>("Scripts/Textures.qs", g_AssetRegistry);
        LoadAssetFile<CAnimatedMesh>("Scripts/AnimatedMeshs.qs", g_AssetRegistry);
        LoadAssetFile<CGBoxMesh>("Scripts/GBoxMeshes.qs", g_AssetRegistry);
        LoadAssetFile<CDisplayObject3D>("Scripts/DisplayObject3Ds.qs", g_AssetRegistry);
        LoadAssetFile<CLevel>("Scripts/Levels.qs", g_AssetRegistry);
        CAnimatedMesh::Shader(CAnimatedMesh::SHADER_CREATE);
        g_Game.m_bReady = true;
        return true;
    }

    ~CDemoLevelBench()
    {
        g_Game.ReleaseLevel();
        g_Game.Clear();
        g_Game.m_bReady = false;
        g_AssetRegistry.Clear();
        CParticleSystem::ReleaseScreenTexture();
        g_ParticleScreenQuads.Release();
        CParticleSystem::ReleaseVertexBuffer();
        CAnimatedMesh::Shader(CAnimatedMesh::SHADER_RELEASE);
        g_CelShader.Release();
        g_MeshesPack.Close();
        g_GraphicsPack.Close();
        g_Timer.Release();
        std::filesystem::current_path(m_OldFolder);
    }

private:
    CBenchmarkDisplay m_Display;
    std::filesystem::path m_OldFolder;
};

// Reading a level's folder as a level switch does, after the previous
// level's objects and "level" assets are let go.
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
    for (auto _ : state)
    {
        pLevel->DeleteObjects();
        g_AssetRegistry.ReleaseAssets(ASSET_TYPE_LEVEL);
        pLevel->Load();
    }
    pLevel->DeleteObjects();
}
BENCHMARK_CAPTURE(BM_LoadLevel, demo_with_cache, "demo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLevel, tiny_making_contours, "tiny")->Unit(benchmark::kMillisecond);

// One frame of the demo level: the game's update, then its draw and
// present. "logic_us" is the level's update alone.
void BM_DemoLevelFrame(benchmark::State& state)
{
    CDemoLevelBench bench;
    if (!bench.Open())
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
    const double dLogicSeconds = MeasureFrames(state, WARM_UP_FRAMES, frame);
    state.counters["logic_us"] =
        benchmark::Counter(dLogicSeconds * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DemoLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);
} // namespace

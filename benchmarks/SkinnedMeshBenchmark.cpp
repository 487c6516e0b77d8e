// A frame of 20 skinned demo players, each a display object with its own
// controller clone, advanced and drawn through the skinning effect under the
// level's default lights, on the X display (Xvfb with Mesa's llvmpipe under
// the test command). Reports the calling thread's CPU time per mesh, the
// effects' and generated programs built after the first frame, and the
// allocations of the timed loop. Runs in the staged run folder, whose
// archives and "Shaders/" the game reads.

#include "BenchmarkDisplay.h"
#include "DemoLevelBench.h"
#include "MeasureFrames.h"

#include "core/AssetRegistry.h"
#include "core/PackedFile.h"
#include "core/Timer.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/CelShader.h"
#include "graphics/DisplayObject3D.h"
#include "graphics/MeshLighting.h"
#include "graphics/Texture.h"
#include "platform/d3d9/D3D9.h"
#include "world/Level.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace
{
constexpr int PLAYERS = 20;

class CPlayerCrowd
{
public:
    bool Open()
    {
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(GAME_RUN_DIR);
        if (!m_Display.Open() || !g_GraphicsPack.Open("Graphics.zip") || !g_MeshesPack.Open("Meshes.zip"))
        {
            return false;
        }
        LoadAssetFile<CTexture>("Scripts/Textures.qs", g_AssetRegistry);
        LoadAssetFile<CAnimatedMesh>("Scripts/AnimatedMeshs.qs", g_AssetRegistry);
        CAnimatedMesh::Shader(CAnimatedMesh::SHADER_CREATE);
        g_CelShader.Restore();
        CAnimatedMesh* pPlayer = nullptr;
        FindAsset<CAnimatedMesh>(g_AssetRegistry, "player", pPlayer, false);
        if (!pPlayer || !CAnimatedMesh::m_pAnimationEffect)
        {
            return false;
        }
        for (int i = 0; i < PLAYERS; ++i)
        {
            auto pObject = std::make_unique<CDisplayObject3D>();
            pObject->m_pMesh = pPlayer;
            pObject->Setup();
            // The player stands 48 units tall: a grid of five by four fills
            // the view.
            pObject->SetPosition(D3DXVECTOR3(static_cast<float>(i % 5 - 2) * 40.0f,
                                             static_cast<float>(i / 5) * 55.0f - 110.0f, 0.0f));
            pObject->SetAnimation(static_cast<u32>(i % 3), 0.0f);
            m_Objects.push_back(std::move(pObject));
        }
        m_Level.CompleteLights();
        m_Level.m_CelShadeBaseColor = D3DXVECTOR4(0.1f, 0.1f, 0.1f, 1.0f);
        g_MeshLighting = {&m_Level.m_Lights, &m_Level.m_CelShadeBaseColor};
        D3DXMATRIX view;
        const D3DXVECTOR3 eye(0.0f, 0.0f, -320.0f);
        const D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
        const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        g_Display.GetD3DDevice()->SetTransform(D3DTS_VIEW, &view);
        return true;
    }

    ~CPlayerCrowd()
    {
        g_MeshLighting = MeshLighting();
        for (auto& pObject : m_Objects)
        {
            pObject->Release();
        }
        m_Objects.clear();
        CAnimatedMesh::Shader(CAnimatedMesh::SHADER_RELEASE);
        g_CelShader.Release();
        g_AssetRegistry.Clear();
        g_MeshesPack.Close();
        g_GraphicsPack.Close();
        std::filesystem::current_path(m_OldFolder);
    }

    // Advances and draws every player; returns the calling thread's seconds
    // spent on that.
    double Frame()
    {
        g_Display.ClearTo(50, 50, 100);
        g_Display.BeginScene();
        SetRSObject3D();
        g_CelShader.Enable();
        const double dStart = ThreadSeconds();
        for (auto& pObject : m_Objects)
        {
            pObject->UpdateAnimation();
            pObject->Draw();
        }
        const double dSeconds = ThreadSeconds() - dStart;
        g_Display.EndScene();
        g_Display.Present();
        return dSeconds;
    }

private:
    CBenchmarkDisplay m_Display;
    std::filesystem::path m_OldFolder;
    std::vector<std::unique_ptr<CDisplayObject3D>> m_Objects;
    CLevel m_Level;
};

void BM_TwentySkinnedPlayers(benchmark::State& state)
{
    g_Timer.Init();
    {
        CPlayerCrowd crowd;
        if (!crowd.Open())
        {
            state.SkipWithError("no X display, staged run folder or skinning effect");
            return;
        }
        crowd.Frame();
        const UINT u32Programs = g_Display.GetD3DDevice()->GetCompiledProgramCount();
        const double dSeconds = MeasureFrames(state, 20, [&crowd]() { return crowd.Frame(); });
        state.counters["programs_after_first_frame"] =
            static_cast<double>(g_Display.GetD3DDevice()->GetCompiledProgramCount() - u32Programs);
        state.counters["us_cpu_per_mesh"] =
            benchmark::Counter(dSeconds * 1e6 / PLAYERS, benchmark::Counter::kAvgIterations);
    }
    g_Timer.Release();
    g_Timer.Clear();
}
BENCHMARK(BM_TwentySkinnedPlayers)->Unit(benchmark::kMicrosecond);

// Copies of a display object on the demo course's mesh, which lists its
// triangles for the level to stand on, made as pools of shots and enemies
// make theirs: "copy_kb" is the heap that one copy takes.
void BM_CopiesOfADisplayObjectOnTheCourse(benchmark::State& state)
{
    constexpr size_t COPIES = 100;
    g_Timer.Init();
    {
        CPlayerCrowd crowd;
        if (!crowd.Open())
        {
            state.SkipWithError("no X display, staged run folder or skinning effect");
            return;
        }
        CAnimatedMesh* pCourse = nullptr;
        FindAsset<CAnimatedMesh>(g_AssetRegistry, "course", pCourse, false);
        if (!pCourse)
        {
            state.SkipWithError("no course mesh");
            return;
        }
        CDisplayObject3D source;
        source.m_pMesh = pCourse;
        source.Setup();
        std::vector<CDisplayObject3D> copies;
        copies.reserve(COPIES);
        double dHeapBytes = 0.0;
        for (auto _ : state)
        {
            state.PauseTiming();
            copies.clear();
            const double dBefore = HeapInUse();
            state.ResumeTiming();
            for (size_t i = 0; i < COPIES; ++i)
            {
                copies.emplace_back(source);
            }
            state.PauseTiming();
            dHeapBytes += HeapInUse() - dBefore;
            state.ResumeTiming();
        }
        copies.clear();
        state.counters["triangles"] = static_cast<double>(source.m_WorldPolygons.size());
        state.counters["copy_kb"] =
            benchmark::Counter(dHeapBytes / 1024.0 / COPIES, benchmark::Counter::kAvgIterations);
    }
    g_Timer.Release();
    g_Timer.Clear();
}
BENCHMARK(BM_CopiesOfADisplayObjectOnTheCourse)->Unit(benchmark::kMicrosecond);
} // namespace

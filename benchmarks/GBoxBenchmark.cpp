// G-box figures: building one from a 64 x 64 opaque image, and a frame of 100
// display objects of one figure, updated (their frames swapped) and drawn, on
// the X display (Xvfb with Mesa's llvmpipe under the test command). The frame
// runs with figures of 1024 boxes and of one box; its anchor is the same
// vertices drawn 100 times by bare GL calls with the program the device
// generated, so that the driver's own cost of the draws shows apart from the
// game's. And the level's pass of display objects with the same 100 figures
// in view, alone and among 900 more beside the view, which it does not draw.

#include "BenchmarkDisplay.h"
#include "SmokeRun.h"
#include "MeasureFrames.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/Timer.h"
#include "display/Display.h"
#include "display/RenderStates.h"
#include "graphics/DisplayObject3D.h"
#include "graphics/GBoxMesh.h"
#include "graphics/Texture.h"
#include "world/Level.h"
#include "platform/d3d9/D3D9.h"

#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr int OBJECTS = 100;

// A texture asset of a fully opaque image whose colours vary by pixel.
void AddOpaqueTexture(const char* name, u32 u32Size)
{
    IDirect3DTexture9* pD3DTex = nullptr;
    g_Display.GetD3DDevice()->CreateTexture(u32Size, u32Size, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pD3DTex,
                                            nullptr);
    D3DLOCKED_RECT locked;
    pD3DTex->LockRect(0, &locked, nullptr, 0);
    for (u32 y = 0; y < u32Size; ++y)
    {
        u32* pRow = reinterpret_cast<u32*>(static_cast<u8*>(locked.pBits) + y * locked.Pitch);
        for (u32 x = 0; x < u32Size; ++x)
        {
            pRow[x] = D3DCOLOR_ARGB(255, x * 4, y * 4, 128);
        }
    }
    pD3DTex->UnlockRect(0);
    CTexture* pTexture = new CTexture;
    g_AssetRegistry.AddAsset(pTexture);
    pTexture->CreateFromTexture(pD3DTex);
    pTexture->m_Name = name;
}

// The asset script of the benchmark, written where the game's scripts go.
// The test command starts each benchmark in a process of its own, side by
// side in one folder: each writes a file of its own, which another's
// removal would otherwise take away before it was read.
const char* ScriptFileName()
{
    static const std::string name = "gbox_benchmark_" + std::to_string(getpid()) + ".qs";
    return name.c_str();
}

void LoadScript(const char* fileName, const std::string& text)
{
    FILE* pFile = std::fopen(fileName, "w");
    std::fputs(text.c_str(), pFile);
    std::fclose(pFile);
}

void BM_BuildGBoxMeshOf64x64OpaquePixels(benchmark::State& state)
{
    CBenchmarkDisplay display;
    if (!display.Open())
    {
        state.SkipWithError("no X display to draw on");
        return;
    }
    AddOpaqueTexture("full", 64);
    LoadScript(ScriptFileName(), "GBoxMesh full Texture full");
    CDataBuffer buffer;
    buffer.Load(ScriptFileName(), g_ScriptSeparators, g_ScriptSingleCharTokens);
    std::remove(ScriptFileName());
    for (auto _ : state)
    {
        buffer.m_u32Position = 0;
        buffer.m_bEnd = false;
        std::unique_ptr<CGBoxMesh> pMesh = std::make_unique<CGBoxMesh>();
        pMesh->Init(buffer);
        benchmark::DoNotOptimize(pMesh->m_pVB);
    }
    state.counters["boxes"] = 64 * 64;
    g_AssetRegistry.Clear();
}
BENCHMARK(BM_BuildGBoxMeshOf64x64OpaquePixels)->Unit(benchmark::kMillisecond);

// Two poses of u32Size x u32Size opaque pixels (32: 1024 boxes, 4352 drawn
// triangles each; 1: one box of 12), shown in turn by 100 display objects in
// a grid, seen from in front.
class CFigureScene
{
public:
    // Objects past the first 100 stand in a row far to the right of the view.
    bool Open(u32 u32Size, int s32Objects = OBJECTS)
    {
        if (!m_Display.Open())
        {
            return false;
        }
        AddOpaqueTexture("pose", u32Size);
        LoadScript(ScriptFileName(), "GBoxMesh pose-a Texture pose PixelWidth 1 PixelHeight 1 Depth 1\n"
                                         "GBoxMesh pose-b Texture pose PixelWidth 1 PixelHeight 1 Depth 2\n");
        LoadAssetFile<CGBoxMesh>(ScriptFileName(), g_AssetRegistry);
        std::string objects;
        for (int i = 0; i < s32Objects; ++i)
        {
            const int s32X = i < OBJECTS ? (i % 10 - 5) * 40 : 1000 + i * 40;
            const int s32Y = i < OBJECTS ? (i / 10 - 5) * 40 : 0;
            objects += "DisplayObject3D figure" + std::to_string(i) + " { asset_type game GBoxMesh pose-a\n" +
                       "  BaseMeshAnimController anim_set gbox pose-a duration 0.01 gbox pose-b duration 0.01\n" +
                       "  base_orientation -1.5707964 1 0 0 orientation 1.5707964 0 1 0\n" +
                       "  pos " + std::to_string(s32X) + " " + std::to_string(s32Y) + " 0 }\n";
        }
        LoadScript(ScriptFileName(), objects);
        LoadAssetFile<CDisplayObject3D>(ScriptFileName(), g_AssetRegistry);
        std::remove(ScriptFileName());
        CollectAssets<CDisplayObject3D>(g_AssetRegistry, m_Objects, true);

        IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
        D3DXMatrixOrthoLH(&m_Projection, 440.0f, 440.0f, -100.0f, 100.0f);
        D3DXMatrixIdentity(&m_View);
        D3DLIGHT9 light;
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
        light.Direction = {0.3f, -0.4f, 1.0f};
        pDevice->SetLight(0, &light);
        pDevice->LightEnable(0, TRUE);
        return true;
    }

    ~CFigureScene() { g_AssetRegistry.Clear(); }

    // Updates and draws every object; returns the calling thread's seconds
    // spent on that.
    double Frame()
    {
        g_Display.ClearTo(50, 50, 100);
        g_Display.BeginScene();
        SetRSObject3D();
        ApplyView();
        const double dStart = ThreadSeconds();
        for (CDisplayObject3D* pObject : m_Objects)
        {
            pObject->UpdateAnimation();
            pObject->Draw();
        }
        const double dSeconds = ThreadSeconds() - dStart;
        g_Display.EndScene();
        g_Display.Present();
        return dSeconds;
    }

    // The same through a level's pass of display objects.
    double LevelFrame(CLevel& level)
    {
        g_Display.ClearTo(50, 50, 100);
        g_Display.BeginScene();
        SetRSObject3D();
        ApplyView();
        const double dStart = ThreadSeconds();
        for (CDisplayObject3D* pObject : m_Objects)
        {
            pObject->UpdateAnimation();
        }
        level.Draw(LEVEL_PASS_DISPLAY_OBJECTS);
        const double dSeconds = ThreadSeconds() - dStart;
        g_Display.EndScene();
        g_Display.Present();
        return dSeconds;
    }

    std::vector<CDisplayObject3D*> m_Objects;

private:
    // After the render states, whose block holds transforms of its own.
    void ApplyView()
    {
        g_Display.GetD3DDevice()->SetTransform(D3DTS_PROJECTION, &m_Projection);
        g_Display.GetD3DDevice()->SetTransform(D3DTS_VIEW, &m_View);
    }

    CBenchmarkDisplay m_Display;
    D3DXMATRIX m_Projection;
    D3DXMATRIX m_View;
};

// The figures swap poses by the application clock, every 0.01 s. Frames run
// first for two whole cycles of wall time, so that both poses have been drawn
// (and the driver has built what the draws of each need) before the timed
// loop, however fast the machine draws them.
constexpr double POSE_CYCLE_SECONDS = 0.02;

template <class TFrame>
void WarmUpOverPoseCycles(TFrame&& frame)
{
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < 2 * POSE_CYCLE_SECONDS)
    {
        frame();
    }
}

void BM_HundredGBoxDisplayObjects(benchmark::State& state)
{
    g_Timer.Init();
    CFigureScene scene;
    if (!scene.Open(static_cast<u32>(state.range(0))))
    {
        state.SkipWithError("no X display to draw on");
        return;
    }
    WarmUpOverPoseCycles([&scene]() { scene.Frame(); });
    const double dSeconds = MeasureFrames(state, 20, [&scene]() { return scene.Frame(); });
    state.counters["us_cpu_per_object"] =
        benchmark::Counter(dSeconds * 1e6 / OBJECTS, benchmark::Counter::kAvgIterations);
    g_Timer.Release();
    g_Timer.Clear();
}
BENCHMARK(BM_HundredGBoxDisplayObjects)->Arg(32)->Arg(1)->Unit(benchmark::kMicrosecond);

// The anchor: the same frame with the 100 draws made by bare GL calls on the
// program, buffer and layout the device left bound, one uniform upload of
// the world-view matrix each.
void BM_HundredBareDrawsOfTheSameVertices(benchmark::State& state)
{
    g_Timer.Init();
    CFigureScene scene;
    if (!scene.Open(static_cast<u32>(state.range(0))))
    {
        state.SkipWithError("no X display to draw on");
        return;
    }
    scene.Frame();
    CGBoxMesh* pMesh = static_cast<CGBoxMesh*>(scene.m_Objects[0]->m_pMesh);
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    pDevice->SetStreamSource(0, pMesh->m_pVB, 0, sizeof(GBoxFVFVertex));
    pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    GLint s32Program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &s32Program);
    const GLint s32WorldView = glGetUniformLocation(static_cast<GLuint>(s32Program), "uWorldView");
    const GLsizei s32Vertices = static_cast<GLsizei>(pMesh->m_u32NumDrawTriangles * 3);
    auto frame = [&]() {
        g_Display.ClearTo(50, 50, 100);
        g_Display.BeginScene();
        const double dStart = ThreadSeconds();
        for (CDisplayObject3D* pObject : scene.m_Objects)
        {
            glUniformMatrix4fv(s32WorldView, 1, GL_FALSE, pObject->m_WorldMtx);
            glDrawArrays(GL_TRIANGLES, 0, s32Vertices);
        }
        const double dSeconds = ThreadSeconds() - dStart;
        g_Display.EndScene();
        g_Display.Present();
        return dSeconds;
    };
    const double dSeconds = MeasureFrames(state, 4, frame);
    pDevice->SetStreamSource(0, nullptr, 0, 0);
    state.counters["us_cpu_per_object"] =
        benchmark::Counter(dSeconds * 1e6 / OBJECTS, benchmark::Counter::kAvgIterations);
    g_Timer.Release();
    g_Timer.Clear();
}
BENCHMARK(BM_HundredBareDrawsOfTheSameVertices)->Arg(32)->Arg(1)->Unit(benchmark::kMicrosecond);
// The level's pass of display objects, with the 100 figures of 32 x 32
// pixels in view and, for the second figure, 900 more beside the view.
// "us_cpu_per_object" is per object in view.
void BM_LevelDisplayObjectsOfWhich100InView(benchmark::State& state)
{
    g_Timer.Init();
    CFigureScene scene;
    if (!scene.Open(32, static_cast<int>(state.range(0))))
    {
        state.SkipWithError("no X display to draw on");
        return;
    }
    CLevel level;
    level.CompleteLights();
    for (CDisplayObject3D* pObject : scene.m_Objects)
    {
        level.AddDisplayObject(pObject);
    }
    const auto frame = [&scene, &level]() { return scene.LevelFrame(level); };
    WarmUpOverPoseCycles(frame);
    const double dSeconds = MeasureFrames(state, 20, frame);
    // What one more frame draws: the figures in view, the clear and the
    // present.
    const UINT u32Draws = g_Display.GetD3DDevice()->GetDrawCount();
    frame();
    state.counters["draws"] = static_cast<double>(g_Display.GetD3DDevice()->GetDrawCount() - u32Draws);
    state.counters["us_cpu_per_object"] =
        benchmark::Counter(dSeconds * 1e6 / OBJECTS, benchmark::Counter::kAvgIterations);
    level.m_DisplayObjects.clear();
    g_Timer.Release();
    g_Timer.Clear();
}
BENCHMARK(BM_LevelDisplayObjectsOfWhich100InView)
    ->ArgsProduct({MeasuredSizes<int64_t>({100, 1000})})
    ->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

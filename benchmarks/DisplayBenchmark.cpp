// The display's frame costs on the X display (Xvfb with Mesa's llvmpipe under
// the test command): an empty frame against a bare SDL and OpenGL loop that
// clears the same buffers and swaps, and a frame of many small draws that
// switch among the render-state blocks.

#include "AllocationCounter.h"
#include "BenchmarkDisplay.h"

#include "platform/d3d9/D3D9.h"

#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
void EmptyFrame()
{
    g_Display.ClearTo(50, 50, 100);
    g_Display.BeginScene();
    g_Display.EndScene();
    g_Display.Present();
}

void BM_EmptyFrame(benchmark::State& state)
{
    CBenchmarkDisplay display;
    if (!display.Open())
    {
        state.SkipWithError("no X display to draw on");
        return;
    }
    EmptyFrame();
    for (auto _ : state)
    {
        EmptyFrame();
    }
    glFinish();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// The same buffers cleared in a window of the same size, and swapped.
void BM_BareClearAndSwap(benchmark::State& state)
{
    CBareGLWindow window;
    if (!window.IsOpen())
    {
        state.SkipWithError("no X display or no OpenGL 3.3 context");
        return;
    }
    for (auto _ : state)
    {
        glClearColor(50.0f / 255.0f, 50.0f / 255.0f, 100.0f / 255.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        window.Swap();
    }
    glFinish();
}
BENCHMARK(BM_BareClearAndSwap)->Unit(benchmark::kMicrosecond);

struct CLitVertex
{
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR color;
};

struct CQuadVertex
{
    float x, y, z;
    float u, v;
};

// One draw of a pass: its block, its vertex format and buffer, its primitive.
struct CPassDraw
{
    bool (*m_pfnApply)();
    DWORD m_u32FVF;
    IDirect3DVertexBuffer9* m_pBuffer;
    UINT m_u32Stride;
    D3DPRIMITIVETYPE m_Type;
    UINT m_u32Primitives;
};

template <typename TVertex>
IDirect3DVertexBuffer9* MakeBuffer(const std::vector<TVertex>& vertices, DWORD u32FVF, D3DPOOL pool)
{
    IDirect3DVertexBuffer9* pBuffer = nullptr;
    const UINT u32Bytes = static_cast<UINT>(vertices.size() * sizeof(TVertex));
    g_Display.GetD3DDevice()->CreateVertexBuffer(u32Bytes, D3DUSAGE_WRITEONLY, u32FVF, pool, &pBuffer, nullptr);
    void* pData = nullptr;
    pBuffer->Lock(0, 0, &pData, 0);
    std::memcpy(pData, vertices.data(), u32Bytes);
    pBuffer->Unlock();
    return pBuffer;
}

// 1000 small draws a frame, each applying the block of its pass first, as
// the passes of a frame do, and setting the camera's view after it.
void BM_ThousandDrawsAcrossStateBlocks(benchmark::State& state)
{
    constexpr int DRAWS = 1000;
    CBenchmarkDisplay display;
    if (!display.Open())
    {
        state.SkipWithError("no X display to draw on");
        return;
    }
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    D3DLIGHT9 light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Direction = {-2.0f, 0.5f, 4.0f};
    pDevice->SetLight(0, &light);
    pDevice->LightEnable(0, TRUE);

    IDirect3DVertexBuffer9* pMesh = MakeBuffer<CLitVertex>(
        {{-0.1f, 0.1f, 1.0f, 0, 0, -1, 0xFFFF8040u}, {0.1f, 0.1f, 1.0f, 0, 0, -1, 0xFFFF8040u},
         {0.1f, -0.1f, 1.0f, 0, 0, -1, 0xFFFF8040u}},
        0x52, D3DPOOL_MANAGED);
    IDirect3DVertexBuffer9* pParticles = MakeBuffer<ParticleVertex>(
        {{0.0f, 0.0f, 2.0f, 0.5f, 0x80FFFFFFu}, {0.2f, 0.0f, 2.0f, 0.5f, 0x80FFFFFFu}}, ParticleVertex::FVF,
        D3DPOOL_SYSTEMMEM);
    IDirect3DVertexBuffer9* pQuad = MakeBuffer<CQuadVertex>(
        {{-0.1f, 0.1f, 1.0f, 0, 0}, {0.1f, 0.1f, 1.0f, 1, 0}, {-0.1f, -0.1f, 1.0f, 0, 1}, {0.1f, -0.1f, 1.0f, 1, 1}},
        0x102, D3DPOOL_MANAGED);
    const CPassDraw passes[] = {
        {SetRSSkyMesh, 0x52, pMesh, sizeof(CLitVertex), D3DPT_TRIANGLELIST, 1},
        {SetRSObject3D, 0x52, pMesh, sizeof(CLitVertex), D3DPT_TRIANGLELIST, 1},
        {SetRSTexQuad, 0x102, pQuad, sizeof(CQuadVertex), D3DPT_TRIANGLESTRIP, 2},
        {SetRSParticle, ParticleVertex::FVF, pParticles, sizeof(ParticleVertex), D3DPT_POINTLIST, 2},
    };
    D3DXMATRIX view;
    const D3DXVECTOR3 eye(0.0f, 0.0f, -3.0f);
    const D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);

    double fDrawSeconds = 0.0;
    auto frame = [&]() {
        g_Display.ClearTo(50, 50, 100);
        g_Display.BeginScene();
        const double fStart = ThreadSeconds();
        for (int i = 0; i < DRAWS; ++i)
        {
            const CPassDraw& pass = passes[(i / 25) % 4];
            pass.m_pfnApply();
            pDevice->SetTransform(D3DTS_VIEW, &view);
            pDevice->SetFVF(pass.m_u32FVF);
            pDevice->SetStreamSource(0, pass.m_pBuffer, 0, pass.m_u32Stride);
            pDevice->DrawPrimitive(pass.m_Type, 0, pass.m_u32Primitives);
        }
        pDevice->SetStreamSource(0, nullptr, 0, 0);
        fDrawSeconds += ThreadSeconds() - fStart;
        g_Display.EndScene();
        g_Display.Present();
    };

    // The first frame builds what the passes need. The GL driver may build
    // code of its own in the next frames (llvmpipe does, in the second):
    // those run before the allocations are counted, and programs built in
    // them are still counted against the first frame.
    frame();
    const UINT u32ProgramsAfterFirstFrame = pDevice->GetCompiledProgramCount();
    for (int i = 0; i < 3; ++i)
    {
        frame();
    }
    fDrawSeconds = 0.0;
    const std::uint64_t u64Allocations = AllocationCount();
    for (auto _ : state)
    {
        frame();
    }
    CheckNoAllocations(state, u64Allocations);
    glFinish();
    const UINT u32NewPrograms = pDevice->GetCompiledProgramCount() - u32ProgramsAfterFirstFrame;
    state.counters["programs_after_first_frame"] = u32NewPrograms;
    state.counters["thread_cpu_us_per_draw"] =
        fDrawSeconds * 1e6 / (static_cast<double>(state.iterations()) * DRAWS);
    if (u32NewPrograms != 0)
    {
        state.SkipWithError("a program was compiled after the first frame");
    }
    pMesh->Release();
    pParticles->Release();
    pQuad->Release();
}
BENCHMARK(BM_ThousandDrawsAcrossStateBlocks)->Unit(benchmark::kMillisecond);
} // namespace

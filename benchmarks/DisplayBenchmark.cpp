// The display's frame costs on the X display (Xvfb with Mesa's llvmpipe under
// the test command): an empty frame against a bare SDL and OpenGL loop that
// clears the same buffers and swaps, and a frame of 1,000 small draws that
// switch among the render-state blocks. Time is the frame's wall time; CPU
// is the whole process's, the driver's rasterizer threads included.

#include "BenchmarkDisplay.h"
#include "FrameCounters.h"
#include "MeasureFrames.h"
#include "display/ThousandDraws.h"

#include "platform/d3d9/D3D9.h"

#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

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
    const CFrameCounters counters;
    for (auto _ : state)
    {
        EmptyFrame();
    }
    counters.Report(state);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

// The same buffers cleared in a window of the same size, and swapped.
void BM_BareClearAndSwap(benchmark::State& state)
{
    CBareGLWindow window;
    if (!window.IsOpen())
    {
        state.SkipWithError("no X display or no OpenGL 3.3 context");
        return;
    }
    glClearColor(50.0f / 255.0f, 50.0f / 255.0f, 100.0f / 255.0f, 0.0f);
    const CFrameCounters counters;
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        window.Swap();
    }
    counters.Report(state);
    glFinish();
}
BENCHMARK(BM_BareClearAndSwap)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

// Beside the frame's wall time and the process's CPU, the CPU time that the
// game's thread spends submitting one draw.
void BM_ThousandDrawsAcrossStateBlocks(benchmark::State& state)
{
    CBenchmarkDisplay display;
    if (!display.Open())
    {
        state.SkipWithError("no X display to draw on");
        return;
    }
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    const CThousandDraws draws;
    // The first frame builds what the passes need; programs built in the
    // frames before the timed ones are still counted against it.
    draws.Frame();
    const UINT u32ProgramsAfterFirstFrame = pDevice->GetCompiledProgramCount();
    const double dDrawSeconds = MeasureFrames(state, 3, [&draws]() {
        double dSeconds = 0.0;
        draws.Frame(&dSeconds);
        return dSeconds;
    });
    const UINT u32NewPrograms = pDevice->GetCompiledProgramCount() - u32ProgramsAfterFirstFrame;
    state.counters["programs_after_first_frame"] = u32NewPrograms;
    state.counters["thread_cpu_us_per_draw"] =
        dDrawSeconds * 1e6 / (static_cast<double>(state.iterations()) * CThousandDraws::DRAWS);
    if (u32NewPrograms != 0)
    {
        state.SkipWithError("a program was compiled after the first frame");
    }
}
BENCHMARK(BM_ThousandDrawsAcrossStateBlocks)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
} // namespace

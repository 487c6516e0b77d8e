// Level switches and display-mode changes with the demo's assets and the
// player, on the X display (Xvfb with Mesa's llvmpipe under the test
// command). A switch to "demo" through the game is measured against reading
// its folder alone (BM_LoadLevel/demo_with_cache); a round trip between
// 640 x 480 and 800 x 600 windows with "demo" running is measured against
// the bare device reset between the same modes, and reports how much the
// heap grew over its round trips.

#include "DemoGameBench.h"
#include "SmokeRun.h"

#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "app/Game.h"
#include "world/PixelCollision.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr DisplayMode WINDOWED_640 = {640, 480, 0, 0, 32, 0};
constexpr DisplayMode WINDOWED_800 = {800, 600, 0, 0, 32, 0};
// Round trips of the mode-change figures: the heap is read around all of them.
const int ROUND_TRIPS = Measured(50);

void BM_SwitchToDemo(benchmark::State& state)
{
    CDemoGameBench bench;
    if (!bench.Open())
    {
        state.SkipWithError("no display or run folder");
        return;
    }
    g_Game.LoadLevel("demo", false);
    for (auto _ : state)
    {
        g_Game.LoadLevel("demo", false);
    }
}
BENCHMARK(BM_SwitchToDemo)->Unit(benchmark::kMillisecond);

void DrainMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        DispatchMessageA(&msg);
    }
}

// "heap_growth_kb" is what the heap holds after all round trips beyond what
// it held before them.
void MeasureRoundTrips(benchmark::State& state, bool (*pSetMode)(const DisplayMode&))
{
    const double dBefore = HeapInUse();
    for (auto _ : state)
    {
        pSetMode(WINDOWED_800);
        pSetMode(WINDOWED_640);
        // The window's moves and resizes, which the main loop would take.
        DrainMessages();
    }
    state.counters["heap_growth_kb"] = (HeapInUse() - dBefore) / 1024.0;
}

void BM_ChangeDisplayModeWithDemo(benchmark::State& state)
{
    CDemoGameBench bench;
    if (!bench.Open())
    {
        state.SkipWithError("no display or run folder");
        return;
    }
    g_Game.LoadLevel("demo", false);
    // The first trip makes what lasts (the larger particle target's pool,
    // the shader's caches): the heap is read from the second.
    g_Game.ChangeDisplayMode(WINDOWED_800);
    g_Game.ChangeDisplayMode(WINDOWED_640);
    DrainMessages();
    MeasureRoundTrips(state, [](const DisplayMode& mode) { return g_Game.ChangeDisplayMode(mode); });
}
BENCHMARK(BM_ChangeDisplayModeWithDemo)->Unit(benchmark::kMillisecond)->Iterations(ROUND_TRIPS);

// The anchor: the device reset alone, with nothing that depends on it.
void BM_BareSetDisplayMode(benchmark::State& state)
{
    CBenchmarkDisplay display;
    if (!display.Open())
    {
        state.SkipWithError("no display");
        return;
    }
    // The render-state blocks would hold the reset back.
    ReleaseRenderStates();
    g_Display.SetDisplayMode(WINDOWED_800);
    g_Display.SetDisplayMode(WINDOWED_640);
    DrainMessages();
    MeasureRoundTrips(state, [](const DisplayMode& mode) { return g_Display.SetDisplayMode(mode); });
}
BENCHMARK(BM_BareSetDisplayMode)->Unit(benchmark::kMillisecond)->Iterations(ROUND_TRIPS);
} // namespace

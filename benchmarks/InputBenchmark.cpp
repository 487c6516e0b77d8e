// One frame's CInput::Update with the keyboard, the mouse and one joystick
// must cost under 5 microseconds and allocate nothing: once with no input
// arriving, once with a key and the stick changing every frame and the
// frame's message taken, as the main loop does (input/InputFrames.h).
#include "FrameCounters.h"
#include "input/InputFrames.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_InputUpdateIdle(benchmark::State& state)
{
    CInputFrames frames;
    if (!frames.IsReady())
    {
        state.SkipWithError("no input devices");
        return;
    }
    const CFrameCounters counters;
    for (auto _ : state)
    {
        frames.Idle();
    }
    counters.Report(state);
}
BENCHMARK(BM_InputUpdateIdle)->Unit(benchmark::kMicrosecond);

void BM_InputUpdateWithInput(benchmark::State& state)
{
    CInputFrames frames;
    if (!frames.IsReady())
    {
        state.SkipWithError("no input devices");
        return;
    }
    const CFrameCounters counters;
    for (auto _ : state)
    {
        frames.WithInput();
    }
    counters.Report(state);
    if (!frames.InputReachedTheActions())
    {
        state.SkipWithError("the input did not reach the actions");
    }
}
BENCHMARK(BM_InputUpdateWithInput)->Unit(benchmark::kMicrosecond);
} // namespace

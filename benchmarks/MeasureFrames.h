#pragma once
// The frame loop of a drawing benchmark: a few frames first, untimed, since
// the GL driver builds code of its own in the first frames (llvmpipe does,
// for each state of its rasteriser that it meets, and may meet one late);
// then one frame per iteration of the timed loop, with the frame counters
// around it. The GL work the loop queued is finished before the counters are
// read.
//
// How many frames the driver takes to meet every state depends on how fast
// the machine draws, so the warm-up goes on past its frames until a stretch
// of frames in a row allocated nothing, for a few seconds at most: a loop
// that allocates every frame still allocates in the timed loop and fails.

#include "FrameCounters.h"
#include "SmokeRun.h"

#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <type_traits>

// Returns the sum of what the timed frames returned: the seconds of the part
// each frame times on its own, or 0 for frames that return nothing.
constexpr int SETTLED_FRAMES = 60;
constexpr double MAX_WARM_UP_SECONDS = 5.0;

template <class TFrame>
double MeasureFrames(benchmark::State& state, int s32WarmUpFrames, TFrame&& frame)
{
    for (int i = 0; i < Measured(s32WarmUpFrames); ++i)
    {
        frame();
    }
    const auto start = std::chrono::steady_clock::now();
    for (int s32Settled = 0; s32Settled < Measured(SETTLED_FRAMES, 0) &&
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
                                 MAX_WARM_UP_SECONDS;)
    {
        const std::uint64_t u64Before = AllocationsOnThisThread();
        frame();
        s32Settled = AllocationsOnThisThread() == u64Before ? s32Settled + 1 : 0;
    }
    const CFrameCounters counters;
    double dSeconds = 0.0;
    for (auto _ : state)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<TFrame&>>)
        {
            frame();
        }
        else
        {
            dSeconds += frame();
        }
    }
    glFinish();
    counters.Report(state);
    return dSeconds;
}

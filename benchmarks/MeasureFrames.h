#pragma once
// The frame loop of a drawing benchmark: a few frames first, untimed, since
// the GL driver builds code of its own in the first frames (llvmpipe does,
// for each state of its rasteriser that it meets); then one frame per
// iteration of the timed loop, with the frame counters around it. The GL
// work the loop queued is finished before the counters are read.

#include "FrameCounters.h"

#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <type_traits>

// Returns the sum of what the timed frames returned: the seconds of the part
// each frame times on its own, or 0 for frames that return nothing.
template <class TFrame>
double MeasureFrames(benchmark::State& state, int s32WarmUpFrames, TFrame&& frame)
{
    for (int i = 0; i < s32WarmUpFrames; ++i)
    {
        frame();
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

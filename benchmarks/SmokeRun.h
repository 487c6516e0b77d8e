#pragma once
// The test command starts every benchmark too, briefly and in its sanitizer
// build, with GAME_BENCHMARK_SMOKE set: to see that each still runs to its
// end, not to measure it. Such a smoke run takes the iterations, frames,
// rounds and sizes below at a few, and a timed loop that allocates is
// reported there without failing, since how far a few frames get into what
// a benchmark plays depends on the machine's speed.

#include <algorithm>
#include <cstdlib>
#include <vector>

inline bool IsSmokeRun()
{
    static const bool s_bSmoke = std::getenv("GAME_BENCHMARK_SMOKE") != nullptr;
    return s_bSmoke;
}

// The count a measuring run takes; a smoke run takes at most a few.
template <class T>
T Measured(T count, T smokeCount = 2)
{
    return IsSmokeRun() ? std::min(count, smokeCount) : count;
}

// The sizes a measuring run takes; a smoke run takes the first alone.
template <class T>
std::vector<T> MeasuredSizes(std::vector<T> sizes)
{
    if (IsSmokeRun() && sizes.size() > 1)
    {
        sizes.resize(1);
    }
    return sizes;
}

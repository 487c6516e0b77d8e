#pragma once
// What a timed loop allocates, reported beside its time as counters per
// iteration:
// - "allocations": our own, the operator new calls of the benchmark's thread
//   (tests/support/AllocationCounter.h). A loop that makes any fails, but
//   in a smoke run (SmokeRun.h).
// - "heap_calls": every malloc, calloc and realloc call of the process, from
//   any library and thread, operator new included: what SDL, the GL driver
//   and the sound library allocate on the game's behalf is a cost its player
//   pays as well. Not counted in sanitizer builds, whose allocator is the
//   sanitizer's.

#include "SmokeRun.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>

// malloc, calloc and realloc calls since the program started; 0 when they
// are not counted.
std::uint64_t HeapCalls();

class CFrameCounters
{
public:
    CFrameCounters() : m_u64Allocations(AllocationsOnThisThread()), m_u64HeapCalls(HeapCalls()) {}

    // Sets the counters for the iterations run since construction.
    void Report(benchmark::State& state) const
    {
        const std::uint64_t u64Allocations = AllocationsOnThisThread() - m_u64Allocations;
        state.counters["allocations"] =
            benchmark::Counter(static_cast<double>(u64Allocations), benchmark::Counter::kAvgIterations);
        state.counters["heap_calls"] =
            benchmark::Counter(static_cast<double>(HeapCalls() - m_u64HeapCalls), benchmark::Counter::kAvgIterations);
        if (u64Allocations != 0 && !IsSmokeRun())
        {
            state.SkipWithError("the timed loop allocated");
        }
    }

private:
    std::uint64_t m_u64Allocations;
    std::uint64_t m_u64HeapCalls;
};

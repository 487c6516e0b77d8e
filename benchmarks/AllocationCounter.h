#pragma once
// Counts every allocation made through operator new in the benchmark
// executable, so that a benchmark can show that its timed loop allocates
// nothing. The replaced operators live in AllocationCounter.cpp.

#include <benchmark/benchmark.h>

#include <cstdint>

// The number of operator new calls since the program started.
std::uint64_t AllocationCount();

// Reports the allocations made since countBefore as the counter
// "allocations" (per iteration) and fails the benchmark when there were any.
inline void CheckNoAllocations(benchmark::State& state, std::uint64_t countBefore)
{
    const std::uint64_t allocations = AllocationCount() - countBefore;
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0)
    {
        state.SkipWithError("the timed loop allocated");
    }
}

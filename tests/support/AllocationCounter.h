#pragma once
// Counts the allocations made through operator new on the calling thread:
// the test program and the benchmarks replace the global operator new with
// counting ones (AllocationCounter.cpp). Our code allocates through it, so a
// loop that makes no call to it allocates nothing of ours.
//
// A loop that runs every frame must allocate nothing once it is warmed up.
// A test shows it by running one frame of it, as often as this asks:
//
//     EXPECT_EQ(CountFrameAllocations([] { g_Input.Update(); }), 0u);
//
// The first frames may fill caches (and a GL driver builds code of its own in
// its first frames): they run uncounted, then a few hundred more are counted.

#include <cstdint>

std::uint64_t AllocationsOnThisThread();

constexpr int ALLOCATION_WARM_UP_FRAMES = 10;
constexpr int ALLOCATION_COUNTED_FRAMES = 300;

template <typename TFrame>
std::uint64_t CountFrameAllocations(TFrame&& frame)
{
    for (int i = 0; i < ALLOCATION_WARM_UP_FRAMES; ++i)
    {
        frame();
    }
    const std::uint64_t u64Before = AllocationsOnThisThread();
    for (int i = 0; i < ALLOCATION_COUNTED_FRAMES; ++i)
    {
        frame();
    }
    return AllocationsOnThisThread() - u64Before;
}

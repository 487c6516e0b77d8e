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

// Counts frames one by one, for a test that follows a level through its
// phases and names the first frame that allocated: frames are numbered on
// from those already run before the count began.
class CFrameAllocationTally
{
public:
    explicit CFrameAllocationTally(int nFramesBefore) : m_nFrame(nFramesBefore) {}

    template <typename TFrame>
    void Count(TFrame&& frame)
    {
        const std::uint64_t u64Before = AllocationsOnThisThread();
        frame();
        ++m_nFrame;
        const std::uint64_t u64Made = AllocationsOnThisThread() - u64Before;
        if (u64Made != 0 && m_nFirstAllocating == 0)
        {
            m_nFirstAllocating = m_nFrame;
        }
        m_u64Allocations += u64Made;
    }

    int m_nFrame;               // the number of the last frame run
    int m_nFirstAllocating = 0; // 0 while no frame allocated
    std::uint64_t m_u64Allocations = 0;
};

// Advancing an event list of 1,000 idle events (each waiting on a start timer
// and polling an end timer, as scripted events mostly do) must cost under
// 20 microseconds a frame and allocate nothing.
#include "AllocationCounter.h"

#include "app/FrameTimer.h"
#include "app/Game.h"
#include "events/EEndEventList.h"
#include "events/EventList.h"
#include "events/TTimer.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int IDLE_EVENTS = 1000;
// Far beyond any run of the benchmark, so no event ever fires.
constexpr f32 NEVER_SECONDS = 1.0e9f;

CTTimer* MakeTimer(u32 u32TimeSource)
{
    CTTimer* pTimer = new CTTimer;
    pTimer->m_f32Length = NEVER_SECONDS;
    pTimer->m_u32TimeSource = u32TimeSource;
    return pTimer;
}

void BM_UpdateIdleEventList(benchmark::State& state)
{
    CEventList list;
    for (int i = 0; i < IDLE_EVENTS; ++i)
    {
        CEEndEventList* pEvent = new CEEndEventList;
        pEvent->m_pStartTrigger = MakeTimer(TIME_SOURCE_APP);
        pEvent->m_pEndTrigger = MakeTimer(TIME_SOURCE_GAME);
        pEvent->m_pOwner = &list;
        list.m_Events.push_back(pEvent);
    }
    g_FrameDelta = 1.0f / 60.0f;
    g_Game.m_f32GameDelta = 1.0f / 60.0f;

    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state)
    {
        list.Update();
    }
    CheckNoAllocations(state, allocationsBefore);
    if (list.m_bFinished)
    {
        state.SkipWithError("an idle event fired");
    }
    state.SetItemsProcessed(state.iterations() * IDLE_EVENTS);
}
BENCHMARK(BM_UpdateIdleEventList)->Unit(benchmark::kMicrosecond);
} // namespace

// Advancing an event list of 1,000 idle events (each waiting on a start timer
// and polling an end timer, as scripted events mostly do) must cost under
// 20 microseconds a frame and allocate nothing.
#include "FrameCounters.h"
#include "events/TimedEvents.h"

#include "app/Game.h"
#include "core/FrameTimer.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int IDLE_EVENTS = 1000;
// Far beyond any run of the benchmark, so no event ever fires.
constexpr f32 NEVER_SECONDS = 1.0e9f;

void BM_UpdateIdleEventList(benchmark::State& state)
{
    CEventList list;
    AddTimedEvents(list, IDLE_EVENTS, NEVER_SECONDS, 0.0f, NEVER_SECONDS);
    g_FrameDelta = 1.0f / 60.0f;
    g_Game.m_f32GameDelta = 1.0f / 60.0f;

    const CFrameCounters counters;
    for (auto _ : state)
    {
        list.Update();
    }
    counters.Report(state);
    if (list.m_bFinished)
    {
        state.SkipWithError("an idle event fired");
    }
    state.SetItemsProcessed(state.iterations() * IDLE_EVENTS);
}
BENCHMARK(BM_UpdateIdleEventList)->Unit(benchmark::kMicrosecond);
} // namespace

// Advancing an event list of 1,000 idle events (each waiting on a start timer
// and polling an end timer, as scripted events mostly do) must cost under
// 20 microseconds a frame and allocate nothing. A level's list of 1,000
// events waiting on the player's place (a position to reach, a pit to fall
// into) must cost within twice that, and allocate nothing either.
#include "FrameCounters.h"
#include "events/TimedEvents.h"

#include "core/FrameTimer.h"
#include "ui/EFallDeath.h"
#include "ui/TFallDeath.h"
#include "ui/TPlayerPos.h"
#include "world/Level.h"
#include "world/LevelObject.h"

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
    g_GameDelta = 1.0f / 60.0f;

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

// Each event starts when the player reaches a stretch far ahead and ends
// when it falls into a pit far behind: both triggers are tested in every
// frame and neither fires.
void AddPlayerPlaceEvents(CEventList& list, int nEvents)
{
    for (int i = 0; i < nEvents; ++i)
    {
        CTPlayerPos* pAhead = new CTPlayerPos;
        pAhead->m_f32Pos = 1.0e6f + static_cast<f32>(i);
        pAhead->m_f32YPos = -50.0f;
        CTFallDeath* pPit = new CTFallDeath;
        pPit->m_ExtentsA = D3DXVECTOR2(-1.0e6f, 0.0f);
        pPit->m_ExtentsB = D3DXVECTOR2(-1.0e6f + 200.0f, -500.0f);
        CEFallDeath* pEvent = new CEFallDeath;
        pEvent->m_pStartTrigger = pAhead;
        pEvent->m_pEndTrigger = pPit;
        pEvent->m_pOwner = &list;
        list.m_Events.push_back(pEvent);
    }
}

void BM_UpdatePlayerPlaceEventList(benchmark::State& state)
{
    CLevelObject player;
    player.m_PathPos = D3DXVECTOR3(500.0f, 10.0f, 0.0f);
    player.m_f32Health = 100.0f;
    g_pPlayer = &player;
    CEventList list;
    AddPlayerPlaceEvents(list, IDLE_EVENTS);

    const CFrameCounters counters;
    for (auto _ : state)
    {
        list.Update();
    }
    counters.Report(state);
    if (player.m_f32Health != 100.0f)
    {
        state.SkipWithError("a waiting event fired");
    }
    state.SetItemsProcessed(state.iterations() * IDLE_EVENTS);
    g_pPlayer = nullptr;
}
BENCHMARK(BM_UpdatePlayerPlaceEventList)->Unit(benchmark::kMicrosecond);
} // namespace

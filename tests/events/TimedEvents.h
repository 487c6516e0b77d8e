#pragma once
// Events as scripted events mostly are: each waits on a start timer on the
// "app" clock and then polls an end timer on the game clock. The list owns
// them. Starts can be spread over time, so that events start and end while
// the list runs, or put beyond any run, so that every event stays idle.

#include "events/EEndEventList.h"
#include "events/EventList.h"
#include "events/TTimer.h"

inline CTTimer* MakeTimer(f32 f32Seconds, u32 u32TimeSource)
{
    CTTimer* pTimer = new CTTimer;
    pTimer->m_f32Length = f32Seconds;
    pTimer->m_u32TimeSource = u32TimeSource;
    return pTimer;
}

// Event i starts f32FirstStart + i * f32StartStep seconds in, and ends once
// f32EndAfter seconds have passed on the game clock (its list polls the end
// timer from the first frame on).
inline void AddTimedEvents(CEventList& list, int nEvents, f32 f32FirstStart, f32 f32StartStep, f32 f32EndAfter)
{
    for (int i = 0; i < nEvents; ++i)
    {
        CEEndEventList* pEvent = new CEEndEventList;
        pEvent->m_pStartTrigger = MakeTimer(f32FirstStart + static_cast<f32>(i) * f32StartStep, TIME_SOURCE_APP);
        pEvent->m_pEndTrigger = MakeTimer(f32EndAfter, TIME_SOURCE_GAME);
        pEvent->m_pOwner = &list;
        list.m_Events.push_back(pEvent);
    }
}

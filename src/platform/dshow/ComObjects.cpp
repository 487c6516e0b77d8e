/*
 * Keeps one process-wide atomic count of CoInitialize calls, and creates the filter graph only
 * while that count is above zero.
 */
#include "platform/dshow/ComObjects.h"

#include "platform/dshow/private/FilterGraph.h"

#include <atomic>

namespace
{
std::atomic<u32> s_u32InitCount = 0;
} // namespace

HRESULT CoInitialize(LPVOID pvReserved)
{
    // Only the call that takes the count from 0 to 1 sees S_OK.
    return s_u32InitCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    // The decrement is a compare-and-swap that retries with the reloaded count, so concurrent
    // calls never push the count below zero.
    u32 u32Count = s_u32InitCount.load();
    // More calls than CoInitialize had are ignored.
    while (u32Count > 0 && !s_u32InitCount.compare_exchange_weak(u32Count, u32Count - 1))
    {
    }
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
    {
        return E_POINTER;
    }
    *ppv = nullptr;
    if (s_u32InitCount == 0)
    {
        return CO_E_NOTINITIALIZED;
    }
    if (pUnkOuter)
    {
        return CLASS_E_NOAGGREGATION;
    }
    if (!IsEqualGUID(rclsid, CLSID_FilterGraph) || !(dwClsContext & CLSCTX_INPROC))
    {
        return REGDB_E_CLASSNOTREG;
    }
    CFilterGraph* pGraph = new CFilterGraph;
    // The caller's pointer comes from QueryInterface. The Release gives up the reference from
    // creation, so a failed query leaves no graph behind.
    const HRESULT hr = pGraph->QueryInterface(riid, ppv);
    pGraph->Release();
    return hr;
}

u32 GetComInitCount()
{
    return s_u32InitCount;
}

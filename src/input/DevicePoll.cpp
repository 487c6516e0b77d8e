#include "input/DevicePoll.h"

#include "core/Log.h"

bool NeedsAcquire(HRESULT hr)
{
    return hr == DIERR_INPUTLOST || hr == DIERR_NOTACQUIRED;
}

bool PollDevice(IDirectInputDevice8A* pDID, const char* function)
{
    HRESULT hr = pDID->Poll();
    if (SUCCEEDED(hr))
    {
        return true;
    }
    if (NeedsAcquire(hr))
    {
        hr = pDID->Acquire();
        if (FAILED(hr))
        {
            g_Log.Write(function, "Error in m_pDID->Acquire( )", hr);
            return false;
        }
        hr = pDID->Poll();
    }
    if (FAILED(hr))
    {
        g_Log.Write(function, "Error in m_pDID->Poll( )", hr);
        return false;
    }
    return true;
}

bool ReleaseFailedDevice(IDirectInputDevice8A*& pDID)
{
    pDID->Release();
    pDID = nullptr;
    return false;
}

/*
 * Shared DirectInput steps for the input devices: creation with a data format and cooperative
 * level, polling with one re-acquire, and release. Each failure is logged under the caller's
 * function name.
 */
#include "input/DevicePoll.h"

#include "core/Log.h"
#include "input/Input.h"
#include "platform/win32/Window.h"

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
    // There is only one retry: a failed Acquire returns at once, and the second Poll's result is
    // judged below like the first.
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

bool CreateSystemDevice(REFGUID guid, const DIDATAFORMAT* pFormat, const SystemDeviceTexts& texts,
                        IDirectInputDevice8A*& pDID)
{
    IDirectInput8A* pDI = g_Input.GetInterface();
    // Without the input interface, the create step fails as not initialised and is logged with its
    // text.
    HRESULT hr = pDI ? pDI->CreateDevice(guid, &pDID, nullptr) : DIERR_NOTINITIALIZED;
    if (FAILED(hr))
    {
        g_Log.Write(texts.m_Function, texts.m_CreateCall, hr);
        pDID = nullptr;
        return false;
    }
    hr = pDID->SetDataFormat(pFormat);
    if (FAILED(hr))
    {
        g_Log.Write(texts.m_Function, texts.m_FormatCall, hr);
        return ReleaseFailedDevice(pDID);
    }
    // In the foreground mode, DirectInput delivers data only while the window has the focus.
    hr = pDID->SetCooperativeLevel(g_hWnd, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE);
    if (FAILED(hr))
    {
        g_Log.Write(texts.m_Function,
                    "Error in m_pDID->SetCooperativeLevel(g_hWnd, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE)", hr);
        return ReleaseFailedDevice(pDID);
    }
    return true;
}

void ReleaseDevice(IDirectInputDevice8A*& pDID)
{
    pDID->Unacquire();
    pDID->Release();
    pDID = nullptr;
}

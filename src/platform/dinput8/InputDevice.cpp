/*
 * Holds what every device shares: reference counting, the data-format and acquisition state, and
 * the checks before a state read. A device's own format must be set before Acquire succeeds.
 * Format and cooperative level can change only while the device is not acquired. Subclasses supply
 * GetDeviceState, which calls CheckStateRead first, and may add to GetCapabilities through
 * FillCapabilities. The object, property and effect calls here answer as for a device that has
 * none.
 */
#include "platform/dinput8/InputDevice.h"

#include "platform/win32/Window.h"

CInputDevice::CInputDevice(IDirectInput8A* pOwner, const DIDATAFORMAT& format, DWORD dwDevType)
    : m_pOwner(pOwner), m_Format(format), m_u32DevType(dwDevType)
{
    // Each device holds one reference on its DirectInput object and gives it up in its destructor.
    m_pOwner->AddRef();
}

CInputDevice::~CInputDevice()
{
    m_pOwner->Release();
}

ULONG CInputDevice::AddRef()
{
    return ++m_u32Refs;
}

ULONG CInputDevice::Release()
{
    const ULONG u32Refs = --m_u32Refs;
    if (u32Refs == 0)
    {
        delete this;
    }
    return u32Refs;
}

HRESULT CInputDevice::GetCapabilities(DIDEVCAPS* pCaps)
{
    if (!pCaps || pCaps->dwSize != sizeof(DIDEVCAPS))
    {
        return DIERR_INVALIDPARAM;
    }
    *pCaps = {};
    pCaps->dwSize = sizeof(DIDEVCAPS);
    pCaps->dwFlags = DIDC_ATTACHED;
    pCaps->dwDevType = m_u32DevType;
    FillCapabilities(*pCaps);
    return DI_OK;
}

HRESULT CInputDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA pfnCallback, LPVOID pContext, DWORD dwFlags)
{
    // The base lists no objects, so it succeeds without calling the callback.
    return pfnCallback ? DI_OK : DIERR_INVALIDPARAM;
}

HRESULT CInputDevice::SetProperty(REFGUID rguidProp, const DIPROPHEADER* pHeader)
{
    return DIERR_UNSUPPORTED;
}

HRESULT CInputDevice::Acquire()
{
    // SetDataFormat must succeed first.
    if (!m_bFormatSet)
    {
        return DIERR_INVALIDPARAM;
    }
    if (m_bAcquired)
    {
        // A second Acquire reports S_FALSE and changes nothing.
        return S_FALSE;
    }
    m_bAcquired = true;
    return DI_OK;
}

HRESULT CInputDevice::Unacquire()
{
    if (!m_bAcquired)
    {
        return DI_NOEFFECT;
    }
    m_bAcquired = false;
    return DI_OK;
}

HRESULT CInputDevice::SetDataFormat(const DIDATAFORMAT* pFormat)
{
    if (m_bAcquired)
    {
        return DIERR_ACQUIRED;
    }
    // Each device reads in its own format only.
    if (pFormat != &m_Format)
    {
        return DIERR_INVALIDPARAM;
    }
    m_bFormatSet = true;
    return DI_OK;
}

HRESULT CInputDevice::SetCooperativeLevel(HWND hWnd, DWORD dwFlags)
{
    if (m_bAcquired)
    {
        return DIERR_ACQUIRED;
    }
    const DWORD dwExclusivity = dwFlags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
    const DWORD dwPlace = dwFlags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
    const bool bOneOfEach = (dwExclusivity == DISCL_EXCLUSIVE || dwExclusivity == DISCL_NONEXCLUSIVE) &&
                            (dwPlace == DISCL_FOREGROUND || dwPlace == DISCL_BACKGROUND);
    // DISCL_NONEXCLUSIVE | DISCL_FOREGROUND passes. EXCLUSIVE | NONEXCLUSIVE makes dwExclusivity
    // 3, which is rejected, as is any bit outside the four flags.
    if (!bOneOfEach || (dwFlags & ~(dwExclusivity | dwPlace)) || !IsWindow(hWnd))
    {
        return DIERR_INVALIDPARAM;
    }
    // Foreground or background makes no difference: while the program has
    // no focus, every device reads released anyway.
    return DI_OK;
}

HRESULT CInputDevice::Poll()
{
    return m_bAcquired ? DI_NOEFFECT : DIERR_NOTACQUIRED;
}

HRESULT CInputDevice::CreateEffect(REFGUID rguid, const DIEFFECT* pEffect, LPDIRECTINPUTEFFECT* ppEffect,
                                   LPVOID pUnkOuter)
{
    if (ppEffect)
    {
        *ppEffect = nullptr;
    }
    return DIERR_UNSUPPORTED;
}

HRESULT CInputDevice::CheckStateRead(DWORD cbData, LPVOID pData) const
{
    if (!m_bAcquired)
    {
        return DIERR_NOTACQUIRED;
    }
    // The buffer size must equal the format's data size exactly.
    return pData && cbData == m_Format.dwDataSize ? DI_OK : DIERR_INVALIDPARAM;
}

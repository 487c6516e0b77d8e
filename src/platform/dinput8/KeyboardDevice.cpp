#include "platform/dinput8/KeyboardDevice.h"

#include "platform/win32/EventPump.h"
#include "platform/win32/InputState.h"

#include <cstring>

CKeyboardDevice::CKeyboardDevice(IDirectInput8A* pOwner) : CInputDevice(pOwner, c_dfDIKeyboard, DI8DEVTYPE_KEYBOARD)
{
}

HRESULT CKeyboardDevice::GetDeviceState(DWORD cbData, LPVOID pData)
{
    const HRESULT hr = CheckStateRead(cbData, pData);
    if (FAILED(hr))
    {
        return hr;
    }
    PumpEvents();
    std::memcpy(pData, GetInputState().GetKeys(), CInputState::NUM_KEYS);
    return DI_OK;
}

void CKeyboardDevice::FillCapabilities(DIDEVCAPS& caps) const
{
    caps.dwButtons = CInputState::NUM_KEYS;
}

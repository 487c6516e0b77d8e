/*
 * Implements the keyboard device. Once it is acquired, each state read takes the waiting
 * window-system events, then copies the shared input state's key bytes into the caller's buffer,
 * whose size CheckStateRead has matched to the keyboard format.
 */
#include "platform/dinput8/KeyboardDevice.h"

#include "platform/win32/EventPump.h"
#include "platform/win32/InputState.h"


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
    // Taking events before the copy makes the bytes show input up to this very call; a failed
    // check takes no events.
    PumpEvents();
    GetInputState().CopyDeviceKeys(static_cast<u8*>(pData));
    return DI_OK;
}

void CKeyboardDevice::FillCapabilities(DIDEVCAPS& caps) const
{
    caps.dwButtons = CInputState::NUM_KEYS;
}

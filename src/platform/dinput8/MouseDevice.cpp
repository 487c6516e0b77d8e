/*
 * Implements the mouse device on the shared input state, whose motion sums are taken and cleared
 * by each read. Acquire throws away the motion gathered before it, so the first read after
 * acquiring reports only movement since then. A read returns the three motion sums and the state's
 * eight button bytes.
 */
#include "platform/dinput8/MouseDevice.h"

#include "platform/win32/EventPump.h"
#include "platform/win32/InputState.h"

#include <cstring>

CMouseDevice::CMouseDevice(IDirectInput8A* pOwner) : CInputDevice(pOwner, c_dfDIMouse2, DI8DEVTYPE_MOUSE)
{
}

HRESULT CMouseDevice::Acquire()
{
    const HRESULT hr = CInputDevice::Acquire();
    // Only a fresh acquisition clears the motion; S_FALSE from an already acquired device leaves
    // the sums for the next read.
    if (hr == DI_OK)
    {
        PumpEvents();
        s32 s32Unused[3];
        GetInputState().TakeMouseMotion(&s32Unused[0], &s32Unused[1], &s32Unused[2]);
    }
    return hr;
}

HRESULT CMouseDevice::GetDeviceState(DWORD cbData, LPVOID pData)
{
    const HRESULT hr = CheckStateRead(cbData, pData);
    if (FAILED(hr))
    {
        return hr;
    }
    PumpEvents();
    DIMOUSESTATE2& state = *static_cast<DIMOUSESTATE2*>(pData);
    s32 s32X = 0;
    s32 s32Y = 0;
    s32 s32Z = 0;
    // Taking the sums clears them, so each read reports movement and wheel since the previous
    // take.
    GetInputState().TakeMouseMotion(&s32X, &s32Y, &s32Z);
    state.lX = s32X;
    state.lY = s32Y;
    state.lZ = s32Z;
    std::memcpy(state.rgbButtons, GetInputState().GetMouseButtons(), sizeof(state.rgbButtons));
    return DI_OK;
}

void CMouseDevice::FillCapabilities(DIDEVCAPS& caps) const
{
    caps.dwAxes = 3;
    caps.dwButtons = CInputState::NUM_MOUSE_BUTTONS;
}

#pragma once
// Layer-private: the system mouse: motion and wheel summed since the previous
// read (the wheel in 120 per notch, away from the user positive), buttons 0
// left, 1 right, 2 middle, then the extra ones.

#include "platform/dinput8/InputDevice.h"

class CMouseDevice final : public CInputDevice
{
public:
    explicit CMouseDevice(IDirectInput8A* pOwner);

    // Motion from before the device was acquired is not reported.
    HRESULT Acquire() override;
    HRESULT GetDeviceState(DWORD cbData, LPVOID pData) override;

protected:
    void FillCapabilities(DIDEVCAPS& caps) const override;
};

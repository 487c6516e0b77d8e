#pragma once
// Layer-private: the system keyboard, 256 bytes by scan code, 0x80 for a key
// that is down.

#include "platform/dinput8/InputDevice.h"

class CKeyboardDevice final : public CInputDevice
{
public:
    explicit CKeyboardDevice(IDirectInput8A* pOwner);

    HRESULT GetDeviceState(DWORD cbData, LPVOID pData) override;

protected:
    void FillCapabilities(DIDEVCAPS& caps) const override;
};

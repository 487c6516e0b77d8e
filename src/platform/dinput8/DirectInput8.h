#pragma once
// Layer-private: the DirectInput object. It holds SDL's event system, and its
// joystick and haptic systems where they start, while it lives.

#include "platform/dinput8/DInput.h"

class CDirectInput8 final : public IDirectInput8A
{
public:
    // Null when SDL's event system cannot start.
    static CDirectInput8* Create();

    CDirectInput8(const CDirectInput8&) = delete;
    CDirectInput8& operator=(const CDirectInput8&) = delete;

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* ppDevice, LPVOID pUnkOuter) override;
    HRESULT EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA pfnCallback, LPVOID pContext,
                        DWORD dwFlags) override;

private:
    explicit CDirectInput8(unsigned int uSubsystems);
    ~CDirectInput8();

    HRESULT CreateJoystick(REFGUID rguid, LPDIRECTINPUTDEVICE8A* ppDevice);

    unsigned int m_uSubsystems;
    ULONG m_u32Refs = 1;
};

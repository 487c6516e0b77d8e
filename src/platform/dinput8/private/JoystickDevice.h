#pragma once
// Layer-private: an SDL joystick as a DirectInput game controller. Its first
// four axes are X, Y, Z and Rz, each with its own range and dead zone; its
// first 32 buttons follow. Force feedback is a constant force on the
// joystick's haptic device, where SDL finds one that can play it.

#include "core/Types.h"
#include "platform/dinput8/InputDevice.h"

#include <SDL.h>

struct JoystickAxis
{
    LONG m_lMin = 0;
    LONG m_lMax = 65535;
    DWORD m_u32DeadZone = 0; // ten-thousandths of the way from the centre to either end
};

// An SDL axis value in the axis's range: 0 at the centre while the stick is
// inside the dead zone, and from there linear to the ends.
LONG ScaleAxis(Sint16 s16Value, const JoystickAxis& axis);

class CJoystickDevice final : public CInputDevice
{
public:
    static constexpr u32 MAX_AXES = 4;
    static constexpr u32 MAX_BUTTONS = 32;

    // Takes over the opened joystick.
    CJoystickDevice(IDirectInput8A* pOwner, SDL_Joystick* pJoystick, DWORD dwDevType);

    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA pfnCallback, LPVOID pContext, DWORD dwFlags) override;
    HRESULT SetProperty(REFGUID rguidProp, const DIPROPHEADER* pHeader) override;
    HRESULT Poll() override;
    HRESULT GetDeviceState(DWORD cbData, LPVOID pData) override;
    HRESULT CreateEffect(REFGUID rguid, const DIEFFECT* pEffect, LPDIRECTINPUTEFFECT* ppEffect,
                         LPVOID pUnkOuter) override;

protected:
    void FillCapabilities(DIDEVCAPS& caps) const override;

private:
    ~CJoystickDevice() override;

    void OpenHaptic();
    // The axis a property addresses, or null.
    JoystickAxis* FindAxis(const DIPROPHEADER& header);
    void ReadAxes(DIJOYSTATE& state, bool bLive) const;

    SDL_Joystick* m_pJoystick;
    SDL_Haptic* m_pHaptic = nullptr;
    u32 m_u32Axes;
    u32 m_u32Buttons;
    JoystickAxis m_Axes[MAX_AXES];
};

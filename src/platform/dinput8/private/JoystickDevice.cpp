/*
 * Presents an SDL joystick as a DirectInput game controller with up to four axes and 32 buttons,
 * where each axis has its own range and dead zone. Properties change only while the device is not
 * acquired. GetDeviceState pumps events before reading SDL, then scales each axis through
 * ScaleAxis using the settings in m_Axes. The haptic object is opened once at construction and
 * kept only if it can play constant forces, which is what the capabilities and CreateEffect test.
 */
#include "platform/dinput8/private/JoystickDevice.h"

#include "platform/dinput8/private/ConstantForceEffect.h"
#include "platform/win32/EventPump.h"
#include "platform/win32/InputState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace
{
// Dead zones are in ten-thousandths, so this value is the whole half-range.
constexpr DWORD DEAD_ZONE_FULL = 10000;
constexpr DWORD POV_CENTRED = 0xFFFFFFFFu;

struct AxisObject
{
    const GUID* m_pType;
    DWORD m_u32Offset;
    const char* m_pName;
};

// Indexed by axis number: entry i names the object whose DIJOYSTATE field AxisField(i) fills and
// whose instance is i.
const AxisObject AXIS_OBJECTS[CJoystickDevice::MAX_AXES] = {
    {&GUID_XAxis, DIJOFS_X, "X Axis"},
    {&GUID_YAxis, DIJOFS_Y, "Y Axis"},
    {&GUID_ZAxis, DIJOFS_Z, "Z Axis"},
    {&GUID_RzAxis, DIJOFS_RZ, "Z Rotation"},
};

DWORD AxisType(u32 u32Axis)
{
    return DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(u32Axis);
}

LONG& AxisField(DIJOYSTATE& state, u32 u32Axis)
{
    switch (u32Axis)
    {
    case 0: return state.lX;
    case 1: return state.lY;
    case 2: return state.lZ;
    // Only 0..3 occur, since every caller is bounded by MAX_AXES; 3 maps to lRz.
    default: return state.lRz;
    }
}

HRESULT CheckHeader(const DIPROPHEADER& header, DWORD dwExpectedSize)
{
    // Both the outer size and the header size must match, so a DIPROPDWORD given where a
    // DIPROPRANGE is expected is refused.
    return header.dwSize == dwExpectedSize && header.dwHeaderSize == sizeof(DIPROPHEADER) ? DI_OK
                                                                                          : DIERR_INVALIDPARAM;
}
} // namespace

LONG ScaleAxis(Sint16 s16Value, const JoystickAxis& axis)
{
    // -32768 would fall just below -1, so it is held at -1, which keeps the two ends symmetric.
    const double dValue = std::max(-1.0, s16Value / 32767.0);
    const double dDeadZone = static_cast<double>(axis.m_u32DeadZone) / DEAD_ZONE_FULL;
    double dOut = 0.0;
    // At the full dead zone of 10000, every value stays at the centre, and this test also keeps
    // the division below from dividing by zero.
    if (std::fabs(dValue) > dDeadZone && dDeadZone < 1.0)
    {
        // Whatever lies past the dead zone is stretched over the whole half-range. With a dead
        // zone of 2000, a value of 16384 (about 0.5) gives (0.5 - 0.2) / 0.8 = 0.375.
        dOut = std::copysign((std::fabs(dValue) - dDeadZone) / (1.0 - dDeadZone), dValue);
    }
    const double dCentre = (static_cast<double>(axis.m_lMin) + axis.m_lMax) * 0.5;
    const double dHalf = (static_cast<double>(axis.m_lMax) - axis.m_lMin) * 0.5;
    // In the default 0..65535 range, the centre 32767.5 plus 0.375 * 32767.5 rounds to 45056. A
    // centred stick gives 32768, because lround rounds halves away from zero.
    return static_cast<LONG>(std::lround(dCentre + dOut * dHalf));
}

CJoystickDevice::CJoystickDevice(IDirectInput8A* pOwner, SDL_Joystick* pJoystick, DWORD dwDevType)
    : CInputDevice(pOwner, c_dfDIJoystick, dwDevType), m_pJoystick(pJoystick),
      m_u32Axes(std::min<u32>(std::max(0, SDL_JoystickNumAxes(pJoystick)), MAX_AXES)),
      m_u32Buttons(std::min<u32>(std::max(0, SDL_JoystickNumButtons(pJoystick)), MAX_BUTTONS))
{
    OpenHaptic();
}

CJoystickDevice::~CJoystickDevice()
{
    if (m_pHaptic)
    {
        // The haptic object is closed before the joystick it was opened from.
        SDL_HapticClose(m_pHaptic);
    }
    SDL_JoystickClose(m_pJoystick);
}

void CJoystickDevice::OpenHaptic()
{
    if (!SDL_WasInit(SDL_INIT_HAPTIC) || SDL_JoystickIsHaptic(m_pJoystick) != 1)
    {
        return;
    }
    m_pHaptic = SDL_HapticOpenFromJoystick(m_pJoystick);
    // A haptic device that cannot play constant forces is dropped, so a non-null m_pHaptic always
    // means a constant force is supported.
    if (m_pHaptic && !(SDL_HapticQuery(m_pHaptic) & SDL_HAPTIC_CONSTANT))
    {
        SDL_HapticClose(m_pHaptic);
        m_pHaptic = nullptr;
    }
}

void CJoystickDevice::FillCapabilities(DIDEVCAPS& caps) const
{
    caps.dwAxes = m_u32Axes;
    caps.dwButtons = m_u32Buttons;
    if (m_pHaptic)
    {
        caps.dwFlags |= DIDC_FORCEFEEDBACK;
    }
}

HRESULT CJoystickDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA pfnCallback, LPVOID pContext, DWORD dwFlags)
{
    if (!pfnCallback)
    {
        return DIERR_INVALIDPARAM;
    }
    // Only the exact value DIDFT_ALL asks for everything; otherwise the axis and button bits pick
    // the groups, with axes listed first.
    const bool bAll = dwFlags == DIDFT_ALL;
    // The same object is reused: each callback sees the fields of the current axis or button only
    // until the next one overwrites them.
    DIDEVICEOBJECTINSTANCEA object = {};
    object.dwSize = sizeof(object);
    if (bAll || (dwFlags & DIDFT_AXIS))
    {
        for (u32 i = 0; i < m_u32Axes; ++i)
        {
            object.guidType = *AXIS_OBJECTS[i].m_pType;
            object.dwOfs = AXIS_OBJECTS[i].m_u32Offset;
            object.dwType = AxisType(i);
            std::snprintf(object.tszName, sizeof(object.tszName), "%s", AXIS_OBJECTS[i].m_pName);
            // A stop from the callback ends the whole enumeration, buttons included, and still
            // returns success.
            if (pfnCallback(&object, pContext) == DIENUM_STOP)
            {
                return DI_OK;
            }
        }
    }
    if (bAll || (dwFlags & DIDFT_BUTTON))
    {
        for (u32 i = 0; i < m_u32Buttons; ++i)
        {
            object.guidType = GUID_Button;
            object.dwOfs = DIJOFS_BUTTON(i);
            object.dwType = DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(i);
            std::snprintf(object.tszName, sizeof(object.tszName), "Button %u", static_cast<unsigned>(i));
            if (pfnCallback(&object, pContext) == DIENUM_STOP)
            {
                return DI_OK;
            }
        }
    }
    return DI_OK;
}

JoystickAxis* CJoystickDevice::FindAxis(const DIPROPHEADER& header)
{
    // Only by-id addressing of an axis works. The instance is the same index that EnumObjects put
    // into AxisType, so it must be below the axis count.
    if (header.dwHow != DIPH_BYID || !(DIDFT_GETTYPE(header.dwObj) & DIDFT_AXIS))
    {
        return nullptr;
    }
    const DWORD dwInstance = DIDFT_GETINSTANCE(header.dwObj);
    return dwInstance < m_u32Axes ? &m_Axes[dwInstance] : nullptr;
}

HRESULT CJoystickDevice::SetProperty(REFGUID rguidProp, const DIPROPHEADER* pHeader)
{
    const bool bRange = IsEqualGUID(rguidProp, DIPROP_RANGE);
    if (!bRange && !IsEqualGUID(rguidProp, DIPROP_DEADZONE))
    {
        return DIERR_UNSUPPORTED;
    }
    // The property's GUID is checked first, so an unknown property reports unsupported even when
    // its header is bad.
    if (!pHeader || FAILED(CheckHeader(*pHeader, bRange ? sizeof(DIPROPRANGE) : sizeof(DIPROPDWORD))))
    {
        return DIERR_INVALIDPARAM;
    }
    if (IsAcquired())
    {
        return DIERR_ACQUIRED;
    }
    // The whole device means every axis.
    JoystickAxis* pFirst = m_Axes;
    JoystickAxis* pLast = m_Axes + m_u32Axes;
    // Only DIPH_DEVICE with object 0 covers every axis. A by-id request for a missing axis reports
    // not found, and any other addressing reports unsupported.
    if (pHeader->dwHow != DIPH_DEVICE || pHeader->dwObj != 0)
    {
        pFirst = FindAxis(*pHeader);
        if (!pFirst)
        {
            return pHeader->dwHow == DIPH_BYID ? DIERR_OBJECTNOTFOUND : DIERR_UNSUPPORTED;
        }
        pLast = pFirst + 1;
    }

    if (bRange)
    {
        const DIPROPRANGE& range = *reinterpret_cast<const DIPROPRANGE*>(pHeader);
        // An empty or reversed range is refused, because ScaleAxis needs a positive half-width.
        if (range.lMin >= range.lMax)
        {
            return DIERR_INVALIDPARAM;
        }
        std::for_each(pFirst, pLast, [&range](JoystickAxis& axis) {
            axis.m_lMin = range.lMin;
            axis.m_lMax = range.lMax;
        });
        return DI_OK;
    }
    const DIPROPDWORD& deadZone = *reinterpret_cast<const DIPROPDWORD*>(pHeader);
    // Dead zones run from 0 to 10000, and anything larger is refused.
    if (deadZone.dwData > DEAD_ZONE_FULL)
    {
        return DIERR_INVALIDPARAM;
    }
    std::for_each(pFirst, pLast, [&deadZone](JoystickAxis& axis) { axis.m_u32DeadZone = deadZone.dwData; });
    return DI_OK;
}

HRESULT CJoystickDevice::Poll()
{
    // Reading happens in GetDeviceState; this only reports whether the device is acquired.
    return IsAcquired() ? DI_OK : DIERR_NOTACQUIRED;
}

void CJoystickDevice::ReadAxes(DIJOYSTATE& state, bool bLive) const
{
    for (u32 i = 0; i < m_u32Axes; ++i)
    {
        // Without focus, every axis reads as a centred stick, which ScaleAxis maps to the middle
        // of its range rather than to 0.
        const Sint16 s16Value = bLive ? SDL_JoystickGetAxis(m_pJoystick, static_cast<int>(i)) : 0;
        AxisField(state, i) = ScaleAxis(s16Value, m_Axes[i]);
    }
}

HRESULT CJoystickDevice::GetDeviceState(DWORD cbData, LPVOID pData)
{
    const HRESULT hr = CheckStateRead(cbData, pData);
    if (FAILED(hr))
    {
        return hr;
    }
    // The pump updates SDL's joysticks as it takes the events.
    PumpEvents();
    DIJOYSTATE& state = *static_cast<DIJOYSTATE*>(pData);
    // The whole structure is zeroed, so unused axes and buttons past m_u32Buttons read 0, and
    // every POV hat then reads centred.
    std::memset(&state, 0, sizeof(state));
    std::fill(std::begin(state.rgdwPOV), std::end(state.rgdwPOV), POV_CENTRED);
    // Without focus, the buttons also stay up.
    const bool bLive = GetInputState().IsFocused();
    ReadAxes(state, bLive);
    for (u32 i = 0; bLive && i < m_u32Buttons; ++i)
    {
        state.rgbButtons[i] = SDL_JoystickGetButton(m_pJoystick, static_cast<int>(i)) ? CInputState::DOWN : 0;
    }
    return DI_OK;
}

HRESULT CJoystickDevice::CreateEffect(REFGUID rguid, const DIEFFECT* pEffect, LPDIRECTINPUTEFFECT* ppEffect,
                                      LPVOID pUnkOuter)
{
    if (!ppEffect)
    {
        return DIERR_INVALIDPARAM;
    }
    *ppEffect = nullptr;
    if (!IsEqualGUID(rguid, GUID_ConstantForce) || !m_pHaptic)
    {
        return DIERR_UNSUPPORTED;
    }
    ConstantForce force;
    if (!pEffect || !ReadConstantForce(*pEffect, &force))
    {
        return DIERR_INVALIDPARAM;
    }
    SDL_HapticEffect effect = ToSdlConstantEffect(force);
    // A negative id means SDL could not make the effect, and nothing is created.
    const int nEffect = SDL_HapticNewEffect(m_pHaptic, &effect);
    if (nEffect < 0)
    {
        return DIERR_GENERIC;
    }
    *ppEffect = new CConstantForceEffect(this, m_pHaptic, nEffect, force);
    return DI_OK;
}

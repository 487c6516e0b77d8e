#pragma once
// The DirectInput 8 subset the game uses: the system keyboard and mouse, the
// attached game controllers and a constant force on them.
//
// The keyboard and mouse read the layer's input state, which the window
// system's events keep (see platform/win32/Messages.h): keys by scan code of
// their position, mouse motion and wheel summed since the previous read.
// Every state read first takes the waiting events, so a read sees the input
// of this moment (the system is asked at most once a millisecond) even when
// no message was taken in between. Game controllers
// are SDL joysticks: the first four axes are X, Y, Z and Rz, buttons come
// after them, up to 32. While the program's windows have no focus, every
// device reads as released: nothing can stay held behind the user's back.
//
// The interfaces are reference counted; a device keeps the DirectInput object
// alive, and an effect its device.

#include "platform/win32/WinTypes.h"

#include <cstddef>


constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

// Results.
constexpr HRESULT DI_OK = S_OK;
constexpr HRESULT DI_NOEFFECT = S_FALSE;
constexpr HRESULT DI_PROPNOEFFECT = S_FALSE;
constexpr HRESULT DIERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DIERR_NOINTERFACE = E_NOINTERFACE;
constexpr HRESULT DIERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DIERR_GENERIC = E_FAIL;
constexpr HRESULT DIERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT DIERR_NOTINITIALIZED = static_cast<HRESULT>(0x80070015u);
constexpr HRESULT DIERR_OBJECTNOTFOUND = static_cast<HRESULT>(0x80070002u);
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
constexpr HRESULT DIERR_ACQUIRED = static_cast<HRESULT>(0x800700AAu);
constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = static_cast<HRESULT>(0x8007047Eu);

// Enumeration.
constexpr BOOL DIENUM_STOP = FALSE;
constexpr BOOL DIENUM_CONTINUE = TRUE;
constexpr DWORD DI8DEVCLASS_GAMECTRL = 4;
constexpr DWORD DIEDFL_ATTACHEDONLY = 0x00000001u;
constexpr DWORD DI8DEVTYPE_KEYBOARD = 0x13;
constexpr DWORD DI8DEVTYPE_MOUSE = 0x12;
constexpr DWORD DI8DEVTYPE_JOYSTICK = 0x14;
constexpr DWORD DI8DEVTYPE_GAMEPAD = 0x15;

// Cooperative levels.
constexpr DWORD DISCL_EXCLUSIVE = 0x00000001u;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x00000002u;
constexpr DWORD DISCL_FOREGROUND = 0x00000004u;
constexpr DWORD DISCL_BACKGROUND = 0x00000008u;

// Device objects: the type in the low byte, the instance number above it.
constexpr DWORD DIDFT_ALL = 0x00000000u;
constexpr DWORD DIDFT_RELAXIS = 0x00000001u;
constexpr DWORD DIDFT_ABSAXIS = 0x00000002u;
constexpr DWORD DIDFT_AXIS = DIDFT_RELAXIS | DIDFT_ABSAXIS;
constexpr DWORD DIDFT_PSHBUTTON = 0x00000004u;
constexpr DWORD DIDFT_TGLBUTTON = 0x00000008u;
constexpr DWORD DIDFT_BUTTON = DIDFT_PSHBUTTON | DIDFT_TGLBUTTON;
constexpr DWORD DIDFT_MAKEINSTANCE(DWORD n)
{
    return (n & 0xFFFFu) << 8;
}
constexpr DWORD DIDFT_GETINSTANCE(DWORD type)
{
    return (type >> 8) & 0xFFFFu;
}
constexpr DWORD DIDFT_GETTYPE(DWORD type)
{
    return type & 0xFFu;
}

// Device capabilities.
constexpr DWORD DIDC_ATTACHED = 0x00000001u;
constexpr DWORD DIDC_FORCEFEEDBACK = 0x00000100u;

// Property addressing.
constexpr DWORD DIPH_DEVICE = 0;
constexpr DWORD DIPH_BYOFFSET = 1;
constexpr DWORD DIPH_BYID = 2;

// Effects.
constexpr DWORD DI_FFNOMINALMAX = 10000;
constexpr DWORD DI_SECONDS = 1000000;
constexpr DWORD DIEB_NOTRIGGER = 0xFFFFFFFFu;
constexpr DWORD DIEFF_OBJECTIDS = 0x00000001u;
constexpr DWORD DIEFF_OBJECTOFFSETS = 0x00000002u;
constexpr DWORD DIEFF_CARTESIAN = 0x00000010u;
constexpr DWORD DIEFF_POLAR = 0x00000020u;
constexpr DWORD DIEFF_SPHERICAL = 0x00000040u;
constexpr DWORD DIEP_DURATION = 0x00000001u;
constexpr DWORD DIEP_GAIN = 0x00000004u;

struct DIDEVICEINSTANCEA
{
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    char tszInstanceName[MAX_PATH];
    char tszProductName[MAX_PATH];
};
typedef const DIDEVICEINSTANCEA* LPCDIDEVICEINSTANCEA;

struct DIDEVICEOBJECTINSTANCEA
{
    DWORD dwSize;
    GUID guidType;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
    char tszName[MAX_PATH];
};
typedef const DIDEVICEOBJECTINSTANCEA* LPCDIDEVICEOBJECTINSTANCEA;

typedef BOOL (*LPDIENUMDEVICESCALLBACKA)(LPCDIDEVICEINSTANCEA pDeviceInstance, LPVOID pContext);
typedef BOOL (*LPDIENUMDEVICEOBJECTSCALLBACKA)(LPCDIDEVICEOBJECTINSTANCEA pObjectInstance, LPVOID pContext);

struct DIDEVCAPS
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDevType;
    DWORD dwAxes;
    DWORD dwButtons;
    DWORD dwPOVs;
    DWORD dwFFSamplePeriod;
    DWORD dwFFMinTimeResolution;
    DWORD dwFirmwareRevision;
    DWORD dwHardwareRevision;
    DWORD dwFFDriverVersion;
};

struct DIPROPHEADER
{
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;
    DWORD dwHow;
};

struct DIPROPRANGE
{
    DIPROPHEADER diph;
    LONG lMin;
    LONG lMax;
};

struct DIPROPDWORD
{
    DIPROPHEADER diph;
    DWORD dwData;
};

// The formats a device's state can be read in: only their sizes matter here.
struct DIDATAFORMAT
{
    DWORD dwSize;
    DWORD dwObjSize;
    DWORD dwFlags;
    DWORD dwDataSize;
    DWORD dwNumObjs;
    const void* rgodf;
};

struct DIMOUSESTATE2
{
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[8];
};

struct DIJOYSTATE
{
    LONG lX;
    LONG lY;
    LONG lZ;
    LONG lRx;
    LONG lRy;
    LONG lRz;
    LONG rglSlider[2];
    DWORD rgdwPOV[4];
    BYTE rgbButtons[32];
};

constexpr DWORD DIJOFS_X = offsetof(DIJOYSTATE, lX);
constexpr DWORD DIJOFS_Y = offsetof(DIJOYSTATE, lY);
constexpr DWORD DIJOFS_Z = offsetof(DIJOYSTATE, lZ);
constexpr DWORD DIJOFS_RZ = offsetof(DIJOYSTATE, lRz);
constexpr DWORD DIJOFS_BUTTON(DWORD n)
{
    return static_cast<DWORD>(offsetof(DIJOYSTATE, rgbButtons)) + n;
}

struct DIENVELOPE
{
    DWORD dwSize;
    DWORD dwAttackLevel;
    DWORD dwAttackTime;
    DWORD dwFadeLevel;
    DWORD dwFadeTime;
};

struct DICONSTANTFORCE
{
    LONG lMagnitude;
};

struct DIEFFECT
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDuration; // microseconds, 0xFFFFFFFF for no end
    DWORD dwSamplePeriod;
    DWORD dwGain; // 0 .. DI_FFNOMINALMAX
    DWORD dwTriggerButton;
    DWORD dwTriggerRepeatInterval;
    DWORD cAxes;
    DWORD* rgdwAxes;
    LONG* rglDirection;
    DIENVELOPE* lpEnvelope;
    DWORD cbTypeSpecificParams;
    LPVOID lpvTypeSpecificParams;
    DWORD dwStartDelay;
};

// Devices and interfaces.
extern const GUID IID_IDirectInput8A;
inline const GUID& IID_IDirectInput8 = IID_IDirectInput8A;
extern const GUID GUID_SysKeyboard;
extern const GUID GUID_SysMouse;
extern const GUID GUID_XAxis;
extern const GUID GUID_YAxis;
extern const GUID GUID_ZAxis;
extern const GUID GUID_RzAxis;
extern const GUID GUID_Button;
extern const GUID GUID_ConstantForce;
// Properties.
extern const GUID DIPROP_RANGE;
extern const GUID DIPROP_DEADZONE;
// Data formats: 256 key bytes, DIMOUSESTATE2, DIJOYSTATE.
extern const DIDATAFORMAT c_dfDIKeyboard;
extern const DIDATAFORMAT c_dfDIMouse2;
extern const DIDATAFORMAT c_dfDIJoystick;

class IDirectInputEffect
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // DIEP_DURATION and DIEP_GAIN; other parameters cannot be changed.
    virtual HRESULT SetParameters(const DIEFFECT* pEffect, DWORD dwFlags) = 0;
    virtual HRESULT Start(DWORD dwIterations, DWORD dwFlags) = 0;
    virtual HRESULT Stop() = 0;

protected:
    ~IDirectInputEffect() = default;
};
typedef IDirectInputEffect* LPDIRECTINPUTEFFECT;

class IDirectInputDevice8A
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT GetCapabilities(DIDEVCAPS* pCaps) = 0;
    // Axes (X, Y, Z, Rz in that order) and then buttons, as DIDFT_ALL,
    // DIDFT_AXIS or DIDFT_BUTTON ask.
    virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA pfnCallback, LPVOID pContext, DWORD dwFlags) = 0;
    // DIPROP_RANGE and DIPROP_DEADZONE of an axis by its type (DIPH_BYID) or
    // of every axis (DIPH_DEVICE). Axes start with the range 0 .. 65535 and
    // no dead zone; a dead zone is in ten-thousandths of the range.
    virtual HRESULT SetProperty(REFGUID rguidProp, const DIPROPHEADER* pHeader) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT GetDeviceState(DWORD cbData, LPVOID pData) = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* pFormat) = 0;
    // The window must be a live window; the flags one of each pair.
    virtual HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwFlags) = 0;
    virtual HRESULT Poll() = 0;
    // GUID_ConstantForce on a device with force feedback: DIERR_UNSUPPORTED
    // on any other.
    virtual HRESULT CreateEffect(REFGUID rguid, const DIEFFECT* pEffect, LPDIRECTINPUTEFFECT* ppEffect,
                                 LPVOID pUnkOuter) = 0;

protected:
    ~IDirectInputDevice8A() = default;
};
typedef IDirectInputDevice8A* LPDIRECTINPUTDEVICE8A;

class IDirectInput8A
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // GUID_SysKeyboard, GUID_SysMouse, or the guidInstance of an enumerated
    // game controller.
    virtual HRESULT CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* ppDevice, LPVOID pUnkOuter) = 0;
    // DI8DEVCLASS_GAMECTRL: the attached game controllers in SDL's order.
    virtual HRESULT EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA pfnCallback, LPVOID pContext,
                                DWORD dwFlags) = 0;

protected:
    ~IDirectInput8A() = default;
};
typedef IDirectInput8A* LPDIRECTINPUT8A;

// Starts SDL's joystick and haptic systems for the life of the object.
HRESULT DirectInput8Create(HINSTANCE hInstance, DWORD dwVersion, REFIID riidInterface, LPVOID* ppvOut,
                           LPVOID pUnkOuter);

/*
 * Implements the DirectInput object on top of SDL. Creation starts SDL's event system, and the
 * joystick and haptic systems where they can start; the destructor stops exactly those.
 * CreateDevice hands out the keyboard and mouse for their fixed GUIDs and opens a joystick for any
 * other GUID that carries an SDL instance id. EnumDevices describes each attached joystick with
 * that same kind of instance GUID, so an enumerated guidInstance can be passed straight back to
 * CreateDevice. The object starts with one reference, and every device adds another.
 */
#include "platform/dinput8/DirectInput8.h"

#include "platform/dinput8/KeyboardDevice.h"
#include "platform/dinput8/MouseDevice.h"
#include "platform/dinput8/private/Guids.h"
#include "platform/dinput8/private/JoystickDevice.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace
{
DWORD DeviceType(int nDeviceIndex)
{
    // SDL's controller mapping decides: a mapped device reports as a gamepad, any other as a
    // joystick.
    return SDL_IsGameController(nDeviceIndex) ? DI8DEVTYPE_GAMEPAD : DI8DEVTYPE_JOYSTICK;
}

void CopyName(char (&target)[MAX_PATH], const char* name)
{
    // snprintf truncates to MAX_PATH and always terminates the string; a null name becomes an
    // empty one.
    std::snprintf(target, sizeof(target), "%s", name ? name : "");
}

DIDEVICEINSTANCEA DescribeJoystick(int nDeviceIndex)
{
    DIDEVICEINSTANCEA instance = {};
    instance.dwSize = sizeof(instance);
    // The instance GUID carries SDL's instance id, which stays with the device while it is
    // attached, unlike the index i.
    instance.guidInstance = MakeJoystickInstanceGuid(SDL_JoystickGetDeviceInstanceID(nDeviceIndex));
    const SDL_JoystickGUID product = SDL_JoystickGetDeviceGUID(nDeviceIndex);
    static_assert(sizeof(product.data) == sizeof(GUID));
    // The product GUID is SDL's 16-byte joystick GUID copied byte for byte; the assert ties the
    // two sizes together.
    std::memcpy(&instance.guidProduct, product.data, sizeof(GUID));
    instance.dwDevType = DeviceType(nDeviceIndex);
    const char* name = SDL_JoystickNameForIndex(nDeviceIndex);
    CopyName(instance.tszInstanceName, name);
    CopyName(instance.tszProductName, name);
    return instance;
}
} // namespace

CDirectInput8* CDirectInput8::Create()
{
    // Our windows decide what the game sees while they have no focus; SDL
    // must keep the joysticks' state current meanwhile.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Without events nothing works: Create returns null, and DirectInput8Create turns that into
    // DIERR_GENERIC.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
    {
        return nullptr;
    }
    // Records only the systems that started, so the destructor quits those and no others.
    unsigned int uSubsystems = SDL_INIT_EVENTS;
    // Without joysticks or force feedback the keyboard and mouse still work.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0)
    {
        uSubsystems |= SDL_INIT_JOYSTICK;
        // Force feedback is tried only once joysticks have started.
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0)
        {
            uSubsystems |= SDL_INIT_HAPTIC;
        }
    }
    return new CDirectInput8(uSubsystems);
}

CDirectInput8::CDirectInput8(unsigned int uSubsystems) : m_uSubsystems(uSubsystems)
{
}

CDirectInput8::~CDirectInput8()
{
    SDL_QuitSubSystem(m_uSubsystems);
}

ULONG CDirectInput8::AddRef()
{
    return ++m_u32Refs;
}

ULONG CDirectInput8::Release()
{
    // The last Release deletes the object. Because devices hold references, the SDL systems
    // outlive every device.
    const ULONG u32Refs = --m_u32Refs;
    if (u32Refs == 0)
    {
        delete this;
    }
    return u32Refs;
}

HRESULT CDirectInput8::CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* ppDevice, LPVOID pUnkOuter)
{
    if (!ppDevice)
    {
        return DIERR_INVALIDPARAM;
    }
    *ppDevice = nullptr;
    // Keyboard and mouse GUIDs are checked first; any other GUID is taken as a joystick instance
    // GUID.
    if (IsEqualGUID(rguid, GUID_SysKeyboard))
    {
        *ppDevice = new CKeyboardDevice(this);
        return DI_OK;
    }
    if (IsEqualGUID(rguid, GUID_SysMouse))
    {
        *ppDevice = new CMouseDevice(this);
        return DI_OK;
    }
    return CreateJoystick(rguid, ppDevice);
}

HRESULT CDirectInput8::CreateJoystick(REFGUID rguid, LPDIRECTINPUTDEVICE8A* ppDevice)
{
    SDL_JoystickID instanceId = 0;
    // Without the joystick system, or for a GUID that holds no instance id, there is no such
    // device.
    if (!(m_uSubsystems & SDL_INIT_JOYSTICK) || !ReadJoystickInstanceGuid(rguid, &instanceId))
    {
        return DIERR_DEVICENOTREG;
    }
    // Device indices shift as controllers come and go, so the index is looked up again by instance
    // id. A controller that has gone gives DIERR_DEVICENOTREG.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
    {
        if (SDL_JoystickGetDeviceInstanceID(i) != instanceId)
        {
            continue;
        }
        SDL_Joystick* pJoystick = SDL_JoystickOpen(i);
        if (!pJoystick)
        {
            return DIERR_GENERIC;
        }
        *ppDevice = new CJoystickDevice(this, pJoystick, DeviceType(i));
        return DI_OK;
    }
    return DIERR_DEVICENOTREG;
}

HRESULT CDirectInput8::EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA pfnCallback, LPVOID pContext,
                                   DWORD dwFlags)
{
    // Only the game controller class is served; dwFlags goes unused, since only attached
    // controllers are listed anyway.
    if (dwDevType != DI8DEVCLASS_GAMECTRL || !pfnCallback)
    {
        return DIERR_INVALIDPARAM;
    }
    if (!(m_uSubsystems & SDL_INIT_JOYSTICK))
    {
        // Without the joystick system the enumeration succeeds and lists nothing.
        return DI_OK;
    }
    // The count is taken once: a callback that opens a device must not
    // change what is enumerated.
    const int nCount = SDL_NumJoysticks();
    for (int i = 0; i < nCount; ++i)
    {
        const DIDEVICEINSTANCEA instance = DescribeJoystick(i);
        if (pfnCallback(&instance, pContext) == DIENUM_STOP)
        {
            break;
        }
    }
    return DI_OK;
}

HRESULT DirectInput8Create(HINSTANCE hInstance, DWORD dwVersion, REFIID riidInterface, LPVOID* ppvOut,
                           LPVOID pUnkOuter)
{
    if (!ppvOut)
    {
        return DIERR_INVALIDPARAM;
    }
    *ppvOut = nullptr;
    // Only exactly version 0x0800 is accepted.
    if (dwVersion != DIRECTINPUT_VERSION)
    {
        return DIERR_OLDDIRECTINPUTVERSION;
    }
    if (!IsEqualGUID(riidInterface, IID_IDirectInput8A))
    {
        return DIERR_NOINTERFACE;
    }
    CDirectInput8* pDirectInput = CDirectInput8::Create();
    if (!pDirectInput)
    {
        return DIERR_GENERIC;
    }
    *ppvOut = static_cast<IDirectInput8A*>(pDirectInput);
    return DI_OK;
}

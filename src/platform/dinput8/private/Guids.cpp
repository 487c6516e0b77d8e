/*
 * Defines the layer's GUIDs and the data formats of keyboard, mouse and joystick, and packs SDL
 * joystick instance ids into instance GUIDs. Each fixed GUID gets a distinct number in its first
 * word, so no two collide. A joystick GUID keeps the name bytes of MakeGuid but replaces its first
 * three words with the id and a mark. Reading one back rebuilds the GUID from its first word and
 * compares the whole thing.
 */
#include "platform/dinput8/private/Guids.h"

namespace
{
// Our own identifiers: each spells what it names in its last eight bytes.
constexpr GUID MakeGuid(DWORD u32Number, const char (&name)[9])
{
    // The parameter type accepts only eight characters plus the terminator, and name[8], the
    // terminator, is left out.
    return GUID{0x44490000u | u32Number, 0x0008, 0x0000,
                {static_cast<BYTE>(name[0]), static_cast<BYTE>(name[1]), static_cast<BYTE>(name[2]),
                 static_cast<BYTE>(name[3]), static_cast<BYTE>(name[4]), static_cast<BYTE>(name[5]),
                 static_cast<BYTE>(name[6]), static_cast<BYTE>(name[7])}};
}

constexpr DWORD JOYSTICK_MARK = 0x4A4F0000u; // "JO" in the second and third word
} // namespace

const GUID IID_IDirectInput8A = MakeGuid(1, "dinput8a");
const GUID GUID_SysKeyboard = MakeGuid(2, "keyboard");
const GUID GUID_SysMouse = MakeGuid(3, "sysmouse");
const GUID GUID_XAxis = MakeGuid(4, "x-axis  ");
const GUID GUID_YAxis = MakeGuid(5, "y-axis  ");
const GUID GUID_ZAxis = MakeGuid(6, "z-axis  ");
const GUID GUID_RzAxis = MakeGuid(7, "rz-axis ");
const GUID GUID_Button = MakeGuid(8, "button  ");
const GUID GUID_ConstantForce = MakeGuid(9, "constant");
const GUID DIPROP_RANGE = MakeGuid(10, "range   ");
const GUID DIPROP_DEADZONE = MakeGuid(11, "deadzone");

// Each format carries only its total data size and no object list: 256 bytes for the keyboard, and
// one state structure for the mouse and the joystick.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 0, 0, 256, 0, nullptr};
const DIDATAFORMAT c_dfDIMouse2 = {sizeof(DIDATAFORMAT), 0, 0, sizeof(DIMOUSESTATE2), 0, nullptr};
const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIDATAFORMAT), 0, 0, sizeof(DIJOYSTATE), 0, nullptr};

GUID MakeJoystickInstanceGuid(SDL_JoystickID instanceId)
{
    GUID guid = MakeGuid(0, "joystick");
    guid.Data1 = static_cast<DWORD>(instanceId);
    guid.Data2 = static_cast<WORD>(JOYSTICK_MARK >> 16);
    guid.Data3 = static_cast<WORD>(JOYSTICK_MARK & 0xFFFFu);
    return guid;
}

bool ReadJoystickInstanceGuid(const GUID& guid, SDL_JoystickID* pInstanceId)
{
    // Only the first word is taken from the input, so any GUID whose other words or last eight
    // bytes differ from a joystick GUID fails the comparison.
    const GUID expected = MakeJoystickInstanceGuid(static_cast<SDL_JoystickID>(guid.Data1));
    if (!IsEqualGUID(guid, expected))
    {
        return false;
    }
    *pInstanceId = static_cast<SDL_JoystickID>(guid.Data1);
    return true;
}

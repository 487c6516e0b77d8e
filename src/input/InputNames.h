#pragma once
// The words for inputs: the names stored in "config.ini" and shown in the
// menus, in three lists by device. Built once by InitInputNames; names
// compare exactly (case and all).

#include "core/Types.h"

#include <string>
#include <vector>

struct InputName
{
    std::string m_Name;
    u8 m_u8Index;
};

// A row of the key-name table: a key's name and its DirectInput scan code.
struct KeyName
{
    const char* m_pName;
    u8 m_u8Code;
};

constexpr u32 NUM_KEY_NAMES = 99;
extern const KeyName g_KeyNameTable[NUM_KEY_NAMES];

extern std::vector<InputName> g_KeyboardNames;
extern std::vector<InputName> g_MouseNames;
extern std::vector<InputName> g_JoystickNames;

// Builds the three lists (mouse, joystick, keyboard) on the first call only.
void InitInputNames();

// The name of an input code, by its device byte: 0x100 keyboard, 0x200
// mouse, above that joystick; null below 0x100 or when the list has no entry
// for the low byte.
const std::string* GetInputName(u16 u16Code);

// The index byte of the first entry, in the keyboard, mouse and joystick
// lists in that order, whose name is exactly the given one; 0 when none is.
u8 GetInputCode(const std::string& name);

// As GetInputCode, telling a name that no list holds apart from the ones
// whose index is 0.
bool FindInputCode(const std::string& name, u8* pIndex);

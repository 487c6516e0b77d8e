/*
 * Turns input codes into words and back through three name lists, one per device. InitInputNames
 * fills the mouse, joystick and keyboard lists once. GetInputName picks a list by the code's
 * device byte and scans it for the low byte. FindInputCode and GetInputCode scan the lists by
 * exact name, keyboard first, then mouse, then joystick. Until InitInputNames has run, every list
 * is empty and every lookup fails.
 */
#include "input/InputNames.h"

#include "input/Joystick.h"
#include "input/Mouse.h"

#include <cstdio>

// The rows are copied in order into g_KeyboardNames. The first, "UNSET", carries code 0, so
// GetInputCode returns the same 0 for it as for an unknown name.
const KeyName g_KeyNameTable[NUM_KEY_NAMES] = {
    {"UNSET", 0x00},    {"~", 0x29},          {"1", 0x02},           {"2", 0x03},          {"3", 0x04},
    {"4", 0x05},        {"5", 0x06},          {"6", 0x07},           {"7", 0x08},          {"8", 0x09},
    {"9", 0x0A},        {"0", 0x0B},          {"-", 0x0C},           {"=", 0x0D},          {"TAB", 0x0F},
    {"q", 0x10},        {"w", 0x11},          {"e", 0x12},           {"r", 0x13},          {"t", 0x14},
    {"y", 0x15},        {"u", 0x16},          {"i", 0x17},           {"o", 0x18},          {"p", 0x19},
    {"[", 0x1A},        {"]", 0x1B},          {"\\", 0x2B},          {"a", 0x1E},          {"s", 0x1F},
    {"d", 0x20},        {"f", 0x21},          {"g", 0x22},           {"h", 0x23},          {"j", 0x24},
    {"k", 0x25},        {"l", 0x26},          {";", 0x27},           {"'", 0x28},          {"ENTER", 0x1C},
    {"LSHIFT", 0x2A},   {"z", 0x2C},          {"x", 0x2D},           {"c", 0x2E},          {"v", 0x2F},
    {"b", 0x30},        {"n", 0x31},          {"m", 0x32},           {",", 0x33},          {".", 0x34},
    {"/", 0x35},        {"RSHIFT", 0x36},     {"LCONTROL", 0x1D},    {"LALT", 0x38},       {"SPACE", 0x39},
    {"RCONTROL", 0x9D}, {"RALT", 0xB8},       {"ESCAPE", 0x01},      {"INSERT", 0xD2},     {"DELETE", 0xD3},
    {"HOME", 0xC7},     {"END", 0xCF},        {"PGUP", 0xC9},        {"PGDN", 0xD1},       {"UP", 0xC8},
    {"DOWN", 0xD0},     {"LEFT", 0xCB},       {"RIGHT", 0xCD},       {"KP_0", 0x52},       {"KP_1", 0x4F},
    {"KP_2", 0x50},     {"KP_3", 0x51},       {"KP_4", 0x4B},        {"KP_5", 0x4C},       {"KP_6", 0x4D},
    {"KP_7", 0x47},     {"KP_8", 0x48},       {"KP_9", 0x49},        {"KP_DECIMAL", 0x53}, {"KP_MINUS", 0x4A},
    {"KP_PLUS", 0x4E},  {"KP_DIVIDE", 0xB5},  {"KP_MULTIPLY", 0x37}, {"KP_ENTER", 0x9C},   {"F1", 0x3B},
    {"F2", 0x3C},       {"F3", 0x3D},         {"F4", 0x3E},          {"F5", 0x3F},         {"F6", 0x40},
    {"F7", 0x41},       {"F8", 0x42},         {"F9", 0x43},          {"F10", 0x44},        {"F11", 0x57},
    {"F12", 0x58},      {"F13", 0x64},        {"F14", 0x65},         {"F15", 0x66},
};

std::vector<InputName> g_KeyboardNames;
std::vector<InputName> g_MouseNames;
std::vector<InputName> g_JoystickNames;

namespace
{
// Writes the prefix and the index into 32 bytes and cuts off anything longer; ("Joystick Button ",
// 31) gives "Joystick Button 31", which is 18 characters.
std::string Numbered(const char* prefix, u32 u32Index)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%s%i", prefix, static_cast<int>(u32Index));
    return text;
}

// Ten entries that follow the mouse's state-byte layout: buttons 0 to 7 under their own index,
// then the wheel pseudo-buttons 8 and 9.
void BuildMouseNames()
{
    g_MouseNames.clear();
    for (u32 i = 0; i < NUM_MOUSE_BUTTONS; ++i)
    {
        g_MouseNames.push_back({Numbered("Mouse Button ", i), static_cast<u8>(i)});
    }
    g_MouseNames.push_back({"Mouse Wheel Up", MOUSE_WHEEL_UP});
    g_MouseNames.push_back({"Mouse Wheel Down", MOUSE_WHEEL_DOWN});
}

// Thirty-six entries that follow the joystick's state bytes: buttons 0 to 31, then the stick
// directions 32 to 35.
void BuildJoystickNames()
{
    g_JoystickNames.clear();
    for (u32 i = 0; i < NUM_JOYSTICK_BUTTONS; ++i)
    {
        g_JoystickNames.push_back({Numbered("Joystick Button ", i), static_cast<u8>(i)});
    }
    g_JoystickNames.push_back({"Joystick Right", JOYSTICK_RIGHT});
    g_JoystickNames.push_back({"Joystick Left", JOYSTICK_LEFT});
    g_JoystickNames.push_back({"Joystick Down", JOYSTICK_DOWN});
    g_JoystickNames.push_back({"Joystick Up", JOYSTICK_UP});
}

void BuildKeyboardNames()
{
    g_KeyboardNames.clear();
    for (const KeyName& key : g_KeyNameTable)
    {
        g_KeyboardNames.push_back({key.m_pName, key.m_u8Code});
    }
}

// Only the high byte counts. 0 means no device, 0x100 is the keyboard, 0x200 the mouse, and every
// other value from 0x300 up gets the joystick list; for example 0x0209 picks the mouse list, where
// 9 is "Mouse Wheel Down".
const std::vector<InputName>* ListOfDevice(u16 u16Code)
{
    const u16 u16Device = u16Code & 0xFF00u;
    if (u16Device < 0x100)
    {
        return nullptr;
    }
    if (u16Device == 0x100)
    {
        return &g_KeyboardNames;
    }
    return u16Device == 0x200 ? &g_MouseNames : &g_JoystickNames;
}

// Stops at the first exact, case-sensitive match. *pIndex is written only on a match and is left
// as it was otherwise.
bool FindInList(const std::vector<InputName>& list, const std::string& name, u8* pIndex)
{
    for (const InputName& entry : list)
    {
        if (entry.m_Name == name)
        {
            *pIndex = entry.m_u8Index;
            return true;
        }
    }
    return false;
}
} // namespace

void InitInputNames()
{
    // The flag is set only after all three lists are built, and nothing rebuilds them later, so
    // the pointers GetInputName returns stay valid.
    static bool s_bBuilt = false;
    if (s_bBuilt)
    {
        return;
    }
    BuildMouseNames();
    BuildJoystickNames();
    BuildKeyboardNames();
    s_bBuilt = true;
}

const std::string* GetInputName(u16 u16Code)
{
    const std::vector<InputName>* pList = ListOfDevice(u16Code);
    if (!pList)
    {
        return nullptr;
    }
    // An index the list does not hold, such as 0x0250 on the mouse, gives null.
    const u8 u8Index = static_cast<u8>(u16Code & 0xFFu);
    for (const InputName& entry : *pList)
    {
        if (entry.m_u8Index == u8Index)
        {
            return &entry.m_Name;
        }
    }
    return nullptr;
}

bool FindInputCode(const std::string& name, u8* pIndex)
{
    // Only the index byte comes back, not the device, and the first list to match wins; "Mouse
    // Button 0", "Joystick Button 0" and "UNSET" all give 0.
    return FindInList(g_KeyboardNames, name, pIndex) || FindInList(g_MouseNames, name, pIndex) ||
           FindInList(g_JoystickNames, name, pIndex);
}

u8 GetInputCode(const std::string& name)
{
    u8 u8Index = 0;
    return FindInputCode(name, &u8Index) ? u8Index : 0;
}

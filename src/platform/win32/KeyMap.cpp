/*
 * Maps SDL scan codes to set-1 scan codes and virtual keys through one constant table, indexed at
 * compile time. KEY_TABLE lists each SDL scan code once; backslash and the non-US hash share scan
 * code 0x2B. KeyIndex turns the table into an array of row numbers by SDL scan code, with -1 for
 * keys not in the table. LookUpKey range-checks the code, reads the row and copies the entry out.
 * VirtualKeyForKeycode then lets letters and digits follow the layout's key code, while every
 * other key keeps the table's virtual key.
 */
#include "platform/win32/KeyMap.h"

#include "platform/win32/VirtualKeys.h"

#include <SDL.h>

#include <array>

namespace
{
// Narrows a virtual-key constant to the byte the table stores.
constexpr u8 VK(WPARAM vk)
{
    return static_cast<u8>(vk);
}

// Function keys by number counted from VK_F1; VK_F(10) is VK_F1 + 9, the value the pump treats as
// a system key.
constexpr u8 VK_F(int n)
{
    return static_cast<u8>(VK_F1 + (n - 1));
}

// Keypad digits by number counted from VK_NUMPAD0, so VK_KP(0) through VK_KP(9) cover the ten
// digit keys.
constexpr u8 VK_KP(int n)
{
    return static_cast<u8>(VK_NUMPAD0 + n);
}

// Every key the layer reports, by position. The scan codes are those of a PC
// keyboard in set 1, with 0x80 added for the keys sent with the E0 prefix.
constexpr KeyMapping KEY_TABLE[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, VK(VK_ESCAPE)},
    {SDL_SCANCODE_1, 0x02, '1'},
    {SDL_SCANCODE_2, 0x03, '2'},
    {SDL_SCANCODE_3, 0x04, '3'},
    {SDL_SCANCODE_4, 0x05, '4'},
    {SDL_SCANCODE_5, 0x06, '5'},
    {SDL_SCANCODE_6, 0x07, '6'},
    {SDL_SCANCODE_7, 0x08, '7'},
    {SDL_SCANCODE_8, 0x09, '8'},
    {SDL_SCANCODE_9, 0x0A, '9'},
    {SDL_SCANCODE_0, 0x0B, '0'},
    {SDL_SCANCODE_MINUS, 0x0C, VK(VK_OEM_MINUS)},
    {SDL_SCANCODE_EQUALS, 0x0D, VK(VK_OEM_PLUS)},
    {SDL_SCANCODE_BACKSPACE, 0x0E, VK(VK_BACK)},
    {SDL_SCANCODE_TAB, 0x0F, VK(VK_TAB)},
    {SDL_SCANCODE_Q, 0x10, 'Q'},
    {SDL_SCANCODE_W, 0x11, 'W'},
    {SDL_SCANCODE_E, 0x12, 'E'},
    {SDL_SCANCODE_R, 0x13, 'R'},
    {SDL_SCANCODE_T, 0x14, 'T'},
    {SDL_SCANCODE_Y, 0x15, 'Y'},
    {SDL_SCANCODE_U, 0x16, 'U'},
    {SDL_SCANCODE_I, 0x17, 'I'},
    {SDL_SCANCODE_O, 0x18, 'O'},
    {SDL_SCANCODE_P, 0x19, 'P'},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, VK(VK_OEM_4)},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, VK(VK_OEM_6)},
    {SDL_SCANCODE_RETURN, 0x1C, VK(VK_RETURN)},
    {SDL_SCANCODE_LCTRL, 0x1D, VK(VK_CONTROL)},
    {SDL_SCANCODE_A, 0x1E, 'A'},
    {SDL_SCANCODE_S, 0x1F, 'S'},
    {SDL_SCANCODE_D, 0x20, 'D'},
    {SDL_SCANCODE_F, 0x21, 'F'},
    {SDL_SCANCODE_G, 0x22, 'G'},
    {SDL_SCANCODE_H, 0x23, 'H'},
    {SDL_SCANCODE_J, 0x24, 'J'},
    {SDL_SCANCODE_K, 0x25, 'K'},
    {SDL_SCANCODE_L, 0x26, 'L'},
    {SDL_SCANCODE_SEMICOLON, 0x27, VK(VK_OEM_1)},
    {SDL_SCANCODE_APOSTROPHE, 0x28, VK(VK_OEM_7)},
    {SDL_SCANCODE_GRAVE, 0x29, VK(VK_OEM_3)},
    {SDL_SCANCODE_LSHIFT, 0x2A, VK(VK_SHIFT)},
    {SDL_SCANCODE_BACKSLASH, 0x2B, VK(VK_OEM_5)},
    {SDL_SCANCODE_NONUSHASH, 0x2B, VK(VK_OEM_5)},
    {SDL_SCANCODE_Z, 0x2C, 'Z'},
    {SDL_SCANCODE_X, 0x2D, 'X'},
    {SDL_SCANCODE_C, 0x2E, 'C'},
    {SDL_SCANCODE_V, 0x2F, 'V'},
    {SDL_SCANCODE_B, 0x30, 'B'},
    {SDL_SCANCODE_N, 0x31, 'N'},
    {SDL_SCANCODE_M, 0x32, 'M'},
    {SDL_SCANCODE_COMMA, 0x33, VK(VK_OEM_COMMA)},
    {SDL_SCANCODE_PERIOD, 0x34, VK(VK_OEM_PERIOD)},
    {SDL_SCANCODE_SLASH, 0x35, VK(VK_OEM_2)},
    {SDL_SCANCODE_RSHIFT, 0x36, VK(VK_SHIFT)},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, VK(VK_MULTIPLY)},
    {SDL_SCANCODE_LALT, 0x38, VK(VK_MENU)},
    {SDL_SCANCODE_SPACE, 0x39, VK(VK_SPACE)},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, VK(VK_CAPITAL)},
    {SDL_SCANCODE_F1, 0x3B, VK_F(1)},
    {SDL_SCANCODE_F2, 0x3C, VK_F(2)},
    {SDL_SCANCODE_F3, 0x3D, VK_F(3)},
    {SDL_SCANCODE_F4, 0x3E, VK_F(4)},
    {SDL_SCANCODE_F5, 0x3F, VK_F(5)},
    {SDL_SCANCODE_F6, 0x40, VK_F(6)},
    {SDL_SCANCODE_F7, 0x41, VK_F(7)},
    {SDL_SCANCODE_F8, 0x42, VK_F(8)},
    {SDL_SCANCODE_F9, 0x43, VK_F(9)},
    {SDL_SCANCODE_F10, 0x44, VK_F(10)},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, VK(VK_NUMLOCK)},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, VK(VK_SCROLL)},
    {SDL_SCANCODE_KP_7, 0x47, VK_KP(7)},
    {SDL_SCANCODE_KP_8, 0x48, VK_KP(8)},
    {SDL_SCANCODE_KP_9, 0x49, VK_KP(9)},
    {SDL_SCANCODE_KP_MINUS, 0x4A, VK(VK_SUBTRACT)},
    {SDL_SCANCODE_KP_4, 0x4B, VK_KP(4)},
    {SDL_SCANCODE_KP_5, 0x4C, VK_KP(5)},
    {SDL_SCANCODE_KP_6, 0x4D, VK_KP(6)},
    {SDL_SCANCODE_KP_PLUS, 0x4E, VK(VK_ADD)},
    {SDL_SCANCODE_KP_1, 0x4F, VK_KP(1)},
    {SDL_SCANCODE_KP_2, 0x50, VK_KP(2)},
    {SDL_SCANCODE_KP_3, 0x51, VK_KP(3)},
    {SDL_SCANCODE_KP_0, 0x52, VK_KP(0)},
    {SDL_SCANCODE_KP_PERIOD, 0x53, VK(VK_DECIMAL)},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, VK(VK_OEM_102)},
    {SDL_SCANCODE_F11, 0x57, VK_F(11)},
    {SDL_SCANCODE_F12, 0x58, VK_F(12)},
    {SDL_SCANCODE_F13, 0x64, VK_F(13)},
    {SDL_SCANCODE_F14, 0x65, VK_F(14)},
    {SDL_SCANCODE_F15, 0x66, VK_F(15)},
    {SDL_SCANCODE_KP_EQUALS, 0x8D, VK(VK_OEM_PLUS)},
    {SDL_SCANCODE_KP_ENTER, 0x9C, VK(VK_RETURN)},
    {SDL_SCANCODE_RCTRL, 0x9D, VK(VK_CONTROL)},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5, VK(VK_DIVIDE)},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7, VK(VK_SNAPSHOT)},
    {SDL_SCANCODE_RALT, 0xB8, VK(VK_MENU)},
    {SDL_SCANCODE_PAUSE, 0xC5, VK(VK_PAUSE)},
    {SDL_SCANCODE_HOME, 0xC7, VK(VK_HOME)},
    {SDL_SCANCODE_UP, 0xC8, VK(VK_UP)},
    {SDL_SCANCODE_PAGEUP, 0xC9, VK(VK_PRIOR)},
    {SDL_SCANCODE_LEFT, 0xCB, VK(VK_LEFT)},
    {SDL_SCANCODE_RIGHT, 0xCD, VK(VK_RIGHT)},
    {SDL_SCANCODE_END, 0xCF, VK(VK_END)},
    {SDL_SCANCODE_DOWN, 0xD0, VK(VK_DOWN)},
    {SDL_SCANCODE_PAGEDOWN, 0xD1, VK(VK_NEXT)},
    {SDL_SCANCODE_INSERT, 0xD2, VK(VK_INSERT)},
    {SDL_SCANCODE_DELETE, 0xD3, VK(VK_DELETE)},
    {SDL_SCANCODE_LGUI, 0xDB, VK(VK_LWIN)},
    {SDL_SCANCODE_RGUI, 0xDC, VK(VK_RWIN)},
    {SDL_SCANCODE_APPLICATION, 0xDD, VK(VK_APPS)},
};

// The table by SDL scan code, built once: a key event costs one load.
struct KeyIndex
{
    // Row in KEY_TABLE for each SDL scan code, or -1; an s16 holds any row index of a table this
    // short.
    std::array<s16, SDL_NUM_SCANCODES> m_s16Row;

    // Runs at compile time: fills every slot with -1, then writes each entry's row in table order,
    // so if two entries named the same SDL scan code the later row would win.
    constexpr KeyIndex() : m_s16Row()
    {
        m_s16Row.fill(-1);
        for (std::size_t i = 0; i < std::size(KEY_TABLE); ++i)
        {
            m_s16Row[static_cast<std::size_t>(KEY_TABLE[i].m_nSdlScancode)] = static_cast<s16>(i);
        }
    }
};

// Constant-initialised, so lookups made during other units' static initialisation already see the
// full index.
constexpr KeyIndex KEY_INDEX;
} // namespace

// Rejects negative and out-of-range codes before indexing, then copies the whole entry; pMapping
// is left untouched when the result is false. Example: SDL_SCANCODE_RALT finds its row and gives
// scan code 0xB8, which is 0x38 plus the extended 0x80, and VK_MENU.
bool LookUpKey(int nSdlScancode, KeyMapping* pMapping)
{
    if (nSdlScancode < 0 || nSdlScancode >= SDL_NUM_SCANCODES)
    {
        return false;
    }
    const s16 s16Row = KEY_INDEX.m_s16Row[static_cast<std::size_t>(nSdlScancode)];
    if (s16Row < 0)
    {
        return false;
    }
    *pMapping = KEY_TABLE[s16Row];
    return true;
}

// SDL key codes for letters are lower-case ASCII, so 'q' becomes 'Q'; digits pass through
// unchanged because their ASCII value equals their virtual key. Keypad keys have key codes of
// their own and so keep their VK_NUMPAD values. Example: if the layout puts 'a' at the Q position,
// that key reports scan code 0x10 with virtual key 'A'.
u8 VirtualKeyForKeycode(int nSdlKeycode, u8 u8MappedVirtualKey)
{
    if (nSdlKeycode >= 'a' && nSdlKeycode <= 'z')
    {
        return static_cast<u8>(nSdlKeycode - 'a' + 'A');
    }
    if (nSdlKeycode >= '0' && nSdlKeycode <= '9')
    {
        return static_cast<u8>(nSdlKeycode);
    }
    return u8MappedVirtualKey;
}

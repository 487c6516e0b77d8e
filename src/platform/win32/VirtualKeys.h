#pragma once
// Virtual-key codes: the wParam of the key messages. Letters and digits are
// their upper-case ASCII codes ('A'..'Z', '0'..'9') and have no names here.

#include "platform/win32/WinTypes.h"

constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12; // Alt
constexpr WPARAM VK_PAUSE = 0x13;
constexpr WPARAM VK_CAPITAL = 0x14;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_PRIOR = 0x21; // Page Up
constexpr WPARAM VK_NEXT = 0x22;  // Page Down
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_SNAPSHOT = 0x2C; // Print Screen
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_LWIN = 0x5B;
constexpr WPARAM VK_RWIN = 0x5C;
constexpr WPARAM VK_APPS = 0x5D;
constexpr WPARAM VK_NUMPAD0 = 0x60; // VK_NUMPAD1..9 follow in order
constexpr WPARAM VK_MULTIPLY = 0x6A;
constexpr WPARAM VK_ADD = 0x6B;
constexpr WPARAM VK_SUBTRACT = 0x6D;
constexpr WPARAM VK_DECIMAL = 0x6E;
constexpr WPARAM VK_DIVIDE = 0x6F;
constexpr WPARAM VK_F1 = 0x70; // VK_F2..VK_F24 follow in order
constexpr WPARAM VK_NUMLOCK = 0x90;
constexpr WPARAM VK_SCROLL = 0x91;
constexpr WPARAM VK_OEM_1 = 0xBA;      // ';' on a US keyboard
constexpr WPARAM VK_OEM_PLUS = 0xBB;   // '='
constexpr WPARAM VK_OEM_COMMA = 0xBC;  // ','
constexpr WPARAM VK_OEM_MINUS = 0xBD;  // '-'
constexpr WPARAM VK_OEM_PERIOD = 0xBE; // '.'
constexpr WPARAM VK_OEM_2 = 0xBF;      // '/'
constexpr WPARAM VK_OEM_3 = 0xC0;      // '`'
constexpr WPARAM VK_OEM_4 = 0xDB;      // '['
constexpr WPARAM VK_OEM_5 = 0xDC;      // '\'
constexpr WPARAM VK_OEM_6 = 0xDD;      // ']'
constexpr WPARAM VK_OEM_7 = 0xDE;      // '''
constexpr WPARAM VK_OEM_102 = 0xE2;    // the extra key beside the left Shift

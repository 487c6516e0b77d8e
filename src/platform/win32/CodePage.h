#pragma once
// Conversion between the system's narrow code page and wide strings. Here the
// narrow code page is UTF-8 and wchar_t holds one code point (32 bits).
//
// Both functions follow the Win32 call shapes: an input length of -1 means
// the input is NUL-terminated and the NUL is converted and counted too; an
// output size of 0 asks for the size needed and writes nothing. The result is
// the number of units written (or needed), or 0 on failure: an unknown code
// page, a null or empty input, a negative size, or an output too small (it
// may then hold a partial result).
//
// Malformed input never fails: each invalid UTF-8 sequence decodes to U+FFFD,
// and each wide value that is no Unicode scalar value (a surrogate, or beyond
// U+10FFFF) encodes as U+FFFD.

#include "platform/win32/WinTypes.h"

constexpr UINT CP_ACP = 0;

// Accepted for the call shape; text is converted as it stands, without
// composing or decomposing characters.
constexpr DWORD MB_PRECOMPOSED = 0x00000001u;
constexpr DWORD WC_COMPOSITECHECK = 0x00000200u;

int MultiByteToWideChar(UINT codePage, DWORD dwFlags, const char* lpMultiByteStr, int cbMultiByte,
                        wchar_t* lpWideCharStr, int cchWideChar);

// lpDefaultChar and lpUsedDefaultChar are accepted for the call shape and not
// used: UTF-8 encodes every scalar value, and others become U+FFFD.
int WideCharToMultiByte(UINT codePage, DWORD dwFlags, const wchar_t* lpWideCharStr, int cchWideChar,
                        char* lpMultiByteStr, int cbMultiByte, const char* lpDefaultChar,
                        BOOL* lpUsedDefaultChar);

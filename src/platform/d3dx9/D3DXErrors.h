#pragma once
// Result codes of the kit that more than one of its parts returns.

#include "platform/win32/WinTypes.h"

// Data the kit cannot use: bytes that are no image it can read (or a
// damaged one), a parameter an effect does not have or has of another type.
constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

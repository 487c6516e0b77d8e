#pragma once
// The reader of text ".x" files: the header "xof 0303txt 0032" and its kin
// (versions 03.02 and 03.03, 32- or 64-bit floats), then the data objects
// this game's meshes use. Templates declared in the file are skipped with
// their declarations, and so is any data object of a kind the reader does
// not take. Binary and compressed files are refused.
//
// Every count is checked against what follows it and every index against
// what it indexes; a file that breaks either is refused whole, with the line
// of the fault in the message.

#include "core/Types.h"
#include "platform/d3dx9/XFileData.h"
#include "platform/win32/WinTypes.h"

#include <cstddef>
#include <string>

// The file is not a ".x" file, or not a text one.
constexpr HRESULT D3DXFERR_BADFILETYPE = static_cast<HRESULT>(0x88760385u);
// A ".x" file of a format version other than 3.2 or 3.3.
constexpr HRESULT D3DXFERR_BADFILEVERSION = static_cast<HRESULT>(0x88760386u);
// A float size other than 32 or 64 bits.
constexpr HRESULT D3DXFERR_BADFILEFLOATSIZE = static_cast<HRESULT>(0x88760387u);
// A text ".x" file whose contents cannot be read.
constexpr HRESULT D3DXFERR_PARSEERROR = static_cast<HRESULT>(0x88760388u);

// Reads the file into data; on failure data is left incomplete and pError,
// when given, says why.
HRESULT ParseXFile(const void* pBytes, size_t size, XFileData& data, std::string* pError);

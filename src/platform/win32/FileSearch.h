#pragma once
// Listing a folder by a name pattern, as FindFirstFileA and FindNextFileA do.
// The folder goes through the path resolver, so it is found in any case and
// with either separator. The pattern (the last component) takes '*' and '?'
// and matches ignoring ASCII case, as the file system of the game's design
// does. Names come sorted (ignoring case, then byte for byte), so that a
// listing is the same on every machine; "." and ".." come with the rest.

#include "platform/win32/WinTypes.h"

constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010u;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080u;

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

struct WIN32_FIND_DATAA
{
    DWORD dwFileAttributes;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    char cFileName[MAX_PATH];
};

// The first entry of the folder that matches, and a search handle for the
// rest; INVALID_HANDLE_VALUE when the folder does not exist or nothing
// matches.
HANDLE FindFirstFileA(const char* lpFileName, WIN32_FIND_DATAA* lpFindFileData);
// The next entry; FALSE when there is none left.
BOOL FindNextFileA(HANDLE hFindFile, WIN32_FIND_DATAA* lpFindFileData);
BOOL FindClose(HANDLE hFindFile);

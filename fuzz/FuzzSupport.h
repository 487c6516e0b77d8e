#pragma once
// What the fuzz targets share: FatalError turned into an exception so that a
// fatal input ends one run instead of the fuzzer, and a scratch folder.

#include "core/FatalError.h"
#include "platform/win32/PathResolver.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

struct FuzzFatal
{
};

inline void ThrowFatal(const char*)
{
    throw FuzzFatal();
}

inline std::string& FuzzFolder()
{
    static std::string s_Folder;
    return s_Folder;
}

inline void RemoveFuzzFolder()
{
    std::error_code error;
    std::filesystem::remove_all(FuzzFolder(), error);
}

// Makes a private working folder once per process and enters it; it is
// removed when the process exits.
inline void EnterFuzzFolder()
{
    static bool s_bEntered = false;
    if (s_bEntered)
    {
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz.XXXXXX").string();
    if (mkdtemp(pattern.data()))
    {
        std::filesystem::current_path(pattern);
        FuzzFolder() = pattern;
        std::atexit(RemoveFuzzFolder);
        FlushPathCache();
    }
    SetFatalErrorHandler(ThrowFatal);
    s_bEntered = true;
}

// False when the file could not be written whole.
inline bool WriteFuzzFile(const char* name, const unsigned char* pData, size_t size)
{
    FILE* pFile = std::fopen(name, "wb");
    if (!pFile)
    {
        return false;
    }
    const bool bWritten = std::fwrite(pData, 1, size, pFile) == size;
    return std::fclose(pFile) == 0 && bWritten;
}

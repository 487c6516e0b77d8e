#pragma once
// What the fuzz targets share: FatalError turned into an exception so that a
// fatal input ends one run instead of the fuzzer, and a scratch folder.

#include "core/FatalError.h"

#include <cstdio>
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

// Makes a private working folder once per process and enters it.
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
    }
    SetFatalErrorHandler(ThrowFatal);
    s_bEntered = true;
}

inline void WriteFuzzFile(const char* name, const unsigned char* pData, size_t size)
{
    FILE* pFile = std::fopen(name, "wb");
    if (pFile)
    {
        std::fwrite(pData, 1, size, pFile);
        std::fclose(pFile);
    }
}

#pragma once
// What the fuzz targets share: FatalError turned into an exception so that a
// fatal input ends one run instead of the fuzzer, and a scratch folder.

#include "core/FatalError.h"
#include "platform/win32/PathResolver.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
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

// Where the working folder goes: in memory when the system offers it. Every
// input is written to a file, and on a disk file system a file truncated and
// written again is flushed to the disk when it is closed, which made the
// targets that read files wait on the disk for most of their time.
inline std::filesystem::path FuzzFolderRoot()
{
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0)
    {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

// The fuzzer reads its arguments after LLVMFuzzerInitialize, from the
// current folder, which is then the working folder: corpus folders and files
// named relative to where the target was started are made absolute, and crash
// inputs go to where it was started unless asked otherwise.
inline void AnchorFuzzerArguments(int* pArgc, char*** pArgv)
{
    static std::vector<std::string> s_Arguments;
    static std::vector<char*> s_Pointers;
    const std::filesystem::path start = std::filesystem::current_path();
    bool bArtifactPlace = false;
    for (int i = 0; i < *pArgc; ++i)
    {
        std::string argument = (*pArgv)[i];
        if (i > 0 && !argument.empty() && argument[0] != '-')
        {
            argument = (start / argument).string();
        }
        bArtifactPlace |= argument.rfind("-artifact_prefix=", 0) == 0 || argument.rfind("-exact_artifact_path=", 0) == 0;
        s_Arguments.push_back(argument);
    }
    if (!bArtifactPlace)
    {
        s_Arguments.push_back("-artifact_prefix=" + start.string() + "/");
    }
    for (std::string& argument : s_Arguments)
    {
        s_Pointers.push_back(argument.data());
    }
    s_Pointers.push_back(nullptr);
    *pArgc = static_cast<int>(s_Arguments.size());
    *pArgv = s_Pointers.data();
}

// Makes a private working folder and enters it, once per process, from
// LLVMFuzzerInitialize; it is removed when the process exits. Fatal errors
// then end one run instead of the fuzzer.
inline void EnterFuzzFolder(int* pArgc, char*** pArgv)
{
    AnchorFuzzerArguments(pArgc, pArgv);
    std::string pattern = (FuzzFolderRoot() / "fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()))
    {
        std::filesystem::current_path(pattern);
        FuzzFolder() = pattern;
        std::atexit(RemoveFuzzFolder);
        FlushPathCache();
    }
    SetFatalErrorHandler(ThrowFatal);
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

// Feeds arbitrary bytes to the archive reader as "Graphics.zip": opening it
// and reading every entry of its directory must either work or end through
// FatalError, and never touch memory outside what it read.

#include "core/FatalError.h"
#include "core/PackedFile.h"
#include "platform/win32/PathResolver.h"

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
struct FatalErrorThrown
{
};

// FatalError would end the fuzzer; the input is rejected instead.
void ThrowFatalError(const char*)
{
    throw FatalErrorThrown();
}

std::filesystem::path g_WorkFolder;

void RemoveWorkFolder()
{
    std::error_code error;
    std::filesystem::remove_all(g_WorkFolder, error);
}

// A folder of this process's own, made the working directory once, so that
// the archive and its (absent) loose folder are found relative to it.
bool EnterWorkFolder()
{
    std::error_code error;
    g_WorkFolder = std::filesystem::temp_directory_path(error) / ("fuzz_archive_" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_WorkFolder, error);
    std::filesystem::current_path(g_WorkFolder, error);
    if (error)
    {
        return false;
    }
    std::atexit(RemoveWorkFolder);
    FlushPathCache();
    SetFatalErrorHandler(ThrowFatalError);
    return true;
}

bool WriteArchive(const uint8_t* pData, size_t size)
{
    FILE* pFile = std::fopen("Graphics.zip", "wb");
    if (!pFile)
    {
        return false;
    }
    const bool bWritten = std::fwrite(pData, 1, size, pFile) == size;
    return std::fclose(pFile) == 0 && bWritten;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    static const bool s_bReady = EnterWorkFolder();
    if (!s_bReady || !WriteArchive(pData, size))
    {
        return 0;
    }

    CPackedFile pack;
    try
    {
        pack.Open("Graphics.zip");
        std::vector<std::string> names;
        for (const auto& entry : pack.GetEntries())
        {
            names.push_back(entry.first);
        }
        for (const std::string& name : names)
        {
            const u32 u32Size = pack.GetFileSize(name);
            char* pBytes = pack.GetFile(name);
            if (u32Size > 0)
            {
                // Touches both ends, so that a short array shows up.
                volatile char first = pBytes[0];
                volatile char last = pBytes[u32Size - 1];
                (void)first;
                (void)last;
            }
            delete[] pBytes;
        }
    }
    catch (const FatalErrorThrown&)
    {
    }
    return 0;
}

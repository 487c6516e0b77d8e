// Feeds arbitrary bytes to the archive reader as "Graphics.zip": opening it
// and reading every entry of its directory must either work or end through
// FatalError, and never touch memory outside what it read.

#include "FuzzSupport.h"

#include "core/PackedFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    EnterFuzzFolder(pArgc, pArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    if (!WriteFuzzFile("Graphics.zip", pData, size))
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
    catch (const FuzzFatal&)
    {
    }
    return 0;
}

// Any bytes as a wave file: the chunk walk must stay inside them, and what it
// reports must lie inside them too.
#include "sound/RiffWave.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    if (size > 0xFFFFFFFFu)
    {
        return 0;
    }
    RiffWaveChunks chunks;
    if (!FindRiffWaveChunks(pData, static_cast<u32>(size), chunks))
    {
        return 0;
    }
    const uint8_t* pEnd = pData + size;
    if (chunks.m_pFormat < pData || chunks.m_pFormat + chunks.m_u32FormatSize > pEnd || chunks.m_pData < pData ||
        chunks.m_pData + chunks.m_u32DataSize > pEnd || chunks.m_u32FormatSize < 16)
    {
        std::abort();
    }
    // Touch what was reported, so that a wrong range shows under ASan.
    volatile u32 u32Sum = ReadLittleEndian16(chunks.m_pFormat);
    for (u32 i = 0; i < chunks.m_u32DataSize; ++i)
    {
        u32Sum = u32Sum + chunks.m_pData[i];
    }
    return 0;
}

// Any bytes as an image file from an archive: reading the header and decoding
// the whole image must keep within the bytes, whatever they claim.
#include "platform/d3dx9/ImageDecoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    CImageHeader header;
    if (!ReadImageHeader(pData, size, &header))
    {
        return 0;
    }
    // The loader takes any size a texture can have; a run here stays small
    // so that the fuzzer spends its time on the decoding, not on memory.
    const u64 u64Pixels = static_cast<u64>(header.m_u32Width) * header.m_u32Height;
    if (u64Pixels == 0 || u64Pixels > (1u << 20))
    {
        return 0;
    }
    std::vector<u32> pixels(u64Pixels);
    DecodeImage(pData, size, header, pixels.data(), header.m_u32Width);
    return 0;
}

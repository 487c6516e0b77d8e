// Any bytes as an indexed image that a palette file recolours: the patch must
// keep within the bytes, change nothing of a file that is no PNG, leave the
// signature and the first chunk's header alone, and patching twice must give
// what patching once gave.
#include "graphics/Texture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
const u8 PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct CPalette
{
    CPalette()
    {
        for (u32 i = 0; i < sizeof(m_Bytes); ++i)
        {
            m_Bytes[i] = static_cast<u8>(i * 7);
        }
    }
    u8 m_Bytes[768];
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    static const CPalette s_Palette;
    if (size > 0xFFFFFFFFu)
    {
        return 0;
    }
    // Exactly the input's size, so that a write past the end shows.
    std::unique_ptr<u8[]> pImage(new u8[size]);
    std::memcpy(pImage.get(), pData, size);
    CTexture::ApplyPalette(pImage.get(), static_cast<u32>(size), s_Palette.m_Bytes);

    const bool bPng = size >= 8 && std::memcmp(pData, PNG_SIGNATURE, 8) == 0;
    const size_t uUntouched = bPng ? std::min<size_t>(size, 16) : size;
    if (std::memcmp(pImage.get(), pData, uUntouched) != 0)
    {
        std::abort();
    }
    std::unique_ptr<u8[]> pTwice(new u8[size]);
    std::memcpy(pTwice.get(), pImage.get(), size);
    CTexture::ApplyPalette(pTwice.get(), static_cast<u32>(size), s_Palette.m_Bytes);
    if (std::memcmp(pTwice.get(), pImage.get(), size) != 0)
    {
        std::abort();
    }
    return 0;
}

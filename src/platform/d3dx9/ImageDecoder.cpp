/*
 * Checks the pointers and row width, then hands the work to the PNG or JPEG reader. Reading a
 * header tries PNG first. Decoding picks its reader from the header's file format.
 */
#include "platform/d3dx9/ImageDecoder.h"

#include <bit>

// Both readers write each pixel as blue, green, red and alpha bytes.
static_assert(std::endian::native == std::endian::little, "A8R8G8B8 values are stored little-endian");

bool ReadImageHeader(const u8* pData, std::size_t uSize, CImageHeader* pHeader)
{
    if (!pData || !pHeader)
    {
        return false;
    }
    return ReadPngHeader(pData, uSize, pHeader) || ReadJpegHeader(pData, uSize, pHeader);
}

bool DecodeImage(const u8* pData, std::size_t uSize, const CImageHeader& header, u32* pPixels, u32 u32RowPixels)
{
    // Rows narrower than the image would make each row overlap the next.
    if (!pData || !pPixels || u32RowPixels < header.m_u32Width)
    {
        return false;
    }
    return header.m_FileFormat == D3DXIFF_PNG ? DecodePng(pData, uSize, header, pPixels, u32RowPixels)
                                              : DecodeJpeg(pData, uSize, header, pPixels, u32RowPixels);
}

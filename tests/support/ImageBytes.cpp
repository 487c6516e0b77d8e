/*
 * Builds PNG and JPEG files in memory with libpng and libjpeg. EncodePng writes a CPngPicture's
 * packed rows, with any palette, tRNS and colour chunks, into a string. RgbaPng makes such a
 * picture from ARGB pixels. PngDeclaringSize patches the header of a one-pixel PNG.
 */
#include "support/ImageBytes.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace
{
// libpng's write callback appends each block to the string given as the io pointer.
void AppendToString(png_structp png, png_bytep pData, png_size_t uSize)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(pData), uSize);
}

void NoFlush(png_structp)
{
}

// Greyscale and indexed pictures take 1 sample a pixel.
int Channels(int nColorType)
{
    switch (nColorType)
    {
    case PNG_RGB:
        return 3;
    case PNG_GREY_ALPHA:
        return 2;
    case PNG_RGBA:
        return 4;
    default:
        return 1;
    }
}
} // namespace

std::string PngDeclaringSize(u32 u32Width, u32 u32Height)
{
    std::string png = EncodePng(RgbaPng(1, 1, {0xFFFFFFFFu}));
    // The signature, then the header chunk: length, "IHDR", width, height ...
    constexpr size_t TYPE = 12;
    constexpr size_t DATA = 16;
    constexpr size_t DATA_BYTES = 13;
    for (int i = 0; i < 4; ++i)
    {
        png[DATA + i] = static_cast<char>(u32Width >> (24 - 8 * i));
        png[DATA + 4 + i] = static_cast<char>(u32Height >> (24 - 8 * i));
    }
    // The CRC covers the type and the data, 17 bytes from offset 12, and is stored right after the
    // data at offset 29.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(png.data() + TYPE), 4 + DATA_BYTES);
    for (int i = 0; i < 4; ++i)
    {
        png[DATA + DATA_BYTES + i] = static_cast<char>(crc >> (24 - 8 * i));
    }
    return png;
}

std::string EncodePng(const CPngPicture& picture)
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(picture.m_u32Height);
    // Bytes a row, rounded up: 3 RGB pixels at 8 bits give (3 × 3 × 8 + 7) / 8 = 9; 5 grey pixels
    // at 1 bit give 1.
    const size_t uRowBytes =
        (static_cast<size_t>(picture.m_u32Width) * Channels(picture.m_nColorType) * picture.m_nBitDepth + 7) / 8;
    for (u32 u32Row = 0; u32Row < picture.m_u32Height; ++u32Row)
    {
        // m_Rows must hold height × row-bytes bytes, since each row pointer points straight into
        // it.
        rows[u32Row] = const_cast<png_bytep>(picture.m_Rows.data() + u32Row * uRowBytes);
    }
    // Whole triples only; any leftover palette bytes are dropped.
    std::vector<png_color> palette(picture.m_Palette.size() / 3);
    for (size_t i = 0; i < palette.size(); ++i)
    {
        palette[i] = {picture.m_Palette[i * 3], picture.m_Palette[i * 3 + 1], picture.m_Palette[i * 3 + 2]};
    }
    png_set_write_fn(png, &bytes, AppendToString, NoFlush);
    png_set_IHDR(png, info, picture.m_u32Width, picture.m_u32Height, picture.m_nBitDepth, picture.m_nColorType,
                 picture.m_bInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (picture.m_bColourChunks)
    {
        png_set_gAMA_fixed(png, info, 45455);
        png_set_cHRM_fixed(png, info, 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000);
    }
    if (!palette.empty())
    {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    if (!picture.m_Transparency.empty())
    {
        png_color_16 colour = {};
        if (picture.m_nColorType == PNG_GREY)
        {
            // For greyscale, the first two tRNS bytes give the transparent grey, most significant
            // byte first.
            colour.gray = static_cast<png_uint_16>((picture.m_Transparency[0] << 8) | picture.m_Transparency[1]);
        }
        png_set_tRNS(png, info, picture.m_Transparency.data(), static_cast<int>(picture.m_Transparency.size()), &colour);
    }
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

CPngPicture RgbaPng(u32 u32Width, u32 u32Height, const std::vector<u32>& argb)
{
    CPngPicture picture;
    picture.m_u32Width = u32Width;
    picture.m_u32Height = u32Height;
    for (u32 u32Pixel : argb)
    {
        // 0x80FF0000 becomes the bytes FF 00 00 80: red, green, blue, then alpha.
        picture.m_Rows.insert(picture.m_Rows.end(), {static_cast<u8>(u32Pixel >> 16), static_cast<u8>(u32Pixel >> 8),
                                               static_cast<u8>(u32Pixel), static_cast<u8>(u32Pixel >> 24)});
    }
    return picture;
}

std::string EncodeJpeg(u32 u32Width, u32 u32Height, int nComponents, const std::vector<u8>& samples)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* pOut = nullptr;
    unsigned long uOutSize = 0;
    jpeg_mem_dest(&info, &pOut, &uOutSize);
    info.image_width = u32Width;
    info.image_height = u32Height;
    info.input_components = nComponents;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set first. Any count
    // other than 1 or 3 is taken as CMYK.
    info.in_color_space = nComponents == 1 ? JCS_GRAYSCALE : nComponents == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // Each scanline starts width × components bytes after the one before.
        JSAMPROW pRow = const_cast<JSAMPROW>(samples.data() + static_cast<size_t>(info.next_scanline) * u32Width *
                                                                   nComponents);
        jpeg_write_scanlines(&info, &pRow, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(pOut), uOutSize);
    // jpeg_mem_dest allocated the output with malloc, so it is freed once it has been copied into
    // the string.
    std::free(pOut);
    return bytes;
}

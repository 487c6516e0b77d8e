#pragma once
// Image files made in memory for the tests of the image loader: PNGs of any
// colour type and depth, with the chunks a test asks for, and JPEGs.

#include "core/Types.h"

#include <string>
#include <vector>

// PNG colour types, as the file stores them.
constexpr int PNG_GREY = 0;
constexpr int PNG_RGB = 2;
constexpr int PNG_INDEXED = 3;
constexpr int PNG_GREY_ALPHA = 4;
constexpr int PNG_RGBA = 6;

struct CPngPicture
{
    u32 m_u32Width = 1;
    u32 m_u32Height = 1;
    int m_nColorType = PNG_RGBA;
    int m_nBitDepth = 8;
    // The rows as the file stores them before filtering: samples packed to
    // the bit depth, 16-bit samples most significant byte first.
    std::vector<u8> m_Rows;
    std::vector<u8> m_Palette;      // red, green, blue triples
    std::vector<u8> m_Transparency; // the "tRNS" chunk's bytes; empty for none
    bool m_bInterlaced = false;
    // A "gAMA" and a "cHRM" chunk, which stand between the header and the
    // palette.
    bool m_bColourChunks = false;
};

std::string EncodePng(const CPngPicture& picture);

// A PNG of one pixel whose header declares this size (its checksum mended):
// a small file that asks for a large image.
std::string PngDeclaringSize(u32 u32Width, u32 u32Height);

// 8-bit RGBA rows from A8R8G8B8 values.
CPngPicture RgbaPng(u32 u32Width, u32 u32Height, const std::vector<u32>& argb);

// A JPEG of grey (1 component), RGB (3) or CMYK (4) samples, at quality 95.
std::string EncodeJpeg(u32 u32Width, u32 u32Height, int nComponents, const std::vector<u8>& samples);

/*
 * Reads a PNG through libpng's simplified API into a CPng. It asks libpng for 8-bit BGRA, so each
 * pixel lands as one little-endian u32 in A8R8G8B8 order.
 */
#include "support/PngFile.h"

#include <png.h>

bool ReadPng(const std::string& path, CPng* pPng)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
    {
        return false;
    }
    image.format = PNG_FORMAT_BGRA; // little-endian A8R8G8B8 values
    pPng->m_u32Width = image.width;
    pPng->m_u32Height = image.height;
    pPng->m_Argb.resize(static_cast<size_t>(image.width) * image.height);
    const bool bRead = png_image_finish_read(&image, nullptr, pPng->m_Argb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return bRead;
}

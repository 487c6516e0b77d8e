#pragma once
// The image files the graphics kit reads, PNG and JPEG, decoded into
// A8R8G8B8 pixels. The bytes come from the game's archives, so every reader
// keeps within them: damaged, truncated or unsupported files give false,
// never a read beyond the last byte.

#include "core/Types.h"
#include "platform/d3d9/D3D9Types.h"
#include "platform/d3dx9/D3DXImage.h"

#include <cstddef>

struct CImageHeader
{
    u32 m_u32Width = 0;
    u32 m_u32Height = 0;
    // How the file stores its pixels (P8 for a PNG with a palette, L8 for
    // grey, A16B16G16R16 for 16-bit colour ...).
    D3DFORMAT m_Format = D3DFMT_UNKNOWN;
    D3DXIMAGE_FILEFORMAT m_FileFormat = D3DXIFF_PNG;
    // Whether the pixels carry a transparency of their own; without it every
    // decoded pixel is opaque.
    bool m_bAlpha = false;
};

// Reads what the file says about its image. False for bytes that are no PNG
// or JPEG image the decoders can read (a JPEG in CMYK, for one).
bool ReadImageHeader(const u8* pData, std::size_t uSize, CImageHeader* pHeader);

// Decodes the whole image that ReadImageHeader described into rows of
// A8R8G8B8 pixels, top row first, u32RowPixels apart. Grey becomes equal
// red, green and blue; 16-bit channels keep their high bytes; a palette's
// transparency becomes alpha. False when anything in the file is damaged or
// missing, down to its end marker; the rows may then be partly written.
bool DecodeImage(const u8* pData, std::size_t uSize, const CImageHeader& header, u32* pPixels, u32 u32RowPixels);

// Each format's own reader, used by the two above.
bool ReadPngHeader(const u8* pData, std::size_t uSize, CImageHeader* pHeader);
bool DecodePng(const u8* pData, std::size_t uSize, const CImageHeader& header, u32* pPixels, u32 u32RowPixels);
bool ReadJpegHeader(const u8* pData, std::size_t uSize, CImageHeader* pHeader);
bool DecodeJpeg(const u8* pData, std::size_t uSize, const CImageHeader& header, u32* pPixels, u32 u32RowPixels);

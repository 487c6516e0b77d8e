// PNG files through libpng, read from memory. libpng reports errors by a
// long jump, so each function that reads sets its own landing place and
// keeps nothing with a destructor in its frame.

#include "platform/d3dx9/ImageDecoder.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace
{
struct PngSource
{
    const u8* m_pData;
    std::size_t m_uSize;
    std::size_t m_uOffset;
};

void ReadFromMemory(png_structp png, png_bytep pOut, png_size_t uCount)
{
    PngSource* pSource = static_cast<PngSource*>(png_get_io_ptr(png));
    // Compares against the bytes left instead of adding to the offset, so a huge uCount cannot
    // overflow; with 10 bytes at offset 8, a request for 4 fails.
    if (uCount > pSource->m_uSize - pSource->m_uOffset)
    {
        // png_error does not return: it calls OnError, which jumps back to the setjmp in Read, and
        // m_uOffset never passes m_uSize.
        png_error(png, "the file ends early");
    }
    std::memcpy(pOut, pSource->m_pData + pSource->m_uOffset, uCount);
    pSource->m_uOffset += uCount;
}

// Ends every libpng error with a bare jump to the landing place set in Read, printing nothing.
[[noreturn]] void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Warnings are dropped, so a file with recoverable problems still reads.
void OnWarning(png_structp, png_const_charp)
{
}

// One read of one file, silent on the console.
class CPngRead
{
public:
    CPngRead(const u8* pData, std::size_t uSize) : m_Source{pData, uSize, 0}
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
        m_info = m_png ? png_create_info_struct(m_png) : nullptr;
    }
    CPngRead(const CPngRead&) = delete;
    CPngRead& operator=(const CPngRead&) = delete;
    ~CPngRead() { png_destroy_read_struct(&m_png, &m_info, nullptr); }

    // m_info is only created when m_png was, so its presence stands for both.
    bool IsOpen() const { return m_info != nullptr; }

    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    PngSource m_Source;
};

bool IsPng(const u8* pData, std::size_t uSize)
{
    // Input shorter than the eight-byte signature is refused before png_sig_cmp reads it.
    return uSize >= 8 && png_sig_cmp(pData, 0, 8) == 0;
}

// Only fills CImageHeader::m_Format; decoding ignores it. An 8-bit RGB file with a tRNS chunk
// gives A8R8G8B8, without one X8R8G8B8; any 16-bit colour file gives A16B16G16R16.
D3DFORMAT StoredFormat(int s32ColorType, int s32BitDepth, bool bTransparency)
{
    switch (s32ColorType)
    {
    case PNG_COLOR_TYPE_PALETTE:
        return D3DFMT_P8;
    case PNG_COLOR_TYPE_GRAY:
        return s32BitDepth == 16 ? D3DFMT_L16 : D3DFMT_L8;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return D3DFMT_A8L8;
    default:
        if (s32BitDepth == 16)
        {
            return D3DFMT_A16B16G16R16;
        }
        return s32ColorType == PNG_COLOR_TYPE_RGB_ALPHA || bTransparency ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    }
}

// Reads the file's header into *pHeader; with pDecodeAs, then decodes the
// whole image into the rows, refusing one of another size.
bool Read(CPngRead& read, CImageHeader* pHeader, const CImageHeader* pDecodeAs, png_bytepp ppRows)
{
    png_structp png = read.m_png;
    png_infop info = read.m_info;
    // Any png_error from here on, raised by libpng or by ReadFromMemory, lands here and returns
    // false.
    if (setjmp(png_jmpbuf(png)))
    {
        return false;
    }
    png_set_read_fn(png, &read.m_Source, ReadFromMemory);
    png_read_info(png, info);
    const int s32ColorType = png_get_color_type(png, info);
    const bool bTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    pHeader->m_u32Width = png_get_image_width(png, info);
    pHeader->m_u32Height = png_get_image_height(png, info);
    pHeader->m_Format = StoredFormat(s32ColorType, png_get_bit_depth(png, info), bTransparency);
    pHeader->m_FileFormat = D3DXIFF_PNG;
    pHeader->m_bAlpha = (s32ColorType & PNG_COLOR_MASK_ALPHA) != 0 || bTransparency;
    if (!pDecodeAs)
    {
        return true;
    }
    // The rows were laid out for pDecodeAs's size, so a file of another size would write outside
    // them.
    if (pHeader->m_u32Width != pDecodeAs->m_u32Width || pHeader->m_u32Height != pDecodeAs->m_u32Height)
    {
        return false;
    }
    // Whatever the file holds becomes 8-bit blue, green, red, alpha: the
    // bytes of an A8R8G8B8 value in memory.
    png_set_expand(png);
    // expand turns palettes, low bit depths and tRNS into 8-bit channels with alpha; strip_16
    // keeps high bytes; gray_to_rgb copies grey into three channels; bgr puts blue first; the
    // filler adds opaque alpha only where none exists.
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the transforms each row must be four bytes a pixel, 400 for a 100-pixel image;
    // anything else would overrun the caller's rows.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(pHeader->m_u32Width) * 4)
    {
        return false;
    }
    png_read_image(png, ppRows);
    // Reading on to the end chunk makes a file cut short after its pixels fail too.
    png_read_end(png, nullptr);
    return true;
}
} // namespace

bool ReadPngHeader(const u8* pData, std::size_t uSize, CImageHeader* pHeader)
{
    if (!IsPng(pData, uSize))
    {
        return false;
    }
    CPngRead read(pData, uSize);
    return read.IsOpen() && Read(read, pHeader, nullptr, nullptr);
}

bool DecodePng(const u8* pData, std::size_t uSize, const CImageHeader& header, u32* pPixels, u32 u32RowPixels)
{
    if (!IsPng(pData, uSize))
    {
        return false;
    }
    // One pointer a row, u32RowPixels pixels apart, built here because Read's frame must hold
    // nothing with a destructor.
    std::vector<png_bytep> rows(header.m_u32Height);
    for (u32 u32Row = 0; u32Row < header.m_u32Height; ++u32Row)
    {
        // Widened before multiplying so a large row times a large stride does not wrap at 32 bits.
        rows[u32Row] = reinterpret_cast<png_bytep>(pPixels + static_cast<std::size_t>(u32Row) * u32RowPixels);
    }
    CPngRead read(pData, uSize);
    CImageHeader fileHeader;
    return read.IsOpen() && Read(read, &fileHeader, &header, rows.data());
}

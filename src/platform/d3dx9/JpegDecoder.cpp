// JPEG files through libjpeg, read from memory. libjpeg reports errors
// through a callback that must not return, so it jumps back to the function
// that began the read; warnings (about damaged or missing data, which the
// library would otherwise paint over in grey) are counted and fail the read.

#include "platform/d3dx9/ImageDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace
{
struct JpegErrors
{
    jpeg_error_mgr m_Manager;
    std::jmp_buf m_Jump;
    int m_nWarnings;
};

[[noreturn]] void OnError(j_common_ptr pInfo)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(pInfo->err)->m_Jump, 1);
}

void OnMessage(j_common_ptr pInfo, int nLevel)
{
    if (nLevel < 0)
    {
        ++reinterpret_cast<JpegErrors*>(pInfo->err)->m_nWarnings;
    }
}

void OnOutput(j_common_ptr)
{
}

// One read of one file, silent on the console.
class CJpegRead
{
public:
    CJpegRead()
    {
        m_Info.err = jpeg_std_error(&m_Errors.m_Manager);
        m_Errors.m_Manager.error_exit = OnError;
        m_Errors.m_Manager.emit_message = OnMessage;
        m_Errors.m_Manager.output_message = OnOutput;
        m_Errors.m_nWarnings = 0;
    }
    CJpegRead(const CJpegRead&) = delete;
    CJpegRead& operator=(const CJpegRead&) = delete;
    ~CJpegRead()
    {
        if (m_bCreated)
        {
            jpeg_destroy_decompress(&m_Info);
        }
    }

    jpeg_decompress_struct m_Info = {};
    JpegErrors m_Errors = {};
    bool m_bCreated = false;
};

bool IsJpeg(const u8* pData, std::size_t uSize)
{
    return uSize >= 3 && pData[0] == 0xFF && pData[1] == 0xD8 && pData[2] == 0xFF;
}

// Colour spaces turned into blue, green, red and alpha bytes; CMYK and YCCK
// are not.
D3DFORMAT StoredFormat(J_COLOR_SPACE space)
{
    switch (space)
    {
    case JCS_GRAYSCALE:
        return D3DFMT_L8;
    case JCS_RGB:
    case JCS_YCbCr:
        return D3DFMT_X8R8G8B8;
    default:
        return D3DFMT_UNKNOWN;
    }
}

bool ReadInfo(CJpegRead& read, const u8* pData, std::size_t uSize, CImageHeader* pHeader)
{
    jpeg_decompress_struct* pInfo = &read.m_Info;
    if (setjmp(read.m_Errors.m_Jump))
    {
        return false;
    }
    jpeg_create_decompress(pInfo);
    read.m_bCreated = true;
    jpeg_mem_src(pInfo, pData, static_cast<unsigned long>(uSize));
    if (jpeg_read_header(pInfo, TRUE) != JPEG_HEADER_OK)
    {
        return false;
    }
    pHeader->m_u32Width = pInfo->image_width;
    pHeader->m_u32Height = pInfo->image_height;
    pHeader->m_Format = StoredFormat(pInfo->jpeg_color_space);
    pHeader->m_FileFormat = D3DXIFF_JPG;
    pHeader->m_bAlpha = false;
    return pHeader->m_Format != D3DFMT_UNKNOWN;
}

bool ReadRows(CJpegRead& read, const CImageHeader& header, u32* pPixels, u32 u32RowPixels)
{
    jpeg_decompress_struct* pInfo = &read.m_Info;
    if (setjmp(read.m_Errors.m_Jump))
    {
        return false;
    }
    // libjpeg-turbo writes the bytes of A8R8G8B8 values, alpha opaque.
    pInfo->out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(pInfo);
    if (pInfo->output_width != header.m_u32Width || pInfo->output_height != header.m_u32Height ||
        pInfo->output_components != 4)
    {
        return false;
    }
    while (pInfo->output_scanline < pInfo->output_height)
    {
        JSAMPROW pRow = reinterpret_cast<JSAMPROW>(pPixels + static_cast<std::size_t>(pInfo->output_scanline) *
                                                                 u32RowPixels);
        jpeg_read_scanlines(pInfo, &pRow, 1);
    }
    jpeg_finish_decompress(pInfo);
    return read.m_Errors.m_nWarnings == 0;
}
} // namespace

bool ReadJpegHeader(const u8* pData, std::size_t uSize, CImageHeader* pHeader)
{
    if (!IsJpeg(pData, uSize))
    {
        return false;
    }
    CJpegRead read;
    return ReadInfo(read, pData, uSize, pHeader);
}

bool DecodeJpeg(const u8* pData, std::size_t uSize, const CImageHeader& header, u32* pPixels, u32 u32RowPixels)
{
    CImageHeader fileHeader;
    CJpegRead read;
    if (!IsJpeg(pData, uSize) || !ReadInfo(read, pData, uSize, &fileHeader) ||
        fileHeader.m_u32Width != header.m_u32Width || fileHeader.m_u32Height != header.m_u32Height)
    {
        return false;
    }
    return ReadRows(read, header, pPixels, u32RowPixels);
}

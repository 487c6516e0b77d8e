/*
 * Writes a surface, or a rectangle of it, to a PNG file through libpng's simplified API, the only
 * format accepted. The arguments and rectangle are checked, the 32-bit ARGB pixels are converted
 * to RGBA bytes row by row, and the result is written to a file opened through OpenFile.
 */
#include "platform/d3dx9/D3DXImage.h"

#include "core/Types.h"
#include "platform/d3d9/IDirect3DSurface9.h"
#include "platform/win32/PathResolver.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace
{
bool Inside(const RECT& rect, const D3DSURFACE_DESC& desc)
{
    // Right and bottom are exclusive. On a 64x32 surface, {0,0,64,32} passes, {0,0,65,32} fails,
    // and {10,0,10,5} fails for being empty.
    return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
           rect.right <= static_cast<LONG>(desc.Width) && rect.bottom <= static_cast<LONG>(desc.Height);
}

// The rectangle's pixels as RGBA bytes, top row first.
std::vector<u8> ToRGBA(const u32* pPixels, u32 u32Pitch, const RECT& rect, bool bOpaque)
{
    std::vector<u8> rgba;
    rgba.reserve(static_cast<size_t>(rect.right - rect.left) * (rect.bottom - rect.top) * 4);
    for (LONG y = rect.top; y < rect.bottom; ++y)
    {
        for (LONG x = rect.left; x < rect.right; ++x)
        {
            // The pitch counts pixels, not bytes; the caller passes the surface width.
            const u32 u32Argb = pPixels[static_cast<size_t>(y) * u32Pitch + x];
            // Example: 0x80FF4020 becomes the RGBA bytes FF 40 20 80.
            rgba.push_back(static_cast<u8>(u32Argb >> 16));
            rgba.push_back(static_cast<u8>(u32Argb >> 8));
            rgba.push_back(static_cast<u8>(u32Argb));
            // The top byte of X8R8G8B8 carries no alpha, so 255 is written instead.
            rgba.push_back(bOpaque ? 0xFF : static_cast<u8>(u32Argb >> 24));
        }
    }
    return rgba;
}
} // namespace

HRESULT D3DXSaveSurfaceToFileA(const char* pDestFile, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* pSrcSurface,
                               const PALETTEENTRY* pSrcPalette, const RECT* pSrcRect)
{
    D3DSURFACE_DESC desc;
    if (!pDestFile || !pSrcSurface || format != D3DXIFF_PNG || FAILED(pSrcSurface->GetDesc(&desc)))
    {
        return D3DERR_INVALIDCALL;
    }
    const RECT rect = pSrcRect ? *pSrcRect : RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
    if (!Inside(rect, desc))
    {
        return D3DERR_INVALIDCALL;
    }
    const u32* pPixels = pSrcSurface->GetPixels();
    if (!pPixels)
    {
        return D3DERR_INVALIDCALL; // a level of a render target keeps no pixels in memory
    }
    const std::vector<u8> rgba = ToRGBA(pPixels, desc.Width, rect, desc.Format == D3DFMT_X8R8G8B8);

    FILE* pFile = OpenFile(pDestFile, "wb");
    if (!pFile)
    {
        return E_FAIL;
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rect.right - rect.left);
    image.height = static_cast<png_uint_32>(rect.bottom - rect.top);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 lets libpng derive the stride from the width and format, matching the
    // packed rows of rgba. A nonzero result means success.
    const int s32Written = png_image_write_to_stdio(&image, pFile, 0, rgba.data(), 0, nullptr);
    png_image_free(&image);
    // The file is closed even after a failed write, and a failed close, such as a failed flush,
    // also gives E_FAIL.
    const bool bClosed = std::fclose(pFile) == 0;
    return s32Written && bClosed ? D3D_OK : E_FAIL;
}

#pragma once
// Saving a surface as an image file. Only PNG is written, as 8-bit RGBA; an
// X8R8G8B8 surface is saved opaque.

#include "platform/win32/WinTypes.h"

class IDirect3DSurface9;

enum D3DXIMAGE_FILEFORMAT
{
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
};

struct PALETTEENTRY
{
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// A null rectangle saves the whole surface; a rectangle must lie inside it.
// The file name goes through the path resolver.
HRESULT D3DXSaveSurfaceToFileA(const char* pDestFile, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* pSrcSurface,
                               const PALETTEENTRY* pSrcPalette, const RECT* pSrcRect);

inline HRESULT D3DXSaveSurfaceToFile(const char* pDestFile, D3DXIMAGE_FILEFORMAT format,
                                     IDirect3DSurface9* pSrcSurface, const PALETTEENTRY* pSrcPalette,
                                     const RECT* pSrcRect)
{
    return D3DXSaveSurfaceToFileA(pDestFile, format, pSrcSurface, pSrcPalette, pSrcRect);
}

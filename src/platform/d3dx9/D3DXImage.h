#pragma once
// Image files: reading PNG and JPEG files from memory into textures, and
// saving a surface as a PNG file.

#include "platform/d3dx9/D3DXErrors.h"
#include "platform/d3d9/D3D9Types.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>

class IDirect3DDevice9;
class IDirect3DSurface9;
class IDirect3DTexture9;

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

struct D3DXIMAGE_INFO
{
    UINT Width = 0;
    UINT Height = 0;
    UINT Depth = 0;
    UINT MipLevels = 0;
    D3DFORMAT Format = D3DFMT_UNKNOWN; // how the file stores its pixels
    D3DRESOURCETYPE ResourceType = D3DRTYPE_TEXTURE;
    D3DXIMAGE_FILEFORMAT ImageFileFormat = D3DXIFF_PNG;
};

// "Take it from the file" for sizes and level counts; filters take it as
// "the usual one".
constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr UINT D3DX_DEFAULT_NONPOW2 = 0xFFFFFFFEu;
constexpr UINT D3DX_FROM_FILE = 0xFFFFFFFDu;

// The most pixels an image file may have to be made into a texture (a 4096 x
// 4096 image, 64 MB decoded). The whole image is decoded in memory before the
// texture is filled, and a small file may declare any size.
constexpr std::uint64_t D3DX_MAX_IMAGE_PIXELS = std::uint64_t(4096) * 4096;

// The size, format and kind of the image in a PNG or JPEG file.
HRESULT D3DXGetImageInfoFromFileInMemory(const void* pSrcData, UINT u32SrcDataSize, D3DXIMAGE_INFO* pSrcInfo);

// A texture made from a PNG or JPEG file in memory:
// - width and height: a size of 0, D3DX_DEFAULT, D3DX_DEFAULT_NONPOW2 or
//   D3DX_FROM_FILE is the image's own (the device takes any size, so it is
//   never rounded up); another size scales the image to it;
// - mip levels: 0 or D3DX_DEFAULT the whole chain, D3DX_FROM_FILE one;
// - format: A8R8G8B8, X8R8G8B8, or D3DFMT_UNKNOWN for A8R8G8B8 when the image
//   has transparency or a colour key is given, else X8R8G8B8;
// - usage and pool as CreateTexture takes them;
// - the colour key: every pixel of exactly that A8R8G8B8 value (alpha
//   included; an image without alpha is opaque) becomes transparent black,
//   before any scaling; 0 keys nothing.
// Scaling and the smaller levels average boxes of pixels whatever the filters
// ask. Textures have no palette, so pPalette is never written.
// An image the decoders refuse fails with D3DXERR_INVALIDDATA, and so does
// one larger than the device's largest texture. One of more pixels than
// D3DX_MAX_IMAGE_PIXELS fails with E_OUTOFMEMORY before anything is made.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, const void* pSrcData, UINT u32SrcDataSize,
                                            UINT u32Width, UINT u32Height, UINT u32MipLevels, DWORD u32Usage,
                                            D3DFORMAT format, D3DPOOL pool, DWORD u32Filter, DWORD u32MipFilter,
                                            D3DCOLOR colorKey, D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                            IDirect3DTexture9** ppTexture);

// The image's own size and format choice, the whole chain of levels, the
// managed pool, no colour key.
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* pDevice, const void* pSrcData, UINT u32SrcDataSize,
                                          IDirect3DTexture9** ppTexture);

// Only PNG is written, as 8-bit RGBA; an X8R8G8B8 surface is saved opaque.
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

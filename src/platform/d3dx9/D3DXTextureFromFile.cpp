// Textures made from image files in memory.

#include "platform/d3dx9/D3DXImage.h"

#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DTexture9.h"
#include "platform/d3dx9/ImageDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// A8R8G8B8 pixels, rows one after the other.
struct CImage
{
    // Width times height is taken in size_t, so large images don't wrap around in 32 bits.
    CImage(u32 u32Width, u32 u32Height)
        : m_u32Width(u32Width), m_u32Height(u32Height), m_Pixels(static_cast<size_t>(u32Width) * u32Height)
    {
    }

    u32 m_u32Width;
    u32 m_u32Height;
    // Each u32 holds blue in bits 0–7, then green, red and alpha; Resample averages those four
    // bytes separately.
    std::vector<u32> m_Pixels;
};

bool TakesImageSize(UINT u32Size)
{
    // Each of these four values means "use the image's own size".
    return u32Size == 0 || u32Size == D3DX_DEFAULT || u32Size == D3DX_DEFAULT_NONPOW2 || u32Size == D3DX_FROM_FILE;
}

UINT LevelsAsked(UINT u32MipLevels, UINT u32Width, UINT u32Height)
{
    if (u32MipLevels == 0 || u32MipLevels == D3DX_DEFAULT)
    {
        // The chain is sized from the texture's size, not the file's, because the texture may be
        // scaled.
        return FullMipChain(u32Width, u32Height);
    }
    // D3DX_FROM_FILE gives 1 because an image file holds one level; any other count goes to
    // CreateTexture as given.
    return u32MipLevels == D3DX_FROM_FILE ? 1 : u32MipLevels;
}

// The keyed colour becomes transparent black; an X8R8G8B8 texture holds
// opaque pixels only.
void FinishPixels(u32* pPixels, u32 u32Width, u32 u32Height, u32 u32RowPixels, D3DCOLOR colorKey, bool bOpaque)
{
    // With no key and alpha to keep, the pixels stay as decoded.
    if (colorKey == 0 && !bOpaque)
    {
        return;
    }
    const u32 u32Opaque = bOpaque ? 0xFF000000u : 0u;
    for (u32 u32Row = 0; u32Row < u32Height; ++u32Row)
    {
        u32* pRow = pPixels + static_cast<size_t>(u32Row) * u32RowPixels;
        for (u32 u32Col = 0; u32Col < u32Width; ++u32Col)
        {
            // The whole value is compared, alpha included: with key 0xFFFF00FF, a pixel 0xFFFF00FF
            // becomes 0, but 0x7FFF00FF stays. In an X8R8G8B8 texture a keyed pixel ends as
            // 0xFF000000.
            const u32 u32Pixel = colorKey != 0 && pRow[u32Col] == colorKey ? 0u : pRow[u32Col];
            pRow[u32Col] = u32Pixel | u32Opaque;
        }
    }
}

// Each target pixel is the average of the source pixels its box covers; a
// target larger than the source repeats the nearest pixel.
CImage Resample(const CImage& source, u32 u32Width, u32 u32Height)
{
    CImage target(u32Width, u32Height);
    for (u32 y = 0; y < u32Height; ++y)
    {
        // The products are taken in 64 bits so that y × source height can't wrap around.
        const u32 y0 = static_cast<u32>(static_cast<u64>(y) * source.m_u32Height / u32Height);
        // The max keeps each box at least one pixel wide when enlarging. Example: 2 → 4 pixels
        // gives box [0,1) for x = 1, so pixel 0 repeats; 5 → 2 gives boxes [0,2) and [2,5).
        const u32 y1 = std::max(y0 + 1, static_cast<u32>(static_cast<u64>(y + 1) * source.m_u32Height / u32Height));
        for (u32 x = 0; x < u32Width; ++x)
        {
            const u32 x0 = static_cast<u32>(static_cast<u64>(x) * source.m_u32Width / u32Width);
            const u32 x1 =
                std::max(x0 + 1, static_cast<u32>(static_cast<u64>(x + 1) * source.m_u32Width / u32Width));
            u64 u64Sum[4] = {};
            for (u32 v = y0; v < y1; ++v)
            {
                for (u32 u = x0; u < x1; ++u)
                {
                    const u32 u32Pixel = source.m_Pixels[static_cast<size_t>(v) * source.m_u32Width + u];
                    for (u32 c = 0; c < 4; ++c)
                    {
                        u64Sum[c] += (u32Pixel >> (c * 8)) & 0xFFu;
                    }
                }
            }
            const u64 u64Count = static_cast<u64>(x1 - x0) * (y1 - y0);
            u32 u32Average = 0;
            for (u32 c = 0; c < 4; ++c)
            {
                // Adding half the count rounds to the nearest value: a sum of 5 over 2 pixels
                // gives 3.
                u32Average |= static_cast<u32>((u64Sum[c] + u64Count / 2) / u64Count) << (c * 8);
            }
            target.m_Pixels[static_cast<size_t>(y) * u32Width + x] = u32Average;
        }
    }
    return target;
}

HRESULT WriteLevel(IDirect3DTexture9* pTexture, UINT u32Level, const CImage& image)
{
    // A texture that can't be locked takes the pixels through UploadLevel, with the row length
    // given in pixels.
    if (!pTexture->IsLockable())
    {
        const RECT whole = {0, 0, static_cast<LONG>(image.m_u32Width), static_cast<LONG>(image.m_u32Height)};
        pTexture->UploadLevel(u32Level, whole, image.m_Pixels.data(), image.m_u32Width);
        return D3D_OK;
    }
    D3DLOCKED_RECT locked;
    const HRESULT hr = pTexture->LockRect(u32Level, &locked, nullptr, 0);
    if (FAILED(hr))
    {
        return hr;
    }
    // The copy goes row by row because the locked pitch may be wider than width × 4 bytes.
    for (u32 u32Row = 0; u32Row < image.m_u32Height; ++u32Row)
    {
        std::memcpy(static_cast<u8*>(locked.pBits) + static_cast<size_t>(u32Row) * locked.Pitch,
                    image.m_Pixels.data() + static_cast<size_t>(u32Row) * image.m_u32Width,
                    image.m_u32Width * sizeof(u32));
    }
    return pTexture->UnlockRect(u32Level);
}

// The image decoded straight into level 0, when nothing needs scaling: the
// common case, with no copy between the decoder and the level's pixels. The
// level is copied out when smaller levels are to be made from it.
HRESULT DecodeIntoLevel0(IDirect3DTexture9* pTexture, const u8* pBytes, UINT u32Size, const CImageHeader& header,
                         D3DCOLOR colorKey, bool bOpaque, CImage* pLevel0)
{
    D3DLOCKED_RECT locked;
    const HRESULT hr = pTexture->LockRect(0, &locked, nullptr, 0);
    if (FAILED(hr))
    {
        return hr;
    }
    u32* pPixels = static_cast<u32*>(locked.pBits);
    // The decoder writes at the surface's own pitch, counted in pixels.
    const u32 u32RowPixels = static_cast<u32>(locked.Pitch) / sizeof(u32);
    const bool bDecoded = DecodeImage(pBytes, u32Size, header, pPixels, u32RowPixels);
    if (bDecoded)
    {
        FinishPixels(pPixels, header.m_u32Width, header.m_u32Height, u32RowPixels, colorKey, bOpaque);
        if (pLevel0)
        {
            // pLevel0 is packed at the image width; FillTexture sized it to the texture, which
            // equals the image on this path.
            for (u32 u32Row = 0; u32Row < header.m_u32Height; ++u32Row)
            {
                std::memcpy(pLevel0->m_Pixels.data() + static_cast<size_t>(u32Row) * header.m_u32Width,
                            pPixels + static_cast<size_t>(u32Row) * u32RowPixels, header.m_u32Width * sizeof(u32));
            }
        }
    }
    // The level is unlocked even when decoding failed.
    pTexture->UnlockRect(0);
    return bDecoded ? D3D_OK : D3DXERR_INVALIDDATA;
}

// The image decoded apart, keyed, and scaled to the texture's size.
HRESULT DecodeAndScale(IDirect3DTexture9* pTexture, const u8* pBytes, UINT u32Size, const CImageHeader& header,
                       D3DCOLOR colorKey, bool bOpaque, CImage* pLevel0)
{
    CImage image(header.m_u32Width, header.m_u32Height);
    // Keying happens at the file's size, before any scaling, so averaged edges can't escape the
    // key.
    if (!DecodeImage(pBytes, u32Size, header, image.m_Pixels.data(), image.m_u32Width))
    {
        return D3DXERR_INVALIDDATA;
    }
    FinishPixels(image.m_Pixels.data(), image.m_u32Width, image.m_u32Height, image.m_u32Width, colorKey, bOpaque);
    const D3DSURFACE_DESC& desc = pTexture->GetDesc(0);
    *pLevel0 = desc.Width == image.m_u32Width && desc.Height == image.m_u32Height
                   ? std::move(image)
                   : Resample(image, desc.Width, desc.Height);
    return WriteLevel(pTexture, 0, *pLevel0);
}

D3DXIMAGE_INFO InfoOf(const CImageHeader& header)
{
    D3DXIMAGE_INFO info;
    info.Width = header.m_u32Width;
    info.Height = header.m_u32Height;
    // A decoded file is a single 2D level.
    info.Depth = 1;
    info.MipLevels = 1;
    info.Format = header.m_Format;
    info.ResourceType = D3DRTYPE_TEXTURE;
    info.ImageFileFormat = header.m_FileFormat;
    return info;
}

HRESULT FillTexture(IDirect3DTexture9* pTexture, const u8* pBytes, UINT u32Size, const CImageHeader& header,
                    D3DCOLOR colorKey)
{
    const D3DSURFACE_DESC& desc = pTexture->GetDesc(0);
    const bool bOpaque = desc.Format == D3DFMT_X8R8G8B8;
    const DWORD u32Levels = pTexture->GetLevelCount();
    // Left empty for a single level; with more levels, it holds level 0 at the texture's size for
    // building the next one.
    CImage previous(u32Levels > 1 ? desc.Width : 0, u32Levels > 1 ? desc.Height : 0);
    // Decoding straight into the level needs a lock and a size that matches exactly.
    const bool bDirect = pTexture->IsLockable() && desc.Width == header.m_u32Width &&
                         desc.Height == header.m_u32Height;
    HRESULT hr = bDirect ? DecodeIntoLevel0(pTexture, pBytes, u32Size, header, colorKey, bOpaque,
                                            u32Levels > 1 ? &previous : nullptr)
                         : DecodeAndScale(pTexture, pBytes, u32Size, header, colorKey, bOpaque, &previous);
    for (UINT u32Level = 1; u32Level < u32Levels && SUCCEEDED(hr); ++u32Level)
    {
        const D3DSURFACE_DESC& level = pTexture->GetDesc(u32Level);
        // Each level is averaged from the one before, not from the file. Example: 256×256 →
        // 128×128 averages 2×2 boxes.
        previous = Resample(previous, level.Width, level.Height);
        hr = WriteLevel(pTexture, u32Level, previous);
    }
    return hr;
}
} // namespace

HRESULT D3DXGetImageInfoFromFileInMemory(const void* pSrcData, UINT u32SrcDataSize, D3DXIMAGE_INFO* pSrcInfo)
{
    // Only the header is read; nothing is decoded.
    if (!pSrcData || u32SrcDataSize == 0 || !pSrcInfo)
    {
        return D3DERR_INVALIDCALL;
    }
    CImageHeader header;
    if (!ReadImageHeader(static_cast<const u8*>(pSrcData), u32SrcDataSize, &header))
    {
        return D3DXERR_INVALIDDATA;
    }
    *pSrcInfo = InfoOf(header);
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, const void* pSrcData, UINT u32SrcDataSize,
                                            UINT u32Width, UINT u32Height, UINT u32MipLevels, DWORD u32Usage,
                                            D3DFORMAT format, D3DPOOL pool, DWORD u32Filter, DWORD u32MipFilter,
                                            D3DCOLOR colorKey, D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                            IDirect3DTexture9** ppTexture)
{
    if (!ppTexture)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppTexture = nullptr;
    if (!pDevice || !pSrcData || u32SrcDataSize == 0)
    {
        return D3DERR_INVALIDCALL;
    }
    CImageHeader header;
    if (!ReadImageHeader(static_cast<const u8*>(pSrcData), u32SrcDataSize, &header))
    {
        return D3DXERR_INVALIDDATA;
    }
    D3DCAPS9 caps;
    pDevice->GetDeviceCaps(&caps);
    // The device-size check comes first, so an image too large for the device gives
    // D3DXERR_INVALIDDATA rather than E_OUTOFMEMORY.
    if (header.m_u32Width > caps.MaxTextureWidth || header.m_u32Height > caps.MaxTextureHeight)
    {
        return D3DXERR_INVALIDDATA; // nothing could show it, and decoding it could take all memory
    }
    // The product is taken in 64 bits, since 65536 × 65536 would wrap around in 32. Example: 5000
    // × 4000 = 20,000,000 is above the cap of 16,777,216.
    if (u64(header.m_u32Width) * header.m_u32Height > D3DX_MAX_IMAGE_PIXELS)
    {
        return E_OUTOFMEMORY;
    }
    const UINT u32TextureWidth = TakesImageSize(u32Width) ? header.m_u32Width : u32Width;
    const UINT u32TextureHeight = TakesImageSize(u32Height) ? header.m_u32Height : u32Height;
    if (format == D3DFMT_UNKNOWN)
    {
        // A colour key needs alpha to make pixels transparent, so it forces A8R8G8B8.
        format = header.m_bAlpha || colorKey != 0 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    }
    IDirect3DTexture9* pTexture = nullptr;
    HRESULT hr = pDevice->CreateTexture(u32TextureWidth, u32TextureHeight,
                                LevelsAsked(u32MipLevels, u32TextureWidth, u32TextureHeight), u32Usage, format, pool,
                                &pTexture, nullptr);
    if (FAILED(hr))
    {
        return hr;
    }
    hr = FillTexture(pTexture, static_cast<const u8*>(pSrcData), u32SrcDataSize, header, colorKey);
    if (FAILED(hr))
    {
        // A texture whose filling failed is released, so the caller never gets a half-filled one.
        pTexture->Release();
        return hr;
    }
    // The info is written only on success.
    if (pSrcInfo)
    {
        *pSrcInfo = InfoOf(header);
    }
    *ppTexture = pTexture;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* pDevice, const void* pSrcData, UINT u32SrcDataSize,
                                          IDirect3DTexture9** ppTexture)
{
    // D3DX_DEFAULT gives the image's size and the full chain; the key 0 keys nothing.
    return D3DXCreateTextureFromFileInMemoryEx(pDevice, pSrcData, u32SrcDataSize, D3DX_DEFAULT, D3DX_DEFAULT,
                                               D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                               D3DX_DEFAULT, 0, nullptr, nullptr, ppTexture);
}

/*
 * Turns a named image of the graphics pack into a managed A8R8G8B8 texture with one level.
 * Init(buffer) clears the object, reads its script block and calls Init(). Init() fetches the
 * image bytes, reads the image's size, may overwrite the palette chunk of a PNG in memory with a
 * palette file's colours, and lets D3DX decode the result. The PNG helpers walk the chunks by
 * their big-endian lengths and rewrite the palette's checksum with zlib's CRC-32.
 * CreateFromTexture wraps a texture made elsewhere instead, with no file.
 */
#include "graphics/Texture.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/Log.h"
#include "core/PackedFile.h"
#include "core/ReleaseAndForget.h"
#include "display/Display.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DXImage.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace
{
// A fixed log label, kept as it stands although no function has this name.
const char* const LOG_LABEL = "CTexture::BuildAnim";

// 256 red, green, blue triples.
constexpr u32 PALETTE_BYTES = 768;

// A PNG chunk: 4 bytes of length, 4 of type, the data, 4 of checksum.
constexpr u32 CHUNK_FRAME_BYTES = 12;

const u8 PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores its lengths and checksums most significant byte first, so the bytes 00 00 03 00 read
// as 768.
u32 ReadBigEndian32(const u8* p)
{
    return (static_cast<u32>(p[0]) << 24) | (static_cast<u32>(p[1]) << 16) | (static_cast<u32>(p[2]) << 8) | p[3];
}

void WriteBigEndian32(u8* p, u32 u32Value)
{
    p[0] = static_cast<u8>(u32Value >> 24);
    p[1] = static_cast<u8>(u32Value >> 16);
    p[2] = static_cast<u8>(u32Value >> 8);
    p[3] = static_cast<u8>(u32Value);
}

// The "PLTE" chunk of a PNG, found by walking the chunks from the signature
// (it comes before the image data or not at all); null for anything else,
// for a chunk that runs past the end, and for a palette that is not whole
// triples of at most 256 entries.
u8* FindPaletteChunk(u8* pu8Image, u32 u32ImageSize)
{
    if (u32ImageSize < sizeof(PNG_SIGNATURE) || std::memcmp(pu8Image, PNG_SIGNATURE, sizeof(PNG_SIGNATURE)) != 0)
    {
        return nullptr;
    }
    u32 u32Offset = sizeof(PNG_SIGNATURE);
    // The offset never passes the size, because each chunk is checked to fit before it is stepped
    // over, so this subtraction cannot wrap. Fewer than 12 bytes left can hold no chunk.
    while (u32ImageSize - u32Offset >= CHUNK_FRAME_BYTES)
    {
        u8* pChunk = pu8Image + u32Offset;
        const u32 u32Length = ReadBigEndian32(pChunk);
        // The chunk's data and checksum must fit in what remains: at offset 8 of a 100-byte file a
        // chunk may hold at most 80 bytes of data.
        if (u32Length > u32ImageSize - u32Offset - CHUNK_FRAME_BYTES)
        {
            return nullptr;
        }
        const u8* pType = pChunk + 4;
        if (std::memcmp(pType, "PLTE", 4) == 0)
        {
            // A palette of 16 colours has length 48, while lengths of 0, 50 or 771 are refused. So
            // ApplyPalette never copies more than the 768 bytes a palette file holds.
            const bool bWholeEntries = u32Length > 0 && u32Length % 3 == 0 && u32Length <= PALETTE_BYTES;
            return bWholeEntries ? pChunk : nullptr;
        }
        // A palette must come before the image data, so the search ends at the first image chunk
        // or at the end chunk.
        if (std::memcmp(pType, "IDAT", 4) == 0 || std::memcmp(pType, "IEND", 4) == 0)
        {
            return nullptr;
        }
        u32Offset += CHUNK_FRAME_BYTES + u32Length;
    }
    return nullptr;
}
} // namespace

CTexture::CTexture()
{
    CTexture::Clear();
}

CTexture::~CTexture()
{
    CTexture::Release();
}

bool CTexture::Clear()
{
    m_pTexture = nullptr;
    m_u32Width = 0;
    m_u32Height = 0;
    m_bColorKey = false;
    return CStdInterface::Clear();
}

// Only a texture marked initialised, by Init(buffer) or CreateFromTexture, is released here.
bool CTexture::Release()
{
    if (!m_bInit)
    {
        return false;
    }
    ReleaseAndForget(m_pTexture);
    m_bInit = false;
    m_bReady = false;
    return true;
}

bool CTexture::Init(CDataBuffer& buffer)
{
    if (m_bInit)
    {
        return false;
    }
    // Clear sets the width to zero, and LogRefusedImage reads that to tell an unreadable file from
    // one it could read but not use.
    Clear();
    if (!ReadBlock(buffer, "Texture") || !Init())
    {
        return false;
    }
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CTexture::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("ImageFilename"))
    {
        m_ImageFilename = buffer.GetString();
        return true;
    }
    if (buffer.IsToken("ColorKey"))
    {
        m_bColorKey = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("PaletteFilename"))
    {
        m_PaletteFilename = buffer.GetString();
        return true;
    }
    // Any other keyword is left to the asset base.
    return CAsset::ParseKeywords(buffer);
}

bool CTexture::VerifyParsedData()
{
    // Only the image is required; the palette and the colour key are optional.
    return !m_ImageFilename.empty();
}

bool CTexture::Init()
{
    // The sizes come with the bytes: a loose file asked for twice may have
    // changed in between.
    u32 u32FileSize = 0;
    u8* pu8Image = reinterpret_cast<u8*>(g_GraphicsPack.GetFile(m_ImageFilename, &u32FileSize));
    D3DXIMAGE_INFO D3DDXImageInfo;
    // Only the image's header is read here: it gives the sizes and turns away anything D3DX cannot
    // decode before the palette is touched.
    HRESULT hr = D3DXGetImageInfoFromFileInMemory(pu8Image, u32FileSize, &D3DDXImageInfo);
    if (FAILED(hr))
    {
        g_Log.Write(LOG_LABEL, "Error in D3DXGetImageInfoFromFileInMemory( pu8Image, u32FileSize, &D3DDXImageInfo )",
                    hr);
        LogRefusedImage();
        delete[] reinterpret_cast<char*>(pu8Image);
        return false;
    }
    m_u32Width = D3DDXImageInfo.Width;
    m_u32Height = D3DDXImageInfo.Height;
    // A palette file too short to hold 256 colours is left out silently.
    if (!m_PaletteFilename.empty() && g_GraphicsPack.GetFileSize(m_PaletteFilename) >= PALETTE_BYTES)
    {
        u32 u32PaletteSize = 0;
        char* pPalette = g_GraphicsPack.GetFile(m_PaletteFilename, &u32PaletteSize);
        // ApplyPalette reads 768 bytes from the palette, so the size returned with its bytes must
        // cover them too.
        if (u32PaletteSize >= PALETTE_BYTES)
        {
            // The image is recoloured in the buffer this call owns, before decoding, so the
            // texture is made from the new colours.
            ApplyPalette(pu8Image, u32FileSize, reinterpret_cast<const u8*>(pPalette));
        }
        delete[] pPalette;
    }
    // The texture gets the image's exact size and one mip level. With the colour key set, pixels
    // equal to COLOR_KEY become transparent black.
    hr = D3DXCreateTextureFromFileInMemoryEx(g_Display.GetD3DDevice(), pu8Image, u32FileSize, m_u32Width,
                                             m_u32Height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                             D3DX_DEFAULT, m_bColorKey ? COLOR_KEY : 0, nullptr, nullptr, &m_pTexture);
    // The bytes are freed before the result is checked, so neither path keeps them.
    delete[] reinterpret_cast<char*>(pu8Image);
    if (FAILED(hr))
    {
        g_Log.Write(LOG_LABEL,
                    "Error in D3DXCreateTextureFromFileInMemoryEx ( g_Display.GetD3DDevice( ), pu8Image, "
                    "u32FileSize, m_u32Width, m_u32Height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, "
                    "D3DX_DEFAULT, m_bColorKey ? COLOR_KEY : 0, NULL, NULL, &m_pTexture )",
                    hr);
        LogRefusedImage();
        return false;
    }
    return true;
}

void CTexture::LogRefusedImage() const
{
    char message[768];
    // A width of zero means the image header was never read, so there is no size to report.
    if (m_u32Width == 0)
    {
        std::snprintf(message, sizeof(message), "Texture \"%s\": \"%s\" is no image that can be read",
                      m_Name.c_str(), m_ImageFilename.c_str());
    }
    else
    {
        // The device's limits are read only to put them into this message.
        D3DCAPS9 caps;
        g_Display.GetD3DDevice()->GetDeviceCaps(&caps);
        std::snprintf(message, sizeof(message),
                      "Texture \"%s\": image \"%s\" of %u x %u pixels could not be made into a texture (an image "
                      "may have up to %u x %u and %llu pixels in all)",
                      m_Name.c_str(), m_ImageFilename.c_str(), static_cast<unsigned>(m_u32Width),
                      static_cast<unsigned>(m_u32Height), static_cast<unsigned>(caps.MaxTextureWidth),
                      static_cast<unsigned>(caps.MaxTextureHeight),
                      static_cast<unsigned long long>(D3DX_MAX_IMAGE_PIXELS));
    }
    g_Log.Write(LOG_LABEL, message, 0);
}

bool CTexture::CreateFromTexture(IDirect3DTexture9* pTexture)
{
    m_pTexture = pTexture;
    IDirect3DSurface9* pSurface = nullptr;
    if (!pTexture || FAILED(pTexture->GetSurfaceLevel(0, &pSurface)))
    {
        return false;
    }
    D3DSURFACE_DESC desc;
    // The size comes from the top level's surface. The reference that GetSurfaceLevel added is
    // released once the size is read.
    pSurface->GetDesc(&desc);
    m_u32Width = desc.Width;
    m_u32Height = desc.Height;
    m_bColorKey = false;
    m_ImageFilename.clear();
    m_PaletteFilename.clear();
    MakeDefaultName<CTexture>(m_Name);
    m_eAssetType = 0;
    pSurface->Release();
    m_bReady = true;
    m_bInit = true;
    return true;
}

void CTexture::ApplyPalette(u8* pu8Image, u32 u32ImageSize, const u8* pu8Palette)
{
    if (!pu8Image || !pu8Palette)
    {
        return;
    }
    u8* pChunk = FindPaletteChunk(pu8Image, u32ImageSize);
    if (!pChunk)
    {
        return;
    }
    // FindPaletteChunk has checked that the length fits in the image, so the new data and checksum
    // overwrite the old ones in place. A 48-byte chunk takes the palette file's first 16 colours.
    const u32 u32Length = ReadBigEndian32(pChunk);
    std::memcpy(pChunk + 8, pu8Palette, u32Length);
    // The checksum covers the chunk's type and data.
    WriteBigEndian32(pChunk + 8 + u32Length, Crc32(pChunk + 4, 4 + u32Length));
}

u32 CTexture::Crc32(const u8* pu8Data, u32 u32Size)
{
    // zlib's crc32 with a null buffer gives the starting value, and its CRC-32 is the one that PNG
    // chunks use.
    return static_cast<u32>(crc32(crc32(0L, Z_NULL, 0), pu8Data, u32Size));
}

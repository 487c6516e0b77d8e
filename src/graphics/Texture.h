#pragma once
// An image of the Graphics archive as a managed 32-bit texture, named by a
// script block:
//
//     Texture <name> { asset_type game  ImageFilename "sprites/hero.png"
//                      ColorKey True  PaletteFilename "sprites/hero-red.pal" }
//
// A palette file (raw red, green, blue triples, at least 768 bytes) recolours
// an indexed PNG before it is decoded. With the colour key, opaque magenta
// becomes transparent black. Everything that shows an image finds its
// texture by name in the registry. A texture can also wrap one made
// elsewhere (the particles' render target).

#include "core/Asset.h"
#include "core/StdInterface.h"
#include "core/Types.h"

#include <string>

class IDirect3DTexture9;

// Opaque magenta, A8R8G8B8.
constexpr u32 COLOR_KEY = 0xFFFF00FF;

class CTexture : public CStdInterface, public CAsset
{
public:
    CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;
    // Releases the texture when initialised.
    ~CTexture() override;

    // The texture pointer, the sizes and the colour key flag back to their
    // defaults; the file names stay.
    bool Clear() override;
    bool Release() override;
    // Takes over the caller's reference; a second call replaces the pointer
    // without releasing the first (its owner has released it already).
    virtual bool CreateFromTexture(IDirect3DTexture9* pTexture);

    // Reads one block and makes the texture.
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    bool VerifyParsedData() override;
    // Loads the image and makes the texture; failures are logged, with a line
    // naming the image.
    bool Init();

    IDirect3DTexture9* GetTexture() const { return m_pTexture; }

    // Lays the palette's first 256 colours into the "PLTE" chunk of a PNG in
    // memory and mends the chunk's checksum. The palette must hold 768 bytes.
    static void ApplyPalette(u8* pu8Image, u32 u32ImageSize, const u8* pu8Palette);
    // PNG's CRC-32.
    static u32 Crc32(const u8* pu8Data, u32 u32Size);

    IDirect3DTexture9* m_pTexture;
    std::string m_ImageFilename;
    std::string m_PaletteFilename;
    u32 m_u32Width;
    u32 m_u32Height;
    bool m_bColorKey;

private:
    // A line after the graphics kit's message that names the texture, its
    // image and, when the image was read, its size against the sizes allowed.
    void LogRefusedImage() const;
};

#pragma once
// The glyphs of one font, packed in rows into one texture: white, with each
// glyph's coverage as alpha, so that the sprite's colour gives the text its
// colour. The coverage is kept in memory too, so that the texture (dynamic,
// in the default pool, let go of before every device reset) can be made
// again at once; a full atlas grows into a texture twice the size.

#include "core/Types.h"
#include "platform/win32/WinTypes.h"

#include <vector>

class IDirect3DDevice9;
class IDirect3DTexture9;

class CGlyphAtlas
{
public:
    explicit CGlyphAtlas(IDirect3DDevice9* pDevice);
    CGlyphAtlas(const CGlyphAtlas&) = delete;
    CGlyphAtlas& operator=(const CGlyphAtlas&) = delete;
    ~CGlyphAtlas();

    // Places a glyph's coverage (rows u32Pitch bytes apart) with a clear
    // border around it, sending it to the texture when there is one. False
    // when not even the largest texture has room left.
    bool Add(const u8* pCoverage, u32 u32Width, u32 u32Height, u32 u32Pitch, RECT* pPlace);

    // Makes the texture from the coverage kept so far.
    HRESULT CreateTexture();
    void ReleaseTexture();
    // Null while released. Growth replaces it.
    IDirect3DTexture9* GetTexture() const { return m_pTexture; }

private:
    bool MakeRoom(u32 u32Width, u32 u32Height);
    void Grow(u32 u32Width, u32 u32Height);
    // Sends the rectangle of the coverage to the texture.
    void Upload(const RECT& rect);

    IDirect3DDevice9* m_pDevice;
    IDirect3DTexture9* m_pTexture = nullptr;
    std::vector<u8> m_Coverage;
    u32 m_u32Width = 0;
    u32 m_u32Height = 0;
    // The row being filled: its top, its height so far, and where the next
    // glyph goes in it.
    u32 m_u32RowTop = 0;
    u32 m_u32RowHeight = 0;
    u32 m_u32RowX = 0;
};

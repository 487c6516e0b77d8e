#pragma once
// Text in one typeface, drawn through a sprite that the caller has begun:
// each character a quad of the font's glyph atlas, modulated by the text's
// colour. A glyph is rasterised the first time a text needs it and kept.
//
// Lines break at "\n", "\r\n" and "\r"; with DT_WORDBREAK also between words
// where a line would pass the rectangle's right edge (a word longer than the
// line stands alone on its own line). Lines are the font's height apart,
// from the rectangle's top-left corner. Text is not clipped to the
// rectangle. The narrow strings are UTF-8.
//
// The atlas texture lives in the default pool: OnLostDevice lets go of it
// before a device reset, and OnResetDevice makes it again. A lost font
// measures text but draws none.

#include "core/Types.h"
#include "platform/d3d9/D3D9RefCounted.h"
#include "platform/d3d9/D3D9Types.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

class CFreeTypeFace;
class CGlyphAtlas;
class ID3DXSprite;
class IDirect3DDevice9;

// Text starts at the rectangle's top-left corner whatever the format says.
constexpr DWORD DT_WORDBREAK = 0x00000010u;
constexpr DWORD DT_CALCRECT = 0x00000400u;

constexpr UINT FW_NORMAL = 400;
constexpr UINT FW_BOLD = 700;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD ANTIALIASED_QUALITY = 4;
constexpr DWORD DEFAULT_PITCH = 0x00;
constexpr DWORD FF_MODERN = 0x30;

class ID3DXFont : public CD3D9RefCounted
{
public:
    // The rectangle's top-left corner places the text. With DT_CALCRECT
    // nothing is drawn and the rectangle's right and bottom are moved to
    // enclose the text. Returns the text's height in pixels, 0 on failure;
    // a count below 0 takes the string up to its NUL.
    int DrawTextA(ID3DXSprite* pSprite, const char* pString, int nCount, RECT* pRect, DWORD u32Format,
                  D3DCOLOR color);
    HRESULT OnLostDevice();
    HRESULT OnResetDevice();

    // Test seams: the family fontconfig found, and the glyphs rasterised so
    // far.
    const std::string& GetFamily() const;
    UINT GetRasterisedGlyphCount() const { return m_u32Rasterised; }

private:
    friend HRESULT D3DXCreateFontA(IDirect3DDevice9* pDevice, int nHeight, UINT u32Width, UINT u32Weight,
                                   UINT u32MipLevels, BOOL bItalic, DWORD u32CharSet, DWORD u32OutputPrecision,
                                   DWORD u32Quality, DWORD u32PitchAndFamily, const char* pFaceName,
                                   ID3DXFont** ppFont);

    // Where a glyph is in the atlas and how it sits on a line.
    struct CGlyph
    {
        RECT m_Place = {};
        s32 m_s32Left = 0; // from the pen
        s32 m_s32Top = 0;  // from the line's top
        s32 m_s32Advance = 0;
        bool m_bLoaded = false;
        bool m_bVisible = false;
    };

    ID3DXFont(std::unique_ptr<CFreeTypeFace> pFace, std::unique_ptr<CGlyphAtlas> pAtlas, u32 u32Height);
    ~ID3DXFont() override;

    const CGlyph& Glyph(u32 u32CodePoint);
    void Rasterise(u32 u32CodePoint, CGlyph* pGlyph);
    // The width of characters [u32Begin, u32End) of the text.
    s32 Width(const char* pText, u32 u32Begin, u32 u32End);
    template <typename TLine>
    void ForEachLine(const char* pText, u32 u32Length, bool bWrap, s32 s32MaxWidth, TLine line);
    template <typename TLine>
    void WrapParagraph(const char* pText, u32 u32Begin, u32 u32End, s32 s32MaxWidth, TLine line);
    bool DrawLine(ID3DXSprite* pSprite, const char* pText, u32 u32Begin, u32 u32End, s32 s32X, s32 s32Y,
                  D3DCOLOR color);

    std::unique_ptr<CFreeTypeFace> m_pFace;
    std::unique_ptr<CGlyphAtlas> m_pAtlas;
    std::array<CGlyph, 128> m_AsciiGlyphs;
    std::unordered_map<u32, CGlyph> m_OtherGlyphs;
    u32 m_u32Height;
    u32 m_u32Rasterised = 0;
    bool m_bLost = false;
};

// A font of the family (looked up by name, "DejaVu Sans" when the name is
// empty or unknown), nHeight pixels from the top of a line to the bottom of
// its descenders, bold from a weight of 600, italic on request. Only the
// face's own proportions are drawn: a width other than 0 fails. The
// character set, precisions, quality and pitch are taken as given: glyphs
// are anti-aliased.
HRESULT D3DXCreateFontA(IDirect3DDevice9* pDevice, int nHeight, UINT u32Width, UINT u32Weight, UINT u32MipLevels,
                        BOOL bItalic, DWORD u32CharSet, DWORD u32OutputPrecision, DWORD u32Quality,
                        DWORD u32PitchAndFamily, const char* pFaceName, ID3DXFont** ppFont);

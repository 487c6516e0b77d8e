/*
 * Splits UTF-8 text into lines and draws each character as a sprite quad taken from the glyph
 * atlas. DrawTextA passes a callback to ForEachLine. ForEachLine splits the text at line breaks,
 * and when wrapping, WrapParagraph splits it further at gaps between words; each reports a line's
 * byte range and pixel width. DrawLine walks the same range again and places each visible glyph at
 * the pen plus its offsets. Glyph keeps one cache for measuring and drawing: a fixed array for
 * codes below 128, a map for the rest, each filled by rasterising into the atlas on first use.
 */
#include "platform/d3dx9/ID3DXFont.h"

#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3dx9/GlyphAtlas.h"
#include "platform/d3dx9/ID3DXSprite.h"
#include "platform/d3dx9/private/FreeTypeFace.h"

#include <algorithm>
#include <cstring>

namespace
{
// Returned for any byte that does not begin a complete, well-formed sequence, after consuming only
// that byte, so decoding always moves forward.
constexpr u32 REPLACEMENT_CHARACTER = 0xFFFD;
// D3DXCreateFontA treats any weight at or above this as bold, so FW_NORMAL is regular and FW_BOLD
// is bold.
constexpr UINT FIRST_BOLD_WEIGHT = 600;

bool IsContinuation(char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx; keeping the top two bits and comparing with
    // 0x80 tests for that.
    return (static_cast<u8>(c) & 0xC0u) == 0x80u;
}

// The character of UTF-8 text that starts at *pIndex, which moves past it.
// A byte that starts no valid sequence is one replacement character.
u32 NextCodePoint(const char* pText, u32 u32End, u32* pIndex)
{
    const u32 i = *pIndex;
    const u8 u8Lead = static_cast<u8>(pText[i]);
    u32 u32Length = 1;
    u32 u32CodePoint = u8Lead;
    if (u8Lead >= 0xC2 && u8Lead <= 0xDF)
    {
        u32Length = 2;
        u32CodePoint = u8Lead & 0x1Fu;
    }
    else if (u8Lead >= 0xE0 && u8Lead <= 0xEF)
    {
        u32Length = 3;
        u32CodePoint = u8Lead & 0x0Fu;
    }
    else if (u8Lead >= 0xF0 && u8Lead <= 0xF4)
    {
        u32Length = 4;
        u32CodePoint = u8Lead & 0x07u;
    }
    else if (u8Lead >= 0x80)
    {
        *pIndex = i + 1;
        return REPLACEMENT_CHARACTER;
    }
    // A sequence cut off by u32End gives one replacement character and resumes at the next byte,
    // so a trailing partial sequence is never read past the end.
    if (u32Length > u32End - i)
    {
        *pIndex = i + 1;
        return REPLACEMENT_CHARACTER;
    }
    for (u32 u32Byte = 1; u32Byte < u32Length; ++u32Byte)
    {
        // On a bad continuation only the lead byte is consumed, so the offending byte is decoded
        // afresh as the next character.
        if (!IsContinuation(pText[i + u32Byte]))
        {
            *pIndex = i + 1;
            return REPLACEMENT_CHARACTER;
        }
        // Each continuation adds six bits: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
        u32CodePoint = (u32CodePoint << 6) | (static_cast<u8>(pText[i + u32Byte]) & 0x3Fu);
    }
    *pIndex = i + u32Length;
    return u32CodePoint;
}
} // namespace

HRESULT D3DXCreateFontA(IDirect3DDevice9* pDevice, int nHeight, UINT u32Width, UINT u32Weight, UINT u32MipLevels,
                        BOOL bItalic, DWORD u32CharSet, DWORD u32OutputPrecision, DWORD u32Quality,
                        DWORD u32PitchAndFamily, const char* pFaceName, ID3DXFont** ppFont)
{
    // *ppFont is cleared once it is known to be non-null, so every later failure leaves the caller
    // a null font.
    if (!ppFont)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppFont = nullptr;
    // A nonzero width is refused; mip levels, character set, precision, quality and pitch are
    // never passed on.
    if (!pDevice || nHeight <= 0 || u32Width != 0)
    {
        return D3DERR_INVALIDCALL;
    }
    std::unique_ptr<CFreeTypeFace> pFace =
        CFreeTypeFace::Open(pFaceName, static_cast<u32>(nHeight), u32Weight >= FIRST_BOLD_WEIGHT, bItalic != FALSE);
    if (!pFace)
    {
        return E_FAIL;
    }
    // If the texture fails, the unique_ptrs free the face and the atlas, so nothing outlives the
    // failed call.
    std::unique_ptr<CGlyphAtlas> pAtlas(new CGlyphAtlas(pDevice));
    const HRESULT hr = pAtlas->CreateTexture();
    if (FAILED(hr))
    {
        return hr;
    }
    *ppFont = new ID3DXFont(std::move(pFace), std::move(pAtlas), static_cast<u32>(nHeight));
    return D3D_OK;
}

ID3DXFont::ID3DXFont(std::unique_ptr<CFreeTypeFace> pFace, std::unique_ptr<CGlyphAtlas> pAtlas, u32 u32Height)
    : m_pFace(std::move(pFace)), m_pAtlas(std::move(pAtlas)), m_u32Height(u32Height)
{
}

ID3DXFont::~ID3DXFont() = default;

const std::string& ID3DXFont::GetFamily() const
{
    return m_pFace->GetFamily();
}

HRESULT ID3DXFont::OnLostDevice()
{
    m_pAtlas->ReleaseTexture();
    m_bLost = true;
    return D3D_OK;
}

HRESULT ID3DXFont::OnResetDevice()
{
    const HRESULT hr = m_pAtlas->CreateTexture();
    // If the texture cannot be made again, the font stays lost: DrawTextA still measures but draws
    // nothing.
    m_bLost = FAILED(hr);
    return hr;
}

const ID3DXFont::CGlyph& ID3DXFont::Glyph(u32 u32CodePoint)
{
    // Codes below 128 index the fixed array; any other code inserts a default, unloaded entry into
    // the map on its first lookup.
    CGlyph& glyph = u32CodePoint < m_AsciiGlyphs.size() ? m_AsciiGlyphs[u32CodePoint] : m_OtherGlyphs[u32CodePoint];
    if (!glyph.m_bLoaded)
    {
        Rasterise(u32CodePoint, &glyph);
    }
    return glyph;
}

void ID3DXFont::Rasterise(u32 u32CodePoint, CGlyph* pGlyph)
{
    // Marked loaded before rendering, so a character the face cannot render is not retried on
    // every use; it keeps zero advance and stays invisible.
    pGlyph->m_bLoaded = true;
    ++m_u32Rasterised;
    CGlyphImage image;
    if (!m_pFace->Render(u32CodePoint, &image))
    {
        return; // a character the face cannot draw takes no room
    }
    pGlyph->m_s32Advance = image.m_s32Advance;
    pGlyph->m_s32Left = image.m_s32Left;
    // The face's top is measured up from the baseline, so subtracting it from the ascent gives the
    // offset down from the line's top: ascent 12 and top 9 start the bitmap 3 pixels below it.
    pGlyph->m_s32Top = m_pFace->GetAscent() - image.m_s32Top;
    if (image.m_u32Width == 0 || image.m_u32Height == 0 || image.m_s32Pitch <= 0)
    {
        return; // a blank, such as a space
    }
    // A glyph the atlas cannot place keeps its metrics, so it still moves the pen but is not
    // drawn.
    pGlyph->m_bVisible = m_pAtlas->Add(image.m_pCoverage, image.m_u32Width, image.m_u32Height,
                                       static_cast<u32>(image.m_s32Pitch), &pGlyph->m_Place);
}

s32 ID3DXFont::Width(const char* pText, u32 u32Begin, u32 u32End)
{
    s32 s32Width = 0;
    for (u32 i = u32Begin; i < u32End;)
    {
        s32Width += Glyph(NextCodePoint(pText, u32End, &i)).m_s32Advance;
    }
    return s32Width;
}

template <typename TLine>
void ID3DXFont::ForEachLine(const char* pText, u32 u32Length, bool bWrap, s32 s32MaxWidth, TLine line)
{
    // Empty text gives no lines. Text ending in a break gives a final empty line: "ab\n" yields
    // "ab" and then an empty line.
    for (u32 u32Begin = 0; u32Length > 0;)
    {
        u32 u32End = u32Begin;
        while (u32End < u32Length && pText[u32End] != '\n' && pText[u32End] != '\r')
        {
            ++u32End;
        }
        if (bWrap)
        {
            WrapParagraph(pText, u32Begin, u32End, s32MaxWidth, line);
        }
        else
        {
            line(u32Begin, u32End, Width(pText, u32Begin, u32End));
        }
        if (u32End == u32Length)
        {
            return;
        }
        // A CR directly followed by LF is one two-byte break; a lone CR or LF, or an LF followed
        // by a CR, counts one break per byte.
        const bool bCrLf = pText[u32End] == '\r' && u32End + 1 < u32Length && pText[u32End + 1] == '\n';
        u32Begin = u32End + (bCrLf ? 2 : 1);
    }
}

template <typename TLine>
void ID3DXFont::WrapParagraph(const char* pText, u32 u32Begin, u32 u32End, s32 s32MaxWidth, TLine line)
{
    u32 u32LineBegin = u32Begin;
    for (;;)
    {
        // The line runs to the paragraph's end or breaks at the last gap
        // between words before the first character that would not fit.
        s32 s32Width = 0;
        u32 u32Break = u32LineBegin;
        s32 s32BreakWidth = 0;
        u32 i = u32LineBegin;
        while (i < u32End)
        {
            u32 u32Next = i;
            const u32 u32CodePoint = NextCodePoint(pText, u32End, &u32Next);
            const s32 s32Advance = Glyph(u32CodePoint).m_s32Advance;
            // Only a space following a non-space records a break, so a run of spaces breaks before
            // its first space and leading spaces never do.
            if (u32CodePoint == ' ')
            {
                if (i > u32LineBegin && pText[i - 1] != ' ')
                {
                    u32Break = i;
                    s32BreakWidth = s32Width;
                }
            }
            else if (u32Break > u32LineBegin && s32Width + s32Advance > s32MaxWidth)
            {
                // Overflow ends the line only once a break exists, so a word wider than the line
                // is kept whole. Spaces never end a line. With advances of 10 and a width of 50,
                // "aaa bbb" breaks after "aaa" (width 30) when the second b would reach 60.
                break;
            }
            s32Width += s32Advance;
            i = u32Next;
        }
        if (i >= u32End)
        {
            // The rest of the paragraph fits, so it is the last line; trailing spaces count in its
            // width.
            line(u32LineBegin, u32End, s32Width);
            return;
        }
        // The reported width stops at the break and so leaves out the spaces there.
        line(u32LineBegin, u32Break, s32BreakWidth);
        // The blanks at the break belong to neither line.
        for (u32LineBegin = u32Break; u32LineBegin < u32End && pText[u32LineBegin] == ' ';)
        {
            ++u32LineBegin;
        }
    }
}

bool ID3DXFont::DrawLine(ID3DXSprite* pSprite, const char* pText, u32 u32Begin, u32 u32End, s32 s32X, s32 s32Y,
                         D3DCOLOR color)
{
    bool bDrawn = true;
    s32 s32Pen = s32X;
    for (u32 i = u32Begin; i < u32End;)
    {
        const CGlyph& glyph = Glyph(NextCodePoint(pText, u32End, &i));
        if (glyph.m_bVisible)
        {
            const D3DXVECTOR3 position(static_cast<float>(s32Pen + glyph.m_s32Left),
                                       static_cast<float>(s32Y + glyph.m_s32Top), 0.0f);
            // Asked after the glyph: rasterising it may have grown the atlas.
            bDrawn = SUCCEEDED(pSprite->Draw(m_pAtlas->GetTexture(), &glyph.m_Place, nullptr, &position, color)) &&
                     bDrawn;
        }
        // The pen moves by the advance whether or not the glyph is visible, so spaces and unplaced
        // glyphs still take their room.
        s32Pen += glyph.m_s32Advance;
    }
    return bDrawn;
}

int ID3DXFont::DrawTextA(ID3DXSprite* pSprite, const char* pString, int nCount, RECT* pRect, DWORD u32Format,
                         D3DCOLOR color)
{
    const bool bMeasure = (u32Format & DT_CALCRECT) != 0;
    // Measuring needs neither a sprite nor the atlas texture, so DT_CALCRECT works while the font
    // is lost.
    if (!pString || !pRect || (!bMeasure && (m_bLost || !pSprite)))
    {
        return 0;
    }
    // The count is in bytes of UTF-8, not characters.
    const u32 u32Length = nCount < 0 ? static_cast<u32>(std::strlen(pString)) : static_cast<u32>(nCount);
    const s32 s32Left = pRect->left;
    const s32 s32Top = pRect->top;
    u32 u32Lines = 0;
    s32 s32Widest = 0;
    bool bDrawn = true;
    ForEachLine(pString, u32Length, (u32Format & DT_WORDBREAK) != 0, pRect->right - pRect->left,
                [&](u32 u32Begin, u32 u32End, s32 s32Width) {
                    if (!bMeasure)
                    {
                        // Line n sits n font heights below the top: with height 16 the third line
                        // is at top + 32.
                        const s32 s32Y = s32Top + static_cast<s32>(u32Lines * m_u32Height);
                        bDrawn = DrawLine(pSprite, pString, u32Begin, u32End, s32Left, s32Y, color) && bDrawn;
                    }
                    s32Widest = std::max(s32Widest, s32Width);
                    ++u32Lines;
                });
    const int nHeight = static_cast<int>(u32Lines * m_u32Height);
    if (bMeasure)
    {
        // Only right and bottom move: three lines of height 16 give bottom = top + 48, and right
        // encloses the widest line.
        pRect->right = s32Left + s32Widest;
        pRect->bottom = s32Top + nHeight;
    }
    // One failed glyph draw anywhere makes the whole call return 0, even though the other glyphs
    // were drawn.
    return bDrawn ? nHeight : 0;
}

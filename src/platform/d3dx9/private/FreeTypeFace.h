#pragma once
// A typeface found through fontconfig and rasterised with FreeType at one
// cell height: the ascent, descent and internal leading of a line together
// are that many pixels. Bold and italic come from the family's own faces
// where it has them, else FreeType emboldens or slants the outlines.

#include "core/Types.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

// A glyph's coverage, 8 bits a pixel, valid until the face renders another.
struct CGlyphImage
{
    const u8* m_pCoverage = nullptr;
    u32 m_u32Width = 0;
    u32 m_u32Height = 0;
    s32 m_s32Pitch = 0;
    s32 m_s32Left = 0;    // from the pen to the image's left edge
    s32 m_s32Top = 0;     // from the baseline up to the image's top edge
    s32 m_s32Advance = 0; // whole pixels to the next pen position
};

class CFreeTypeFace
{
public:
    // "DejaVu Sans" stands in for a family that fontconfig does not know,
    // and for an empty name. Null when no face can be opened at all.
    static std::unique_ptr<CFreeTypeFace> Open(const char* pFamily, u32 u32CellHeight, bool bBold, bool bItalic);
    CFreeTypeFace(const CFreeTypeFace&) = delete;
    CFreeTypeFace& operator=(const CFreeTypeFace&) = delete;
    ~CFreeTypeFace();

    // False when the face cannot draw the character.
    bool Render(u32 u32CodePoint, CGlyphImage* pImage);
    // Pixels from the top of a line to its baseline.
    s32 GetAscent() const { return m_s32Ascent; }
    const std::string& GetFamily() const { return m_Family; }

private:
    CFreeTypeFace() = default;

    FT_Face m_Face = nullptr;
    std::string m_Family;
    s32 m_s32Ascent = 0;
    bool m_bSynthesiseBold = false;
    bool m_bSynthesiseItalic = false;
};

/*
 * Opens typefaces for CFreeTypeFace and draws their glyphs. fontconfig picks a scalable font file
 * for a family, weight and slant, and Open falls back to the fixed family when the name is empty
 * or fontconfig answers with a different family. FreeType then loads and sizes the chosen file.
 * All faces share one FreeType library, counted by AcquireLibrary and ReleaseLibrary, so each face
 * that loaded successfully releases it exactly once. Render slants or emboldens a glyph only when
 * the chosen file lacks the style that was asked for.
 */
#include "platform/d3dx9/private/FreeTypeFace.h"

#include FT_SYNTHESIS_H
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <strings.h>

namespace
{
constexpr const char* FALLBACK_FAMILY = "DejaVu Sans";

// One FreeType library for all faces, made with the first and freed with the
// last.
FT_Library s_Library = nullptr;
// Number of faces holding the library; the library exists only while this is above zero.
u32 s_u32Faces = 0;

bool AcquireLibrary()
{
    // Only the first face creates the library; if creation fails the count stays zero, so a later
    // call tries again.
    if (s_u32Faces == 0 && FT_Init_FreeType(&s_Library) != 0)
    {
        return false;
    }
    ++s_u32Faces;
    return true;
}

void ReleaseLibrary()
{
    // Must pair with a successful AcquireLibrary; the last release frees the library and clears
    // the handle for the next first face.
    if (--s_u32Faces == 0)
    {
        FT_Done_FreeType(s_Library);
        s_Library = nullptr;
    }
}

// What fontconfig chose for a family, weight and slant.
struct CFaceFile
{
    std::string m_Path;
    int m_nIndex = 0;
    int m_nWeight = FC_WEIGHT_REGULAR;
    int m_nSlant = FC_SLANT_ROMAN;
    std::string m_Family;
    bool m_bFamilyMatches = false;
};

// Compares every family name of the match, ignoring case. On success pFound gets the match's
// spelling; otherwise it gets the match's first family, so the face can still report what
// fontconfig gave.
bool HasFamily(FcPattern* pMatch, const char* pFamily, std::string* pFound)
{
    FcChar8* pName = nullptr;
    for (int i = 0; FcPatternGetString(pMatch, FC_FAMILY, i, &pName) == FcResultMatch; ++i)
    {
        if (strcasecmp(reinterpret_cast<const char*>(pName), pFamily) == 0)
        {
            *pFound = reinterpret_cast<const char*>(pName);
            return true;
        }
    }
    if (FcPatternGetString(pMatch, FC_FAMILY, 0, &pName) == FcResultMatch)
    {
        *pFound = reinterpret_cast<const char*>(pName);
    }
    return false;
}

bool FindFaceFile(const char* pFamily, bool bBold, bool bItalic, CFaceFile* pFile)
{
    FcPattern* pPattern = FcPatternCreate();
    FcPatternAddString(pPattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(pFamily));
    FcPatternAddInteger(pPattern, FC_WEIGHT, bBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pPattern, FC_SLANT, bItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Only scalable fonts, so the outline can be sized to any cell height and slanted or
    // emboldened later.
    FcPatternAddBool(pPattern, FC_SCALABLE, FcTrue);
    // Both substitutions must run before FcFontMatch; they fill in the properties the request
    // leaves unset.
    FcConfigSubstitute(nullptr, pPattern, FcMatchPattern);
    FcDefaultSubstitute(pPattern);
    FcResult result = FcResultNoMatch;
    FcPattern* pMatch = FcFontMatch(nullptr, pPattern, &result);
    FcPatternDestroy(pPattern);
    if (!pMatch)
    {
        return false;
    }
    FcChar8* pPath = nullptr;
    const bool bFound = FcPatternGetString(pMatch, FC_FILE, 0, &pPath) == FcResultMatch;
    if (bFound)
    {
        pFile->m_Path = reinterpret_cast<const char*>(pPath);
        // The results of these calls go unchecked, so index, weight and slant keep CFaceFile's
        // defaults when the match lacks them.
        FcPatternGetInteger(pMatch, FC_INDEX, 0, &pFile->m_nIndex);
        FcPatternGetInteger(pMatch, FC_WEIGHT, 0, &pFile->m_nWeight);
        FcPatternGetInteger(pMatch, FC_SLANT, 0, &pFile->m_nSlant);
        pFile->m_bFamilyMatches = HasFamily(pMatch, pFamily, &pFile->m_Family);
    }
    FcPatternDestroy(pMatch);
    return bFound;
}
} // namespace

std::unique_ptr<CFreeTypeFace> CFreeTypeFace::Open(const char* pFamily, u32 u32CellHeight, bool bBold, bool bItalic)
{
    // fontconfig offers its nearest face for any name; a face of another
    // family means the name is unknown.
    CFaceFile file;
    const bool bNamed = pFamily && *pFamily;
    // fontconfig returns its nearest face for any name, so a match whose family differs leaves
    // m_bFamilyMatches false and sends the lookup to the fallback family.
    if (!bNamed || !FindFaceFile(pFamily, bBold, bItalic, &file) || !file.m_bFamilyMatches)
    {
        if (!FindFaceFile(FALLBACK_FAMILY, bBold, bItalic, &file))
        {
            return nullptr;
        }
    }
    // A zero cell height fails before the library is touched, so no reference needs undoing.
    if (u32CellHeight == 0 || !AcquireLibrary())
    {
        return nullptr;
    }
    std::unique_ptr<CFreeTypeFace> pFace(new CFreeTypeFace());
    if (FT_New_Face(s_Library, file.m_Path.c_str(), file.m_nIndex, &pFace->m_Face) != 0)
    {
        // Clearing the handle keeps the destructor from releasing the library a second time after
        // the explicit release here.
        pFace->m_Face = nullptr;
        ReleaseLibrary();
        return nullptr;
    }
    FT_Face face = pFace->m_Face;
    // The cell is the ascender down to the descender, as the height of a
    // font on the system the game was made for.
    FT_Size_RequestRec request = {FT_SIZE_REQUEST_TYPE_CELL, 0, static_cast<FT_Long>(u32CellHeight) << 6, 0, 0};
    // The height is 26.6 fixed point, so a 16-pixel cell is requested as 1024. A non-scalable
    // face, a failed request or a non-positive cell returns null.
    if (!FT_IS_SCALABLE(face) || FT_Request_Size(face, &request) != 0 || face->ascender - face->descender <= 0)
    {
        return nullptr; // the destructor lets go of the face and the library
    }
    pFace->m_Family = file.m_Family;
    // The ascent is the cell's share above the baseline. With a cell of 16, an ascender of 1900
    // and a descender of -500, the result is 16 * 1900 / 2400 = 12.67, rounded to 13.
    pFace->m_s32Ascent = static_cast<s32>(std::lround(static_cast<double>(u32CellHeight) * face->ascender /
                                                      (face->ascender - face->descender)));
    // Embolden only when the chosen file is lighter than demibold; a heavier file is used as it
    // is.
    pFace->m_bSynthesiseBold = bBold && file.m_nWeight < FC_WEIGHT_DEMIBOLD;
    // Slant only when the chosen file is upright; an italic or oblique file is used as it is.
    pFace->m_bSynthesiseItalic = bItalic && file.m_nSlant == FC_SLANT_ROMAN;
    return pFace;
}

CFreeTypeFace::~CFreeTypeFace()
{
    // Null only for a face whose load failed in Open, where the library reference was already
    // released.
    if (m_Face)
    {
        FT_Done_Face(m_Face);
        ReleaseLibrary();
    }
}

bool CFreeTypeFace::Render(u32 u32CodePoint, CGlyphImage* pImage)
{
    // A character the face lacks maps to glyph index 0, the font's missing-glyph outline.
    const FT_UInt u32Index = FT_Get_Char_Index(m_Face, u32CodePoint);
    if (FT_Load_Glyph(m_Face, u32Index, FT_LOAD_DEFAULT) != 0)
    {
        return false;
    }
    FT_GlyphSlot slot = m_Face->glyph;
    // Both changes work on the outline in the slot, so they must come before FT_Render_Glyph.
    if (m_bSynthesiseItalic)
    {
        FT_GlyphSlot_Oblique(slot);
    }
    if (m_bSynthesiseBold)
    {
        FT_GlyphSlot_Embolden(slot);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
    {
        return false;
    }
    // The image points into the slot's own bitmap, which the next load on this face overwrites;
    // nothing is copied.
    pImage->m_pCoverage = slot->bitmap.buffer;
    pImage->m_u32Width = slot->bitmap.width;
    pImage->m_u32Height = slot->bitmap.rows;
    pImage->m_s32Pitch = slot->bitmap.pitch;
    pImage->m_s32Left = slot->bitmap_left;
    pImage->m_s32Top = slot->bitmap_top;
    // The advance is 26.6 fixed point, and adding 32 before the shift rounds to nearest: 600
    // (9.375 px) gives 9, and 608 (9.5 px) gives 10.
    pImage->m_s32Advance = static_cast<s32>((slot->advance.x + 32) >> 6);
    return true;
}

// Fonts: their blocks, the typeface found for a name, text drawn in its
// measured rectangle with its line breaks, the glyph cache, and two display
// mode changes in a row.

#include "GraphicsFixture.h"

#include "app/Game.h"
#include "graphics/Font.h"
#include "platform/d3dx9/ID3DXFont.h"
#include "platform/d3dx9/ID3DXSprite.h"

#include <fstream>
#include <sstream>
#include <functional>

namespace
{
// The colour Frame clears to, RGB(50, 50, 100). Inked compares whole pixels against it, alpha byte
// included.
constexpr D3DCOLOR BACKGROUND = 0x00323264u;

class FontTest : public GraphicsFixture
{
protected:
    // EXPECT rather than ASSERT, because this helper returns a value; callers still ASSERT on the
    // null themselves.
    CFont* LoadFont(const std::string& block, const char* pName)
    {
        LoadScript<CFont>(block);
        CFont* pFont = Find<CFont>(pName);
        EXPECT_NE(pFont, nullptr);
        return pFont;
    }

    // The text's rectangle at (x, y) as the font measures it.
    static RECT Measure(CFont* pFont, const char* pText, LONG x, LONG y, DWORD u32Format = DT_CALCRECT)
    {
        // The rectangle starts collapsed at (x, y), and with DT_CALCRECT the call grows its right
        // and bottom to fit the text without drawing it.
        RECT rect = {x, y, x, y};
        pFont->m_pD3DXFont->DrawTextA(g_Display.GetD3DXSprite(), pText, -1, &rect, u32Format, 0);
        return rect;
    }

    // Clears, draws inside a scene with the 2D render states, then copies the back buffer, so
    // Pixel, Count and Inked read the finished frame. A failed ASSERT here only leaves Frame, not
    // the test.
    void Frame(const std::function<void()>& draw)
    {
        ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
        ASSERT_TRUE(g_Display.BeginScene());
        ASSERT_TRUE(SetRSObject2D());
        draw();
        ASSERT_TRUE(EndRSObject2D());
        ASSERT_TRUE(g_Display.EndScene());
        m_Pixels = BackBuffer();
    }

    // The back buffer is read row by row at 640 pixels a row, so index y * 640 + x; there is no
    // bounds check, so rectangles must stay within 640 x 480.
    D3DCOLOR Pixel(LONG x, LONG y) const { return m_Pixels[static_cast<size_t>(y) * 640 + x]; }

    // How many pixels of the rectangle (right and bottom exclusive) are
    // exactly the colour, and how many differ from the background.
    u32 Count(const RECT& rect, D3DCOLOR color) const
    {
        u32 u32Count = 0;
        for (LONG y = rect.top; y < rect.bottom; ++y)
        {
            for (LONG x = rect.left; x < rect.right; ++x)
            {
                u32Count += Pixel(x, y) == color ? 1u : 0u;
            }
        }
        return u32Count;
    }

    u32 Inked(const RECT& rect) const
    {
        u32 u32Count = 0;
        for (LONG y = rect.top; y < rect.bottom; ++y)
        {
            for (LONG x = rect.left; x < rect.right; ++x)
            {
                u32Count += Pixel(x, y) != BACKGROUND ? 1u : 0u;
            }
        }
        return u32Count;
    }

    // Filled by Frame and empty before it, so Pixel is only valid after one Frame.
    std::vector<D3DCOLOR> m_Pixels;
};

TEST_F(FontTest, ABlockOfANameAloneGivesTheDefaultFontAndTakesNoClosingBrace)
{
    // Two blocks in one script: plain has nothing after its name and no braces, and hex gives its
    // height in hexadecimal and its booleans as True and 1.
    CFont* pPlain = LoadFont("Font plain\nFont hex Height 0x20 Face \"DejaVu Serif\" Bold True Italic 1\n", "plain");
    ASSERT_NE(pPlain, nullptr);
    EXPECT_TRUE(pPlain->m_bInit);
    EXPECT_TRUE(pPlain->m_bReady);
    // The height of a font given no height is 40, and the measured text is 40 pixels tall to
    // match.
    EXPECT_EQ(pPlain->m_u32Height, 40u);
    EXPECT_FALSE(pPlain->m_bBold);
    EXPECT_FALSE(pPlain->m_bItalic);
    EXPECT_EQ(pPlain->m_FaceName, "");
    EXPECT_EQ(pPlain->m_eAssetType, 0u);
    EXPECT_EQ(pPlain->m_pD3DXFont->GetFamily(), "DejaVu Sans") << "the empty face name stands for the default";
    EXPECT_EQ(pPlain->m_fScaleX, 1.0f);
    EXPECT_EQ(Measure(pPlain, "A", 0, 0).bottom, 40);

    CFont* pHex = Find<CFont>("hex");
    ASSERT_NE(pHex, nullptr);
    // 0x20 is read as hexadecimal, giving 32.
    EXPECT_EQ(pHex->m_u32Height, 32u);
    EXPECT_TRUE(pHex->m_bBold);
    EXPECT_TRUE(pHex->m_bItalic);
    EXPECT_EQ(pHex->m_pD3DXFont->GetFamily(), "DejaVu Serif");
    EXPECT_EQ(Measure(pHex, "A", 0, 0).bottom, 32);

    CDataBuffer buffer;
    m_Folder.WriteFile("again.qs", "Font again Height 12");
    ASSERT_TRUE(buffer.Load("again.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
    // The font is already ready, so a second Init returns false and changes nothing.
    EXPECT_FALSE(pPlain->Init(buffer)) << "a ready font is made once";
}

TEST_F(FontTest, AnUnknownFaceFallsBackToDejaVuSans)
{
    CFont* pFont = LoadFont("Font odd Face \"No Such Typeface Anywhere\" Height 20", "odd");
    ASSERT_NE(pFont, nullptr);
    // The unknown face name is kept as written, while the typeface actually made falls back.
    EXPECT_EQ(pFont->m_FaceName, "No Such Typeface Anywhere");
    EXPECT_EQ(pFont->m_pD3DXFont->GetFamily(), "DejaVu Sans");
}

TEST_F(FontTest, TextInTwoColoursLandsInItsMeasuredRectangleAndBreaksLines)
{
    CFont* pFont = LoadFont("Font text Face \"DejaVu Sans\" Height 40 Bold True", "text");
    ASSERT_NE(pFont, nullptr);
    const RECT lines = Measure(pFont, "Hello\nWorld", 20, 30);
    const RECT single = Measure(pFont, "Two words", 20, 200);
    // "Hello\nWorld" at (20, 30) gives two lines of 40 pixels, so the rectangle runs from y 30 to
    // 110.
    EXPECT_EQ(lines.bottom - lines.top, 80) << "two lines of 40 pixels";
    EXPECT_EQ(single.bottom - single.top, 40);
    Frame([pFont] {
        pFont->DrawTextA("Hello\nWorld", 20, 30, 0, 0, 0xFFFF0000u);
        pFont->DrawTextA("Two words", 20, 200, 0, 0, 0xFF00FF00u);
    });
    // Ink anywhere on screen, counted once so that it can be compared with the two rectangles.
    const u32 u32Everywhere = Inked({0, 0, 640, 480});
    EXPECT_GT(u32Everywhere, 0u);
    // The two rectangles cover y 30..110 and y 200..240 and do not overlap, so their sum equals
    // the whole-screen count only if nothing is drawn outside them.
    EXPECT_EQ(Inked(lines) + Inked(single), u32Everywhere) << "no ink outside the measured rectangles";
    // At least 50 pixels of exact red in the first text's rectangle and none of the other text's
    // green show which call drew where.
    EXPECT_GT(Count(lines, 0xFFFF0000u), 50u);
    EXPECT_EQ(Count(lines, 0xFF00FF00u), 0u);
    EXPECT_GT(Count(single, 0xFF00FF00u), 50u);
    EXPECT_EQ(Count(single, 0xFFFF0000u), 0u);
    // Each of the two lines has its own ink.
    EXPECT_GT(Inked({lines.left, lines.top, lines.right, lines.top + 40}), 0u);
    // The second line is the lower 40 pixels, from top + 40 to the bottom.
    EXPECT_GT(Inked({lines.left, lines.top + 40, lines.right, lines.bottom}), 0u);
}

TEST_F(FontTest, WordsBreakWhereALineWouldPassTheRightEdge)
{
    CFont* pFont = LoadFont("Font text Height 20", "text");
    ASSERT_NE(pFont, nullptr);
    const RECT two = Measure(pFont, "Two", 0, 0);
    const RECT words = Measure(pFont, "words", 0, 0);
    const RECT both = Measure(pFont, "Two words", 0, 0);
    // Narrower than both words: each goes on a line of its own, and the
    // rectangle takes the wider of them.
    RECT narrow = {0, 0, both.right - 1, 0};
    // One pixel narrower than "Two words" on one line forces two lines of 20, so the height
    // returned is 40.
    EXPECT_EQ(pFont->m_pD3DXFont->DrawTextA(nullptr, "Two words", -1, &narrow, DT_CALCRECT | DT_WORDBREAK, 0), 40);
    EXPECT_EQ(narrow.right, std::max(two.right, words.right));
    // A word longer than the line stands alone and is not cut.
    RECT tiny = {0, 0, 1, 0};
    // At a width of 1 each word still takes exactly one line, giving 40, not more.
    EXPECT_EQ(pFont->m_pD3DXFont->DrawTextA(nullptr, "Two words", -1, &tiny, DT_CALCRECT | DT_WORDBREAK, 0), 40);
    // Wide enough: one line; line breaks always break.
    RECT wide = {0, 0, both.right, 0};
    // A width equal to the text's own measured right edge is enough for one line, 20.
    EXPECT_EQ(pFont->m_pD3DXFont->DrawTextA(nullptr, "Two words", -1, &wide, DT_CALCRECT | DT_WORDBREAK, 0), 20);
    RECT breaks = {0, 0, 600, 0};
    // "\r\n" counts as one break, and a lone "\r" and a lone "\n" each count as one, so a, b, c
    // and d make four lines of 20, giving 80.
    EXPECT_EQ(pFont->m_pD3DXFont->DrawTextA(nullptr, "a\r\nb\rc\nd", -1, &breaks, DT_CALCRECT | DT_WORDBREAK, 0),
              80);
    RECT empty = {5, 5, 5, 5};
    // Empty text has a height of 0, and the rectangle's right edge stays at its start, 5.
    EXPECT_EQ(pFont->m_pD3DXFont->DrawTextA(nullptr, "", -1, &empty, DT_CALCRECT, 0), 0);
    EXPECT_EQ(empty.right, 5);
}

TEST_F(FontTest, GlyphsAreRasterisedOnceAndReused)
{
    CFont* pFont = LoadFont("Font text Height 24", "text");
    ASSERT_NE(pFont, nullptr);
    // The count is taken first, so only glyphs rasterised by the draws below are counted.
    const UINT u32Before = pFont->m_pD3DXFont->GetRasterisedGlyphCount();
    Frame([pFont] { pFont->DrawTextA("abcabc", 0, 0, 0, 0, 0xFFFFFFFFu); });
    // "abcabc" has three distinct characters, so three glyphs are rasterised.
    EXPECT_EQ(pFont->m_pD3DXFont->GetRasterisedGlyphCount(), u32Before + 3);
    Frame([pFont] { pFont->DrawTextA("cab bac", 0, 0, 0, 0, 0xFFFFFFFFu); });
    // "cab bac" reuses a, b and c; only the space is new, giving +4.
    EXPECT_EQ(pFont->m_pD3DXFont->GetRasterisedGlyphCount(), u32Before + 4) << "only the blank was new";
    // Two bytes of UTF-8 are one character; a stray byte is one more.
    Frame([pFont] { pFont->DrawTextA("\xC3\xA9\xFF", 0, 0, 0, 0, 0xFFFFFFFFu); });
    // é is one glyph and the stray 0xFF is another, so the count is +6.
    EXPECT_EQ(pFont->m_pD3DXFont->GetRasterisedGlyphCount(), u32Before + 6);
}

TEST_F(FontTest, FontsSurviveTwoDisplayModeChangesInARow)
{
    CFont* pFont = LoadFont("Font text Height 30", "text");
    ASSERT_NE(pFont, nullptr);
    // The mode change makes the cel shader's effect again, from the game's
    // own file.
    std::ifstream celPainter(std::string(GAME_SOURCE_DIR) + "/data/Shaders/CelPainter.fx");
    std::ostringstream effect;
    effect << celPainter.rdbuf();
    m_Folder.WriteFile("Shaders/CelPainter.fx", effect.str());
    // First a switch to 800 x 600, then straight back to the 640-wide window; the font must be
    // ready after each.
    ASSERT_TRUE(g_Game.ChangeDisplayMode({800, 600, 0, 0, 32, 0}));
    EXPECT_TRUE(pFont->m_bReady);
    ASSERT_TRUE(g_Game.ChangeDisplayMode(WINDOWED_640));
    EXPECT_TRUE(pFont->m_bReady);
    const RECT rect = Measure(pFont, "Still here", 10, 10);
    Frame([pFont] { pFont->DrawTextA("Still here", 10, 10, 0, 0, 0xFFFFFF00u); });
    // Drawing after both changes must still produce more than 20 pixels of the exact yellow inside
    // the measured rectangle.
    EXPECT_GT(Count(rect, 0xFFFFFF00u), 20u);
    // The whole log is printed on failure, so any logged error is visible.
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
}

TEST_F(FontTest, ALostFontMeasuresButDrawsNothingUntilRestored)
{
    CFont* pFont = LoadFont("Font text Height 30", "text");
    ASSERT_NE(pFont, nullptr);
    // After the lost-device call the font is no longer ready.
    pFont->OnLostDevice();
    EXPECT_FALSE(pFont->m_bReady);
    // Measuring still works while the font is lost: 30 pixels for a height of 30.
    EXPECT_EQ(Measure(pFont, "Lost", 0, 0).bottom, 30);
    Frame([pFont] { pFont->DrawTextA("Lost", 10, 10, 0, 0, 0xFFFFFFFFu); });
    // Nothing is drawn while lost, and the failed draw is logged with the text below.
    EXPECT_EQ(Inked({0, 0, 640, 480}), 0u);
    EXPECT_NE(Log().find("<CFont::DrawTextA> Error in m_pD3DXFont->DrawText( g_Display.GetD3DXSprite( ), szText, -1, "
                         "&RectOut, DT_WORDBREAK, Color )"),
              std::string::npos);
    EXPECT_TRUE(pFont->Restore());
    // Restore returns true only when it actually restores; a second call finds nothing to do.
    EXPECT_FALSE(pFont->Restore()) << "already restored";
    Frame([pFont] { pFont->DrawTextA("Lost", 10, 10, 0, 0, 0xFFFFFFFFu); });
    EXPECT_GT(Inked({0, 0, 640, 480}), 0u);
    // Release clears m_bInit, so the font counts as not made.
    pFont->Release();
    EXPECT_FALSE(pFont->m_bInit);
}

TEST_F(FontTest, ABooleanThatIsNoneEndsTheProgram)
{
    // EXPECT_EXIT runs the load in a child process: it must exit with code 255, and its error
    // output must be exactly this one line.
    EXPECT_EXIT(LoadScript<CFont>("Font odd Bold maybe"), testing::ExitedWithCode(255),
                "^CDataBuffer::GetBool, could not interpret script file: <maybe>\n$");
}
} // namespace

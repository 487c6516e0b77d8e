// 2D display objects drawn through the shared sprite, read back pixel by
// pixel: where the scaled and turned sprite lands, the colour key, the
// diffuse colour; and their blocks.

#include "GraphicsFixture.h"

#include "graphics/DisplayObject2D.h"
#include "graphics/Texture.h"
#include "support/ImageBytes.h"

#include <numbers>

namespace
{
constexpr D3DCOLOR BACKGROUND = 0x00323264u;
constexpr u32 RED = 0xFFFF0000u;
constexpr u32 GREEN = 0xFF00FF00u;
constexpr u32 BLUE = 0xFF0000FFu;
constexpr u32 YELLOW = 0xFFFFFF00u;

// Fixture that packs PNGs built in memory into the graphics pack, loads textures and 2D objects
// from scripts, and reads the 640 x 480 back buffer after a single object is drawn, so each test
// checks exact pixels.
class DisplayObject2DTest : public GraphicsFixture
{
protected:
    // A 64 x 32 texture of four quadrants, red and green on top, blue and
    // yellow below; a 6 x 4 gem with a magenta border; and their objects.
    void LoadObjects()
    {
        // Rows are pushed top to bottom with x running fastest, so texel (x, y) sits at y * 64 +
        // x; the splits at 16 and 32 give four 32 x 16 quadrants.
        std::vector<u32> quadrants;
        for (u32 y = 0; y < 32; ++y)
        {
            for (u32 x = 0; x < 64; ++x)
            {
                quadrants.push_back(y < 16 ? (x < 32 ? RED : GREEN) : (x < 32 ? BLUE : YELLOW));
            }
        }
        const u32 m = 0xFFFF00FFu;
        // Listed row by row, six texels a row: only the inner 4 x 2 texels are not magenta, and
        // ColorKey True on its texture is what leaves the magenta ring out when drawn.
        const std::vector<u32> gem = {m, m, m,    m,     m, m, //
                                      m, RED, GREEN, BLUE, YELLOW, m, //
                                      m, BLUE, YELLOW, RED, GREEN, m, //
                                      m, m, m,    m,     m, m};
        PackGraphics({{"quadrants.png", EncodePng(RgbaPng(64, 32, quadrants))},
                      {"gem.png", EncodePng(RgbaPng(6, 4, gem))}});
        LoadScript<CTexture>("Texture quadrants { ImageFilename quadrants.png }\n"
                             "Texture gem { ImageFilename gem.png ColorKey True }\n");
        // The banner block runs over several lines with tabs while the gem block sits on one line,
        // so both layouts go through the same parser.
        LoadScript<CDisplayObject2D>("DisplayObject2D banner\n{\n\tTexture quadrants\n\tasset_type game\n}\n"
                                     "DisplayObject2D gem { Texture gem }\n");
    }

    // The object alone on the cleared back buffer.
    void DrawAlone(CDisplayObject2D* pObject)
    {
        // Clears to (50, 50, 100), draws in one scene and copies the whole back buffer, so the
        // pixels read afterwards belong to this object alone.
        ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
        ASSERT_TRUE(g_Display.BeginScene());
        ASSERT_TRUE(SetRSObject2D());
        pObject->Draw();
        ASSERT_TRUE(EndRSObject2D());
        ASSERT_TRUE(g_Display.EndScene());
        m_Pixels = BackBuffer();
    }

    // Row-major over a 640-wide buffer; the cast keeps y * 640 + x in size_t.
    D3DCOLOR Pixel(u32 x, u32 y) const { return m_Pixels[static_cast<size_t>(y) * 640 + x]; }

    // Pixels that are not the background, right and bottom exclusive.
    RECT Covered() const
    {
        // Starts inverted, left 640 and right 0, so the first covered pixel sets all four edges;
        // with nothing drawn it comes back as {640, 480, 0, 0}.
        RECT covered = {640, 480, 0, 0};
        for (u32 y = 0; y < 480; ++y)
        {
            for (u32 x = 0; x < 640; ++x)
            {
                if (Pixel(x, y) != BACKGROUND)
                {
                    // Each covered pixel widens the box, with right and bottom taking x + 1 and y
                    // + 1: a single pixel at (5, 7) gives {5, 7, 6, 8}.
                    covered = {std::min<LONG>(covered.left, x), std::min<LONG>(covered.top, y),
                               std::max<LONG>(covered.right, x + 1), std::max<LONG>(covered.bottom, y + 1)};
                }
            }
        }
        return covered;
    }

    std::vector<D3DCOLOR> m_Pixels;
};

// Field by field, so a failure names the edge that is off.
void ExpectRect(const RECT& actual, const RECT& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

TEST_F(DisplayObject2DTest, ReadsItsBlockAndTakesItsSizeFromTheTexture)
{
    LoadObjects();
    CDisplayObject2D* pBanner = Find<CDisplayObject2D>("banner");
    ASSERT_NE(pBanner, nullptr);
    EXPECT_EQ(pBanner->m_pTexture, Find<CTexture>("quadrants"));
    EXPECT_EQ(pBanner->m_eAssetType, ASSET_TYPE_GAME);
    EXPECT_TRUE(pBanner->m_bInit);
    EXPECT_EQ(pBanner->m_u32Width, 64u);
    EXPECT_EQ(pBanner->m_u32Height, 32u);
    // Half of the 64 x 32 texture the block names.
    EXPECT_EQ(pBanner->m_HalfSize, D3DXVECTOR2(32.0f, 16.0f));
    EXPECT_EQ(pBanner->m_D3DCDiffuseColor, 0xFFFFFFFFu);

    // Scaling by 2 and 3 makes the sprite 128 x 96, so the rotation centre becomes (64, 48).
    pBanner->SetScale(2.0f, 3.0f);
    EXPECT_EQ(pBanner->m_RotationCentre, D3DXVECTOR2(64.0f, 48.0f)) << "half the scaled size";
    // A second block handed to an object already set up is refused.
    CDataBuffer buffer;
    m_Folder.WriteFile("again.qs", "DisplayObject2D again { Texture gem }");
    ASSERT_TRUE(buffer.Load("again.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
    EXPECT_FALSE(pBanner->Init(buffer)) << "an object reads one block";
}

TEST_F(DisplayObject2DTest, ScaledTwiceCoversExactlyTwiceItsSize)
{
    LoadObjects();
    CDisplayObject2D* pBanner = Find<CDisplayObject2D>("banner");
    pBanner->SetPosition(100, 50);
    pBanner->SetScale(2.0f, 2.0f);
    DrawAlone(pBanner);
    // At (100, 50) and scaled by 2 the banner is 128 x 64: right 228 and bottom 114 are exclusive,
    // so the corner probes use 227 and 113.
    ExpectRect(Covered(), {100, 50, 228, 114});
    EXPECT_EQ(Pixel(100, 50), RED);
    EXPECT_EQ(Pixel(227, 50), GREEN);
    EXPECT_EQ(Pixel(100, 113), BLUE);
    EXPECT_EQ(Pixel(227, 113), YELLOW);
}

TEST_F(DisplayObject2DTest, TurnsAboutTheCentreOfItsScaledRectangle)
{
    LoadObjects();
    CDisplayObject2D* pBanner = Find<CDisplayObject2D>("banner");
    pBanner->SetPosition(100, 50);
    pBanner->SetScale(2.0f, 2.0f);
    pBanner->SetRotation(std::numbers::pi_v<float> / 2.0f);
    DrawAlone(pBanner);
    // The 128 x 64 rectangle turned a quarter about its centre (164, 82):
    // 64 wide and 128 high around the same centre.
    ExpectRect(Covered(), {132, 18, 196, 146});
    // Turned clockwise on the screen: the top-left quadrant ends up at the
    // top-right, the top-right at the bottom-right.
    EXPECT_EQ(Pixel(180, 34), RED);
    // The probes sit 16 pixels across and 48 up or down from the centre (164, 82), well inside one
    // turned quadrant of 32 x 64.
    EXPECT_EQ(Pixel(180, 130), GREEN);
    EXPECT_EQ(Pixel(148, 34), BLUE);
    EXPECT_EQ(Pixel(148, 130), YELLOW);
}

TEST_F(DisplayObject2DTest, AColourKeyedTextureLeavesTheKeyedPixelsOut)
{
    LoadObjects();
    CDisplayObject2D* pGem = Find<CDisplayObject2D>("gem");
    pGem->SetPosition(20, 10);
    DrawAlone(pGem);
    // Texel for pixel: the magenta border leaves the background as it was,
    // the inner 4 x 2 pixels show their own colours.
    ExpectRect(Covered(), {21, 11, 25, 13});
    // Rows 1 and 2 of the gem, columns 1 to 4; drawn at (20, 10), the one-texel border puts them
    // at x 21 to 24, y 11 to 12.
    const u32 inner[2][4] = {{RED, GREEN, BLUE, YELLOW}, {BLUE, YELLOW, RED, GREEN}};
    for (u32 y = 0; y < 2; ++y)
    {
        for (u32 x = 0; x < 4; ++x)
        {
            EXPECT_EQ(Pixel(21 + x, 11 + y), inner[y][x]) << x << ", " << y;
        }
    }
}

TEST_F(DisplayObject2DTest, TheDiffuseColourModulatesTheTexture)
{
    LoadObjects();
    CDisplayObject2D* pBanner = Find<CDisplayObject2D>("banner");
    // White colour channels with alpha 0x80: the texel colours stay and only their alpha is
    // halved, so the banner blends about half over the background.
    pBanner->m_D3DCDiffuseColor = 0x80FFFFFFu;
    pBanner->SetPosition(0, 0);
    DrawAlone(pBanner);
    // Half red over the background (50, 50, 100).
    const D3DCOLOR blended = Pixel(10, 5);
    // Red (255 + 50) / 2 = 152, green 50 / 2 = 25 because the texel has none, blue 100 / 2 = 50;
    // the tolerance of 1 covers 0x80 being 128 / 255 rather than a half.
    EXPECT_NEAR(static_cast<int>((blended >> 16) & 0xFF), (255 + 50) / 2, 1);
    EXPECT_NEAR(static_cast<int>((blended >> 8) & 0xFF), 50 / 2, 1);
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 100 / 2, 1);
}

TEST_F(DisplayObject2DTest, WithoutTheSharedSpriteTheDrawIsLogged)
{
    LoadObjects();
    // A device reset that failed leaves the display without its sprite.
    g_Display.Release();
    Find<CDisplayObject2D>("banner")->Draw();
    // Both messages are looked for: after SetTransform fails, Draw goes on to the sprite's Draw
    // call and logs that failure too.
    EXPECT_NE(Log().find("<CDisplayObject2D::Draw> Error in g_Display.GetD3DXSprite( )->SetTransform( "
                         "&m_MtxTransform )"),
              std::string::npos);
    EXPECT_NE(Log().find("<CDisplayObject2D::Draw> Error in g_Display.GetD3DXSprite( )->Draw( "
                         "m_pTexture->GetTexture( ), NULL, NULL, NULL, m_D3DCDiffuseColor )"),
              std::string::npos);
}

// One bad block: the suffix for the test's name, its script, and a regular expression that must
// match the whole exit message.
struct CBlockFailure
{
    const char* m_pName;
    const char* m_pScript;
    const char* m_pMessage;
};

class DisplayObject2DFailureTest : public DisplayObject2DTest, public testing::WithParamInterface<CBlockFailure>
{
};

TEST_P(DisplayObject2DFailureTest, EndsTheProgram)
{
    LoadObjects();
    // Written after LoadObjects, so quadrants and gem are registered and only what the block
    // itself lacks is wrong.
    m_Folder.WriteFile("Scripts/Bad.qs", GetParam().m_pScript);
    // EXPECT_EXIT runs the load in a child process that must exit with code 255 and print the
    // matching message on stderr.
    EXPECT_EXIT(LoadAssetFile<CDisplayObject2D>("Scripts/Bad.qs", g_AssetRegistry), testing::ExitedWithCode(255),
                GetParam().m_pMessage);
}

const CBlockFailure BLOCK_FAILURES[] = {
    {"OnATextureThatIsNotRegistered", "DisplayObject2D lost { Texture nowhere }",
     "^Unable to find asset \"nowhere\" of type <class CTexture>\n$"},
    {"WithoutATexture", "DisplayObject2D bare { asset_type game }",
     "^Unable to intialize object \"bare\" of type \"class CDisplayObject2D\"\n\nFile : Scripts/Bad.qs\nBuffer: \n$"},
};

// Each instance is named after m_pName, so a failure shows which block it was.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayObject2DFailureTest, testing::ValuesIn(BLOCK_FAILURES),
                         [](const testing::TestParamInfo<CBlockFailure>& caseInfo) {
                             return std::string(caseInfo.param.m_pName);
                         });
} // namespace

// Texture assets: their blocks, the images they load from the archive, the
// palette files laid into indexed PNGs, and what ends the program.

#include "GraphicsFixture.h"

#include "graphics/Texture.h"
#include "support/ImageBytes.h"

#include <regex>

namespace
{
using TextureTest = GraphicsFixture;

// An indexed image of four pixels showing entries 0 to 3 of its palette.
CPngPicture FourIndices(u32 u32Entries, bool bColourChunks)
{
    // Four pixels wide. With the colour chunks on, the encoded file carries other chunks before
    // its palette.
    CPngPicture picture;
    picture.m_u32Width = 4;
    picture.m_nColorType = PNG_INDEXED;
    picture.m_Rows = {0, 1, 2, 3};
    picture.m_bColourChunks = bColourChunks;
    // Entry i is the grey (i, i, i), so an image whose palette file was not laid in reads as
    // GREYS.
    for (u32 i = 0; i < u32Entries; ++i)
    {
        picture.m_Palette.insert(picture.m_Palette.end(), {static_cast<u8>(i), static_cast<u8>(i), static_cast<u8>(i)});
    }
    return picture;
}

// Entry i is (10 i, 100, 255 - i); the file may be longer than 768 bytes.
std::string PaletteFile(size_t uSize)
{
    // Bytes past the last whole entry, and past 768, stay 0x7F filler.
    std::string palette(uSize, '\x7F');
    // Fills min(uSize / 3, 256) entries. 767 bytes give 255 entries and two filler bytes; 1000
    // bytes give all 256 entries and 232 filler bytes.
    for (size_t i = 0; i < std::min<size_t>(uSize / 3, 256); ++i)
    {
        // The cast keeps only the low byte, so from entry 26 on the red wraps (260 becomes 4).
        // Only entries 0 to 3 are ever checked.
        palette[i * 3] = static_cast<char>(10 * i);
        palette[i * 3 + 1] = static_cast<char>(100);
        palette[i * 3 + 2] = static_cast<char>(255 - i);
    }
    return palette;
}

// Entries 0 to 3 of PaletteFile as opaque ARGB; for example, entry 1 is red 0x0A = 10, green 0x64
// = 100, blue 0xFE = 254.
const std::vector<u32> RECOLOURED = {0xFF0064FFu, 0xFF0A64FEu, 0xFF1464FDu, 0xFF1E64FCu};
// The image's own palette entries 0 to 3, seen whenever no palette file is laid in.
const std::vector<u32> GREYS = {0xFF000000u, 0xFF010101u, 0xFF020202u, 0xFF030303u};

TEST_F(TextureTest, ReadsItsBlockAndKeepsTheImagesOwnSize)
{
    const std::vector<u32> odd(15, 0xFF204060u);
    // A 5 x 3 image, whose sides are not powers of two, checks that the texture keeps the image's
    // own width and height.
    PackGraphics({{"img/odd.png", EncodePng(RgbaPng(5, 3, odd))},
                  {"img/keyed.png", EncodePng(RgbaPng(2, 1, {0xFFFF00FFu, 0xFF00FF00u}))}});
    // Keywords are read regardless of case (ImageFilename and imagefilename, ColorKey and
    // colorkey), and the second block stands on a single line.
    LoadScript<CTexture>("Texture odd\n{\n\tasset_type game\n\tImageFilename \"img/odd.png\"\n}\n"
                         "Texture keyed { imagefilename \"img/keyed.png\" colorkey 1 }\n");

    // Looking up "ODD" finds the block named odd, so names match regardless of case.
    CTexture* pOdd = Find<CTexture>("ODD");
    ASSERT_NE(pOdd, nullptr);
    EXPECT_TRUE(pOdd->m_bInit);
    EXPECT_TRUE(pOdd->m_bReady);
    EXPECT_EQ(pOdd->m_eAssetType, ASSET_TYPE_GAME);
    EXPECT_EQ(pOdd->m_u32Width, 5u);
    EXPECT_EQ(pOdd->m_u32Height, 3u);
    EXPECT_FALSE(pOdd->m_bColorKey);
    ASSERT_NE(pOdd->GetTexture(), nullptr);
    EXPECT_EQ(Pixels(pOdd->GetTexture()), odd);

    CTexture* pKeyed = Find<CTexture>("keyed");
    ASSERT_NE(pKeyed, nullptr);
    EXPECT_TRUE(pKeyed->m_bColorKey);
    // Without asset_type the type stays 0.
    EXPECT_EQ(pKeyed->m_eAssetType, 0u);
    // With the colour key on, the first pixel becomes zero, fully transparent, while the second
    // keeps its colour.
    EXPECT_EQ(Pixels(pKeyed->GetTexture()), (std::vector<u32>{0u, 0xFF00FF00u}));

    // A texture is made once.
    CDataBuffer buffer;
    m_Folder.WriteFile("again.qs", "Texture again { ImageFilename \"img/odd.png\" }");
    ASSERT_TRUE(buffer.Load("again.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
    // Init with a buffer on a texture that is already made returns false.
    EXPECT_FALSE(pOdd->Init(buffer));

    pOdd->Release();
    EXPECT_EQ(pOdd->GetTexture(), nullptr);
    EXPECT_FALSE(pOdd->m_bInit);
    EXPECT_EQ(pOdd->m_ImageFilename, "img/odd.png") << "the names stay";
}

struct CPaletteCase
{
    const char* m_pName;
    CPngPicture m_Image;
    const char* m_pPaletteEntry; // in the archive, or not
    size_t m_uPaletteBytes;
    std::vector<u32> m_Expected;
};

class TexturePaletteTest : public GraphicsFixture, public testing::WithParamInterface<CPaletteCase>
{
};

TEST_P(TexturePaletteTest, RecoloursWhatAFullPaletteFileCovers)
{
    const CPaletteCase& paletteCase = GetParam();
    // The archive always holds colours.pal. Each case decides its length and whether the script
    // names it or a missing entry.
    PackGraphics({{"indexed.png", EncodePng(paletteCase.m_Image)},
                  {"colours.pal", PaletteFile(paletteCase.m_uPaletteBytes)}});
    LoadScript<CTexture>(std::string("Texture recoloured { ImageFilename indexed.png PaletteFilename ") +
                         paletteCase.m_pPaletteEntry + " }");
    CTexture* pTexture = Find<CTexture>("recoloured");
    ASSERT_NE(pTexture, nullptr);
    EXPECT_EQ(Pixels(pTexture->GetTexture()), paletteCase.m_Expected);
}

// The first three cases expect the four pixels to take entries 0 to 3 of the palette file. A file
// of 767 bytes, or a missing one, leaves the greys.
const CPaletteCase PALETTE_CASES[] = {
    {"PaletteRightAfterTheHeader", FourIndices(256, false), "colours.pal", 768, RECOLOURED},
    // The chunks before the palette move it away from where a fixed offset
    // would look, and a palette of 16 entries is shorter than one of 256.
    {"PaletteAfterOtherChunks", FourIndices(16, true), "colours.pal", 768, RECOLOURED},
    {"OnlyTheFirst768BytesOfALongerFile", FourIndices(256, true), "colours.pal", 1000, RECOLOURED},
    {"AShortPaletteFileIsLeftOut", FourIndices(256, false), "colours.pal", 767, GREYS},
    {"AMissingPaletteFileIsLeftOut", FourIndices(256, false), "missing.pal", 768, GREYS},
};

INSTANTIATE_TEST_SUITE_P(Cases, TexturePaletteTest, testing::ValuesIn(PALETTE_CASES),
                         [](const testing::TestParamInfo<CPaletteCase>& caseInfo) {
                             return std::string(caseInfo.param.m_pName);
                         });

std::vector<u8> Bytes(const std::string& text)
{
    return std::vector<u8>(text.begin(), text.end());
}

TEST(TexturePaletteBytesTest, LeavesAnythingButAWholePaletteChunkUntouched)
{
    const std::string palette = PaletteFile(768);
    const std::string indexed = EncodePng(FourIndices(16, false));
    // A PNG chunk begins with a four-byte big-endian length before its type, so this is where the
    // palette's length field starts.
    const size_t uPalette = indexed.find("PLTE") - 4;
    std::string oddLength = indexed;
    // The low byte of the length drops from 48 (16 entries x 3) to 47, which is no whole number of
    // entries.
    oddLength[uPalette + 3] = 47; // 15 entries and two bytes
    CPngPicture rgb;
    rgb.m_nColorType = PNG_RGB;
    rgb.m_Rows = {1, 2, 3};
    // Each file must come back byte for byte. The cases are text without the PNG signature, an RGB
    // image with no palette chunk, a palette cut off 12 bytes into its 48, a length of 47, and 7
    // bytes, fewer than the 8-byte signature.
    const std::string cases[] = {
        "No PNG at all, though long enough to hold a palette" + std::string(900, 'x'),
        EncodePng(rgb),
        indexed.substr(0, uPalette + 20), // the palette runs past the end
        oddLength,
        indexed.substr(0, 7),
    };
    for (const std::string& file : cases)
    {
        std::vector<u8> bytes = Bytes(file);
        CTexture::ApplyPalette(bytes.data(), static_cast<u32>(bytes.size()), Bytes(palette).data());
        EXPECT_EQ(bytes, Bytes(file));
    }
    std::vector<u8> bytes = Bytes(indexed);
    // A null palette, and then a null image, are accepted without effect on the bytes.
    CTexture::ApplyPalette(bytes.data(), static_cast<u32>(bytes.size()), nullptr);
    CTexture::ApplyPalette(nullptr, 100, Bytes(palette).data());
    EXPECT_EQ(bytes, Bytes(indexed));
}

TEST(TexturePaletteBytesTest, ChecksumsArePngs)
{
    const u8 iend[] = {'I', 'E', 'N', 'D'};
    // PNG's CRC-32 over the four bytes of the IEND chunk type.
    EXPECT_EQ(CTexture::Crc32(iend, 4), 0xAE426082u);
    // With a length of 0 no byte is read and the result is 0.
    EXPECT_EQ(CTexture::Crc32(iend, 0), 0u);
}

TEST_F(TextureTest, WrapsATextureMadeElsewhere)
{
    IDirect3DTexture9* pFirst = nullptr;
    IDirect3DTexture9* pSecond = nullptr;
    ASSERT_EQ(Device()->CreateTexture(32, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pFirst, nullptr), D3D_OK);
    ASSERT_EQ(Device()->CreateTexture(8, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pSecond, nullptr), D3D_OK);
    CTexture wrapper;
    // A null texture is refused and leaves the wrapper unmade.
    EXPECT_FALSE(wrapper.CreateFromTexture(nullptr));
    EXPECT_FALSE(wrapper.m_bInit);

    ASSERT_TRUE(wrapper.CreateFromTexture(pFirst));
    EXPECT_TRUE(wrapper.m_bInit);
    EXPECT_TRUE(wrapper.m_bReady);
    EXPECT_EQ(wrapper.m_u32Width, 32u);
    EXPECT_EQ(wrapper.m_u32Height, 16u);
    EXPECT_EQ(wrapper.m_eAssetType, 0u);
    // A wrapper made this way is named after its class and a number.
    EXPECT_TRUE(std::regex_match(wrapper.m_Name, std::regex("class CTexture [0-9]+"))) << wrapper.m_Name;
    // The wrapper took over the creator's reference: one more and one less
    // leave exactly it.
    EXPECT_EQ(pFirst->AddRef(), 2u);
    EXPECT_EQ(pFirst->Release(), 1u);

    // A second call takes the new texture and leaves the first to its owner.
    ASSERT_TRUE(wrapper.CreateFromTexture(pSecond));
    EXPECT_EQ(wrapper.GetTexture(), pSecond);
    EXPECT_EQ(wrapper.m_u32Width, 8u);
    // A count of 1 before this release shows the switch did not release pFirst.
    EXPECT_EQ(pFirst->Release(), 0u);
    // An extra reference, so the counts show what the wrapper does: 2 drops to 1 through
    // wrapper.Release, then to 0 through the test's own release.
    pSecond->AddRef();
    wrapper.Release();
    EXPECT_EQ(wrapper.GetTexture(), nullptr);
    EXPECT_EQ(pSecond->Release(), 0u) << "the wrapper released its reference";
}

struct CFailureCase
{
    const char* m_pName;
    const char* m_pScript;
    const char* m_pMessage;
};

class TextureFailureTest : public GraphicsFixture, public testing::WithParamInterface<CFailureCase>
{
};

TEST_P(TextureFailureTest, EndsTheProgram)
{
    PackGraphics({{"good.png", EncodePng(RgbaPng(1, 1, {0xFFFFFFFFu}))}, {"bad.png", "\x89PNG\r\n\x1A\n broken"}});
    // EXPECT_EXIT runs the load in a child process, which must end with exit code 255. Its
    // standard error must match the case's message.
    EXPECT_EXIT(LoadScript<CTexture>(GetParam().m_pScript), testing::ExitedWithCode(255), GetParam().m_pMessage);
}

// The Buffer line shows what the script reader had left: the next block's Texture token, or
// nothing at the end of the script. A file missing from the archive and an unreadable boolean end
// the program with messages of their own.
const CFailureCase FAILURE_CASES[] = {
    {"WithoutAnImage", "Texture nameless { asset_type game }\nTexture next",
     "^Unable to intialize object \"nameless\" of type \"class CTexture\"\n\nFile : Scripts/Test.qs\nBuffer: "
     "Texture\n$"},
    {"OnAnImageTheDecoderRefuses", "Texture broken { ImageFilename bad.png }",
     "^Unable to intialize object \"broken\" of type \"class CTexture\"\n\nFile : Scripts/Test.qs\nBuffer: \n$"},
    {"OnAnImageMissingFromTheArchive", "Texture lost { ImageFilename missing.png }",
     "^CPackedFile::GetFile: failed to open file <missing.png>\n$"},
    {"OnAColourKeyThatIsNoBoolean", "Texture odd { ImageFilename good.png ColorKey maybe }",
     "^CDataBuffer::GetBool, could not interpret script file: <maybe>\n$"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextureFailureTest, testing::ValuesIn(FAILURE_CASES),
                         [](const testing::TestParamInfo<CFailureCase>& caseInfo) {
                             return std::string(caseInfo.param.m_pName);
                         });

TEST_F(TextureTest, ARefusedImageIsLogged)
{
    PackGraphics({{"bad.png", "\x89PNG\r\n\x1A\n broken"}});
    CTexture texture;
    texture.m_Name = "broken";
    texture.m_ImageFilename = "bad.png";
    // Init without a buffer builds from the names set just above.
    EXPECT_FALSE(texture.Init());
    EXPECT_EQ(texture.GetTexture(), nullptr);
    // The failed call is logged first, followed by a line that names the texture and its file.
    EXPECT_NE(Log().find("<CTexture::BuildAnim> Error in D3DXGetImageInfoFromFileInMemory( pu8Image, u32FileSize, "
                         "&D3DDXImageInfo )\n           Hresult: -2005529767\n"),
              std::string::npos)
        << Log();
    EXPECT_NE(Log().find("<CTexture::BuildAnim> Texture \"broken\": \"bad.png\" is no image that can be read\n"),
              std::string::npos)
        << Log();
}

// A small file that declares more pixels than an image may have: refused
// before it is decoded, with a line that names the image and the limits.
TEST_F(TextureTest, AnImageOfMorePixelsThanAllowedIsRefusedAndNamed)
{
    // 4097 x 4096 = 16781312 pixels, which is 4096 more than the 16777216 the message gives as the
    // limit in all.
    PackGraphics({{"huge.png", PngDeclaringSize(4097, 4096)}});
    CTexture texture;
    texture.m_Name = "huge";
    texture.m_ImageFilename = "huge.png";
    EXPECT_FALSE(texture.Init());
    EXPECT_EQ(texture.GetTexture(), nullptr);
    const std::string log = Log();
    const size_t kit = log.find("<CTexture::BuildAnim> Error in D3DXCreateTextureFromFileInMemoryEx ( ");
    const size_t named = log.find("<CTexture::BuildAnim> Texture \"huge\": image \"huge.png\" of 4097 x 4096 pixels "
                                  "could not be made into a texture (an image may have up to ");
    ASSERT_NE(kit, std::string::npos) << log;
    ASSERT_NE(named, std::string::npos) << log;
    // The library's error line comes before the line that names the texture.
    EXPECT_LT(kit, named);
    EXPECT_NE(log.find(" and 16777216 pixels in all)\n", named), std::string::npos) << log;
}
} // namespace

// Textures made from PNG and JPEG files in memory: every kind of PNG pixel
// the decoder turns into A8R8G8B8, the colour key, sizes, levels and pools,
// and the files it must refuse without reading past their end.

#include "platform/d3dx9/D3DXImage.h"

#include "../d3d9/TestDevice.h"
#include "../d3d9/TestDraw.h"
#include "support/ImageBytes.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The file in an allocation of exactly its size, so that the sanitizer sees
// a read past its end.
class CFileBytes
{
public:
    // A std::string keeps a terminator and maybe spare capacity past its size. A copy into a heap
    // array of exactly size bytes makes any read past the end show up as an out-of-bounds access.
    explicit CFileBytes(const std::string& bytes) : m_uSize(bytes.size()), m_pBytes(new u8[bytes.size()])
    {
        std::memcpy(m_pBytes.get(), bytes.data(), bytes.size());
    }

    const u8* Data() const { return m_pBytes.get(); }
    // The D3DX calls take a UINT length, so the size is narrowed here.
    UINT Size() const { return static_cast<UINT>(m_uSize); }

private:
    size_t m_uSize;
    std::unique_ptr<u8[]> m_pBytes;
};

// Each test gets a fresh 16 x 16 device.
class ImageLoadTest : public TestDeviceFixture<16, 16>
{
protected:
    // A managed A8R8G8B8 texture of the image's size with one level.
    HRESULT Load(const std::string& file, IDirect3DTexture9** ppTexture, D3DCOLOR colorKey = 0,
                 D3DFORMAT format = D3DFMT_A8R8G8B8, UINT u32Width = D3DX_DEFAULT, UINT u32Height = D3DX_DEFAULT)
    {
        // The bytes live until the call returns. One level is made with usage 0 and the default
        // filters. A colour key of 0 means no keying, and D3DX_DEFAULT sizes take the image's own
        // width and height.
        const CFileBytes bytes(file);
        return D3DXCreateTextureFromFileInMemoryEx(Device(), bytes.Data(), bytes.Size(), u32Width, u32Height, 1, 0,
                                                   format, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, colorKey,
                                                   nullptr, nullptr, ppTexture);
    }
};

// The texture is locked read-only and copied row by row, stepping by the pitch and keeping Width
// pixels per row. Each pixel is read as 32 bits, so this suits 4-byte formats such as A8R8G8B8 and
// X8R8G8B8.
std::vector<u32> Pixels(IDirect3DTexture9* pTexture, UINT u32Level = 0)
{
    D3DSURFACE_DESC desc;
    pTexture->GetLevelDesc(u32Level, &desc);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(pTexture->LockRect(u32Level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<u32> pixels;
    for (UINT y = 0; y < desc.Height; ++y)
    {
        const u32* pRow = reinterpret_cast<const u32*>(static_cast<const u8*>(locked.pBits) + y * locked.Pitch);
        pixels.insert(pixels.end(), pRow, pRow + desc.Width);
    }
    pTexture->UnlockRect(u32Level);
    return pixels;
}

// Palette, transparency and interlacing keep CPngPicture's defaults.
CPngPicture Png(u32 u32Width, u32 u32Height, int nColorType, int nBitDepth, std::vector<u8> rows)
{
    CPngPicture picture;
    picture.m_u32Width = u32Width;
    picture.m_u32Height = u32Height;
    picture.m_nColorType = nColorType;
    picture.m_nBitDepth = nBitDepth;
    picture.m_Rows = std::move(rows);
    return picture;
}

// m_StoredFormat is what the image info reports for the file. m_Expected holds the A8R8G8B8 pixels
// after loading, row by row.
struct CPngCase
{
    const char* m_pName;
    CPngPicture m_Picture;
    D3DFORMAT m_StoredFormat;
    std::vector<u32> m_Expected;
};

CPngPicture WithPalette(CPngPicture picture, std::vector<u8> palette, std::vector<u8> transparency)
{
    picture.m_Palette = std::move(palette);
    picture.m_Transparency = std::move(transparency);
    return picture;
}

CPngPicture Interlaced(CPngPicture picture)
{
    picture.m_bInterlaced = true;
    return picture;
}

// Each byte is i * 29 kept to its low 8 bits. For example, i = 9 gives 261, stored as 5.
// Neighbouring bytes differ, so a pixel put in the wrong place by the interlace passes shows.
std::vector<u8> Gradient(u32 u32Count)
{
    std::vector<u8> bytes(u32Count);
    for (u32 i = 0; i < u32Count; ++i)
    {
        bytes[i] = static_cast<u8>(i * 29);
    }
    return bytes;
}

// The gradient's bytes are grouped three to a pixel as opaque ARGB. Pixel 1 takes bytes 29, 58 and
// 87 and becomes 0xFF1D3A57.
std::vector<u32> GradientRgb(u32 u32Pixels)
{
    const std::vector<u8> bytes = Gradient(u32Pixels * 3);
    std::vector<u32> argb;
    for (u32 i = 0; i < u32Pixels; ++i)
    {
        argb.push_back(0xFF000000u | (bytes[i * 3] << 16) | (bytes[i * 3 + 1] << 8) | bytes[i * 3 + 2]);
    }
    return argb;
}

// In GreyOfOneBit, byte 0x80 gives bit 1 then bit 0, so white then black. In the grey transparency
// case, level 128 becomes transparent and 129 stays opaque. In the indexed case, the indices are
// 0, 1 and 2: entry 0 (10, 20, 30) gets alpha 0, entry 1 gets 128, and entry 2 has no transparency
// value, so it gets 255. In the sixteen-bit case, the high bytes 0x12, 0x34, 0x56 and alpha 0x78
// give 0x78123456.
const CPngCase PNG_CASES[] = {
    {"Rgba", RgbaPng(2, 2, {0x80FF0000u, 0xFF00FF00u, 0x000000FFu, 0xC0123456u}), D3DFMT_A8R8G8B8,
     {0x80FF0000u, 0xFF00FF00u, 0x000000FFu, 0xC0123456u}},
    {"RgbIsOpaque", Png(2, 2, PNG_RGB, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 0x12, 0x34, 0x56}), D3DFMT_X8R8G8B8,
     {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF123456u}},
    {"GreyFillsEveryChannel", Png(2, 2, PNG_GREY, 8, {0, 128, 255, 7}), D3DFMT_L8,
     {0xFF000000u, 0xFF808080u, 0xFFFFFFFFu, 0xFF070707u}},
    {"GreyWithAlpha", Png(2, 1, PNG_GREY_ALPHA, 8, {200, 0, 50, 255}), D3DFMT_A8L8, {0x00C8C8C8u, 0xFF323232u}},
    {"GreyOfOneBit", Png(2, 1, PNG_GREY, 1, {0x80}), D3DFMT_L8, {0xFFFFFFFFu, 0xFF000000u}},
    {"GreyWithATransparentLevel", WithPalette(Png(2, 1, PNG_GREY, 8, {128, 129}), {}, {0, 128}), D3DFMT_L8,
     {0x00808080u, 0xFF818181u}},
    // Two bits an index, and the palette's transparency for its first two
    // entries.
    {"IndexedWithTransparency",
     WithPalette(Png(3, 1, PNG_INDEXED, 2, {(0 << 6) | (1 << 4) | (2 << 2)}), {10, 20, 30, 40, 50, 60, 70, 80, 90},
                 {0, 128}),
     D3DFMT_P8, {0x000A141Eu, 0x8028323Cu, 0xFF46505Au}},
    {"SixteenBitKeepsTheHighBytes",
     Png(1, 1, PNG_RGBA, 16, {0x12, 0xAB, 0x34, 0xCD, 0x56, 0xEF, 0x78, 0x01}), D3DFMT_A16B16G16R16, {0x78123456u}},
    {"Interlaced", Interlaced(Png(5, 5, PNG_RGB, 8, Gradient(75))), D3DFMT_X8R8G8B8, GradientRgb(25)},
};

class PngKindTest : public ImageLoadTest, public testing::WithParamInterface<CPngCase>
{
};

TEST_P(PngKindTest, DecodesToA8R8G8B8AndReportsHowTheFileStoresIt)
{
    const CPngCase& pngCase = GetParam();
    const std::string file = EncodePng(pngCase.m_Picture);
    D3DXIMAGE_INFO info;
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), static_cast<UINT>(file.size()), &info), D3D_OK);
    EXPECT_EQ(info.Width, pngCase.m_Picture.m_u32Width);
    EXPECT_EQ(info.Height, pngCase.m_Picture.m_u32Height);
    EXPECT_EQ(info.Format, pngCase.m_StoredFormat);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);

    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(Load(file, &pTexture), D3D_OK);
    EXPECT_EQ(Pixels(pTexture), pngCase.m_Expected);
    pTexture->Release();
}

// Each case's m_pName becomes its test name, so names must be unique and contain only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Kinds, PngKindTest, testing::ValuesIn(PNG_CASES),
                         [](const testing::TestParamInfo<CPngCase>& caseInfo) { return std::string(caseInfo.param.m_pName); });

// Each of the four bytes is compared separately, shifting by 0, 8, 16 and 24, and each must lie
// within nTolerance.
void ExpectNear(u32 u32Actual, u32 u32Expected, int nTolerance)
{
    for (u32 u32Shift = 0; u32Shift < 32; u32Shift += 8)
    {
        EXPECT_NEAR(static_cast<int>((u32Actual >> u32Shift) & 0xFF), static_cast<int>((u32Expected >> u32Shift) & 0xFF),
                    nTolerance)
            << std::hex << u32Actual << " for " << u32Expected;
    }
}

TEST_F(ImageLoadTest, JpegLoadsWithItsSizeInColourAndInGrey)
{
    std::vector<u8> rgb;
    for (int i = 0; i < 24 * 8; ++i)
    {
        // Every pixel is (200, 100, 50), which is 0xC86432 when opaque.
        rgb.insert(rgb.end(), {200, 100, 50});
    }
    const std::string colour = EncodeJpeg(24, 8, 3, rgb);
    D3DXIMAGE_INFO info;
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(colour.data(), static_cast<UINT>(colour.size()), &info), D3D_OK);
    EXPECT_EQ(info.Width, 24u);
    EXPECT_EQ(info.Height, 8u);
    EXPECT_EQ(info.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(Load(colour, &pTexture), D3D_OK);
    const std::vector<u32> pixels = Pixels(pTexture);
    ASSERT_EQ(pixels.size(), 24u * 8u);
    // A flat colour survives the compression within a step or two.
    ExpectNear(pixels[0], 0xFFC86432u, 3);
    // The last pixel, index 8 * 24 - 1, checks that the far corner decodes as well as the first.
    ExpectNear(pixels[8 * 24 - 1], 0xFFC86432u, 3);
    pTexture->Release();

    const std::string grey = EncodeJpeg(8, 8, 1, std::vector<u8>(64, 77));
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(grey.data(), static_cast<UINT>(grey.size()), &info), D3D_OK);
    EXPECT_EQ(info.Format, D3DFMT_L8);
    ASSERT_EQ(Load(grey, &pTexture), D3D_OK);
    // 77 is 0x4D. Index 27 is row 3, column 3 of the 8 x 8 image.
    ExpectNear(Pixels(pTexture)[27], 0xFF4D4D4Du, 1);
    pTexture->Release();
}

TEST_F(ImageLoadTest, TheColourKeyTakesOutExactlyThatColour)
{
    // Opaque magenta goes; a magenta one step off, or not opaque, stays.
    const std::vector<u32> argb = {0xFFFF00FFu, 0xFFFE00FFu, 0x80FF00FFu, 0xFF00FF00u};
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(Load(EncodePng(RgbaPng(4, 1, argb)), &pTexture, 0xFFFF00FFu), D3D_OK);
    // The keyed pixel becomes 0, with every channel cleared, not only alpha.
    EXPECT_EQ(Pixels(pTexture), (std::vector<u32>{0u, 0xFFFE00FFu, 0x80FF00FFu, 0xFF00FF00u}));
    pTexture->Release();

    // An image without alpha is opaque, so its magenta is keyed too, and a
    // format left to the loader keeps the transparency the key made.
    ASSERT_EQ(Load(EncodePng(Png(2, 1, PNG_RGB, 8, {255, 0, 255, 1, 2, 3})), &pTexture, 0xFFFF00FFu, D3DFMT_UNKNOWN),
              D3D_OK);
    D3DSURFACE_DESC desc;
    pTexture->GetLevelDesc(0, &desc);
    // With D3DFMT_UNKNOWN the loader chooses A8R8G8B8, not X8R8G8B8, so the key's transparency
    // survives.
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(Pixels(pTexture), (std::vector<u32>{0u, 0xFF010203u}));
    pTexture->Release();
}

TEST_F(ImageLoadTest, SizesLevelsAndFormatsAreTheOnesAskedFor)
{
    // Four 2 x 2 blocks of one colour each.
    const u32 a = 0xFF804020u;
    const u32 b = 0xFF000000u;
    const u32 c = 0x00FFFFFFu;
    const u32 d = 0xFF102030u;
    const std::string file = EncodePng(RgbaPng(4, 4, {a, a, b, b, a, a, b, b, c, c, d, d, c, c, d, d}));
    IDirect3DTexture9* pTexture = nullptr;

    // Not rounded to a power of two, nor anything else.
    ASSERT_EQ(Load(EncodePng(RgbaPng(3, 5, std::vector<u32>(15, a))), &pTexture), D3D_OK);
    D3DSURFACE_DESC desc;
    pTexture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 3u);
    EXPECT_EQ(desc.Height, 5u);
    pTexture->Release();

    // Smaller: each pixel the average of the box it covers.
    ASSERT_EQ(Load(file, &pTexture, 0, D3DFMT_A8R8G8B8, 2, 2), D3D_OK);
    // Each 2 x 2 block is one colour, so each box average is that colour exactly.
    EXPECT_EQ(Pixels(pTexture), (std::vector<u32>{a, b, c, d}));
    pTexture->Release();
    // Larger: the nearest pixel repeated.
    ASSERT_EQ(Load(file, &pTexture, 0, D3DFMT_A8R8G8B8, 8, 4), D3D_OK);
    // Going from 4 to 8 columns and from 4 to 4 rows, pixel (3, 1) comes from source (1, 1), which
    // is a. Pixel (7, 2) comes from source (3, 2), which is d.
    EXPECT_EQ(Pixels(pTexture)[1 * 8 + 3], a);
    EXPECT_EQ(Pixels(pTexture)[2 * 8 + 7], d);
    pTexture->Release();

    // The plain call: the whole chain in the managed pool, A8R8G8B8 for an
    // image with alpha.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(Device(), file.data(), static_cast<UINT>(file.size()), &pTexture),
              D3D_OK);
    // The full chain for 4 x 4 is 4 x 4, 2 x 2 and 1 x 1, which makes three levels.
    ASSERT_EQ(pTexture->GetLevelCount(), 3u);
    pTexture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(Pixels(pTexture, 1), (std::vector<u32>{a, b, c, d}));
    // Alpha (255 + 255 + 0 + 255) / 4 = 191.25, red (128 + 0 + 255 + 16) / 4
    // = 99.75, green 87.75, blue 83.75, each rounded.
    EXPECT_EQ(Pixels(pTexture, 2), (std::vector<u32>{0xBF645854u}));
    pTexture->Release();

    // An opaque image in an X8R8G8B8 texture.
    const std::string opaque = EncodePng(Png(1, 1, PNG_RGB, 8, {1, 2, 3}));
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(Device(), opaque.data(), static_cast<UINT>(opaque.size()), &pTexture),
              D3D_OK);
    pTexture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    pTexture->Release();
}

TEST_F(ImageLoadTest, ADefaultPoolTextureIsFilledWithoutALock)
{
    const std::string file = EncodePng(RgbaPng(2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}));
    IDirect3DTexture9* pTexture = nullptr;
    // Width and height 0 take the image's size. A default-pool texture cannot be locked, so the
    // loader must upload the pixels another way.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(Device(), file.data(), static_cast<UINT>(file.size()), 0, 0, 1, 0,
                                                  D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  nullptr, nullptr, &pTexture),
              D3D_OK);
    Device()->SetRenderState(D3DRS_LIGHTING, FALSE);
    DrawTexturedQuad(Device(), pTexture, 0xFFFFFFFFu);
    // Each quadrant of the 16 x 16 target is checked against the texel it should show: red top
    // left, green top right, blue bottom left.
    EXPECT_EQ(m_Device.Pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(m_Device.Pixel(12, 4), 0xFF00FF00u);
    EXPECT_EQ(m_Device.Pixel(4, 12), 0xFF0000FFu);
    pTexture->Release();
}

// A small file may declare an image of any size: past the pixel budget it is
// refused before a texture is made or a row decoded, though the device could
// hold it.
TEST_F(ImageLoadTest, AnImageOfMorePixelsThanTheBudgetIsRefusedBeforeAnythingIsMade)
{
    const CFileBytes bytes(PngDeclaringSize(4097, 4096));
    D3DXIMAGE_INFO info;
    // Only the header is read, so the image info still reports the declared size.
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(bytes.Data(), bytes.Size(), &info), D3D_OK);
    EXPECT_EQ(info.Width, 4097u);
    EXPECT_EQ(info.Height, 4096u);
    D3DCAPS9 caps;
    Device()->GetDeviceCaps(&caps);
    // These checks make sure the refusal comes from the pixel budget, not from a device that
    // cannot hold the size.
    ASSERT_GE(caps.MaxTextureWidth, 4097u);
    ASSERT_GE(caps.MaxTextureHeight, 4096u);
    // A non-null value is set first, so the check below proves the failed call writes null.
    IDirect3DTexture9* pTexture = reinterpret_cast<IDirect3DTexture9*>(1);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(Device(), bytes.Data(), bytes.Size(), D3DX_DEFAULT, D3DX_DEFAULT, 1,
                                                  0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  nullptr, nullptr, &pTexture),
              E_OUTOFMEMORY);
    EXPECT_EQ(pTexture, nullptr);
}

// The bytes of the first chunk of the given type: its length field.
size_t ChunkOffset(const std::string& png, const char* pType)
{
    // A PNG chunk is a 4-byte length, a 4-byte type, the data, then a 4-byte CRC. The length field
    // therefore starts 4 bytes before the type.
    return png.find(pType) - 4;
}

std::vector<std::pair<std::string, std::string>> DamagedFiles()
{
    const std::string png = EncodePng(Interlaced(Png(5, 5, PNG_RGB, 8, Gradient(75))));
    std::string badCrc = png;
    // Offset 12 from the length field is the fifth byte of the IDAT data. Flipping one bit there
    // makes the stored CRC fail.
    badCrc[ChunkOffset(png, "IDAT") + 12] ^= 0x40;
    std::vector<u8> rgb(16 * 16 * 3, 90);
    const std::string jpeg = EncodeJpeg(16, 16, 3, rgb);
    std::string jpegGarbled = jpeg;
    // The second half is overwritten with 0xFF, except the last two bytes, where a JPEG's end
    // marker sits.
    for (size_t i = jpeg.size() / 2; i < jpeg.size() - 2; ++i)
    {
        jpegGarbled[i] = static_cast<char>(0xFF);
    }
    return {
        {"not an image", "These bytes are no image."},
        {"the PNG signature alone", png.substr(0, 8)},
        {"a PNG cut inside its header", png.substr(0, 20)},
        {"a PNG cut inside its data", png.substr(0, ChunkOffset(png, "IDAT") + 20)},
        {"a PNG without its end chunk", png.substr(0, ChunkOffset(png, "IEND"))},
        {"a PNG whose data fails its checksum", badCrc},
        {"a PNG larger than any texture", EncodePng(Png(20000, 1, PNG_GREY, 1, std::vector<u8>(2500, 0)))},
        {"a JPEG cut in half", jpeg.substr(0, jpeg.size() / 2)},
        {"a JPEG with garbled data", jpegGarbled},
        {"a JPEG in CMYK", EncodeJpeg(8, 8, 4, std::vector<u8>(256, 40))},
    };
}

TEST_F(ImageLoadTest, DamagedFilesFailWithACodeAndNoTexture)
{
    for (const auto& [name, bytes] : DamagedFiles())
    {
        // Each case starts from a non-null pointer, so a failure that leaves the output untouched
        // is caught.
        IDirect3DTexture9* pTexture = reinterpret_cast<IDirect3DTexture9*>(1);
        EXPECT_EQ(Load(bytes, &pTexture), D3DXERR_INVALIDDATA) << name;
        EXPECT_EQ(pTexture, nullptr) << name;
    }
    D3DXIMAGE_INFO info;
    // Element 2 is the PNG cut inside its header. Reading its image info also fails, since the
    // header is incomplete.
    const CFileBytes header(DamagedFiles()[2].second);
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(header.Data(), header.Size(), &info), D3DXERR_INVALIDDATA);
    // A length of 0 and a null device are both refused as invalid calls, not as bad data.
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(header.Data(), 0, &info), D3DERR_INVALIDCALL);
    IDirect3DTexture9* pTexture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(nullptr, header.Data(), header.Size(), &pTexture), D3DERR_INVALIDCALL);
}
} // namespace

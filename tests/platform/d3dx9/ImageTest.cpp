/*
 * Saves a small scratch surface to PNG through D3DXSaveSurfaceToFile and reads the file back to
 * check its size, pixels and alpha. Each test builds a 4 x 3 surface whose pixels encode their own
 * position, so a pixel read back shows which surface pixel it came from. The file is looked for
 * under m_Folder's path. Bad rectangles, an unsupported file format and an unwritable path are
 * checked for their error codes.
 */
#include "platform/d3dx9/D3DXImage.h"

#include "../d3d9/TestDevice.h"
#include "support/TempDir.h"

#include "support/PngFile.h"

#include <vector>

namespace
{
class ImageTest : public TestDeviceFixture<16, 16>
{
protected:
    // Each pixel is written as one 32-bit word at row y * (Pitch / 4), so any padding in the pitch
    // is skipped; for example, pixel (3, 2) holds 0x4003027F.
    IDirect3DSurface9* Surface(D3DFORMAT format)
    {
        IDirect3DSurface9* pSurface = nullptr;
        EXPECT_EQ(m_Device.Device()->CreateOffscreenPlainSurface(4, 3, format, D3DPOOL_SCRATCH, &pSurface, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        pSurface->LockRect(&locked, nullptr, 0);
        for (u32 y = 0; y < 3; ++y)
        {
            for (u32 x = 0; x < 4; ++x)
            {
                // Alpha 0x40, and the position in red and green.
                static_cast<u32*>(locked.pBits)[y * (locked.Pitch / 4) + x] = 0x40000000u | (x << 16) | (y << 8) | 0x7Fu;
            }
        }
        pSurface->UnlockRect();
        return pSurface;
    }

    CTempDir m_Folder;
};

TEST_F(ImageTest, SavesTheRectangleAsRgba)
{
    IDirect3DSurface9* pSurface = Surface(D3DFMT_A8R8G8B8);
    const RECT rect = {1, 1, 4, 3};
    ASSERT_EQ(D3DXSaveSurfaceToFileA("part.png", D3DXIFF_PNG, pSurface, nullptr, &rect), D3D_OK);
    CPng png;
    ASSERT_TRUE(ReadPng(m_Folder.Path() + "/part.png", &png));
    EXPECT_EQ(png.m_u32Width, 3u);
    EXPECT_EQ(png.m_u32Height, 2u);
    // Index 0 is surface pixel (1, 1). Index 5 is row 1, column 2 of the 3-wide crop, which is
    // surface pixel (3, 2).
    EXPECT_EQ(png.m_Argb[0], 0x4001017Fu);
    EXPECT_EQ(png.m_Argb[5], 0x4003027Fu);
    pSurface->Release();
}

TEST_F(ImageTest, SavesAnOpaqueImageOfAnXrgbSurface)
{
    IDirect3DSurface9* pSurface = Surface(D3DFMT_X8R8G8B8);
    ASSERT_EQ(D3DXSaveSurfaceToFile("whole.png", D3DXIFF_PNG, pSurface, nullptr, nullptr), D3D_OK);
    CPng png;
    ASSERT_TRUE(ReadPng(m_Folder.Path() + "/whole.png", &png));
    EXPECT_EQ(png.m_u32Width, 4u);
    EXPECT_EQ(png.m_u32Height, 3u);
    // Pixel 11 is (3, 2); the 0x40 written into its top byte comes back as 0xFF for this format.
    EXPECT_EQ(png.m_Argb[11], 0xFF03027Fu);
    pSurface->Release();
}

TEST_F(ImageTest, RefusesWhatItCannotWrite)
{
    IDirect3DSurface9* pSurface = Surface(D3DFMT_A8R8G8B8);
    // A right edge of 5 passes the surface's width of 4, and the empty rectangle has left equal to
    // right.
    const RECT outside = {2, 0, 5, 3};
    const RECT empty = {2, 1, 2, 3};
    EXPECT_EQ(D3DXSaveSurfaceToFileA("a.png", D3DXIFF_PNG, pSurface, nullptr, &outside), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXSaveSurfaceToFileA("a.png", D3DXIFF_PNG, pSurface, nullptr, &empty), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXSaveSurfaceToFileA("a.bmp", D3DXIFF_BMP, pSurface, nullptr, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXSaveSurfaceToFileA("missing/a.png", D3DXIFF_PNG, pSurface, nullptr, nullptr), E_FAIL);
    pSurface->Release();
}
} // namespace

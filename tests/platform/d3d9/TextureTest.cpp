// Textures of the device: their levels in memory, what an unlock sends to GL,
// the pools and the references their level surfaces share.

#include "TestDevice.h"
#include "TestDraw.h"
#include "TestTexture.h"

#include <vector>

namespace
{
// SIZE is both sides of the back buffer, and Texel relies on it being 64: 64 / 4 gives the 16
// pixels per texel of a 4 x 4 texture, so another SIZE moves every sampled pixel off its texel.
constexpr UINT SIZE = 64;
constexpr D3DCOLOR RED = 0xFFFF0000u;
constexpr D3DCOLOR GREEN = 0xFF00FF00u;
constexpr D3DCOLOR BLUE = 0xFF0000FFu;

class D3DTextureTest : public TestDeviceFixture<SIZE, SIZE>
{
protected:
    void SetUpOnDevice() override
    {
        // With lighting off, the drawn colour is the white vertex diffuse times the texel, which
        // is what every expected colour below assumes; the reset test sets this again after its
        // Reset.
        Device()->SetRenderState(D3DRS_LIGHTING, FALSE);
    }

    // The texture over the whole back buffer, texel for texel at 16 pixels
    // each for a 4 x 4 texture (the default filters take the nearest texel).
    void Show(IDirect3DTexture9* pTexture)
    {
        Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        DrawTexturedQuad(Device(), pTexture, 0xFFFFFFFFu);
    }

    // The colour shown for texel (x, y) of a 4 x 4 texture.
    D3DCOLOR Texel(UINT u32X, UINT u32Y) const { return m_Device.Pixel(u32X * 16 + 8, u32Y * 16 + 8); }
};

// Writes one colour into a level, or into just the given rectangle of it; with a null pRect the
// rectangle is the whole level, taken from GetLevelDesc.
void Fill(IDirect3DTexture9* pTexture, UINT u32Level, const RECT* pRect, D3DCOLOR color)
{
    D3DSURFACE_DESC desc;
    pTexture->GetLevelDesc(u32Level, &desc);
    const RECT rect = pRect ? *pRect : RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
    D3DLOCKED_RECT locked;
    ASSERT_EQ(pTexture->LockRect(u32Level, &locked, pRect, 0), D3D_OK);
    // pBits points at the locked rectangle's top-left texel, so y and the row width count from the
    // rectangle, not the level; rows step by Pitch, not width times four. For middle {1, 1, 3, 2}
    // this is one row of two texels.
    for (LONG y = 0; y < rect.bottom - rect.top; ++y)
    {
        u32* pRow = reinterpret_cast<u32*>(static_cast<u8*>(locked.pBits) + y * locked.Pitch);
        std::fill(pRow, pRow + (rect.right - rect.left), color);
    }
    // ASSERT in a void function only returns from Fill, so a failed lock or unlock leaves the
    // calling test running.
    ASSERT_EQ(pTexture->UnlockRect(u32Level), D3D_OK);
}

TEST_F(D3DTextureTest, AnUnlockSendsTheLockedRectangleAndAReadOnlyLockSendsNothing)
{
    IDirect3DTexture9* pTexture = CreateTestTexture(Device(), 4, 4, std::vector<u32>(16, RED));
    const RECT middle = {1, 1, 3, 2};
    Fill(pTexture, 0, &middle, GREEN);
    Show(pTexture);
    for (UINT y = 0; y < 4; ++y)
    {
        for (UINT x = 0; x < 4; ++x)
        {
            // Right and bottom edges are exclusive, so middle covers texels (1, 1) and (2, 1)
            // only.
            const bool bInside = x >= 1 && x < 3 && y == 1;
            EXPECT_EQ(Texel(x, y), bInside ? GREEN : RED) << x << ", " << y;
        }
    }

    // What a read-only lock hands out is the texture's own copy; writing
    // into it changes that copy but not what is drawn.
    D3DLOCKED_RECT locked;
    ASSERT_EQ(pTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // 4 texels of 4 bytes each give a pitch of 16 bytes, so index 4 + 1 below is row 1, column 1,
    // inside the green rectangle.
    EXPECT_EQ(locked.Pitch, 16);
    EXPECT_EQ(static_cast<u32*>(locked.pBits)[4 + 1], GREEN);
    static_cast<u32*>(locked.pBits)[0] = BLUE;
    // The read-only lock is still held here, so a second lock of the same level must be refused.
    EXPECT_EQ(pTexture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "one lock at a time";
    ASSERT_EQ(pTexture->UnlockRect(0), D3D_OK);
    Show(pTexture);
    EXPECT_EQ(Texel(0, 0), RED);
    pTexture->Release();
}

TEST_F(D3DTextureTest, AnX8R8G8B8TextureReadsOpaque)
{
    // Without blending, the texel's alpha is what the back buffer keeps.
    const std::vector<u32> transparent(16, 0x00336699u);
    for (const D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8})
    {
        IDirect3DTexture9* pTexture = CreateTestTexture(Device(), 4, 4, transparent, format);
        Show(pTexture);
        // An X8R8G8B8 texel reads with alpha 0xFF whatever its top byte holds, so the back buffer
        // keeps FF; A8R8G8B8 keeps the 00.
        EXPECT_EQ(Texel(2, 2), format == D3DFMT_X8R8G8B8 ? 0xFF336699u : 0x00336699u);
        pTexture->Release();
    }
}

TEST_F(D3DTextureTest, LevelsHalveDownToOnePixelAndTheirSurfacesShareTheTexturesReferences)
{
    IDirect3DTexture9* pTexture = nullptr;
    // Zero levels asks for the full chain: 64 halves six times to reach 1, giving seven levels,
    // while the height stays at 1 from level 4 onward.
    ASSERT_EQ(Device()->CreateTexture(64, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
    ASSERT_EQ(pTexture->GetLevelCount(), 7u);
    const UINT u32Widths[] = {64, 32, 16, 8, 4, 2, 1};
    const UINT u32Heights[] = {16, 8, 4, 2, 1, 1, 1};
    for (UINT u32Level = 0; u32Level < 7; ++u32Level)
    {
        D3DSURFACE_DESC desc;
        ASSERT_EQ(pTexture->GetLevelDesc(u32Level, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, u32Widths[u32Level]);
        EXPECT_EQ(desc.Height, u32Heights[u32Level]);
        EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    }
    D3DSURFACE_DESC desc;
    EXPECT_EQ(pTexture->GetLevelDesc(7, &desc), D3DERR_INVALIDCALL);

    IDirect3DSurface9* pLevel = nullptr;
    ASSERT_EQ(pTexture->GetSurfaceLevel(2, &pLevel), D3D_OK);
    IDirect3DSurface9* pAgain = nullptr;
    ASSERT_EQ(pTexture->GetSurfaceLevel(2, &pAgain), D3D_OK);
    EXPECT_EQ(pAgain, pLevel) << "one surface per level";
    // The count is the one the level shares with the texture: the creator's reference plus
    // pLevel's, so 2.
    EXPECT_EQ(pAgain->Release(), 2u) << "the texture and the first surface are held";
    // The texture's creator lets go; the level keeps the texture alive.
    EXPECT_EQ(pTexture->Release(), 1u);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(pLevel->LockRect(&locked, nullptr, 0), D3D_OK);
    static_cast<u32*>(locked.pBits)[0] = GREEN;
    ASSERT_EQ(pLevel->UnlockRect(), D3D_OK);
    ASSERT_EQ(pTexture->LockRect(2, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<u32*>(locked.pBits)[0], GREEN) << "the surface is the texture's level";
    pTexture->UnlockRect(2);
    // The last shared reference goes, so the level and its texture go together.
    EXPECT_EQ(pLevel->Release(), 0u);
}

TEST_F(D3DTextureTest, RefusesWhatTheDeviceCannotMake)
{
    D3DCAPS9 caps;
    Device()->GetDeviceCaps(&caps);
    struct CCase
    {
        const char* m_pName;
        UINT m_u32Width;
        UINT m_u32Height;
        UINT m_u32Levels;
        DWORD m_u32Usage;
        D3DFORMAT m_Format;
        D3DPOOL m_Pool;
    };
    // Four levels for 4 x 4 is too many because that chain stops at 4, 2, 1.
    const CCase cases[] = {
        {"no width", 0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"wider than the caps", caps.MaxTextureWidth + 1, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"more levels than halvings", 4, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"a format textures do not have", 4, 4, 1, 0, D3DFMT_L8, D3DPOOL_MANAGED},
        {"a managed render target", 4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"a dynamic texture in system memory", 4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM},
    };
    for (const CCase& testCase : cases)
    {
        // A non-null start value lets the check below prove that a refused CreateTexture writes
        // null into the out pointer rather than leaving it untouched.
        IDirect3DTexture9* pTexture = reinterpret_cast<IDirect3DTexture9*>(1);
        EXPECT_EQ(Device()->CreateTexture(testCase.m_u32Width, testCase.m_u32Height, testCase.m_u32Levels,
                                          testCase.m_u32Usage, testCase.m_Format, testCase.m_Pool, &pTexture, nullptr),
                  D3DERR_INVALIDCALL)
            << testCase.m_pName;
        EXPECT_EQ(pTexture, nullptr) << testCase.m_pName;
    }
}

TEST_F(D3DTextureTest, DefaultPoolTexturesHoldTheResetWhileManagedOnesSurviveIt)
{
    IDirect3DTexture9* pManaged = CreateTestTexture(Device(), 4, 4, std::vector<u32>(16, BLUE));
    IDirect3DTexture9* pTarget = nullptr;
    ASSERT_EQ(Device()->CreateTexture(SIZE, SIZE, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pTarget,
                                      nullptr),
              D3D_OK);
    IDirect3DTexture9* pDynamic = nullptr;
    ASSERT_EQ(Device()->CreateTexture(8, 8, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pDynamic, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked;
    // A render target texture has no memory copy, so even a plain lock is refused.
    EXPECT_EQ(pTarget->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "a render target keeps no pixels";
    ASSERT_EQ(pDynamic->LockRect(0, &locked, nullptr, 0), D3D_OK);
    pDynamic->UnlockRect(0);

    D3DPRESENT_PARAMETERS parameters = CTestDevice::WindowedParameters(SIZE, SIZE);
    // A Reset is refused while any D3DPOOL_DEFAULT texture is alive; releasing only the render
    // target still leaves the dynamic one blocking the second try.
    EXPECT_EQ(Device()->Reset(&parameters), D3DERR_INVALIDCALL);
    pTarget->Release();
    EXPECT_EQ(Device()->Reset(&parameters), D3DERR_INVALIDCALL);
    pDynamic->Release();
    ASSERT_EQ(Device()->Reset(&parameters), D3D_OK);

    Device()->SetRenderState(D3DRS_LIGHTING, FALSE);
    // The managed texture was created before the Reset and still draws its blue afterwards without
    // being filled again.
    Show(pManaged);
    EXPECT_EQ(Texel(3, 3), BLUE);
    pManaged->Release();
}
} // namespace

// Depth-stencil surfaces and float render targets: a surface the game makes
// is the depth of the target it is set with and keeps what was drawn into it,
// none at all turns depth off, Reset waits for them and goes back to the
// scene's depth; an R32F target holds floats and samples as (r, 1, 1, 1).

#include "TestDevice.h"
#include "TestDraw.h"

#include <cstring>
#include <vector>

namespace
{
constexpr UINT WIDTH = 64;
constexpr UINT HEIGHT = 48;
constexpr UINT TARGET = 32;
constexpr D3DCOLOR RED = 0xFFFF0000u;
constexpr D3DCOLOR GREEN = 0xFF00FF00u;
constexpr D3DCOLOR BLUE = 0xFF0000FFu;

class DepthStencilTest : public TestDeviceFixture<WIDTH, HEIGHT>
{
protected:
    void SetUpOnDevice() override
    {
        Device()->SetRenderState(D3DRS_LIGHTING, FALSE);
    }

    // An unlit square of one colour at depth z, in clip coordinates (the
    // matrices are identities), depth test on.
    void DrawSquare(float x0, float y0, float x1, float y1, float z, D3DCOLOR color) const
    {
        const auto make = [color](float x, float y, float fZ) { return ColorVertex{x, y, fZ, color}; };
        EXPECT_EQ(Draw(Device(), D3DPT_TRIANGLELIST, ColorVertex::FVF,
                       Quad<ColorVertex>(x0, y0, x1, y1, z, make), 2),
                  D3D_OK);
    }

    IDirect3DSurface9* MakeDepthSurface(UINT u32Size) const
    {
        IDirect3DSurface9* pSurface = nullptr;
        EXPECT_EQ(Device()->CreateDepthStencilSurface(u32Size, u32Size, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE,
                                                      &pSurface, nullptr),
                  D3D_OK);
        return pSurface;
    }

    IDirect3DTexture9* MakeTarget(UINT u32Size, D3DFORMAT format) const
    {
        IDirect3DTexture9* pTexture = nullptr;
        EXPECT_EQ(Device()->CreateTexture(u32Size, u32Size, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT,
                                          &pTexture, nullptr),
                  D3D_OK);
        return pTexture;
    }

    // The target's pixels, top row first, through a memory surface of its
    // format.
    std::vector<u32> ReadTarget(IDirect3DSurface9* pLevel) const
    {
        D3DSURFACE_DESC desc;
        pLevel->GetDesc(&desc);
        IDirect3DSurface9* pMemory = nullptr;
        EXPECT_EQ(Device()->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                        &pMemory, nullptr),
                  D3D_OK);
        EXPECT_EQ(Device()->GetRenderTargetData(pLevel, pMemory), D3D_OK);
        std::vector<u32> pixels(pMemory->GetPixels(), pMemory->GetPixels() + desc.Width * desc.Height);
        pMemory->Release();
        return pixels;
    }
};

float AsFloat(u32 u32Bits)
{
    float f;
    std::memcpy(&f, &u32Bits, sizeof(f));
    return f;
}

TEST_F(DepthStencilTest, TheGamesSurfaceIsTheTargetsDepthAndKeepsItBetweenPasses)
{
    IDirect3DSurface9* pBackBuffer = nullptr;
    IDirect3DSurface9* pSceneDepth = nullptr;
    ASSERT_EQ(Device()->GetRenderTarget(0, &pBackBuffer), D3D_OK);
    ASSERT_EQ(Device()->GetDepthStencilSurface(&pSceneDepth), D3D_OK);
    IDirect3DTexture9* pTexture = MakeTarget(TARGET, D3DFMT_A8R8G8B8);
    IDirect3DSurface9* pDepth = MakeDepthSurface(TARGET);
    IDirect3DSurface9* pLevel = nullptr;
    ASSERT_EQ(pTexture->GetSurfaceLevel(0, &pLevel), D3D_OK);

    // The order a shadow pass sets them in: target first, then its depth.
    ASSERT_EQ(Device()->SetRenderTarget(0, pLevel), D3D_OK);
    ASSERT_EQ(Device()->SetDepthStencilSurface(pDepth), D3D_OK);
    IDirect3DSurface9* pCurrent = nullptr;
    ASSERT_EQ(Device()->GetDepthStencilSurface(&pCurrent), D3D_OK);
    EXPECT_EQ(pCurrent, pDepth);
    pCurrent->Release();
    // A new surface starts at the far plane: a first square anywhere shows.
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET, BLUE, 1.0f, 0);
    DrawSquare(-1, -1, 0, 1, 0.9f, GREEN); // the left half
    ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0), D3D_OK);
    DrawSquare(-1, -1, 1, 1, 0.7f, RED); // behind the cleared depth: hidden
    DrawSquare(0, -1, 1, 0, 0.3f, GREEN); // the bottom-right quarter, in front

    // A pass into the back buffer with the scene's depth leaves it alone.
    ASSERT_EQ(Device()->SetRenderTarget(0, pBackBuffer), D3D_OK);
    ASSERT_EQ(Device()->SetDepthStencilSurface(pSceneDepth), D3D_OK);
    ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
    DrawSquare(-1, -1, 1, 1, 0.7f, RED);
    EXPECT_EQ(m_Device.Pixel(10, 10), RED);

    // Back to the target: the depth cleared and drawn there is still there.
    ASSERT_EQ(Device()->SetRenderTarget(0, pLevel), D3D_OK);
    ASSERT_EQ(Device()->SetDepthStencilSurface(pDepth), D3D_OK);
    DrawSquare(-1, -1, 1, 1, 0.4f, RED); // in front of 0.5, behind 0.3
    const std::vector<u32> pixels = ReadTarget(pLevel);
    EXPECT_EQ(pixels[4 * TARGET + 4], RED);   // top-left: depth 0.5
    EXPECT_EQ(pixels[4 * TARGET + 28], RED);  // top-right: depth 0.5
    EXPECT_EQ(pixels[28 * TARGET + 4], RED);  // bottom-left: depth 0.5
    EXPECT_EQ(pixels[28 * TARGET + 28], GREEN); // bottom-right: depth 0.3

    ASSERT_EQ(Device()->SetRenderTarget(0, pBackBuffer), D3D_OK);
    ASSERT_EQ(Device()->SetDepthStencilSurface(pSceneDepth), D3D_OK);
    for (IDirect3DSurface9* pSurface : {pLevel, pDepth, pSceneDepth, pBackBuffer})
    {
        pSurface->Release();
    }
    pTexture->Release();
}

TEST_F(DepthStencilTest, WithoutASurfaceDrawsIgnoreDepthAndDepthClearsFail)
{
    IDirect3DSurface9* pSceneDepth = nullptr;
    ASSERT_EQ(Device()->GetDepthStencilSurface(&pSceneDepth), D3D_OK);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(pSceneDepth->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_D24S8);
    EXPECT_EQ(desc.Usage, D3DUSAGE_DEPTHSTENCIL);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(desc.Width, WIDTH);
    EXPECT_EQ(desc.Height, HEIGHT);

    // The scene's depth at the near plane hides everything...
    ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BLUE, 0.0f, 0), D3D_OK);
    DrawSquare(-1, -1, 1, 1, 0.5f, RED);
    EXPECT_EQ(m_Device.Pixel(32, 24), BLUE);
    // ...until no surface is set.
    ASSERT_EQ(Device()->SetDepthStencilSurface(nullptr), D3D_OK);
    IDirect3DSurface9* pNone = pSceneDepth;
    EXPECT_EQ(Device()->GetDepthStencilSurface(&pNone), D3DERR_NOTFOUND);
    EXPECT_EQ(pNone, nullptr);
    EXPECT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    DrawSquare(-1, -1, 1, 1, 0.5f, RED);
    EXPECT_EQ(m_Device.Pixel(32, 24), RED);
    // The scene's depth again, as it was left.
    ASSERT_EQ(Device()->SetDepthStencilSurface(pSceneDepth), D3D_OK);
    DrawSquare(-1, -1, 1, 1, 0.5f, GREEN);
    EXPECT_EQ(m_Device.Pixel(32, 24), RED);

    // Only depth-stencil surfaces of this device can be set, and only
    // targets as targets.
    IDirect3DSurface9* pMemory = nullptr;
    ASSERT_EQ(Device()->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pMemory, nullptr),
              D3D_OK);
    EXPECT_EQ(Device()->SetDepthStencilSurface(pMemory), D3DERR_INVALIDCALL);
    EXPECT_EQ(Device()->SetRenderTarget(0, pSceneDepth), D3DERR_INVALIDCALL);
    EXPECT_EQ(Device()->GetDepthStencilSurface(nullptr), D3DERR_INVALIDCALL);
    pMemory->Release();
    pSceneDepth->Release();
}

TEST_F(DepthStencilTest, ResetWaitsForTheGamesSurfacesAndGoesBackToTheScenesDepth)
{
    IDirect3DSurface9* pSceneDepth = nullptr;
    ASSERT_EQ(Device()->GetDepthStencilSurface(&pSceneDepth), D3D_OK);
    IDirect3DSurface9* pDepth = MakeDepthSurface(16);
    ASSERT_EQ(Device()->SetDepthStencilSurface(pDepth), D3D_OK);
    pDepth->Release(); // the device's reference keeps it

    D3DPRESENT_PARAMETERS parameters = CTestDevice::WindowedParameters(WIDTH, HEIGHT);
    EXPECT_EQ(Device()->Reset(&parameters), D3DERR_INVALIDCALL);
    // Setting another lets the device's reference go, and the surface with it.
    ASSERT_EQ(Device()->SetDepthStencilSurface(nullptr), D3D_OK);
    ASSERT_EQ(Device()->Reset(&parameters), D3D_OK);
    IDirect3DSurface9* pAfter = nullptr;
    ASSERT_EQ(Device()->GetDepthStencilSurface(&pAfter), D3D_OK);
    EXPECT_EQ(pAfter, pSceneDepth);
    pAfter->Release();

    // A device without an automatic surface has none after a reset.
    parameters.EnableAutoDepthStencil = FALSE;
    ASSERT_EQ(Device()->Reset(&parameters), D3D_OK);
    EXPECT_EQ(Device()->GetDepthStencilSurface(&pAfter), D3DERR_NOTFOUND);
    pSceneDepth->Release();
}

TEST_F(DepthStencilTest, RefusesSurfacesItCannotMake)
{
    IDirect3DSurface9* pSurface = nullptr;
    struct Case
    {
        UINT u32Width;
        UINT u32Height;
        D3DFORMAT format;
        D3DMULTISAMPLE_TYPE multiSample;
        DWORD u32Quality;
        bool bShared;
    };
    HANDLE hShared = nullptr;
    const Case cases[] = {
        {0, 16, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, false},
        {16, 0, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, false},
        {16, 16, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, false},
        {16, 16, D3DFMT_D24S8, D3DMULTISAMPLE_2_SAMPLES, 0, false},
        {16, 16, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 1, false},
        {16, 16, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, true},
    };
    for (const Case& c : cases)
    {
        pSurface = reinterpret_cast<IDirect3DSurface9*>(&hShared);
        EXPECT_EQ(Device()->CreateDepthStencilSurface(c.u32Width, c.u32Height, c.format, c.multiSample, c.u32Quality,
                                                      TRUE, &pSurface, c.bShared ? &hShared : nullptr),
                  D3DERR_INVALIDCALL);
        EXPECT_EQ(pSurface, nullptr);
    }
    EXPECT_EQ(Device()->CreateDepthStencilSurface(16, 16, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE, nullptr,
                                                  nullptr),
              D3DERR_INVALIDCALL);
}

TEST_F(DepthStencilTest, AFloatTargetHoldsFloatsAndSamplesAsRedWithOnes)
{
    IDirect3DTexture9* pTexture = MakeTarget(TARGET, D3DFMT_R32F);
    IDirect3DSurface9* pLevel = nullptr;
    ASSERT_EQ(pTexture->GetSurfaceLevel(0, &pLevel), D3D_OK);
    IDirect3DSurface9* pBackBuffer = nullptr;
    ASSERT_EQ(Device()->GetRenderTarget(0, &pBackBuffer), D3D_OK);

    // Red 128 cleared over the left half, a square of red 64 drawn at the
    // bottom right; colour beyond red is dropped.
    ASSERT_EQ(Device()->SetRenderTarget(0, pLevel), D3D_OK);
    const D3DRECT left = {0, 0, TARGET / 2, TARGET};
    ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
    ASSERT_EQ(Device()->Clear(1, &left, D3DCLEAR_TARGET, 0xFF8000FFu, 1.0f, 0), D3D_OK);
    DrawSquare(0, -1, 1, 0, 0.5f, 0xFF40FFFFu);
    const std::vector<u32> floats = ReadTarget(pLevel);
    EXPECT_FLOAT_EQ(AsFloat(floats[4 * TARGET + 4]), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(AsFloat(floats[4 * TARGET + 28]), 0.0f);
    EXPECT_FLOAT_EQ(AsFloat(floats[28 * TARGET + 28]), 64.0f / 255.0f);

    // A float target reads back only into floats.
    IDirect3DSurface9* pColors = nullptr;
    ASSERT_EQ(Device()->CreateOffscreenPlainSurface(TARGET, TARGET, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pColors,
                                                    nullptr),
              D3D_OK);
    EXPECT_EQ(Device()->GetRenderTargetData(pLevel, pColors), D3DERR_INVALIDCALL);
    pColors->Release();

    // Sampled over the back buffer (64 x 48 pixels for 32 x 32 texels).
    ASSERT_EQ(Device()->SetRenderTarget(0, pBackBuffer), D3D_OK);
    ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
    DrawTexturedQuad(Device(), pTexture, 0xFFFFFFFFu);
    EXPECT_EQ(m_Device.Pixel(8, 8), 0xFF80FFFFu);
    EXPECT_EQ(m_Device.Pixel(56, 8), 0xFF00FFFFu);
    EXPECT_EQ(m_Device.Pixel(56, 40), 0xFF40FFFFu);

    // Float textures are render targets only.
    IDirect3DTexture9* pManaged = nullptr;
    EXPECT_EQ(Device()->CreateTexture(8, 8, 1, 0, D3DFMT_R32F, D3DPOOL_MANAGED, &pManaged, nullptr),
              D3DERR_INVALIDCALL);
    pBackBuffer->Release();
    pLevel->Release();
    pTexture->Release();
}
} // namespace

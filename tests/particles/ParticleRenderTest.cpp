// The particle pass drawn for real: particles go additively into the
// display-size render target, which shares the scene's depth, and one
// screen quad lays that image over the frame; the pass takes the target only
// when a system draws into it. Also what a display-mode change does to the
// target, and the render-target calls of the device.

#include "ParticlePassFixture.h"

#include "particles/ParticleScreenPass.h"

#include "support/ImageBytes.h"

#include <cmath>
#include <limits>

namespace
{
constexpr u32 WHITE = 0xFFFFFFFFu;

class ParticleRenderTest : public ParticlePassFixture
{
protected:
    void SetUpOnDisplay() override
    {
        ParticlePassFixture::SetUpOnDisplay();
        PackGraphics({{"white.png", EncodePng(RgbaPng(2, 2, std::vector<u32>(4, WHITE)))}});
        LoadScript<CTexture>("Texture white { ImageFilename white.png }\n");
    }

    // A running copy of the system that the definition describes, one step
    // of 0.1 s in.
    void StartOneStepIn(CParticleSystem& system, const std::string& name, const std::string& definition)
    {
        m_Folder.WriteFile("Scripts/Particles/" + name + ".txt", definition);
        LoadScript<CParticleSystem>("ParticleSystem " + name + " " + name + ".txt\n");
        system.CopyFrom(*Find<CParticleSystem>(name.c_str()));
        system.Reset();
        system.Start();
        g_GameDelta = 0.1f;
        system.Update();
    }

    static IDirect3DSurface9* RenderTarget()
    {
        IDirect3DSurface9* pSurface = nullptr;
        EXPECT_EQ(Device()->GetRenderTarget(0, &pSurface), D3D_OK);
        pSurface->Release();
        return pSurface;
    }

    // The particle target's pixels, top row first.
    static std::vector<u32> TargetPixels()
    {
        IDirect3DSurface9* pLevel = nullptr;
        IDirect3DSurface9* pMemory = nullptr;
        EXPECT_EQ(g_ParticleScreenTexture.GetTexture()->GetSurfaceLevel(0, &pLevel), D3D_OK);
        EXPECT_EQ(Device()->CreateOffscreenPlainSurface(WIDTH, HEIGHT, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pMemory,
                                                        nullptr),
                  D3D_OK);
        EXPECT_EQ(Device()->GetRenderTargetData(pLevel, pMemory), D3D_OK);
        std::vector<u32> pixels(pMemory->GetPixels(), pMemory->GetPixels() + WIDTH * HEIGHT);
        pMemory->Release();
        pLevel->Release();
        return pixels;
    }

    // What an earlier frame left in the particle target.
    static void FillTarget(D3DCOLOR color)
    {
        IDirect3DSurface9* pBackBuffer = RenderTarget();
        pBackBuffer->AddRef();
        IDirect3DSurface9* pLevel = nullptr;
        ASSERT_EQ(g_ParticleScreenTexture.GetTexture()->GetSurfaceLevel(0, &pLevel), D3D_OK);
        ASSERT_EQ(Device()->SetRenderTarget(0, pLevel), D3D_OK);
        ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
        ASSERT_EQ(Device()->SetRenderTarget(0, pBackBuffer), D3D_OK);
        pLevel->Release();
        pBackBuffer->Release();
    }
};

TEST_F(ParticleRenderTest, AdditiveParticlesBrightenWhereTheyFallAndHideBehindTheScenesDepth)
{
    CParticleSystem system;
    StartOneStepIn(system, "dots",
                   "Texture white MaxParticles 4 InitialAmount 2 EmitRate 0 ParticleLifetime 9 "
                   "Initializer CPIColor Color 1 0.5 0 1 Initializer CPISize Size 0.5");
    ASSERT_EQ(system.m_u32AliveParticles, 2u);
    // One left of the centre in the open, one right of it behind the wall.
    system.m_pParticles[0].m_Position = D3DXVECTOR3(-2.0f, 0.0f, 10.0f);
    system.m_pParticles[1].m_Position = D3DXVECTOR3(2.0f, 0.0f, 10.0f);

    const UINT u32Draws = Device()->GetDrawCount();
    DrawFrame(DrawWall, [&] { system.Render(); });
    EXPECT_EQ(Device()->GetDrawCount() - u32Draws, 3u); // the wall, one point list, the screen quad
    SaveFrame("particles-over-scene");

    // Colour x alpha added to a cleared target, then laid over the frame.
    EXPECT_EQ(Pixel(224, 240) & 0x00FFFFFFu, 0x00FF8000u);
    EXPECT_EQ(Pixel(416, 240), GREEN);                // hidden by the wall
    EXPECT_EQ(Pixel(400, 200), GREEN);
    EXPECT_EQ(Pixel(320, 240), BACKGROUND);
    // 0.5 units at distance 10 on a 480-pixel-high view: a 24-pixel square.
    u32 u32Count = 0;
    const RECT box = Brightened(&u32Count);
    EXPECT_EQ(box.right - box.left, 24);
    EXPECT_EQ(box.bottom - box.top, 24);
    EXPECT_EQ(u32Count, 24u * 24u);
    EXPECT_LE(box.left, 224);
    EXPECT_GT(box.right, 224);
}

// A frame's effects pass: a system with nothing to draw leaves the device's
// target and the particle target alone, so that the frame lays nothing over
// the scene; the first system that draws takes the target, cleared, and the
// pass gives the back buffer back.
TEST_F(ParticleRenderTest, ThePassTakesTheTargetOnlyWhenASystemDrawsIntoIt)
{
    constexpr D3DCOLOR LEFT_OVER = 0xFF00FF00u;
    CParticleSystem idle;
    CParticleSystem dots;
    StartOneStepIn(dots, "dots",
                   "Texture white MaxParticles 2 InitialAmount 2 EmitRate 0 ParticleLifetime 9 "
                   "Initializer CPIColor Color 1 0.5 0 1 Initializer CPISize Size 0.5");
    dots.m_pParticles[0].m_Position = D3DXVECTOR3(-2.0f, 0.0f, 10.0f);
    dots.m_pParticles[1].m_Position = D3DXVECTOR3(2.0f, 0.0f, 10.0f);
    IDirect3DSurface9* pBackBuffer = RenderTarget();
    FillTarget(LEFT_OVER);
    ASSERT_TRUE(g_Display.BeginScene());
    ASSERT_TRUE(SetRSParticle());
    SetCamera();

    const UINT u32Draws = Device()->GetDrawCount();
    g_ParticleScreenPass.Begin();
    idle.Render();
    EXPECT_EQ(RenderTarget(), pBackBuffer);
    EXPECT_FALSE(g_ParticleScreenPass.End());
    EXPECT_EQ(Device()->GetDrawCount(), u32Draws);
    EXPECT_EQ(TargetPixels()[0], LEFT_OVER);

    g_ParticleScreenPass.Begin();
    idle.Render();
    dots.Render();
    EXPECT_NE(RenderTarget(), pBackBuffer);
    dots.Render(); // the same target, not cleared again
    EXPECT_TRUE(g_ParticleScreenPass.End());
    EXPECT_EQ(RenderTarget(), pBackBuffer);
    EXPECT_EQ(Device()->GetDrawCount() - u32Draws, 2u);
    const std::vector<u32> target = TargetPixels();
    EXPECT_EQ(target[0], 0u);
    // The left dot's centre, drawn twice over.
    EXPECT_EQ(target[240 * WIDTH + 224] & 0x00FFFFFFu, 0x00FFFF00u);

    // Outside a pass a system draws where the device draws, as auras do.
    dots.Render();
    EXPECT_EQ(RenderTarget(), pBackBuffer);
    EXPECT_EQ(Device()->GetDrawCount() - u32Draws, 3u);
    ASSERT_TRUE(g_Display.EndScene());
}

// A frame whose effects go through the pass: the target is taken when a
// system in view draws, and only the part its points cover is laid over the
// frame. The picture is the one the whole target laid over the frame gives,
// for points in the open, behind the wall, at the screen's edge and as large
// as a point is drawn; the next pass clears only what this one left.
TEST_F(ParticleRenderTest, ThePassLaysOverOnlyWhatItsPointsCoverAndThePictureStaysTheSame)
{
    CParticleSystem system;
    StartOneStepIn(system, "dots",
                   "Texture white MaxParticles 4 InitialAmount 4 EmitRate 0 ParticleLifetime 9 "
                   "Initializer CPIColor Color 1 0.5 0 0.6 Initializer CPISize Size 0.5");
    ASSERT_EQ(system.m_u32AliveParticles, 4u);
    system.m_pParticles[0].m_Position = D3DXVECTOR3(-2.0f, 0.0f, 10.0f);
    system.m_pParticles[1].m_Position = D3DXVECTOR3(2.0f, 0.0f, 10.0f); // behind the wall
    system.m_pParticles[2].m_Position = D3DXVECTOR3(-6.6f, 3.0f, 10.0f); // half off the left edge
    system.m_pParticles[3].m_Position = D3DXVECTOR3(0.0f, -1.0f, 3.0f);  // clamped to the largest point
    system.m_pParticles[3].m_fSize = 2.0f;

    DrawFrame(DrawWall, [&] { system.Render(); });
    const std::vector<D3DCOLOR> wholeTarget = m_Pixels;

    const auto passFrame = [&] {
        ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
        ASSERT_TRUE(g_Display.BeginScene());
        DrawWall();
        ASSERT_TRUE(SetRSParticle());
        SetCamera();
        g_ParticleScreenPass.Begin();
        system.Render();
        ASSERT_TRUE(g_ParticleScreenPass.End());
        ASSERT_TRUE(SetRSParticleQuad());
        SetPixelSpace();
        Device()->SetTexture(0, g_ParticleScreenTexture.GetTexture());
        g_ParticleScreenPass.LayOver();
        ASSERT_TRUE(g_Display.EndScene());
        m_Pixels = BackBuffer();
    };
    passFrame();
    SaveFrame("particles-through-the-pass");
    EXPECT_TRUE(m_Pixels == wholeTarget);
    const D3DRECT covered = g_ParticleScreenPass.Covered();
    EXPECT_EQ(covered.x1, 0);
    EXPECT_LT(covered.x2, static_cast<LONG>(WIDTH));
    EXPECT_LT(covered.y2, static_cast<LONG>(HEIGHT));

    // The points move off to the middle: what the last pass left goes.
    for (u32 i = 0; i < 4; ++i)
    {
        system.m_pParticles[i].m_Position = D3DXVECTOR3(0.0f, 0.0f, 10.0f);
        system.m_pParticles[i].m_fSize = 0.5f;
    }
    passFrame();
    const std::vector<u32> target = TargetPixels();
    EXPECT_EQ(target[240 * WIDTH + 224], 0u);
    EXPECT_EQ(target[96 * WIDTH + 2], 0u);
    EXPECT_NE(target[240 * WIDTH + 320], 0u);
    EXPECT_EQ(Pixel(224, 240), BACKGROUND);
    EXPECT_NE(Pixel(320, 240), BACKGROUND);
}

// A system whose points are all out of view, behind the eye, takes no
// target and draws nothing: the frame lays nothing over the scene.
TEST_F(ParticleRenderTest, ASystemOutOfViewTakesNoTarget)
{
    CParticleSystem system;
    StartOneStepIn(system, "dots",
                   "Texture white MaxParticles 2 InitialAmount 2 EmitRate 0 ParticleLifetime 9 "
                   "Initializer CPIColor Color 1 0.5 0 1 Initializer CPISize Size 0.5");
    system.m_pParticles[0].m_Position = D3DXVECTOR3(0.0f, 0.0f, -10.0f);
    system.m_pParticles[1].m_Position = D3DXVECTOR3(500.0f, 0.0f, 10.0f);
    IDirect3DSurface9* pBackBuffer = RenderTarget();
    ASSERT_TRUE(g_Display.BeginScene());
    ASSERT_TRUE(SetRSParticle());
    SetCamera();
    const UINT u32Draws = Device()->GetDrawCount();
    g_ParticleScreenPass.Begin();
    system.Render();
    EXPECT_EQ(RenderTarget(), pBackBuffer);
    EXPECT_FALSE(g_ParticleScreenPass.End());
    EXPECT_EQ(Device()->GetDrawCount(), u32Draws);
    ASSERT_TRUE(g_Display.EndScene());
}

// A colour channel that is no number, which the arithmetic of a fade can run
// into, is drawn as none of that channel.
TEST_F(ParticleRenderTest, AColourChannelThatIsNoNumberAddsNothing)
{
    CParticleSystem system;
    StartOneStepIn(system, "dot",
                   "Texture white MaxParticles 1 InitialAmount 1 EmitRate 0 ParticleLifetime 9 "
                   "Initializer CPIColor Color 1 0.5 0 1 Initializer CPISize Size 0.5");
    ASSERT_EQ(system.m_u32AliveParticles, 1u);
    system.m_pParticles[0].m_Color.r = std::numeric_limits<float>::quiet_NaN();
    system.m_pParticles[0].m_Position = D3DXVECTOR3(-2.0f, 0.0f, 10.0f);

    DrawFrame(DrawWall, [&] { system.Render(); });
    EXPECT_EQ(Pixel(224, 240) & 0x00FFFFFFu, 0x00008000u);
}

TEST_F(ParticleRenderTest, TheTargetAndItsQuadFollowADisplayModeChange)
{
    ASSERT_EQ(g_ParticleScreenQuads.m_Quads.size(), 1u);
    EXPECT_EQ(g_ParticleScreenQuads.m_Quads[0].m_Vertices[0].x, 640.0f);
    // A frame's screen quad leaves the target bound to stage 0.
    DrawFrame([] {}, [] {});
    IDirect3DBaseTexture9* pBound = nullptr;
    ASSERT_EQ(Device()->GetTexture(0, &pBound), D3D_OK);
    EXPECT_EQ(pBound, g_ParticleScreenTexture.GetTexture());
    pBound->Release();
    // A texture in the default pool blocks the reset: it goes first, also
    // from the device's stage.
    CParticleSystem::ReleaseScreenTexture();
    EXPECT_EQ(g_ParticleScreenTexture.GetTexture(), nullptr);
    ASSERT_TRUE(InitMatrices());
    ReleaseRenderStates();
    ASSERT_TRUE(g_Display.SetDisplayMode({800, 600, 0, 0, 32, 0}));
    ASSERT_TRUE(CParticleSystem::CreateScreenTexture());
    ASSERT_EQ(g_ParticleScreenQuads.m_Quads.size(), 1u);
    const TexQuad& quad = g_ParticleScreenQuads.m_Quads[0];
    EXPECT_EQ(quad.m_Vertices[0].x, 800.0f);
    EXPECT_EQ(quad.m_Vertices[0].y, 600.0f);
    EXPECT_EQ(quad.m_Vertices[3].x, 0.0f);
    EXPECT_EQ(quad.m_pTexture, &g_ParticleScreenTexture);
    EXPECT_EQ(g_ParticleScreenTexture.m_u32Width, 800u);
    EXPECT_TRUE(g_ParticleScreenQuads.m_bReady);
}

TEST_F(ParticleRenderTest, TheDeviceSwitchesBetweenTheBackBufferAndATexturesLevel)
{
    IDirect3DSurface9* pBackBuffer = nullptr;
    ASSERT_EQ(Device()->GetRenderTarget(0, &pBackBuffer), D3D_OK);
    D3DSURFACE_DESC desc;
    pBackBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Width, WIDTH);
    EXPECT_EQ(desc.Height, HEIGHT);

    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(Device()->CreateTexture(64, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pTexture,
                                      nullptr),
              D3D_OK);
    IDirect3DSurface9* pLevel = nullptr;
    ASSERT_EQ(pTexture->GetSurfaceLevel(0, &pLevel), D3D_OK);
    ASSERT_EQ(Device()->SetRenderTarget(0, pLevel), D3D_OK);
    D3DVIEWPORT9 viewport;
    Device()->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 64u);
    EXPECT_EQ(viewport.Height, 32u);
    // A clear of part of the target: the top-left 16 x 8 pixels.
    const D3DRECT corner = {0, 0, 16, 8};
    ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3D_OK);
    ASSERT_EQ(Device()->Clear(1, &corner, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF0000u, 1.0f, 0), D3D_OK);
    IDirect3DSurface9* pCurrent = nullptr;
    ASSERT_EQ(Device()->GetRenderTarget(0, &pCurrent), D3D_OK);
    EXPECT_EQ(pCurrent, pLevel);
    pCurrent->Release();
    ASSERT_EQ(Device()->SetRenderTarget(0, pBackBuffer), D3D_OK);
    Device()->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, WIDTH);

    IDirect3DSurface9* pMemory = nullptr;
    ASSERT_EQ(Device()->CreateOffscreenPlainSurface(64, 32, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pMemory, nullptr),
              D3D_OK);
    ASSERT_EQ(Device()->GetRenderTargetData(pLevel, pMemory), D3D_OK);
    const u32* pPixels = pMemory->GetPixels();
    EXPECT_EQ(pPixels[0], 0xFFFF0000u);
    EXPECT_EQ(pPixels[7 * 64 + 15], 0xFFFF0000u);
    EXPECT_EQ(pPixels[8 * 64 + 15], 0xFF0000FFu);
    EXPECT_EQ(pPixels[7 * 64 + 16], 0xFF0000FFu);
    EXPECT_EQ(pPixels[31 * 64 + 63], 0xFF0000FFu);
    // Only render targets and the back buffer can be set.
    EXPECT_EQ(Device()->SetRenderTarget(0, pMemory), D3DERR_INVALIDCALL);
    EXPECT_EQ(Device()->SetRenderTarget(1, pBackBuffer), D3DERR_INVALIDCALL);
    EXPECT_EQ(Device()->SetRenderTarget(0, nullptr), D3DERR_INVALIDCALL);
    pMemory->Release();
    pLevel->Release();
    pTexture->Release();
    pBackBuffer->Release();
}
} // namespace

#pragma once
// The particle pass of a frame drawn for real on a 640 x 480 display: the
// scene, the particles into the display-size render target (cleared first,
// the scene's depth kept), and the target laid over the frame by the screen
// quad; frames can be saved as PNG files to look at.

#include "../graphics/GraphicsFixture.h"

#include "core/FrameTimer.h"
#include "core/MathHelpers.h"
#include "graphics/ShapeBuffer.h"
#include "graphics/TexQuadManager.h"
#include "graphics/Texture.h"
#include "particles/ParticleSystem.h"
#include "platform/d3dx9/D3DXImage.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

class ParticlePassFixture : public GraphicsFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GraphicsFixture::SetUpOnDisplay();
        ASSERT_TRUE(InitMatrices());
        ASSERT_TRUE(InitRenderStates());
        ASSERT_TRUE(CParticleSystem::InitVertexBuffer());
        ASSERT_TRUE(CParticleSystem::CreateScreenTexture());
        ASSERT_TRUE(g_ShapeBuffer.Init());
    }

    void TearDown() override
    {
        g_ShapeBuffer.Release();
        CParticleSystem::ReleaseScreenTexture();
        g_ParticleScreenQuads.Release();
        CParticleSystem::ReleaseVertexBuffer();
        g_GameDelta = 0.0f;
        GraphicsFixture::TearDown();
    }

    // The camera at the origin looking along +z with the game's projection:
    // at depth 10 one unit spans 48 pixels.
    static void SetCamera()
    {
        Device()->SetTransform(D3DTS_VIEW, &MATRIX_IDENTITY);
        Device()->SetTransform(D3DTS_PROJECTION, &g_ProjectionMat);
        Device()->SetTransform(D3DTS_WORLD, &MATRIX_IDENTITY);
    }

    // A frame of the game's passes: the scene, the particles into the
    // target, the target over the frame.
    template <class TScene, class TParticles>
    void DrawFrame(TScene scene, TParticles particles)
    {
        ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
        ASSERT_TRUE(g_Display.BeginScene());
        scene();

        IDirect3DSurface9* pOldSurface = nullptr;
        IDirect3DSurface9* pSurface = nullptr;
        ASSERT_EQ(Device()->GetRenderTarget(0, &pOldSurface), D3D_OK);
        ASSERT_EQ(g_ParticleScreenTexture.GetTexture()->GetSurfaceLevel(0, &pSurface), D3D_OK);
        ASSERT_EQ(Device()->SetRenderTarget(0, pSurface), D3D_OK);
        ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
        ASSERT_TRUE(SetRSParticle());
        SetCamera();
        particles();
        ASSERT_EQ(Device()->SetRenderTarget(0, pOldSurface), D3D_OK);
        pSurface->Release();
        pOldSurface->Release();

        ASSERT_TRUE(SetRSParticleQuad());
        SetPixelSpace();
        g_ParticleScreenQuads.Render();
        ASSERT_TRUE(g_Display.EndScene());
        m_Pixels = BackBuffer();
    }

    static constexpr u32 WIDTH = 640;
    static constexpr u32 HEIGHT = 480;
    static constexpr D3DCOLOR BACKGROUND = 0x00323264u;
    static constexpr u32 GREEN = 0xFF00FF00u;

    // A green wall at depth 5 with depth writes, right of the centre.
    static void DrawWall()
    {
        SetRSDefault();
        Device()->SetRenderState(D3DRS_LIGHTING, FALSE);
        Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        Device()->SetTexture(0, nullptr);
        SetCamera();
        const D3DXVECTOR3 a(0.5f, -0.5f, 5.0f);
        const D3DXVECTOR3 b(1.5f, -0.5f, 5.0f);
        const D3DXVECTOR3 c(0.5f, 0.5f, 5.0f);
        const D3DXVECTOR3 d(1.5f, 0.5f, 5.0f);
        g_ShapeBuffer.AddColouredTriangle(a, c, b, GREEN);
        g_ShapeBuffer.AddColouredTriangle(b, c, d, GREEN);
        g_ShapeBuffer.Draw(true);
    }

    D3DCOLOR Pixel(u32 x, u32 y) const { return m_Pixels[static_cast<size_t>(y) * WIDTH + x]; }

    // Where the frame differs from the background and from the wall.
    RECT Brightened(u32* pCount) const
    {
        RECT box = {static_cast<LONG>(WIDTH), static_cast<LONG>(HEIGHT), 0, 0};
        *pCount = 0;
        for (u32 y = 0; y < HEIGHT; ++y)
        {
            for (u32 x = 0; x < WIDTH; ++x)
            {
                const D3DCOLOR pixel = Pixel(x, y);
                if (pixel != BACKGROUND && pixel != GREEN)
                {
                    ++*pCount;
                    box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                           std::max<LONG>(box.bottom, y + 1)};
                }
            }
        }
        return box;
    }

    // Into the "screenshots" folder beside the run folder.
    void SaveFrame(const std::string& name) const { SavePicture(m_Pixels, name); }

    std::vector<D3DCOLOR> m_Pixels;
};

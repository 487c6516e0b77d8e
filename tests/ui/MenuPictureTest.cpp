// The demo's menus as they are drawn: the main menu over the clear colour,
// with its mosaic frame, panel, title, turning ring, pointer and options; its
// exit sequence; and the loading screen with its band of tiles.

#include "../graphics/GraphicsFixture.h"

#include "app/AssetList.h"
#include "core/FrameTimer.h"
#include "core/Timer.h"
#include "display/RenderStates.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/DisplayObject2D.h"
#include "graphics/DisplayObject3D.h"
#include "graphics/Font.h"
#include "graphics/GBoxMesh.h"
#include "graphics/ShapeBuffer.h"
#include "graphics/Texture.h"
#include "input/Input.h"
#include "input/StateByte.h"
#include "ui/EyeCatch.h"
#include "ui/Menu.h"
#include "ui/MenuManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr u32 WIDTH = 640;
constexpr u32 HEIGHT = 480;
constexpr D3DCOLOR CLEAR = 0x00323264;

class MenuPictureTest : public GraphicsFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GraphicsFixture::SetUpOnDisplay();
        CopyFromRunFolder({"Scripts", "Graphics.zip", "Meshes.zip"});
        g_GraphicsPack.Open(g_GraphicsPackName);
        g_MeshesPack.Open(g_MeshesPackName);
        ASSERT_TRUE(g_Timer.Init());
        ASSERT_TRUE(InitMatrices());
        ASSERT_TRUE(InitRenderStates());
        ASSERT_TRUE(g_ShapeBuffer.Init());
        LoadAssetFile<CTexture>("Scripts/Textures.qs", g_AssetRegistry);
        LoadAssetFile<CFont>("Scripts/Fonts.qs", g_AssetRegistry);
        LoadAssetFile<CDisplayObject2D>("Scripts/DisplayObject2Ds.qs", g_AssetRegistry);
        LoadAssetFile<CAnimatedMesh>("Scripts/AnimatedMeshs.qs", g_AssetRegistry);
        LoadAssetFile<CGBoxMesh>("Scripts/GBoxMeshes.qs", g_AssetRegistry);
        LoadAssetFile<CDisplayObject3D>("Scripts/DisplayObject3Ds.qs", g_AssetRegistry);
        LoadListedAssetFiles<CMenu>("scripts/Menus/menus.txt", "scripts/menus/", g_AssetRegistry);
        LoadListedAssetFiles<CEyeCatch>("scripts/Menus/eyeCatch.txt", "scripts/menus/", g_AssetRegistry);
        std::memset(g_Input.m_Keyboard.m_u8State, 0, sizeof(g_Input.m_Keyboard.m_u8State));
    }

    void TearDown() override
    {
        std::memset(g_Input.m_Keyboard.m_u8State, 0, sizeof(g_Input.m_Keyboard.m_u8State));
        g_FrameDelta = 0.0f;
        CMenuManager::Get()->m_pCurrent = nullptr;
        CMenuManager::Get()->m_pPending = nullptr;
        g_ShapeBuffer.Release();
        g_MeshesPack.Close();
        g_Timer.Release();
        GraphicsFixture::TearDown();
    }

    // Frames of the given app time as the game draws them between levels:
    // the menus' update, the clear colour, then the current menu. The last
    // is read back before it is presented.
    std::vector<D3DCOLOR> Frames(int nFrames, float fDelta)
    {
        std::vector<D3DCOLOR> pixels;
        for (int i = 0; i < nFrames; ++i)
        {
            g_FrameDelta = fDelta;
            CMenuManager::Get()->Update();
            g_Display.ClearTo(50, 50, 100);
            g_Display.BeginScene();
            CMenuManager::Get()->Draw();
            g_Display.EndScene();
            if (i + 1 == nFrames)
            {
                pixels = BackBuffer();
            }
            g_Display.Present();
        }
        return pixels;
    }

    // The menu shown, and a second of its frames.
    std::vector<D3DCOLOR> Show(CMenu& menu)
    {
        CMenuManager::Get()->SetNextMenu(&menu);
        return Frames(10, 0.1f);
    }

    static D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, u32 x, u32 y) { return pixels[y * WIDTH + x] & 0xFFFFFF; }

    // Pixels of the rectangle that pass the test.
    template <class F>
    static size_t CountIn(const std::vector<D3DCOLOR>& pixels, u32 left, u32 top, u32 right, u32 bottom, F test)
    {
        size_t count = 0;
        for (u32 y = top; y < bottom; ++y)
        {
            for (u32 x = left; x < right; ++x)
            {
                count += test(At(pixels, x, y)) ? 1 : 0;
            }
        }
        return count;
    }
};

bool IsClear(D3DCOLOR color)
{
    return color == CLEAR;
}

bool IsWhite(D3DCOLOR color)
{
    return (color & 0xF0F0F0) == 0xF0F0F0;
}

TEST_F(MenuPictureTest, TheMainMenuShowsItsFramePanelTitleAndOptionsAndStartFadesThem)
{
    CMenu* pMain = Find<CMenu>("main");
    ASSERT_NE(pMain, nullptr);
    const std::vector<D3DCOLOR> pixels = Show(*pMain);
    SavePicture(pixels, "menu-main");
    // The mosaic's frame: its top-left cell is teal, its bottom-right one
    // violet, each cell 10 x 10 pixels at 640 x 480.
    const D3DCOLOR topLeft = At(pixels, 5, 5);
    EXPECT_GT(topLeft & 0xFF, (topLeft >> 16) & 0xFF) << std::hex << topLeft;
    EXPECT_GT((topLeft >> 8) & 0xFF, (topLeft >> 16) & 0xFF) << std::hex << topLeft;
    const D3DCOLOR bottomRight = At(pixels, WIDTH - 5, HEIGHT - 5);
    EXPECT_GT((bottomRight >> 16) & 0xFF, (bottomRight >> 8) & 0xFF) << std::hex << bottomRight;
    // Inside the frame, beside the panel, the clear colour.
    EXPECT_TRUE(IsClear(At(pixels, 60, 240)));
    // The panel has faded in over the middle, the options' white letters
    // lie on it, and the title's above it.
    EXPECT_LT(CountIn(pixels, 200, 155, 440, 405, IsClear), 100u);
    EXPECT_GT(CountIn(pixels, 240, 180, 360, 380, IsWhite), 200u);
    const size_t uTitle = CountIn(pixels, 190, 40, 460, 110, IsWhite);
    EXPECT_GT(uTitle, 200u);

    // Enter on Start: the exit sequence grows the title and fades the panel
    // out; the level it then loads is left to the game.
    g_Input.m_Keyboard.m_u8State[MENU_KEY_ENTER] = STATE_PRESSED;
    Frames(1, 0.0f);
    g_Input.m_Keyboard.m_u8State[MENU_KEY_ENTER] = STATE_HELD;
    const std::vector<D3DCOLOR> leaving = Frames(5, 0.1f);
    SavePicture(leaving, "menu-main-start");
    EXPECT_TRUE(pMain->m_bFinishing);
    EXPECT_GT(CountIn(leaving, 200, 155, 440, 405, IsClear), 50000u) << "the panel is gone";
    EXPECT_GT(CountIn(leaving, 190, 40, 560, 140, IsWhite), uTitle * 3 / 2) << "the title has grown";
}

TEST_F(MenuPictureTest, TheLoadingScreenShowsItsBandOfTilesAndTheWord)
{
    CEyeCatch* pLoading = Find<CEyeCatch>("loading");
    ASSERT_NE(pLoading, nullptr);
    const std::vector<D3DCOLOR> pixels = Show(*pLoading);
    SavePicture(pixels, "menu-loading");
    // The band: two rows of cells at rows 43 and 44 of 48, orange and gold.
    const auto orange = [](D3DCOLOR c) { return ((c >> 16) & 0xFF) > 180 && (c & 0xFF) < 100; };
    EXPECT_GT(CountIn(pixels, 0, 430, WIDTH, 450, orange), WIDTH * 8u);
    EXPECT_TRUE(IsClear(At(pixels, 320, 100)));
    // The dark panel with the word on it.
    EXPECT_GT(CountIn(pixels, 280, 362, 440, 380, IsWhite), 30u);
}
} // namespace

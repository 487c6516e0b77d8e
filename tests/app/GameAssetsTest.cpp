// The global asset scripts of the staged demo data, loaded and released by
// the game object on a display of its own.

#include "app/Game.h"

#include "../graphics/GraphicsFixture.h"
#include "core/AssetRegistry.h"
#include "core/PackedFile.h"
#include "events/EventList.h"
#include "graphics/DisplayObject2D.h"
#include "graphics/Font.h"
#include "graphics/Texture.h"
#include "platform/win32/PathResolver.h"
#include "sound/Sound3D.h"
#include "sound/SoundFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// A copy of the staged run folder's scripts and archives as the working
// directory.
class GameAssetsTest : public GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        if (IsSkipped())
        {
            return;
        }
        const std::filesystem::path runDir(GAME_RUN_DIR);
        std::filesystem::copy(runDir / "Scripts", "Scripts", std::filesystem::copy_options::recursive);
        for (const char* pArchive : {"Sounds.zip", "Graphics.zip"})
        {
            std::filesystem::copy_file(runDir / pArchive, pArchive);
        }
        FlushPathCache();
        g_SoundsPack.Open(g_SoundsPackName);
        g_GraphicsPack.Open(g_GraphicsPackName);
    }

    void TearDown() override
    {
        g_Game.Release();
        g_SoundsPack.Close();
        FlushPathCache();
        GraphicsFixture::TearDown();
    }
};

TEST_F(GameAssetsTest, LoadsTheGlobalScriptsAndReleasesThemOnce)
{
    g_Game.LoadAssets();
    ASSERT_NE(Find<CEventList>("timed_end"), nullptr);
    ASSERT_NE(Find<CSoundFile>("jump"), nullptr);
    ASSERT_NE(Find<CSound3D>("jump"), nullptr);
    ASSERT_NE(Find<CTexture>("gem"), nullptr);
    ASSERT_NE(Find<CDisplayObject2D>("pointer"), nullptr);
    ASSERT_NE(Find<CFont>("Test"), nullptr);
    EXPECT_EQ(Find<CDisplayObject2D>("pointer")->m_pTexture, Find<CTexture>("arrow"));

    g_Game.Release();
    EXPECT_EQ(Find<CEventList>("timed_end"), nullptr);
    EXPECT_EQ(Find<CSound3D>("jump"), nullptr);
    EXPECT_EQ(Find<CTexture>("gem"), nullptr);
    EXPECT_EQ(Find<CDisplayObject2D>("pointer"), nullptr);
    // Fonts have no lifetime class of their own: they stay until the
    // registry goes.
    EXPECT_NE(Find<CFont>("Test"), nullptr);
    g_Game.Release();
}

// The demo's images as their blocks say: the gem without its magenta, the
// grey bands recoloured by the palette file, the JPEG at its size.
TEST_F(GameAssetsTest, TheDemoImagesLoadAsTheirBlocksSay)
{
    g_Game.LoadAssets();
    CTexture* pGem = Find<CTexture>("gem");
    ASSERT_NE(pGem, nullptr);
    const std::vector<u32> gem = Pixels(pGem->GetTexture());
    EXPECT_EQ(gem.front(), 0u) << "the magenta corner is keyed out";
    EXPECT_EQ(gem[16 * 32 + 16], 0xFFB4F0C8u);

    CTexture* pBands = Find<CTexture>("bands");
    CTexture* pRainbow = Find<CTexture>("rainbow");
    ASSERT_NE(pBands, nullptr);
    ASSERT_NE(pRainbow, nullptr);
    char* pPalette = g_GraphicsPack.GetFile("sprites/rainbow.pal");
    const std::vector<u8> palette(pPalette, pPalette + 768);
    delete[] pPalette;
    for (u32 u32Band = 0; u32Band < 16; ++u32Band)
    {
        // Each band is two pixels wide.
        const u32 u32Grey = u32Band * 17;
        EXPECT_EQ(Pixels(pBands->GetTexture())[u32Band * 2], 0xFF000000u | u32Grey << 16 | u32Grey << 8 | u32Grey);
        const u8* pEntry = &palette[u32Band * 3];
        EXPECT_EQ(Pixels(pRainbow->GetTexture())[u32Band * 2], 0xFF000000u | pEntry[0] << 16 | pEntry[1] << 8 | pEntry[2]);
    }

    CTexture* pDusk = Find<CTexture>("dusk");
    ASSERT_NE(pDusk, nullptr);
    EXPECT_EQ(pDusk->m_u32Width, 128u);
    EXPECT_EQ(pDusk->m_u32Height, 64u);
}
} // namespace

// The HUD drawn and read back at 640 x 480: which items show, in which
// order, for the player's lives and the boss.

#include "../graphics/GBoxFixture.h"

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "graphics/DisplayObject2D.h"
#include "graphics/DisplayObject3D.h"
#include "graphics/Font.h"
#include "graphics/ShapeBuffer.h"
#include "ui/Hud.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
constexpr D3DCOLOR BACKGROUND = 0x323264u; // RGB(50, 50, 100)
constexpr D3DCOLOR RED = 0xFF0000u;
constexpr D3DCOLOR GREEN = 0x00FF00u;
constexpr D3DCOLOR BLUE = 0x0000FFu;

// Five life icons in a row, a red bar background with a green bar half over
// it, and a blue boss bar; 64 virtual units are 40 pixels across and down.
const char* const HUD_SCRIPT = "item player_life 0 rect 0 0 64 64 color 0xFFFFFFFF }\n"
                               "item player_life 1 rect 128 0 192 64 color 0xFFFFFFFF }\n"
                               "item player_life 2 rect 256 0 320 64 color 0xFFFFFFFF }\n"
                               "item player_life 3 rect 384 0 448 64 color 0xFFFFFFFF }\n"
                               "item player_life 4 rect 512 0 576 64 color 0xFFFFFFFF }\n"
                               "item player_health_bar_bg rect 0 128 256 192 color 0xFFFF0000 }\n"
                               "item player_health_bar rect 128 128 384 192 color 0xFF00FF00 }\n"
                               "item boss_health_bar rect 0 640 256 704 color 0xFF0000FF }\n";

class HudDrawTest : public GBoxFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GBoxFixture::SetUpOnDisplay();
        ASSERT_TRUE(g_ShapeBuffer.Init());
        g_pPlayer = &m_Player;
        m_Folder.WriteFile("Scripts/hud/hud.qs", HUD_SCRIPT);
        CHud::Get()->Load("scripts/hud");
    }

    void TearDown() override
    {
        CHud::Destroy();
        g_pPlayer = nullptr;
        g_ShapeBuffer.Release();
        GBoxFixture::TearDown();
    }

    // The pixel at the centre of a 64-unit square at virtual (x, y).
    D3DCOLOR DrawnAt(float x, float y)
    {
        const u32 u32X = static_cast<u32>((x + 32.0f) * 640.0f / 1024.0f);
        const u32 u32Y = static_cast<u32>((y + 32.0f) * 480.0f / 768.0f);
        return m_Pixels[static_cast<size_t>(u32Y) * 640 + u32X] & 0xFFFFFFu;
    }

    void DrawHud()
    {
        ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
        ASSERT_TRUE(g_Display.BeginScene());
        g_pHud->Draw();
        ASSERT_TRUE(g_Display.EndScene());
        m_Pixels = BackBuffer();
    }

    CPlayer m_Player;
    std::vector<D3DCOLOR> m_Pixels;
};

TEST_F(HudDrawTest, LifeIconsShowForTheLivesThePlayerHas)
{
    const struct
    {
        u32 m_u32Lives;
        u32 m_u32Icons;
    } cases[] = {{2, 2}, {5, 5}, {0, 0}};
    for (const auto& entry : cases)
    {
        m_Player.m_u32Lives = entry.m_u32Lives;
        DrawHud();
        for (u32 i = 0; i < 5; ++i)
        {
            EXPECT_EQ(DrawnAt(128.0f * i, 0.0f), i < entry.m_u32Icons ? 0xFFFFFFu : BACKGROUND)
                << entry.m_u32Lives << " lives, icon " << i;
        }
    }
}

TEST_F(HudDrawTest, ItemsDrawInIndexOrderAndTheBossBarOnlyWithABoss)
{
    DrawHud();
    EXPECT_EQ(DrawnAt(0.0f, 128.0f), RED);
    EXPECT_EQ(DrawnAt(128.0f, 128.0f), GREEN);
    EXPECT_EQ(DrawnAt(0.0f, 640.0f), BACKGROUND);

    CEnemy boss;
    g_pHud->SetBoss(&boss);
    DrawHud();
    EXPECT_EQ(DrawnAt(0.0f, 640.0f), BLUE);
    SavePicture(m_Pixels, "hud-draw-order");

    // An item driven below alpha 0 is not drawn.
    g_pHud->m_Items[HUD_PLAYER_HEALTH_BAR].m_Color.a = -0.1f;
    DrawHud();
    EXPECT_EQ(DrawnAt(128.0f, 128.0f), RED);
}
// Two meshes in a row share one setting of the 3D states and one depth
// clear, which reaches both: drawn over depth that the frame left at the
// near plane, they show as over a cleared one.
TEST_F(HudDrawTest, MeshesInARowBothShowOverDepthTheFrameLeftNearer)
{
    AddTexture("quad", {"rg", "bw"});
    LoadMeshes("GBoxMesh quad Texture quad PixelWidth 10 PixelHeight 10 Depth 10");
    LoadScript<CDisplayObject3D>("DisplayObject3D figure { asset_type game GBoxMesh quad "
                                 "base_orientation -1.5707964 1 0 0 orientation 1.5707964 0 1 0 }");
    m_Folder.WriteFile("Scripts/hud/hud.qs", "item effect 0 mesh figure pos 200 384 dim 3.2 3.2 }\n"
                                             "item effect 1 mesh figure pos 800 384 dim 3.2 3.2 }\n");
    CHud::Destroy();
    CHud::Get()->Load("scripts/hud");
    DrawHud();
    const std::vector<D3DCOLOR> overFarDepth = m_Pixels;
    // The figure stands on its origin: its middle is 30 pixels up and 10 to
    // the left of the item's position, 40 pixels across.
    const auto shows = [this](u32 u32X) { return (m_Pixels[210 * 640 + u32X] & 0xFFFFFFu) != BACKGROUND; };
    EXPECT_TRUE(shows(115));
    EXPECT_TRUE(shows(490));

    ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
    ASSERT_TRUE(g_Display.BeginScene());
    ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0), D3D_OK);
    g_pHud->Draw();
    ASSERT_TRUE(g_Display.EndScene());
    EXPECT_TRUE(BackBuffer() == overFarDepth);
}

// A mesh item shows whole over the mesh items before it, as with a depth
// clear of its own: a small green box in front of the middle of a big red
// one, both standing on the same spot, though the big box reaches nearer.
TEST_F(HudDrawTest, AMeshOverAnEarlierMeshShowsWhole)
{
    AddTexture("red", {"r"});
    AddTexture("green", {"g"});
    LoadMeshes("GBoxMesh red Texture red PixelWidth 10 PixelHeight 10 Depth 10\n"
               "GBoxMesh green Texture green PixelWidth 10 PixelHeight 10 Depth 10");
    LoadScript<CDisplayObject3D>("DisplayObject3D big { asset_type game GBoxMesh red "
                                 "base_orientation -1.5707964 1 0 0 orientation 1.5707964 0 1 0 }\n"
                                 "DisplayObject3D small { asset_type game GBoxMesh green "
                                 "base_orientation -1.5707964 1 0 0 orientation 1.5707964 0 1 0 }");
    m_Folder.WriteFile("Scripts/hud/hud.qs", "item effect 0 mesh big pos 512 384 dim 6.4 6.4 color 0xFF000000 }\n"
                                             "item effect 1 mesh small pos 512 352 dim 3.2 3.2 color 0xFF000000 }\n");
    CHud::Destroy();
    CHud::Get()->Load("scripts/hud");
    CScreenSpaceController& big = g_pHud->m_Items[HUD_EFFECT];
    CScreenSpaceController& small = g_pHud->m_Items[HUD_EFFECT + 1];

    big.m_Color.a = -1.0f;
    DrawHud();
    const std::vector<D3DCOLOR> smallAlone = m_Pixels;
    big.m_Color.a = 1.0f;
    small.m_Color.a = -1.0f;
    DrawHud();
    const std::vector<D3DCOLOR> bigAlone = m_Pixels;
    small.m_Color.a = 1.0f;
    DrawHud();
    SavePicture(m_Pixels, "hud-mesh-over-mesh");

    u32 u32SmallPixels = 0;
    u32 u32OverBig = 0;
    for (size_t i = 0; i < m_Pixels.size(); ++i)
    {
        if ((smallAlone[i] & 0xFFFFFFu) == BACKGROUND)
        {
            continue;
        }
        ++u32SmallPixels;
        u32OverBig += (bigAlone[i] & 0xFFFFFFu) != BACKGROUND ? 1 : 0;
        if ((m_Pixels[i] & 0xFFFFFFu) != (smallAlone[i] & 0xFFFFFFu))
        {
            ADD_FAILURE() << "the small box is hidden at pixel (" << i % 640 << ", " << i / 640 << ")";
            break;
        }
    }
    EXPECT_GT(u32SmallPixels, 100u);
    EXPECT_EQ(u32OverBig, u32SmallPixels) << "the small box stands within the big one";
}

// Items far off the screen draw nothing, nor do items whose values an
// animation's arithmetic has run past any number; the items after them show
// as ever.
TEST_F(HudDrawTest, ItemsFarOffTheScreenOrPastAnyNumberDrawNothing)
{
    AddTexture("white", 16, 8, std::vector<u32>(16 * 8, 0xFFFFFFFFu));
    LoadScript<CDisplayObject2D>("DisplayObject2D icon { Texture white asset_type game }");
    LoadScript<CFont>("Font hud Face \"DejaVu Sans\" Height 40 Bold False Italic False");
    AddTexture("quad", {"rg", "bw"});
    LoadMeshes("GBoxMesh quad Texture quad PixelWidth 10 PixelHeight 10 Depth 10");
    LoadScript<CDisplayObject3D>("DisplayObject3D figure { asset_type game GBoxMesh quad }");
    m_Folder.WriteFile("Scripts/hud/hud.qs", "item player_life 0 image icon pos 1e30 -1e30 dim 64 64 }\n"
                                             "item player_life 1 image icon pos -3e9 3e9 dim 64 64 }\n"
                                             "item player_sword font hud string slash pos 3.4e38 -3.4e38 }\n"
                                             "item player_score font hud string score pos -1e10 0 }\n"
                                             "item effect 0 mesh figure pos 1e30 -1e30 dim 3.2 3.2 }\n"
                                             "item player_health_bar rect 128 128 384 192 color 0xFF00FF00 }\n");
    CHud::Destroy();
    CHud::Get()->Load("scripts/hud");
    m_Player.m_u32Lives = 5;
    // Only the bar shows: 80 to 240 pixels across, 80 to 120 down.
    const auto expectBarAlone = [this] {
        u32 u32Wrong = 0;
        for (u32 y = 0; y < 480; ++y)
        {
            for (u32 x = 0; x < 640; ++x)
            {
                const bool bBar = x >= 80 && x < 240 && y >= 80 && y < 120;
                u32Wrong += (m_Pixels[y * 640 + x] & 0xFFFFFFu) != (bBar ? GREEN : BACKGROUND) ? 1 : 0;
            }
        }
        EXPECT_EQ(u32Wrong, 0u);
    };
    DrawHud();
    SavePicture(m_Pixels, "hud-far-off");
    expectBarAlone();

    const float fNan = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    for (u32 u32Item : {HUD_PLAYER_LIFE, HUD_PLAYER_SWORD, HUD_EFFECT})
    {
        CScreenSpaceController& item = g_pHud->m_Items[u32Item];
        item.m_fX = fNan;
        item.m_fY = -fInf;
        item.m_fWidth = fNan;
        item.m_fHeight = fInf;
        item.m_Color.r = fNan;
    }
    DrawHud();
    expectBarAlone();
}
} // namespace

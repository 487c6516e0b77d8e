// The frame-rate line of the debug text, drawn by the game object with the
// font "Test" of the demo data, read back from the back buffer.

#include "app/Game.h"
#include "core/FrameTimer.h"

#include "actors/Player.h"
#include "display/RenderStates.h"
#include "world/Level.h"

#include "../graphics/GraphicsFixture.h"
#include "graphics/Font.h"
#include "platform/d3dx9/ID3DXFont.h"

#include <filesystem>

namespace
{
constexpr D3DCOLOR BACKGROUND = 0x00323264u;
constexpr D3DCOLOR DEBUG_TEXT_COLOR = 0xFFFFCCFFu;

class DebugTextTest : public GraphicsFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GraphicsFixture::SetUpOnDisplay();
        std::filesystem::copy(std::filesystem::path(GAME_RUN_DIR) / "Scripts", "Scripts",
                              std::filesystem::copy_options::recursive);
        LoadAssetFile<CFont>("Scripts/Fonts.qs", g_AssetRegistry);
        FindAsset<CFont>(g_AssetRegistry, "Test", g_pDebugFont, true);
    }

    void TearDown() override
    {
        g_bShowFPS = 0;
        g_bShowDebugInfo = 0;
        g_pDebugFont = nullptr;
        GraphicsFixture::TearDown();
    }

    // One frame's debug text after a game time step of fSeconds.
    void DrawFrame(float fSeconds)
    {
        g_GameDelta = fSeconds;
        ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
        ASSERT_TRUE(g_Display.BeginScene());
        g_Game.DrawDebugInfo();
        ASSERT_TRUE(g_Display.EndScene());
        m_Pixels = BackBuffer();
    }

    // The pixels that are not the background, right and bottom exclusive.
    RECT Inked() const
    {
        RECT inked = {640, 480, 0, 0};
        for (LONG y = 0; y < 480; ++y)
        {
            for (LONG x = 0; x < 640; ++x)
            {
                if (m_Pixels[y * 640 + x] != BACKGROUND)
                {
                    inked = {std::min(inked.left, x), std::min(inked.top, y), std::max(inked.right, x + 1),
                             std::max(inked.bottom, y + 1)};
                }
            }
        }
        return inked;
    }

    u32 Count(D3DCOLOR color) const { return static_cast<u32>(std::count(m_Pixels.begin(), m_Pixels.end(), color)); }

    std::vector<D3DCOLOR> m_Pixels;
};

TEST_F(DebugTextTest, TheFrameRateLineIsRenewedEveryHalfSecondAtRow210AtHalfScale)
{
    DrawFrame(0.2f);
    EXPECT_EQ(Inked().right, 0) << "both switches off: nothing";

    g_bShowFPS = 1;
    DrawFrame(0.2f);
    EXPECT_EQ(Inked().right, 0) << "no rate worked out yet";
    // Two frames in 0.6 seconds of game time.
    DrawFrame(0.4f);
    RECT text = {0, 210, 0, 210};
    g_pDebugFont->m_pD3DXFont->DrawTextA(nullptr, "FPS: 3.3", -1, &text, DT_CALCRECT, 0);
    // The font's half scale takes the row and the size with it.
    const RECT scaled = {0, 105, (text.right + 1) / 2, 105 + (text.bottom - text.top) / 2};
    const RECT inked = Inked();
    EXPECT_GE(inked.left, scaled.left);
    EXPECT_GE(inked.top, scaled.top);
    EXPECT_LE(inked.right, scaled.right + 1);
    EXPECT_LE(inked.bottom, scaled.bottom + 1);
    EXPECT_GT(inked.right - inked.left, scaled.right * 3 / 4) << "the line runs across its rectangle";
    EXPECT_GT(Count(DEBUG_TEXT_COLOR), 20u) << "in its colour where the strokes cover whole pixels";
    EXPECT_EQ(g_pDebugFont->m_fScaleX, 0.5f);
    EXPECT_EQ(g_pDebugFont->m_fScaleY, 0.5f);

    // The same line until the next half second has passed.
    DrawFrame(0.1f);
    EXPECT_EQ(Inked().right, inked.right);
}

// Alt+D alone: the player's four lines at the font's own scale, exactly as
// the same texts drawn at their rows.
TEST_F(DebugTextTest, ThePlayersLinesShowItsPlaceSpeedPathPlaceAndContacts)
{
    CPlayer player;
    player.m_WorldPos = D3DXVECTOR3(270.0f, 0.5f, -0.25f);
    player.m_Velocity = D3DXVECTOR3(-120.0f, 170.0f, 0.0f);
    player.m_PathPos = D3DXVECTOR3(260.0f, 0.5f, 0.0f);
    player.m_ContactList = {&player, &player};
    g_ContactCount = 3;
    g_bShowDebugInfo = 1;
    DrawFrame(0.2f);
    EXPECT_EQ(Inked().right, 0) << "no player: no lines";

    g_pPlayer = &player;
    DrawFrame(0.2f);
    const std::vector<D3DCOLOR> lines = m_Pixels;
    EXPECT_GE(Inked().top, 240);
    ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
    ASSERT_TRUE(g_Display.BeginScene());
    SetRSObject2D();
    const std::pair<int, const char*> expected[] = {{240, "Pos: 270.00, 0.50, -0.25"},
                                                    {270, "Vel: -120.00, 170.00, 0.00"},
                                                    {300, "Path Pos: 260.00, 0.50, 0.00"},
                                                    {330, "Collisions: 3  List size: 2"}};
    for (const auto& [nRow, pText] : expected)
    {
        g_pDebugFont->DrawTextA(pText, 0, nRow, 0, 0, DEBUG_TEXT_COLOR);
    }
    EndRSObject2D();
    ASSERT_TRUE(g_Display.EndScene());
    EXPECT_EQ(BackBuffer(), lines);
    g_pPlayer = nullptr;
    g_ContactCount = 0;
    player.m_ContactList.clear();
}
} // namespace

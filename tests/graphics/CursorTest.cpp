// The game's own mouse cursor: where its sprite goes for each hot-spot
// mode, clamping, moving with the mouse, and handing the pointer to the
// system at the window's edges.

#include "GraphicsFixture.h"

#include "app/MainWindow.h"
#include "graphics/Cursor.h"
#include "graphics/DisplayObject2D.h"
#include "graphics/Texture.h"
#include "input/Input.h"
#include "support/ImageBytes.h"
#include "support/PointerLock.h"

namespace
{
class CursorTest : public GraphicsFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GraphicsFixture::SetUpOnDisplay();
        ASSERT_TRUE(g_Display.SetDisplayMode({800, 600, 0, 0, 32, 0}));
        // All of the window on the screen, so that the pointer can be put
        // anywhere around it.
        SetWindowPos(g_hWnd, HWND_TOP, 20, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        StoreWindowRect();
        PackGraphics({{"pointer.png", EncodePng(RgbaPng(16, 16, std::vector<u32>(256, 0xFFFFFFFFu)))}});
        LoadScript<CTexture>("Texture pointer { ImageFilename pointer.png }");
        LoadScript<CDisplayObject2D>("DisplayObject2D pointer { Texture pointer }");
        m_pSprite = Find<CDisplayObject2D>("pointer");
        ASSERT_NE(m_pSprite, nullptr);
        Move(0, 0);
        PutPointer(400, 300);
        m_nHiddenBefore = CursorCount();
    }

    void TearDown() override
    {
        g_Cursor.Release();
        Move(0, 0);
        GraphicsFixture::TearDown();
    }

    // This frame's mouse motion, as the input devices report it.
    static void Move(s32 s32X, s32 s32Y)
    {
        g_Input.m_Mouse.m_s32X = s32X;
        g_Input.m_Mouse.m_s32Y = s32Y;
    }

    // The system pointer at a point of the client area.
    static void PutPointer(int nX, int nY) { SetCursorPos(g_ClientRect.left + nX, g_ClientRect.top + nY); }

    // The system cursor's display count: shown while not negative.
    static int CursorCount()
    {
        const int nCount = ShowCursor(TRUE) - 1;
        ShowCursor(FALSE);
        return nCount;
    }

    D3DXVECTOR2 SpriteAt() const { return m_pSprite->m_Position; }

    // Held from before the pointer is first put until the fixture goes.
    CPointerLock m_PointerLock;
    CDisplayObject2D* m_pSprite = nullptr;
    int m_nHiddenBefore = 0;
};

TEST_F(CursorTest, EachHotSpotModePlacesTheSpriteOnThePoint)
{
    ASSERT_TRUE(g_Cursor.Init(CURSOR_HOT_SPOT_CENTRE, m_pSprite));
    EXPECT_EQ(CursorCount(), m_nHiddenBefore - 1) << "the system cursor is hidden";
    EXPECT_FALSE(g_Cursor.Init(CURSOR_HOT_SPOT_CENTRE, m_pSprite));
    g_Cursor.SetPosition(0.5f, 0.5f);
    EXPECT_EQ(SpriteAt(), D3DXVECTOR2(392.0f, 292.0f));

    g_Cursor.m_u32HotSpot = CURSOR_HOT_SPOT_TOP_LEFT;
    g_Cursor.SetPosition(0.25f, 0.5f);
    EXPECT_EQ(SpriteAt(), D3DXVECTOR2(200.0f, 300.0f));
    // Beyond 0 to 1 is clamped before use.
    g_Cursor.SetPosition(1.5f, -0.25f);
    EXPECT_EQ(g_Cursor.m_fX, 1.0f);
    EXPECT_EQ(g_Cursor.m_fY, 0.0f);
    EXPECT_EQ(SpriteAt(), D3DXVECTOR2(800.0f, 0.0f));

    g_Cursor.m_u32HotSpot = 7;
    g_Cursor.SetPosition(0.5f, 0.5f);
    EXPECT_EQ(SpriteAt(), D3DXVECTOR2(800.0f, 0.0f)) << "another mode never moves the sprite";

    g_Cursor.Release();
    EXPECT_EQ(CursorCount(), m_nHiddenBefore) << "released, it shows the system cursor again";
}

TEST_F(CursorTest, FollowsTheMouseOnceInitialised)
{
    Move(50, -100);
    g_Cursor.Update();
    EXPECT_EQ(g_Cursor.m_fX, 0.5f) << "not initialised, it stays";
    ASSERT_TRUE(g_Cursor.Init(CURSOR_HOT_SPOT_TOP_LEFT, m_pSprite));
    g_Cursor.Update();
    EXPECT_NEAR(g_Cursor.m_fX, 0.5f + 50 * 0.003f, 1e-6f);
    EXPECT_NEAR(g_Cursor.m_fY, 0.5f - 100 * 0.003f, 1e-6f);
    EXPECT_NEAR(SpriteAt().x, 520.0f, 1.0f);
    EXPECT_NEAR(SpriteAt().y, 120.0f, 1.0f);
}

struct CEdgeCase
{
    const char* m_pName;
    float m_fX;
    float m_fY;
    s32 m_s32MoveX;
    s32 m_s32MoveY;
    // Where the system pointer goes, from the window's rectangles.
    POINT (*m_pfnExpected)();
};

class CursorEdgeTest : public CursorTest, public testing::WithParamInterface<CEdgeCase>
{
};

TEST_P(CursorEdgeTest, PushingAgainstTheEdgeHandsThePointerToTheSystem)
{
    const CEdgeCase& edge = GetParam();
    ASSERT_TRUE(g_Cursor.Init(CURSOR_HOT_SPOT_CENTRE, m_pSprite));
    g_Cursor.SetPosition(0.5f, 0.5f);
    ASSERT_EQ(SpriteAt(), D3DXVECTOR2(392.0f, 292.0f));

    Move(edge.m_s32MoveX, edge.m_s32MoveY);
    g_Cursor.SetPosition(edge.m_fX, edge.m_fY);
    POINT pointer;
    ASSERT_TRUE(GetCursorPos(&pointer));
    const POINT expected = edge.m_pfnExpected();
    EXPECT_EQ(pointer.x, expected.x);
    EXPECT_EQ(pointer.y, expected.y);
    EXPECT_TRUE(g_Cursor.m_bSystemCursorShown);
    EXPECT_EQ(CursorCount(), m_nHiddenBefore);
    EXPECT_EQ(SpriteAt(), D3DXVECTOR2(392.0f, 292.0f)) << "the sprite stays where it was";

    // With the pointer outside the window, nothing follows the cursor.
    Move(0, 0);
    g_Cursor.SetPosition(0.25f, 0.25f);
    EXPECT_EQ(SpriteAt(), D3DXVECTOR2(392.0f, 292.0f));
    EXPECT_EQ(CursorCount(), m_nHiddenBefore);

    // Back inside, the game's cursor takes over again.
    PutPointer(100, 100);
    g_Cursor.SetPosition(0.25f, 0.25f);
    EXPECT_EQ(SpriteAt(), D3DXVECTOR2(192.0f, 142.0f));
    EXPECT_EQ(CursorCount(), m_nHiddenBefore - 1);
}

const CEdgeCase EDGE_CASES[] = {
    {"Left", -0.1f, 0.5f, -3, 0, [] { return POINT{g_WindowRect.left, g_ClientRect.top + 300}; }},
    {"Right", 1.2f, 0.5f, 3, 0, [] { return POINT{g_WindowRect.right, g_ClientRect.top + 300}; }},
    {"Top", 0.25f, -1.0f, 0, -3, [] { return POINT{g_WindowRect.left + 200, g_ClientRect.top - 1}; }},
    {"Bottom", 0.25f, 2.0f, 0, 3, [] { return POINT{g_WindowRect.left + 200, g_WindowRect.bottom}; }},
};

INSTANTIATE_TEST_SUITE_P(Edges, CursorEdgeTest, testing::ValuesIn(EDGE_CASES),
                         [](const testing::TestParamInfo<CEdgeCase>& caseInfo) {
                             return std::string(caseInfo.param.m_pName);
                         });

TEST_F(CursorTest, AtAnEdgeWithoutMovingTowardsItTheSpriteFollows)
{
    ASSERT_TRUE(g_Cursor.Init(CURSOR_HOT_SPOT_TOP_LEFT, m_pSprite));
    Move(3, 0);
    g_Cursor.SetPosition(-0.5f, 0.5f);
    EXPECT_EQ(SpriteAt(), D3DXVECTOR2(0.0f, 300.0f));
    EXPECT_FALSE(g_Cursor.m_bSystemCursorShown);
}
} // namespace

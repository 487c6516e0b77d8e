// The textured-quad, water and shape batches drawn for real and read back:
// depth order, the order of equal depths, stale buffers, scrolling water,
// and a shape batch that draws more than its vertex buffer holds.

#include "GraphicsFixture.h"

#include "core/FrameTimer.h"
#include "graphics/ShapeBuffer.h"
#include "graphics/TexQuadManager.h"
#include "graphics/Texture.h"
#include "graphics/WaterManager.h"
#include "support/ImageBytes.h"

namespace
{
constexpr u32 WIDTH = 640;
constexpr u32 HEIGHT = 480;
constexpr D3DCOLOR BACKGROUND = 0x00323264u;
constexpr u32 RED = 0xFFFF0000u;
constexpr u32 GREEN = 0xFF00FF00u;
constexpr u32 BLUE = 0xFF0000FFu;

class BatchesTest : public GraphicsFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GraphicsFixture::SetUpOnDisplay();
        ASSERT_TRUE(InitMatrices());
        ASSERT_TRUE(InitRenderStates());
        PackGraphics({{"red.png", EncodePng(RgbaPng(2, 2, std::vector<u32>(4, RED)))},
                      {"green.png", EncodePng(RgbaPng(2, 2, std::vector<u32>(4, GREEN)))}});
        LoadScript<CTexture>("Texture red { ImageFilename red.png }\nTexture green { ImageFilename green.png }\n");
        m_pRed = Find<CTexture>("red");
        m_pGreen = Find<CTexture>("green");
    }

    void TearDown() override
    {
        m_Quads.Release();
        m_Water.Release();
        g_ShapeBuffer.Release();
        g_GameDelta = 0.0f;
        GraphicsFixture::TearDown();
    }

    // Clears, applies the block, sets pixel space, draws and reads back.
    template <class TDraw>
    void DrawFrame(bool (*pApplyState)(), TDraw draw)
    {
        ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
        ASSERT_TRUE(g_Display.BeginScene());
        ASSERT_TRUE(pApplyState());
        SetPixelSpace();
        draw();
        ASSERT_TRUE(g_Display.EndScene());
        m_Pixels = BackBuffer();
    }

    D3DCOLOR Pixel(u32 x, u32 y) const { return m_Pixels[static_cast<size_t>(y) * WIDTH + x]; }

    CTexture* m_pRed = nullptr;
    CTexture* m_pGreen = nullptr;
    CTexQuadManager m_Quads;
    CWaterManager m_Water;
    std::vector<D3DCOLOR> m_Pixels;
};

TEST_F(BatchesTest, QuadsDrawFarFirstAndEqualDepthsInTheOrderAdded)
{
    // Added near first; drawn without depth writes, only the order decides.
    m_Quads.AddQuad(D3DXVECTOR3(100, 100, 5), D3DXVECTOR3(200, 200, 5), m_pGreen);
    m_Quads.AddQuad(D3DXVECTOR3(150, 150, 10), D3DXVECTOR3(250, 250, 10), m_pRed);
    // Two of one depth: the later one ends on top, in every rebuild.
    m_Quads.AddQuad(D3DXVECTOR3(300, 100, 20), D3DXVECTOR3(400, 200, 20), m_pGreen);
    m_Quads.AddQuad(D3DXVECTOR3(350, 150, 20), D3DXVECTOR3(450, 250, 20), m_pRed);
    m_Quads.UpdateVertexBuffer();
    ASSERT_TRUE(m_Quads.m_bReady);
    const UINT u32Draws = Device()->GetDrawCount();
    DrawFrame(SetRSTexQuad, [&] { m_Quads.Render(); });
    EXPECT_EQ(Device()->GetDrawCount() - u32Draws, 4u); // one strip per quad

    EXPECT_EQ(Pixel(120, 120), GREEN);
    EXPECT_EQ(Pixel(175, 175), GREEN); // near over far
    EXPECT_EQ(Pixel(240, 240), RED);
    EXPECT_EQ(Pixel(375, 175), RED);   // the later of equal depths on top
    EXPECT_EQ(Pixel(320, 120), GREEN);
    EXPECT_EQ(Pixel(99, 120), BACKGROUND);
    EXPECT_EQ(Pixel(200, 120), BACKGROUND); // right edge excluded
    EXPECT_EQ(Pixel(120, 99), BACKGROUND);
    EXPECT_EQ(Pixel(120, 199), GREEN);
    EXPECT_EQ(Pixel(120, 200), BACKGROUND); // bottom edge excluded
}

TEST_F(BatchesTest, AStaleOrEmptyBatchDrawsNothing)
{
    m_Quads.UpdateVertexBuffer(); // empty: nothing to build
    EXPECT_FALSE(m_Quads.m_bReady);
    m_Quads.AddQuad(D3DXVECTOR3(10, 10, 1), D3DXVECTOR3(60, 60, 1), m_pRed);
    m_Quads.UpdateVertexBuffer();
    m_Quads.AddQuad(D3DXVECTOR3(100, 10, 1), D3DXVECTOR3(160, 60, 1), m_pGreen);
    const UINT u32Draws = Device()->GetDrawCount();
    DrawFrame(SetRSTexQuad, [&] { m_Quads.Render(); });
    EXPECT_EQ(Device()->GetDrawCount(), u32Draws);
    EXPECT_EQ(Pixel(30, 30), BACKGROUND);

    m_Quads.UpdateVertexBuffer();
    DrawFrame(SetRSTexQuad, [&] { m_Quads.Render(); });
    EXPECT_EQ(Pixel(30, 30), RED);
    EXPECT_EQ(Pixel(130, 30), GREEN);
}

TEST_F(BatchesTest, WaterScrollsWithGameTimeAndIsDrawnSemiTransparent)
{
    ASSERT_TRUE(m_Water.Init());
    EXPECT_FALSE(m_Water.Init());
    m_Water.m_pTexture = m_pRed;
    // A 300 x 400 quad: its diagonal of 500 repeats the texture 25 times.
    m_Water.AddWater(D3DXVECTOR3(100, 50, 1), D3DXVECTOR3(400, 450, 1), 0.5f, -0.25f);
    m_Water.UpdateVertexBuffer();
    const WaterVertex& corner = m_Water.m_Quads[0].m_Vertices[3];
    EXPECT_EQ(corner.u, 0.0f);
    EXPECT_FLOAT_EQ(m_Water.m_Quads[0].m_Vertices[0].u, 25.0f);
    EXPECT_EQ(corner.color, CWaterManager::WATER_COLOR);
    g_GameDelta = 0.5f;
    for (int i = 0; i < 4; ++i)
    {
        m_Water.Update();
    }
    EXPECT_FLOAT_EQ(corner.u, 1.0f);
    EXPECT_FLOAT_EQ(corner.v, -0.5f);

    DrawFrame(SetRSTexQuad, [&] { m_Water.Render(); });
    // Red at alpha 64 over the background: 255 x 64/255 + 50 x 191/255.
    const D3DCOLOR water = Pixel(250, 250);
    EXPECT_NEAR(static_cast<int>((water >> 16) & 0xFF), 64 + 37, 2);
    EXPECT_NEAR(static_cast<int>((water >> 8) & 0xFF), 37, 2);
    EXPECT_NEAR(static_cast<int>(water & 0xFF), 75, 2);
}

TEST_F(BatchesTest, TheShapeBatchCoversItsRectanglesAndDrawsMoreThanItsBufferHoldsInPortions)
{
    // Before Init nothing is kept or drawn.
    g_ShapeBuffer.AddRect(D3DXVECTOR2(0, 0), D3DXVECTOR2(10, 10), BLUE);
    EXPECT_EQ(g_ShapeBuffer.m_u32Verticies, 0u);
    EXPECT_TRUE(g_ShapeBuffer.Draw(true));

    ASSERT_TRUE(g_ShapeBuffer.Init());
    g_ShapeBuffer.AddRect(D3DXVECTOR2(10, 20), D3DXVECTOR2(110, 70), BLUE);
    ASSERT_EQ(g_ShapeBuffer.m_u32Verticies, 6u);
    const float expected[6][2] = {{10, 20}, {110, 20}, {10, 70}, {110, 70}, {110, 20}, {10, 70}};
    for (u32 i = 0; i < 6; ++i)
    {
        EXPECT_EQ(g_ShapeBuffer.m_pVertices[i].x, expected[i][0]) << i;
        EXPECT_EQ(g_ShapeBuffer.m_pVertices[i].y, expected[i][1]) << i;
        EXPECT_EQ(g_ShapeBuffer.m_pVertices[i].z, 0.0f) << i;
    }
    // A column of 1-pixel rectangles, many more vertices than the buffer
    // holds: every one of them lands.
    for (u32 y = 0; y < 480; ++y)
    {
        for (u32 x = 600; x < 610; ++x)
        {
            g_ShapeBuffer.AddRect(D3DXVECTOR2(x, y), D3DXVECTOR2(x + 1, y + 1), GREEN);
        }
    }
    ASSERT_GT(g_ShapeBuffer.m_u32Verticies, CShapeBuffer::VERTICES_A_DRAW * 2);
    const UINT u32Draws = Device()->GetDrawCount();
    DrawFrame(SetRSTexQuad, [&] {
        Device()->SetTexture(0, nullptr);
        EXPECT_TRUE(g_ShapeBuffer.Draw(false));
    });
    EXPECT_GT(Device()->GetDrawCount() - u32Draws, 2u);
    u32 u32Covered = 0;
    for (u32 y = 0; y < HEIGHT; ++y)
    {
        for (u32 x = 0; x < WIDTH; ++x)
        {
            const bool bInRect = x >= 10 && x < 110 && y >= 20 && y < 70;
            const bool bInColumn = x >= 600 && x < 610;
            const D3DCOLOR expectedColor = bInRect ? BLUE : (bInColumn ? GREEN : BACKGROUND);
            if (Pixel(x, y) == expectedColor)
            {
                ++u32Covered;
            }
        }
    }
    EXPECT_EQ(u32Covered, WIDTH * HEIGHT);

    // Without clearing the same shapes draw again; the array's end drops
    // further shapes, logging once.
    const u32 u32Kept = g_ShapeBuffer.m_u32Verticies;
    while (g_ShapeBuffer.m_u32Verticies + 6 <= SHAPE_BUFFER_SIZE)
    {
        g_ShapeBuffer.AddRect(D3DXVECTOR2(0, 0), D3DXVECTOR2(1, 1), RED);
    }
    g_ShapeBuffer.AddRect(D3DXVECTOR2(0, 0), D3DXVECTOR2(1, 1), RED);
    g_ShapeBuffer.AddRect(D3DXVECTOR2(0, 0), D3DXVECTOR2(1, 1), RED);
    EXPECT_LE(g_ShapeBuffer.m_u32Verticies, SHAPE_BUFFER_SIZE);
    EXPECT_GT(g_ShapeBuffer.m_u32Verticies, u32Kept);
    EXPECT_TRUE(g_ShapeBuffer.Draw(true));
    EXPECT_EQ(g_ShapeBuffer.m_u32Verticies, 0u);
    g_Log.Release();
    const std::string log = Log();
    const size_t first = log.find("shape buffer is full");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("shape buffer is full", first + 1), std::string::npos);
}

// Rectangles drawn one at a time, as screen-space elements draw them: each
// goes into the vertex buffer after the last, and a frame of more of them
// than the buffer holds starts it again. None may write over one that a
// draw of the frame still reads.
TEST_F(BatchesTest, ShapesDrawnOneAtATimeAllLandAlsoWhenTheyFillTheBufferManyTimesOver)
{
    ASSERT_TRUE(g_ShapeBuffer.Init());
    constexpr u32 COLUMNS = 80;
    constexpr u32 ROWS = 60;
    static_assert(COLUMNS * ROWS * 6 > CShapeBuffer::VERTICES_A_DRAW * 4, "the buffer is started again");
    const auto colorOf = [](u32 x, u32 y) { return (x + y) % 2 == 0 ? RED : BLUE; };
    DrawFrame(SetRSTexQuad, [&] {
        Device()->SetTexture(0, nullptr);
        for (u32 y = 0; y < ROWS; ++y)
        {
            for (u32 x = 0; x < COLUMNS; ++x)
            {
                const D3DXVECTOR2 topLeft(static_cast<float>(x * 8), static_cast<float>(y * 8));
                g_ShapeBuffer.AddRect(topLeft, topLeft + D3DXVECTOR2(8.0f, 8.0f), colorOf(x, y));
                EXPECT_TRUE(g_ShapeBuffer.Draw(true));
            }
        }
    });
    u32 u32Wrong = 0;
    for (u32 y = 0; y < HEIGHT; ++y)
    {
        for (u32 x = 0; x < WIDTH; ++x)
        {
            u32Wrong += Pixel(x, y) == colorOf(x / 8, y / 8) ? 0 : 1;
        }
    }
    EXPECT_EQ(u32Wrong, 0u);
}
} // namespace

// What the sprite draws: quads placed by position, centre, source rectangle
// and transform, modulated by their colour, batched by texture.

#include "platform/d3dx9/ID3DXSprite.h"

#include "../d3d9/TestDevice.h"
#include "../d3d9/TestTexture.h"

#include <vector>

namespace
{
constexpr UINT WIDTH = 128;
constexpr UINT HEIGHT = 96;
constexpr D3DCOLOR BACKGROUND = 0xFF202020u;

class SpriteDrawTest : public TestDeviceFixture<WIDTH, HEIGHT>
{
protected:
    void SetUpOnDevice() override
    {
        ASSERT_EQ(D3DXCreateSprite(Device(), &m_pSprite), D3D_OK);
        Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BACKGROUND, 1.0f, 0);
    }

    void TearDown() override
    {
        if (m_pSprite)
        {
            m_pSprite->Release();
        }
    }

    // The rectangle of pixels that differ from the background, right and
    // bottom exclusive; empty when none does.
    RECT Covered() const
    {
        const std::vector<D3DCOLOR> pixels = m_Device.ReadBack();
        RECT covered = {LONG(WIDTH), LONG(HEIGHT), 0, 0};
        for (UINT y = 0; y < HEIGHT; ++y)
        {
            for (UINT x = 0; x < WIDTH; ++x)
            {
                if (pixels[y * WIDTH + x] != BACKGROUND)
                {
                    covered = {std::min(covered.left, LONG(x)), std::min(covered.top, LONG(y)),
                               std::max(covered.right, LONG(x + 1)), std::max(covered.bottom, LONG(y + 1))};
                }
            }
        }
        return covered;
    }

    ID3DXSprite* m_pSprite = nullptr;
};

void ExpectRect(const RECT& actual, const RECT& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

// Columns of 8 pixels: red, green, blue, white; 32 x 8.
std::vector<u32> Columns()
{
    const u32 colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    std::vector<u32> argb;
    for (u32 y = 0; y < 8; ++y)
    {
        for (u32 x = 0; x < 32; ++x)
        {
            argb.push_back(colours[x / 8]);
        }
    }
    return argb;
}

TEST_F(SpriteDrawTest, PlacesTheSourceRectangleAtPositionMinusCentre)
{
    IDirect3DTexture9* pTexture = CreateTestTexture(Device(), 32, 8, Columns());
    ASSERT_EQ(m_pSprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    // The green and blue columns, their top-left pixel at (40 - 4, 30 - 2).
    const RECT source = {8, 0, 24, 8};
    const D3DXVECTOR3 centre(4.0f, 2.0f, 0.0f);
    const D3DXVECTOR3 position(40.0f, 30.0f, 0.0f);
    ASSERT_EQ(m_pSprite->Draw(pTexture, &source, &centre, &position, 0xFFFFFFFFu), D3D_OK);
    ASSERT_EQ(m_pSprite->End(), D3D_OK);
    ExpectRect(Covered(), {36, 28, 52, 36});
    EXPECT_EQ(m_Device.Pixel(36, 28), 0xFF00FF00u);
    EXPECT_EQ(m_Device.Pixel(43, 35), 0xFF00FF00u);
    EXPECT_EQ(m_Device.Pixel(44, 28), 0xFF0000FFu);
    EXPECT_EQ(m_Device.Pixel(51, 35), 0xFF0000FFu);
    pTexture->Release();
}

TEST_F(SpriteDrawTest, TheTransformMovesTheQuadAndTheColourModulatesIt)
{
    IDirect3DTexture9* pTexture = CreateTestTexture(Device(), 32, 8, Columns());
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, 2.0f, 3.0f, 1.0f);
    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, 10.0f, 20.0f, 0.0f);
    D3DXMATRIX transform;
    D3DXMatrixMultiply(&transform, &scale, &move);
    ASSERT_EQ(m_pSprite->SetTransform(&transform), D3D_OK);
    ASSERT_EQ(m_pSprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    // Half-transparent, and no blue: red, green and black columns.
    ASSERT_EQ(m_pSprite->Draw(pTexture, nullptr, nullptr, nullptr, 0x80FFFF00u), D3D_OK);
    ASSERT_EQ(m_pSprite->End(), D3D_OK);
    ExpectRect(Covered(), {10, 20, 74, 44});
    // Half of the texel and half of the background (0x20): 0x80 + 0x10.
    const D3DCOLOR red = m_Device.Pixel(12, 22);
    EXPECT_NEAR(static_cast<int>((red >> 16) & 0xFF), 0x8F, 1);
    EXPECT_NEAR(static_cast<int>(red & 0xFF), 0x10, 1);
    const D3DCOLOR blue = m_Device.Pixel(45, 40);
    EXPECT_NEAR(static_cast<int>(blue & 0xFF), 0x10, 1) << "the colour took the blue away";
    pTexture->Release();
}

TEST_F(SpriteDrawTest, ARunOfOneTextureIsOneDrawAndTheQueueKeepsItsTextures)
{
    IDirect3DTexture9* pRed = CreateTestTexture(Device(), 1, 1, {0xFFFF0000u});
    IDirect3DTexture9* pBlue = CreateTestTexture(Device(), 1, 1, {0xFF0000FFu});
    ASSERT_EQ(m_pSprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    const UINT u32Before = Device()->GetDrawCount();
    const IDirect3DTexture9* order[] = {pRed, pRed, pRed, pBlue, pRed};
    for (UINT i = 0; i < 5; ++i)
    {
        const D3DXVECTOR3 position(static_cast<float>(i * 4), 0.0f, 0.0f);
        ASSERT_EQ(m_pSprite->Draw(const_cast<IDirect3DTexture9*>(order[i]), nullptr, nullptr, &position, 0xFFFFFFFFu),
                  D3D_OK);
    }
    EXPECT_EQ(Device()->GetDrawCount(), u32Before) << "nothing is drawn before the queue is flushed";
    // A texture its owner lets go of while queued is still drawn.
    EXPECT_EQ(pBlue->Release(), 1u);
    ASSERT_EQ(m_pSprite->End(), D3D_OK);
    EXPECT_EQ(Device()->GetDrawCount(), u32Before + 3) << "red, blue, red";
    EXPECT_EQ(m_Device.Pixel(12, 0), 0xFF0000FFu);
    EXPECT_EQ(m_Device.Pixel(16, 0), 0xFFFF0000u);

    // Flush draws at once; a full queue makes room by drawing itself.
    ASSERT_EQ(m_pSprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    for (UINT i = 0; i < 5000; ++i)
    {
        const D3DXVECTOR3 position(static_cast<float>(i % WIDTH), 50.0f + static_cast<float>(i / 2500), 0.0f);
        ASSERT_EQ(m_pSprite->Draw(pRed, nullptr, nullptr, &position, 0xFFFFFFFFu), D3D_OK);
    }
    EXPECT_EQ(Device()->GetDrawCount(), u32Before + 4);
    ASSERT_EQ(m_pSprite->Flush(), D3D_OK);
    EXPECT_EQ(Device()->GetDrawCount(), u32Before + 5);
    EXPECT_EQ(m_Device.Pixel(5000 % WIDTH - 1, 51), 0xFFFF0000u) << "the last of them";
    ASSERT_EQ(m_pSprite->End(), D3D_OK);
    EXPECT_EQ(Device()->GetDrawCount(), u32Before + 5) << "nothing was left to draw";
    EXPECT_EQ(pRed->Release(), 0u) << "the queue let go of its references";

    EXPECT_EQ(m_pSprite->Draw(pRed, nullptr, nullptr, nullptr, 0), D3DERR_INVALIDCALL) << "not begun";
    EXPECT_EQ(m_pSprite->Flush(), D3DERR_INVALIDCALL);
}
// Flushed queues follow one another in the sprite's vertex buffer until one
// no longer fits and the buffer starts again: each flush draws its own
// quads, before and after that.
TEST_F(SpriteDrawTest, EachFlushDrawsItsOwnQuadsAlsoOnceTheBufferStartsAgain)
{
    IDirect3DTexture9* pWhite = CreateTestTexture(Device(), 1, 1, {0xFFFFFFFFu});
    // Five queues of 1000 one-pixel quads, each its own colour: the fifth
    // does not fit after the first four.
    constexpr UINT QUEUES = 5;
    constexpr UINT QUADS = 1000;
    const D3DCOLOR colours[QUEUES] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu};
    ASSERT_EQ(m_pSprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    for (UINT u32Queue = 0; u32Queue < QUEUES; ++u32Queue)
    {
        for (UINT i = u32Queue * QUADS; i < (u32Queue + 1) * QUADS; ++i)
        {
            const D3DXVECTOR3 position(static_cast<float>(i % WIDTH), static_cast<float>(i / WIDTH), 0.0f);
            ASSERT_EQ(m_pSprite->Draw(pWhite, nullptr, nullptr, &position, colours[u32Queue]), D3D_OK);
        }
        ASSERT_EQ(m_pSprite->Flush(), D3D_OK);
    }
    ASSERT_EQ(m_pSprite->End(), D3D_OK);
    const std::vector<D3DCOLOR> pixels = m_Device.ReadBack();
    UINT u32Wrong = 0;
    for (UINT i = 0; i < QUEUES * QUADS; ++i)
    {
        u32Wrong += pixels[(i / WIDTH) * WIDTH + i % WIDTH] == colours[i / QUADS] ? 0 : 1;
    }
    EXPECT_EQ(u32Wrong, 0u);
    pWhite->Release();
}
} // namespace

// Fog blocks and what a fog sets on the device: its colour read as
// 0xAARRGGBB, the colour's bytes on the device as colours convert, and the
// clear with the colour truncated.

#include "GraphicsFixture.h"

#include "graphics/Fog.h"
#include "platform/d3d9/IDirect3DDevice9.h"

#include <cstring>

namespace
{
class FogTest : public GraphicsFixture
{
protected:
    // Every block in this file names its fog haze, so the fog returned is found by that name once
    // the block is loaded.
    CFog* Load(const std::string& block)
    {
        LoadScript<CFog>(block);
        return Find<CFog>("haze");
    }

    // Float states such as the fog start and end come back as raw bits, which the test copies into
    // floats; the value starts at 0, so a failed read gives 0.
    static DWORD State(D3DRENDERSTATETYPE state)
    {
        DWORD u32Value = 0;
        Device()->GetRenderState(state, &u32Value);
        return u32Value;
    }
};

TEST_F(FogTest, ColoursAreReadAsAlphaRedGreenBlueBytes)
{
    CFog* pFog = Load("Fog haze { color 0x80FF0000 asset_type level }");
    ASSERT_NE(pFog, nullptr);
    // The top byte is alpha, then red, green and blue: 0x80 gives alpha 128 / 255 and 0xFF gives
    // red 1.0.
    EXPECT_EQ(pFog->m_Color, D3DXCOLOR(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    // The expectation puts the whole value in the low byte, so only blue is full and alpha is
    // zero.
    EXPECT_EQ(Load("Fog haze { color b11111111 asset_type level }")->m_Color, D3DXCOLOR(0.0f, 0.0f, 1.0f, 0.0f));

    pFog = Load("Fog haze { color 0xFF808080 start 10 end 200 asset_type level }");
    EXPECT_EQ(pFog->m_Name, "haze");
    EXPECT_EQ(pFog->m_Color, D3DXCOLOR(128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f));
    EXPECT_EQ(pFog->m_fStart, 10.0f);
    EXPECT_EQ(pFog->m_fEnd, 200.0f);
    EXPECT_EQ(pFog->m_eAssetType, ASSET_TYPE_LEVEL);
    EXPECT_TRUE(pFog->m_bInit);
}

TEST_F(FogTest, ApplySetsLinearFogWithTheColourClampedToBytes)
{
    CFog fog;
    fog.Set(D3DXCOLOR(1.2f, -0.1f, 0.5f, 1.0f), 10.0f, 200.0f);
    EXPECT_EQ(fog.m_eAssetType, 0xFFu);
    EXPECT_FALSE(fog.m_Name.empty());
    fog.Apply();
    EXPECT_EQ(State(D3DRS_FOGENABLE), static_cast<DWORD>(TRUE));
    // Out-of-range channels are clamped: red 1.2 becomes 0xFF and green -0.1 becomes 0; blue 0.5
    // becomes 0x80 and alpha 1.0 becomes 0xFF.
    EXPECT_EQ(State(D3DRS_FOGCOLOR), 0xFFFF0080u);
    EXPECT_EQ(State(D3DRS_FOGVERTEXMODE), static_cast<DWORD>(D3DFOG_LINEAR));
    float fStart = 0.0f;
    float fEnd = 0.0f;
    const DWORD u32Start = State(D3DRS_FOGSTART);
    const DWORD u32End = State(D3DRS_FOGEND);
    std::memcpy(&fStart, &u32Start, sizeof(fStart));
    std::memcpy(&fEnd, &u32End, sizeof(fEnd));
    EXPECT_EQ(fStart, 10.0f);
    EXPECT_EQ(fEnd, 200.0f);
}

TEST_F(FogTest, ClearScreenTruncatesTheColour)
{
    CFog fog;
    fog.Set(D3DXCOLOR(0.999f, 0.5f, 0.0f, 1.0f), 0.0f, 1.0f);
    fog.ClearScreen();
    // 0.999 * 255 = 254.7 truncates to 0xFE, and 0.5 * 255 = 127.5 truncates to 0x7F; the alpha
    // byte is masked off and not checked.
    EXPECT_EQ(BackBuffer()[0] & 0x00FFFFFFu, 0x00FE7F00u);
}
} // namespace

// G-box figures and their bursts on screen, against pixels computed by hand.
//
// The camera is an orthographic one of the back buffer's size, so a world
// unit is a pixel: screen x = 320 + x, screen y = 240 - y. A base
// orientation of a quarter turn about x and an orientation of a quarter turn
// about y stand the figure up facing the viewer: the mesh's columns run
// along -x, its rows along +y and its front face (+x) looks down -z. One
// white directional light of strength 0.6 shines along +z, straight onto the
// front faces, and there is no ambient light, so a lit pixel shows 0.6 of its
// colour: 153 for a full channel.

#include "GBoxFixture.h"

#include "core/FrameTimer.h"
#include "graphics/DisplayObject3D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr D3DCOLOR BACKGROUND = 0x323264u; // RGB(50, 50, 100)
constexpr const char* STAND_UP = "base_orientation -1.5707964 1 0 0 orientation 1.5707964 0 1 0";

class GBoxDrawingTest : public GBoxFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GBoxFixture::SetUpOnDisplay();
        ASSERT_TRUE(SetRSObject3D());
        D3DXMATRIX view;
        D3DXMatrixIdentity(&view);
        D3DXMATRIX projection;
        D3DXMatrixOrthoLH(&projection, 640.0f, 480.0f, -100.0f, 100.0f);
        ASSERT_EQ(Device()->SetTransform(D3DTS_VIEW, &view), D3D_OK);
        ASSERT_EQ(Device()->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
        D3DLIGHT9 light;
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {0.6f, 0.6f, 0.6f, 1.0f};
        light.Direction = {0.0f, 0.0f, 1.0f};
        ASSERT_EQ(Device()->SetLight(0, &light), D3D_OK);
        ASSERT_EQ(Device()->LightEnable(0, TRUE), D3D_OK);
    }

    void TearDown() override
    {
        g_GameDelta = 0.0f;
        GBoxFixture::TearDown();
    }

    CDisplayObject3D* LoadObject(const std::string& keywords)
    {
        LoadScript<CDisplayObject3D>("DisplayObject3D figure { asset_type game " + keywords + " }");
        return Find<CDisplayObject3D>("figure");
    }

    void ExpectPixels(const std::vector<std::pair<std::pair<u32, u32>, D3DCOLOR>>& expected, int nTolerance = 0)
    {
        const std::vector<D3DCOLOR> frame = BackBuffer();
        for (const auto& [at, color] : expected)
        {
            const D3DCOLOR actual = frame[at.second * 640 + at.first];
            for (int shift : {16, 8, 0})
            {
                const int nActual = static_cast<int>((actual >> shift) & 0xFF);
                const int nExpected = static_cast<int>((color >> shift) & 0xFF);
                EXPECT_LE(std::abs(nActual - nExpected), nTolerance)
                    << "pixel (" << at.first << ", " << at.second << ") is " << std::hex << (actual & 0xFFFFFF)
                    << ", expected " << color;
            }
        }
    }
};

TEST_F(GBoxDrawingTest, AFigureLandsWhereItsObjectPutsItInItsLitColours)
{
    // Pixels 10 x 10 x 10. Without the pivot the 2 x 2 figure spans y -5..15
    // and z 5..25 in model space; stood up, twice as large and moved by
    // (-40, -20), it covers x -70..-30 and y -10..30: screen x 250..290 and
    // y 210..250, red at the top left. Tint and alpha mean nothing to it.
    AddTexture("quad", {"rg", "bw"});
    LoadMeshes("GBoxMesh quad Texture quad PixelWidth 10 PixelHeight 10 Depth 10");
    CDisplayObject3D* pObject =
        LoadObject(std::string("GBoxMesh quad ") + STAND_UP + " scale 2 pos -40 -20 0 tint red alpha 0.5");
    ASSERT_NE(pObject, nullptr);
    ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
    ASSERT_TRUE(pObject->Draw());
    ExpectPixels({
        {{252, 212}, 0x990000u}, {{268, 228}, 0x990000u}, // red
        {{272, 212}, 0x009900u}, {{288, 228}, 0x009900u}, // green
        {{252, 232}, 0x000099u}, {{268, 248}, 0x000099u}, // blue
        {{272, 232}, 0x999999u}, {{288, 248}, 0x999999u}, // white
        {{247, 230}, BACKGROUND}, {{293, 230}, BACKGROUND}, {{270, 207}, BACKGROUND}, {{270, 253}, BACKGROUND},
    });
    EXPECT_EQ(Log().find("CGBoxMesh::Draw"), std::string::npos);
}

TEST_F(GBoxDrawingTest, ABurstFadesOverThreeFramesOfAQuarterSecondAndIsGoneInTheFourth)
{
    // One white box of 20 units, its front at screen x 310..330 and y
    // 210..230 once stood up; its boxes are held in place so that only the
    // fade shows. Alpha a blends 153 over the background.
    AddTexture("dot", {"w"});
    LoadMeshes("GBoxMesh dot Texture dot PixelWidth 20 PixelHeight 20 Depth 20");
    CDisplayObject3D* pObject = LoadObject(std::string("GBoxMesh dot ") + STAND_UP);
    ASSERT_NE(pObject, nullptr);
    CGBoxMeshEffect burst = Find<CGBoxMesh>("dot")->m_Effect;
    for (GBoxPixel& box : burst.m_Boxes)
    {
        box.m_Velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }
    burst.m_bActive = true;
    burst.m_Orientation = pObject->m_WorldMtx;
    g_GameDelta = 0.25f;
    for (int nAlpha : {191, 127, 63})
    {
        ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
        burst.Draw();
        const auto blend = [nAlpha](int nBackground) {
            return static_cast<D3DCOLOR>((153 * nAlpha + nBackground * (255 - nAlpha) + 127) / 255);
        };
        const D3DCOLOR expected = (blend(50) << 16) | (blend(50) << 8) | blend(100);
        ExpectPixels({{{320, 220}, expected}, {{312, 212}, expected}, {{305, 220}, BACKGROUND}, {{320, 235}, BACKGROUND}}, 1);
    }
    ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
    burst.Draw();
    EXPECT_FALSE(burst.m_bActive);
    ExpectPixels({{{320, 220}, BACKGROUND}});
}
} // namespace

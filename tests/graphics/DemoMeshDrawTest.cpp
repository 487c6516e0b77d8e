// The demo's own animated meshes drawn for real: the skinned player in a pose
// of two sets, its right hand where its bone's matrix puts it, and the item
// ring cel-shaded beside it. Kept as pictures in the "screenshots" folder.

#include "MeshDrawFixture.h"

#include "graphics/DisplayObject3D.h"
#include "graphics/MeshFrame.h"
#include "graphics/Texture.h"
#include "platform/d3d9/IDirect3DDevice9.h"

#include <algorithm>

namespace
{
constexpr u32 BACKGROUND = 0xFF323264u;

class DemoMeshDrawTest : public MeshDrawFixture
{
protected:
    void SetUpOnDisplay() override
    {
        MeshDrawFixture::SetUpOnDisplay();
        ASSERT_TRUE(g_GraphicsPack.Open(std::string(GAME_RUN_DIR) + "/Graphics.zip"));
        ASSERT_TRUE(g_MeshesPack.Open(std::string(GAME_RUN_DIR) + "/Meshes.zip"));
        LoadScript<CTexture>("Texture painter-lookup { asset_type game ImageFilename sprites/painter-lookup.png }\n");
        LoadScript<CAnimatedMesh>("AnimatedMesh player { asset_type game src player.x animation player_hurt.x "
                                  "animation player_attacks.x cel_shading True }\n"
                                  "AnimatedMesh itemring { asset_type game src itemring.x cel_shading True }\n");
        LoadScript<CDisplayObject3D>(
            "DisplayObject3D hero { asset_type game AnimatedMesh player }\n"
            "DisplayObject3D ring { asset_type game AnimatedMesh itemring pos 0 20 40 scale 10 }\n");
        CAnimatedMesh::Shader(CAnimatedMesh::SHADER_CREATE);
        ASSERT_TRUE(g_CelShader.Restore());
        m_Level.m_CelShadeBaseColor = D3DXVECTOR4(0.1f, 0.1f, 0.1f, 1.0f);

        // From the player's right side (it faces +z, its right towards +x),
        // at its middle, where the arm's swings show.
        const D3DXVECTOR3 eye(100.0f, 30.0f, 0.0f);
        const D3DXVECTOR3 at(0.0f, 30.0f, 10.0f);
        const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
        D3DXMatrixLookAtLH(&m_View, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&m_Projection, D3DX_PI / 3.0f, 640.0f / 480.0f, 1.0f, 1000.0f);
        Device()->SetTransform(D3DTS_VIEW, &m_View);
        Device()->SetTransform(D3DTS_PROJECTION, &m_Projection);
        Device()->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    }

    // Where a point of the world lands on the 640 x 480 screen.
    POINT ScreenOf(const D3DXVECTOR3& world) const
    {
        D3DXMATRIX viewProjection;
        D3DXMatrixMultiply(&viewProjection, &m_View, &m_Projection);
        D3DXVECTOR3 clip;
        D3DXVec3TransformCoord(&clip, &world, &viewProjection);
        return {static_cast<LONG>((clip.x + 1.0f) * 320.0f), static_cast<LONG>((1.0f - clip.y) * 240.0f)};
    }

    // A frame of the two objects, the player in set u32Set dSeconds in.
    void DrawFrame(u32 u32Set, double dSeconds)
    {
        CDisplayObject3D* pHero = Find<CDisplayObject3D>("hero");
        CDisplayObject3D* pRing = Find<CDisplayObject3D>("ring");
        pHero->SetAnimation(u32Set, 0.0f);
        pHero->m_dLastTime -= dSeconds;
        pHero->UpdateAnimation();
        g_Display.ClearTo(50, 50, 100);
        Device()->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        g_CelShader.Enable();
        pHero->Draw();
        pRing->Draw();
    }

    // Whether anything but the background lies within 3 pixels of the point.
    bool DrawnNear(POINT point) const
    {
        const std::vector<D3DCOLOR> pixels = BackBuffer();
        for (LONG y = std::max<LONG>(point.y - 3, 0); y <= std::min<LONG>(point.y + 3, 479); ++y)
        {
            for (LONG x = std::max<LONG>(point.x - 3, 0); x <= std::min<LONG>(point.x + 3, 639); ++x)
            {
                if ((pixels[static_cast<size_t>(y) * 640 + x] | 0xFF000000u) != BACKGROUND)
                {
                    return true;
                }
            }
        }
        return false;
    }

    // The colours from the point on in the direction up to the first pixel
    // of the background, that one excluded.
    static std::vector<D3DCOLOR> WalkToBackground(const std::vector<D3DCOLOR>& pixels, POINT point, LONG dx, LONG dy)
    {
        std::vector<D3DCOLOR> walked;
        for (LONG x = point.x, y = point.y; x >= 0 && x < 640 && y >= 0 && y < 480; x += dx, y += dy)
        {
            const D3DCOLOR pixel = pixels[static_cast<size_t>(y) * 640 + x] | 0xFF000000u;
            if (pixel == BACKGROUND)
            {
                break;
            }
            walked.push_back(pixel);
        }
        return walked;
    }

    D3DXMATRIX m_View;
    D3DXMATRIX m_Projection;
};

TEST_F(DemoMeshDrawTest, ThePlayersHandIsDrawnWhereItsBonePutsItInEachSet)
{
    CAnimatedMesh* pPlayer = Find<CAnimatedMesh>("player");
    ASSERT_NE(pPlayer->m_pRightHandMatrix, nullptr);
    const auto Hand = [&] {
        const D3DXMATRIX& hand = *pPlayer->m_pRightHandMatrix;
        return ScreenOf(D3DXVECTOR3(hand._41, hand._42, hand._43));
    };
    // The slash (set 10) starts with the right hand raised over the head;
    // seen from the right side, the player faces to the left.
    DrawFrame(10, 0.02);
    SaveScreenshot("player-slash");
    const POINT slashing = Hand();
    EXPECT_TRUE(DrawnNear(slashing)) << slashing.x << ", " << slashing.y;
    // Standing (set 0), the hand hangs by the side, well below.
    DrawFrame(0, 0.25);
    SaveScreenshot("player-stand");
    const POINT standing = Hand();
    EXPECT_TRUE(DrawnNear(standing)) << standing.x << ", " << standing.y;
    EXPECT_GT(standing.y - slashing.y, 60) << "the slash raises the hand";
}

// The figure carries the sprites' dark border. Seen from its right side with
// the light straight into the screen, the head's side face meets the light
// squarely and takes the ramp's top band: its own skin colour (0.95, 0.75,
// 0.6). Walking from the face's middle up, forwards and back, the skin gives
// way to one or two pixels of the border colour (0x202028) and then to the
// background: a line of one pixel, two where the face's edge runs a little
// off the pixels' grid.
TEST_F(DemoMeshDrawTest, TheFiguresHeadIsSkinInsideADarkBorder)
{
    m_Level.m_Lights[0].Direction = {0.0f, 0.0f, 1.0f};
    DrawFrame(0, 0.25);
    SaveScreenshot("player-outlined-head");
    const std::vector<D3DCOLOR> pixels = BackBuffer();
    // The head's bone sits at the bottom of the head; the side face lies 4
    // to its right and is 8 tall.
    const CAnimatedMesh* pPlayer = Find<CAnimatedMesh>("player");
    const MeshFrame* pHead = static_cast<const MeshFrame*>(D3DXFrameFind(pPlayer->m_pRootFrame, "Bip01_Head"));
    ASSERT_NE(pHead, nullptr);
    const D3DXVECTOR3 local(4.0f, 4.0f, 0.0f);
    D3DXVECTOR3 middle;
    D3DXVec3TransformCoord(&middle, &local, &pHead->m_CombinedTransformationMatrix);
    const POINT at = ScreenOf(middle);

    const struct
    {
        const char* m_pWay;
        LONG m_dx, m_dy;
    } ways[] = {{"up", 0, -1}, {"left", -1, 0}, {"right", 1, 0}};
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.m_pWay);
        const std::vector<D3DCOLOR> walked = WalkToBackground(pixels, at, way.m_dx, way.m_dy);
        const auto firstLine = std::find_if_not(walked.begin(), walked.end(),
                                                [](D3DCOLOR pixel) { return Near(pixel, 242, 191, 153); });
        EXPECT_GE(firstLine - walked.begin(), 10) << "skin from the middle on";
        EXPECT_GE(walked.end() - firstLine, 1);
        EXPECT_LE(walked.end() - firstLine, 2);
        for (auto it = firstLine; it != walked.end(); ++it)
        {
            EXPECT_TRUE(Near(*it, 32, 32, 40)) << std::hex << *it;
        }
    }
}
} // namespace

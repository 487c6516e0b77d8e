// Screen-space elements drawn and read back: the virtual 1024 x 768 screen
// stretched over back buffers of other sizes, each kind where it lands and
// in its colour, an alpha below 0, and the device's lights around a mesh.

#include "../app/VirtualDisplay.h"
#include "../graphics/GBoxFixture.h"

#include "core/FrameTimer.h"
#include "graphics/DisplayObject2D.h"
#include "graphics/DisplayObject3D.h"
#include "graphics/Font.h"
#include "graphics/ShapeBuffer.h"
#include "support/AllocationCounter.h"
#include "ui/Menu.h"
#include "ui/ScreenSpaceController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr D3DCOLOR BACKGROUND = 0x323264u; // RGB(50, 50, 100)
constexpr const char* STAND_UP = "base_orientation -1.5707964 1 0 0 orientation 1.5707964 0 1 0";

class ScreenSpaceDrawTest : public GBoxFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GBoxFixture::SetUpOnDisplay();
        ASSERT_TRUE(g_ShapeBuffer.Init());
    }

    void TearDown() override
    {
        g_FrameDelta = 0.0f;
        g_ShapeBuffer.Release();
        GBoxFixture::TearDown();
    }

    // As a display-mode change of the game does it for what these tests
    // hold: the fonts let go of the device before its reset.
    static void SwitchTo(const DisplayMode& mode)
    {
        std::vector<CFont*> fonts;
        CollectAssets<CFont>(g_AssetRegistry, fonts, false);
        for (CFont* pFont : fonts)
        {
            pFont->OnLostDevice();
        }
        ReleaseRenderStates();
        ASSERT_TRUE(g_Display.SetDisplayMode(mode));
        ASSERT_TRUE(InitMatrices());
        ASSERT_TRUE(InitRenderStates());
        for (CFont* pFont : fonts)
        {
            ASSERT_TRUE(pFont->Restore());
        }
    }

    // The element alone on the cleared back buffer, with its own states.
    void DrawAlone(CScreenSpaceController& element)
    {
        ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
        ASSERT_TRUE(g_Display.BeginScene());
        element.Draw(true);
        ASSERT_TRUE(g_Display.EndScene());
        m_Pixels = BackBuffer();
        m_u32Width = g_Display.GetPresentParms()->BackBufferWidth;
    }

    D3DCOLOR Pixel(u32 x, u32 y) const { return m_Pixels[static_cast<size_t>(y) * m_u32Width + x] & 0xFFFFFFu; }

    // Pixels that are not the background, right and bottom exclusive.
    RECT Covered() const
    {
        const u32 u32Height = static_cast<u32>(m_Pixels.size() / m_u32Width);
        RECT covered = {static_cast<LONG>(m_u32Width), static_cast<LONG>(u32Height), 0, 0};
        for (u32 y = 0; y < u32Height; ++y)
        {
            for (u32 x = 0; x < m_u32Width; ++x)
            {
                if (Pixel(x, y) != BACKGROUND)
                {
                    covered = {std::min<LONG>(covered.left, x), std::min<LONG>(covered.top, y),
                               std::max<LONG>(covered.right, x + 1), std::max<LONG>(covered.bottom, y + 1)};
                }
            }
        }
        return covered;
    }

    static void ExpectRect(const RECT& actual, LONG left, LONG top, LONG right, LONG bottom)
    {
        EXPECT_EQ(actual.left, left);
        EXPECT_EQ(actual.top, top);
        EXPECT_EQ(actual.right, right);
        EXPECT_EQ(actual.bottom, bottom);
    }

    static bool Near(D3DCOLOR pixel, D3DCOLOR expected)
    {
        for (int shift : {16, 8, 0})
        {
            if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 1)
            {
                return false;
            }
        }
        return true;
    }

    // A white 16 x 8 image.
    CDisplayObject2D* LoadImage()
    {
        AddTexture("white", 16, 8, std::vector<u32>(16 * 8, 0xFFFFFFFFu));
        LoadScript<CDisplayObject2D>("DisplayObject2D panel { Texture white asset_type game }");
        return Find<CDisplayObject2D>("panel");
    }

    CFont* LoadFont()
    {
        LoadScript<CFont>("Font menu Face \"DejaVu Sans\" Height 40 Bold False Italic False");
        return Find<CFont>("menu");
    }

    std::vector<D3DCOLOR> m_Pixels;
    u32 m_u32Width = 640;
};

TEST_F(ScreenSpaceDrawTest, ARectangleIsFilledInItsColourBlendedByItsAlpha)
{
    CScreenSpaceController element;
    element.InitRect(0x80FF0000u, 256.0f, 192.0f, 256.0f, 192.0f);
    DrawAlone(element);
    SavePicture(m_Pixels, "ssc-rectangle");
    // 640 / 1024 = 480 / 768 = 0.625. Half red over RGB(50, 50, 100):
    // 255 x 128/255 + 50 x 127/255 = 152.9, 50 x 127/255 = 24.9, 49.8.
    ExpectRect(Covered(), 160, 120, 320, 240);
    EXPECT_TRUE(Near(Pixel(240, 180), 0x991932u)) << std::hex << Pixel(240, 180);
}

TEST_F(ScreenSpaceDrawTest, ARectangleAfterAnImageInOneRunIsDrawnOverIt)
{
    CDisplayObject2D* pImage = LoadImage();
    ASSERT_NE(pImage, nullptr);
    CScreenSpaceController image;
    image.InitImage(0xFFFFFFFFu, pImage, 0.0f, 0.0f, 512.0f, 384.0f);
    CScreenSpaceController rect;
    rect.InitRect(0xFF00FF00u, 256.0f, 192.0f, 512.0f, 384.0f);
    ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
    ASSERT_TRUE(g_Display.BeginScene());
    CScreenSpaceController::BeginStates(SSC_RECT);
    image.Draw(false);
    rect.Draw(false);
    CScreenSpaceController::EndStates(SSC_RECT);
    ASSERT_TRUE(g_Display.EndScene());
    m_Pixels = BackBuffer();
    SavePicture(m_Pixels, "ssc-image-and-rectangle");
    EXPECT_EQ(Pixel(100, 100), 0xFFFFFFu);
    EXPECT_EQ(Pixel(250, 200), 0x00FF00u);
    EXPECT_EQ(Pixel(400, 300), 0x00FF00u);
    EXPECT_EQ(Pixel(500, 400), BACKGROUND);
}

TEST_F(ScreenSpaceDrawTest, ATextIgnoresItsDimUntilItsSizeChannelsScaleIt)
{
    CFont* pFont = LoadFont();
    ASSERT_NE(pFont, nullptr);
    m_Folder.WriteFile("Element.qs", "font menu pos 100 100 dim 300 200 string \"HH\" }");
    CDataBuffer buffer;
    ASSERT_TRUE(buffer.Load("Element.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
    CScreenSpaceController element;
    ASSERT_TRUE(element.Init(buffer));
    EXPECT_EQ(element.m_u32Kind, static_cast<u32>(SSC_STRING));
    DrawAlone(element);
    SavePicture(m_Pixels, "ssc-text");
    const RECT small = Covered();
    EXPECT_EQ(pFont->m_fScaleX, 0.625f);

    element.GetInterpolator(SSC_WIDTH).Set(1.0f, 2.0f, 3.0f, 0.0f);
    element.GetInterpolator(SSC_HEIGHT).Set(1.0f, 2.0f, 3.0f, 0.0f);
    element.GetInterpolator(SSC_WIDTH).Start();
    element.GetInterpolator(SSC_HEIGHT).Start();
    g_FrameDelta = 0.0f;
    element.UpdateInterpolators();
    DrawAlone(element);
    // Twice the scale: the corner moves from about (62.5, 62.5) to (125,
    // 125), and the ink is twice as wide.
    const RECT large = Covered();
    EXPECT_NEAR(large.right - large.left, 2 * (small.right - small.left), 2);
    EXPECT_NEAR(large.left, 2 * small.left, 2);
}

TEST_F(ScreenSpaceDrawTest, AnAlphaBelowZeroHidesTheElementWhileZeroStillDrawsIt)
{
    CDisplayObject2D* pImage = LoadImage();
    ASSERT_NE(pImage, nullptr);
    CScreenSpaceController element;
    element.InitImage(0xFFFFFFFFu, pImage, 0.0f, 0.0f, 64.0f, 64.0f);
    // Alpha from 1 down to -1 over a second.
    element.GetInterpolator(SSC_COLOR_A).Set(1.0f, 1.0f, -1.0f, 0.0f);
    element.GetInterpolator(SSC_COLOR_A).Start();
    g_FrameDelta = 0.5f;
    element.UpdateInterpolators();
    ASSERT_EQ(element.m_Color.a, 0.0f);
    element.m_fX = 320.0f;
    DrawAlone(element);
    // Drawn, fully transparent: the image was placed, nothing shows.
    EXPECT_EQ(pImage->m_Position, D3DXVECTOR2(200.0f, 0.0f));
    ExpectRect(Covered(), 640, 480, 0, 0);

    g_FrameDelta = 0.01f;
    element.UpdateInterpolators();
    ASSERT_LT(element.m_Color.a, 0.0f);
    element.m_fX = 640.0f;
    DrawAlone(element);
    EXPECT_EQ(pImage->m_Position, D3DXVECTOR2(200.0f, 0.0f));
}

// Back buffers of other sizes than the fixture's own, on an X screen of
// 1600 x 900 so that a 1280 x 720 window fits.
class ScreenSpacePositionTest : public ScreenSpaceDrawTest
{
protected:
    static void SetUpTestSuite()
    {
        const char* pDisplay = std::getenv("DISPLAY");
        s_PreviousDisplay = pDisplay ? pDisplay : "";
        s_pScreen = std::make_unique<CVirtualDisplay>(1600, 900);
        if (s_pScreen->IsRunning())
        {
            setenv("DISPLAY", s_pScreen->Name().c_str(), 1);
        }
    }

    static void TearDownTestSuite()
    {
        s_pScreen.reset();
        setenv("DISPLAY", s_PreviousDisplay.c_str(), 1);
    }

    static inline std::unique_ptr<CVirtualDisplay> s_pScreen;
    static inline std::string s_PreviousDisplay;
};

TEST_F(ScreenSpacePositionTest, ImagesAndTextsLandWhereTheBackBufferScalesThem)
{
    struct Case
    {
        DisplayMode m_Mode;
        RECT m_Image;      // covered by an image at (512, 384) of 256 x 192
        POINT m_TextCorner; // of a text at (512, 384)
    };
    // A text's factors both follow the width: 800 / 1024 = 0.78125 and
    // 1280 / 1024 = 1.25.
    const Case cases[] = {{{800, 600, 0, 0, 32, 0}, {400, 300, 600, 450}, {400, 300}},
                          {{1280, 720, 0, 0, 32, 0}, {640, 360, 960, 540}, {640, 480}}};
    CDisplayObject2D* pImage = LoadImage();
    ASSERT_NE(pImage, nullptr);
    CFont* pFont = LoadFont();
    ASSERT_NE(pFont, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Mode.Width);
        ASSERT_NO_FATAL_FAILURE(SwitchTo(c.m_Mode));
        ASSERT_EQ(g_Display.GetPresentParms()->BackBufferWidth, c.m_Mode.Width);
        ASSERT_EQ(g_Display.GetPresentParms()->BackBufferHeight, c.m_Mode.Height);

        CScreenSpaceController image;
        image.InitImage(0xFF0000FFu, pImage, 512.0f, 384.0f, 256.0f, 192.0f);
        DrawAlone(image);
        ExpectRect(Covered(), c.m_Image.left, c.m_Image.top, c.m_Image.right, c.m_Image.bottom);
        EXPECT_EQ(Pixel(c.m_Image.left + 5, c.m_Image.top + 5), 0x0000FFu);

        // An "H" has its ink a little to the right of and below the corner
        // of its glyph cell.
        CScreenSpaceController text;
        text.InitString(0xFFFFFFFFu, pFont, 512.0f, 384.0f, "HH");
        DrawAlone(text);
        const RECT covered = Covered();
        EXPECT_GE(covered.left, c.m_TextCorner.x);
        EXPECT_LE(covered.left, c.m_TextCorner.x + 8);
        EXPECT_GE(covered.top, c.m_TextCorner.y);
        EXPECT_LE(covered.top, c.m_TextCorner.y + 16);
    }
}

class ScreenSpaceMeshTest : public ScreenSpaceDrawTest
{
protected:
    // A 2 x 2 figure of 10-unit pixels stood up to face the viewer.
    CDisplayObject3D* LoadFigure()
    {
        AddTexture("quad", {"rg", "bw"});
        LoadMeshes("GBoxMesh quad Texture quad PixelWidth 10 PixelHeight 10 Depth 10");
        LoadScript<CDisplayObject3D>(std::string("DisplayObject3D figure { asset_type game GBoxMesh quad ") +
                                     STAND_UP + " }");
        return Find<CDisplayObject3D>("figure");
    }

    // The figure at the world's origin, scale 2, under an orthographic view
    // of the back buffer's size, as the rest of the game would draw it.
    RECT CoveredAtOrigin(CDisplayObject3D* pFigure)
    {
        CDisplayObject3D figure(*pFigure);
        figure.SetScale(2.0f);
        figure.SetPosition(D3DXVECTOR3(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(g_Display.ClearTo(50, 50, 100));
        EXPECT_TRUE(SetRSObject3D());
        D3DXMATRIX view;
        D3DXMatrixIdentity(&view);
        D3DXMATRIX projection;
        D3DXMatrixOrthoLH(&projection, 640.0f, 480.0f, -100.0f, 100.0f);
        Device()->SetTransform(D3DTS_VIEW, &view);
        Device()->SetTransform(D3DTS_PROJECTION, &projection);
        D3DLIGHT9 light = g_ScreenSpaceLight;
        Device()->SetLight(0, &light);
        Device()->LightEnable(0, TRUE);
        EXPECT_TRUE(figure.Draw());
        m_Pixels = BackBuffer();
        return Covered();
    }
};

TEST_F(ScreenSpaceMeshTest, AMeshIsCentredOnItsPositionWithTheVirtualYAxisDown)
{
    CDisplayObject3D* pFigure = LoadFigure();
    ASSERT_NE(pFigure, nullptr);
    const RECT reference = CoveredAtOrigin(pFigure);
    ASSERT_LT(reference.left, reference.right);

    CScreenSpaceController element;
    // Width 3.2 gives the scale 3.2 x 640 / 1024 = 2.
    element.InitMesh(*pFigure, 512.0f, 384.0f, 0xFFFFFFFFu, 3.2f, 3.2f);
    element.m_fRotSpeed = 0.0f;
    DrawAlone(element);
    SavePicture(m_Pixels, "ssc-mesh");
    ExpectRect(Covered(), reference.left, reference.top, reference.right, reference.bottom);

    // A quarter of the virtual screen up and to the left: 160 pixels to the
    // left and 120 up, the virtual y axis pointing down.
    element.m_fX = 256.0f;
    element.m_fY = 192.0f;
    DrawAlone(element);
    ExpectRect(Covered(), reference.left - 160, reference.top - 120, reference.right - 160, reference.bottom - 120);
}

TEST_F(ScreenSpaceMeshTest, TheDevicesLightsComeBackAfterAMesh)
{
    CDisplayObject3D* pFigure = LoadFigure();
    ASSERT_NE(pFigure, nullptr);
    D3DLIGHT9 level = g_DefaultLight;
    level.Diffuse = {0.25f, 0.5f, 0.75f, 1.0f};
    Device()->SetLight(1, &level);
    Device()->LightEnable(0, FALSE);
    Device()->LightEnable(1, TRUE);
    Device()->LightEnable(2, TRUE);
    const std::string before = LightsOn(8);

    CScreenSpaceController element;
    element.InitMesh(*pFigure, 512.0f, 384.0f, 0xFFFFFFFFu, 3.2f, 3.2f);
    DrawAlone(element);

    EXPECT_EQ(LightsOn(8), before);
    D3DLIGHT9 light1;
    Device()->GetLight(1, &light1);
    EXPECT_EQ(light1.Diffuse.b, 0.75f);
    D3DLIGHT9 light0;
    Device()->GetLight(0, &light0);
    // Light 0 was off: it keeps the screen-space light, switched off.
    EXPECT_EQ(light0.Position.z, -400.0f);
}

TEST_F(ScreenSpaceMeshTest, AMeshTurnsAboutItsAxisByItsSpeedEachFrame)
{
    CDisplayObject3D* pFigure = LoadFigure();
    ASSERT_NE(pFigure, nullptr);
    CScreenSpaceController element;
    element.InitMesh(*pFigure, 512.0f, 384.0f, 0xFFFFFFFFu, 3.2f, 3.2f);
    element.m_RotAxis = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
    element.m_fRotSpeed = 3.1415927f;
    DrawAlone(element);
    const RECT upright = Covered();
    // A quarter turn about the view axis in each of two frames of half a
    // second: the figure stands on its head, turned about the centre.
    g_FrameDelta = 0.5f;
    DrawAlone(element);
    DrawAlone(element);
    const RECT turned = Covered();
    EXPECT_NEAR(turned.left, 640 - upright.right, 1);
    EXPECT_NEAR(turned.top, 480 - upright.bottom, 1);
}
// The depth buffer is cleared only where the mesh can reach, in whatever
// turn it has: drawn over depth that the frame left at the near plane, it
// shows exactly as over a cleared one. Turned, near an edge of the screen,
// or larger than it.
TEST_F(ScreenSpaceMeshTest, AMeshShowsWholeOverDepthTheFrameLeftNearer)
{
    CDisplayObject3D* pFigure = LoadFigure();
    ASSERT_NE(pFigure, nullptr);
    const struct
    {
        const char* m_pName;
        float m_fX;
        float m_fY;
        float m_fWidth;
        D3DXVECTOR3 m_Axis;
        float m_fAngle;
    } cases[] = {
        {"square on", 512.0f, 384.0f, 3.2f, {0.0f, 0.0f, 1.0f}, 0.0f},
        {"turned about the view axis", 512.0f, 384.0f, 3.2f, {0.0f, 0.0f, 1.0f}, 0.7853982f},
        {"turned about a slant", 300.0f, 200.0f, 4.0f, {1.0f, 1.0f, 0.5f}, 1.1f},
        {"at the right edge", 1010.0f, 384.0f, 3.2f, {0.0f, 1.0f, 0.0f}, 0.5f},
        {"larger than the screen", 512.0f, 384.0f, 60.0f, {0.0f, 0.0f, 1.0f}, 0.3f},
    };
    for (const auto& entry : cases)
    {
        CScreenSpaceController element;
        element.InitMesh(*pFigure, entry.m_fX, entry.m_fY, 0xFFFFFFFFu, entry.m_fWidth, entry.m_fWidth);
        element.m_fRotSpeed = 0.0f;
        element.m_Mesh.RotateAxis(entry.m_fAngle, entry.m_Axis);
        DrawAlone(element);
        const std::vector<D3DCOLOR> overFarDepth = m_Pixels;
        const RECT covered = Covered();
        EXPECT_LT(covered.left, covered.right) << entry.m_pName;

        ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
        ASSERT_TRUE(g_Display.BeginScene());
        ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0), D3D_OK);
        element.Draw(true);
        ASSERT_TRUE(g_Display.EndScene());
        EXPECT_TRUE(BackBuffer() == overFarDepth) << entry.m_pName;
    }
}

// An element given a mesh and a font is set up as a text but shows its
// mesh; a menu draws it with the mesh's states, as it draws itself alone.
TEST_F(ScreenSpaceMeshTest, AMenuDrawsAnElementByWhatItShows)
{
    ASSERT_NE(LoadFigure(), nullptr);
    ASSERT_NE(LoadFont(), nullptr);
    LoadScript<CMenu>("Menu both { asset_type menu "
                      "obj_2d { mesh figure font menu string x pos 400 300 dim 3.2 3.2 } }");
    CMenu* pMenu = Find<CMenu>("both");
    ASSERT_NE(pMenu, nullptr);
    ASSERT_EQ(pMenu->m_Elements.size(), 1u);
    CScreenSpaceController& element = *pMenu->m_Elements[0];
    EXPECT_EQ(element.m_u32Kind, SSC_STRING);
    EXPECT_EQ(element.GetDrawnKind(), SSC_MESH);
    DrawAlone(element);
    const std::vector<D3DCOLOR> alone = m_Pixels;
    EXPECT_LT(Covered().left, Covered().right);

    ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
    ASSERT_TRUE(g_Display.BeginScene());
    pMenu->Draw();
    ASSERT_TRUE(g_Display.EndScene());
    m_Pixels = BackBuffer();
    SavePicture(m_Pixels, "menu-mesh-and-font");
    EXPECT_TRUE(m_Pixels == alone);
}

TEST_F(ScreenSpaceMeshTest, AFrameOfEveryKindAllocatesNothing)
{
    CDisplayObject3D* pFigure = LoadFigure();
    ASSERT_NE(pFigure, nullptr);
    CDisplayObject2D* pImage = LoadImage();
    ASSERT_NE(pImage, nullptr);
    CFont* pFont = LoadFont();
    ASSERT_NE(pFont, nullptr);
    CScreenSpaceController elements[4];
    elements[0].InitMesh(*pFigure, 512.0f, 384.0f, 0xFFFFFFFFu, 3.2f, 3.2f);
    elements[0].m_fRotSpeed = 1.0f;
    elements[1].InitImage(0xFFFFFFFFu, pImage, 10.0f, 10.0f, 100.0f, 50.0f);
    elements[2].InitString(0xFFFFFFFFu, pFont, 10.0f, 600.0f, "Options");
    elements[3].InitRect(0x80FF0000u, 600.0f, 10.0f, 100.0f, 100.0f);
    for (CScreenSpaceController& element : elements)
    {
        element.GetInterpolator(SSC_COLOR_G).Set(0.5f, 0.0f, 1.0f, 0.0f);
        element.GetInterpolator(SSC_COLOR_G).Start();
    }
    g_FrameDelta = 0.016f;
    EXPECT_EQ(CountFrameAllocations([&] {
                  g_Display.ClearTo(50, 50, 100);
                  g_Display.BeginScene();
                  for (CScreenSpaceController& element : elements)
                  {
                      element.UpdateInterpolators();
                      element.Draw(true);
                  }
                  g_Display.EndScene();
              }),
              0u);
}

// A menu whose elements, selector and options stand far off the screen draws
// none of them; a position that is no number is refused where it is read.
TEST_F(ScreenSpaceMeshTest, AMenuFarOffTheScreenDrawsNothing)
{
    ASSERT_NE(LoadFigure(), nullptr);
    ASSERT_NE(LoadImage(), nullptr);
    ASSERT_NE(LoadFont(), nullptr);
    LoadScript<CMenu>("Menu far { asset_type menu"
                      " obj_2d { image panel pos 1e30 -1e30 dim 100 100 }"
                      " obj_2d { mesh figure pos -1e30 1e30 dim 3.2 3.2 }"
                      " obj_2d { font menu string x pos 3e38 -3e38 }"
                      " selector { image panel dim 50 50 } selector_offset 1e30 1e30"
                      " option { text Start menu 3e9 -3e9 0xFFFFFFFF pos 3e38 3e38 }"
                      " option { ssc { image panel pos -3e38 5 dim 10 10 } } }");
    CMenu* pMenu = Find<CMenu>("far");
    ASSERT_NE(pMenu, nullptr);
    // Its first update puts the selector beside the first option.
    pMenu->OnShow();
    ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
    ASSERT_TRUE(g_Display.BeginScene());
    pMenu->Draw();
    ASSERT_TRUE(g_Display.EndScene());
    m_Pixels = BackBuffer();
    ExpectRect(Covered(), 640, 480, 0, 0);

    EXPECT_EXIT(LoadScript<CMenu>("Menu none { asset_type menu obj_2d { image panel pos 10 nan } }"),
                testing::ExitedWithCode(255),
                "^CDataBuffer::GetFloat, could not read a finite number from script file:\n"
                "File : Scripts/Test.qs\nBuffer: nan\n");
}
} // namespace

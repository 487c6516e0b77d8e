// The global asset scripts of the staged demo data, loaded and released by
// the game object on a display of its own.

#include "app/Game.h"
#include "core/FrameTimer.h"

#include "actors/Enemy.h"
#include "actors/Projectile.h"
#include "actors/ProjectileEmitter.h"

#include "../graphics/GraphicsFixture.h"
#include "core/AssetRegistry.h"
#include "core/PackedFile.h"
#include "display/Display.h"
#include "display/RenderStates.h"
#include "events/EventList.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/DisplayObject2D.h"
#include "graphics/DisplayObject3D.h"
#include "graphics/Font.h"
#include "graphics/GBoxMesh.h"
#include "graphics/GBoxMeshEffect.h"
#include "graphics/Texture.h"
#include "platform/d3dx9/D3DX9.h"
#include "platform/d3dx9/ID3DXFont.h"
#include "platform/win32/PathResolver.h"
#include "sound/Sound3D.h"
#include "sound/SoundFile.h"
#include "support/ImageBytes.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// A copy of the staged run folder's scripts and archives as the working
// directory.
class GameAssetsTest : public GraphicsFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GraphicsFixture::SetUpOnDisplay();
        CopyFromRunFolder({"Scripts", "Sounds.zip", "Graphics.zip", "Meshes.zip"});
        g_SoundsPack.Open(g_SoundsPackName);
        g_GraphicsPack.Open(g_GraphicsPackName);
        g_MeshesPack.Open(g_MeshesPackName);
    }

    void TearDown() override
    {
        g_Game.Release();
        g_SoundsPack.Close();
        g_MeshesPack.Close();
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
    ASSERT_NE(Find<CLevel>("demo"), nullptr);
    EXPECT_EQ(Find<CLevel>("tiny")->m_SrcFolder, "Levels/tiny");
    // The shots come after the display objects, their emitters after them.
    const CProjectileEmitter* pFan = Find<CProjectileEmitter>("slash-2");
    ASSERT_NE(pFan, nullptr);
    EXPECT_EQ(pFan->m_pSource, Find<CProjectile>("sword-wave-2"));
    EXPECT_EQ(pFan->m_Directions.size(), 3u);
    const CProjectile* pExplosive = Find<CProjectile>("star-explosive");
    ASSERT_NE(pExplosive, nullptr);
    EXPECT_EQ(pExplosive->m_pMesh, Find<CGBoxMesh>("star-red"));
    EXPECT_TRUE(pExplosive->m_bHasFinalStage);

    g_Game.Release();
    EXPECT_EQ(Find<CProjectileEmitter>("slash-2"), nullptr);
    EXPECT_EQ(Find<CProjectile>("star-explosive"), nullptr);
    EXPECT_EQ(Find<CEventList>("timed_end"), nullptr);
    EXPECT_EQ(Find<CSound3D>("jump"), nullptr);
    EXPECT_EQ(Find<CTexture>("gem"), nullptr);
    EXPECT_EQ(Find<CDisplayObject2D>("pointer"), nullptr);
    EXPECT_EQ(Find<CLevel>("demo"), nullptr);
    // Fonts have no lifetime class of their own: they stay until the
    // registry goes.
    EXPECT_NE(Find<CFont>("Test"), nullptr);
    g_Game.Release();
}

// What start-up reads stays for the whole game: a block that gives itself
// the "level" lifetime, which the first level change would free under the
// game, ends the program with a message naming it and its file.
TEST_F(GameAssetsTest, AStartUpBlockOfTheLevelLifetimeEndsTheProgram)
{
    struct Case
    {
        const char* m_pFile;
        const char* m_pFrom; // the first occurrence becomes m_pTo
        const char* m_pTo;
        const char* m_pMessage;
    };
    const Case cases[] = {
        {"Scripts/Players.qs", "asset_type game", "asset_type level",
         "^Asset \"Zandrel\" of type <class CPlayer> in \"Scripts/Players.qs\" has asset_type level, but the game "
         "keeps what it reads at start-up across levels: a level change would free it\n$"},
        {"Scripts/projectiles.qs", "asset_type game", "asset_type level", "of type <class CProjectile> in"},
        {"Scripts/Textures.qs", "asset_type game", "asset_type level",
         "\"painter-lookup\" of type <class CTexture> in \"Scripts/Textures.qs\""},
        {"Scripts/Menus/main.qs", "asset_type menu", "asset_type level",
         "\"main\" of type <class CMenu> in \"scripts/Menus/menus.txt\""},
        {"Scripts/Menus/main.qs", "obj_2d { name main-panel", "obj_2d { asset_type level name main-panel",
         "\"main-panel\" of type <class CScreenSpaceController> in \"scripts/Menus/menus.txt\""},
    };
    for (const Case& c : cases)
    {
        std::string text = m_Folder.ReadFile(c.m_pFile);
        const size_t at = text.find(c.m_pFrom);
        ASSERT_NE(at, std::string::npos) << c.m_pFile;
        const std::string original = text;
        text.replace(at, std::strlen(c.m_pFrom), c.m_pTo);
        m_Folder.WriteFile(c.m_pFile, text);
        EXPECT_EXIT(g_Game.LoadAssets(), testing::ExitedWithCode(255), c.m_pMessage) << c.m_pFile;
        m_Folder.WriteFile(c.m_pFile, original);
    }
}

// The player's fourteen sets in the order it plays them, the bones it hangs
// its sword and foot-steps on, and the polygons of the course and the
// platform.
TEST_F(GameAssetsTest, TheDemoMeshesLoadWithTheirSetsBonesAndPolygons)
{
    g_Game.LoadAssets();
    CAnimatedMesh* pPlayer = Find<CAnimatedMesh>("player");
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_TRUE(pPlayer->m_bSkinned);
    ASSERT_TRUE(pPlayer->IsAnimated());
    std::vector<std::string> sets;
    for (UINT i = 0; i < pPlayer->m_pAnimController->GetNumAnimationSets(); ++i)
    {
        ID3DXAnimationSet* pSet = nullptr;
        pPlayer->m_pAnimController->GetAnimationSet(i, &pSet);
        sets.push_back(pSet->GetName());
        pSet->Release();
    }
    EXPECT_EQ(sets, (std::vector<std::string>{"stand", "walk", "run", "crouch", "crouch_throw", "jump", "fall",
                                              "knockback_front", "knockback_back", "throw", "slash", "crouch_slash",
                                              "air_slash", "up_slash"}));
    for (const D3DXMATRIX* pBone : {pPlayer->m_pRightHandMatrix, pPlayer->m_pLeftHandMatrix,
                                    pPlayer->m_pRightFootMatrix, pPlayer->m_pLeftFootMatrix, pPlayer->m_pHeadMatrix,
                                    pPlayer->m_pPropMatrix})
    {
        EXPECT_NE(pBone, nullptr);
    }
    CAnimatedMesh* pRing = Find<CAnimatedMesh>("itemring");
    ASSERT_NE(pRing, nullptr);
    EXPECT_TRUE(pRing->IsAnimated());
    for (const char* pName : {"course", "platform"})
    {
        CAnimatedMesh* pMesh = Find<CAnimatedMesh>(pName);
        ASSERT_NE(pMesh, nullptr) << pName;
        EXPECT_FALSE(pMesh->m_Polygons.empty()) << pName;
        // Every polygon's normal is a unit vector.
        for (const Polygon& polygon : pMesh->m_Polygons)
        {
            EXPECT_NEAR(D3DXVec3Length(&polygon.m_Normal), 1.0f, 1e-4f) << pName;
        }
    }
    // The platform's top, at y = 0, faces up.
    const PolygonList& platform = Find<CAnimatedMesh>("platform")->m_Polygons;
    EXPECT_EQ(std::count_if(platform.begin(), platform.end(),
                            [](const Polygon& polygon) {
                                return polygon.m_Normal.y > 0.99f && polygon.m_Vertices[0].y == 0.0f;
                            }),
              2);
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

// The demo's 2D display objects and fonts drawn on one screen: the sky
// stretched over the top, the panel doubled with the gem on it (its keyed
// corners show the panel), the pointer, and a line in each font. The
// picture is kept in the build folder to be looked at.
TEST_F(GameAssetsTest, TheDemosDisplayObjectsAndFontsDrawWhereTheyArePlaced)
{
    g_Game.LoadAssets();
    CDisplayObject2D* pSky = Find<CDisplayObject2D>("sky");
    CDisplayObject2D* pPanel = Find<CDisplayObject2D>("panel");
    CDisplayObject2D* pGem = Find<CDisplayObject2D>("gem");
    CDisplayObject2D* pPointer = Find<CDisplayObject2D>("pointer");
    ASSERT_TRUE(pSky && pPanel && pGem && pPointer);
    pSky->SetScale(5.0f, 3.0f);
    pPanel->SetPosition(40, 220);
    pPanel->SetScale(2.0f, 2.0f);
    pGem->SetPosition(60, 236);
    pPointer->SetPosition(600, 420);
    struct CLine
    {
        const char* m_pFont;
        const char* m_pText;
        int m_nY;
        D3DCOLOR m_Color;
    };
    const CLine lines[] = {{"Test", "Test 40 px bold", 210, 0xFFFFFF00u},
                           {"title", "Title serif", 270, 0xFFFFA0A0u},
                           {"small", "small mono italic\nsecond line", 340, 0xFF80FF80u}};

    ASSERT_TRUE(g_Display.ClearTo(50, 50, 100));
    ASSERT_TRUE(g_Display.BeginScene());
    ASSERT_TRUE(SetRSObject2D());
    for (CDisplayObject2D* pObject : {pSky, pPanel, pGem, pPointer})
    {
        pObject->Draw();
    }
    for (const CLine& line : lines)
    {
        Find<CFont>(line.m_pFont)->DrawTextA(line.m_pText, 200, line.m_nY, 0, 0, line.m_Color);
    }
    ASSERT_TRUE(EndRSObject2D());
    ASSERT_TRUE(g_Display.EndScene());
    const std::vector<D3DCOLOR> pixels = BackBuffer();
    auto pixel = [&](u32 x, u32 y) { return pixels[static_cast<size_t>(y) * 640 + x]; };

    const std::filesystem::path shots = std::filesystem::path(GAME_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    std::vector<u32> opaque(pixels);
    std::transform(opaque.begin(), opaque.end(), opaque.begin(), [](u32 u32Pixel) { return u32Pixel | 0xFF000000u; });
    std::ofstream(shots / "demo-2d.png", std::ios::binary) << EncodePng(RgbaPng(640, 480, opaque));

    // The sky's first and last rows, five times as wide and three times as
    // high: a JPEG's colours are near, not exact.
    auto near = [](D3DCOLOR actual, int r, int g, int b) {
        return std::abs(static_cast<int>(actual >> 16 & 0xFF) - r) <= 8 &&
               std::abs(static_cast<int>(actual >> 8 & 0xFF) - g) <= 8 && std::abs(static_cast<int>(actual & 0xFF) - b) <= 8;
    };
    EXPECT_TRUE(near(pixel(0, 0), 60, 40, 120)) << std::hex << pixel(0, 0);
    EXPECT_TRUE(near(pixel(639, 191), 240, 120, 60)) << std::hex << pixel(639, 191);
    EXPECT_EQ(pixel(320, 192), 0x00323264u) << "the sky ends at row 192";
    // The panel's border and fill, doubled: 128 x 64 from (40, 220).
    EXPECT_EQ(pixel(40, 220) | 0xFF000000u, 0xFFDCC864u);
    EXPECT_EQ(pixel(167, 283) | 0xFF000000u, 0xFFDCC864u);
    EXPECT_EQ(pixel(168, 284), 0x00323264u);
    EXPECT_EQ(pixel(150, 270) | 0xFF000000u, 0xFF283C78u);
    // The gem's magenta corner is keyed out over the panel; its heart shows.
    EXPECT_EQ(pixel(60, 236) | 0xFF000000u, 0xFF283C78u);
    EXPECT_EQ(pixel(76, 252) | 0xFF000000u, 0xFFB4F0C8u);
    // The pointer's outline at its tip.
    EXPECT_EQ(pixel(600, 420) | 0xFF000000u, 0xFF000000u);
    EXPECT_EQ(pixel(601, 425) | 0xFF000000u, 0xFFFFFFFFu);

    // Each line's own colour fills whole pixels inside its measured
    // rectangle and nowhere else; the rectangle ends at the last advance,
    // which a glyph's ink may pass by a pixel (the hook of the serif "f").
    for (const CLine& line : lines)
    {
        RECT rect = {200, line.m_nY, 200, line.m_nY};
        Find<CFont>(line.m_pFont)->m_pD3DXFont->DrawTextA(nullptr, line.m_pText, -1, &rect, DT_CALCRECT, 0);
        u32 u32Inside = 0;
        u32 u32Outside = 0;
        for (LONG y = 0; y < 480; ++y)
        {
            for (LONG x = 0; x < 640; ++x)
            {
                if ((pixel(x, y) | 0xFF000000u) == line.m_Color)
                {
                    const bool bInside = x >= rect.left && x <= rect.right && y >= rect.top && y < rect.bottom;
                    ++(bInside ? u32Inside : u32Outside);
                }
            }
        }
        EXPECT_GT(u32Inside, 30u) << line.m_pFont;
        EXPECT_EQ(u32Outside, 0u) << line.m_pFont;
    }
}

// The demo's G-box figures and the display objects that show them; the
// figures keep no lifetime class and outlive the game's release.
TEST_F(GameAssetsTest, TheDemoFiguresAndTheirDisplayObjectsLoad)
{
    g_Game.LoadAssets();
    CGBoxMesh* pStep = Find<CGBoxMesh>("walker-step");
    CGBoxMesh* pStand = Find<CGBoxMesh>("walker-stand");
    CGBoxMesh* pJump = Find<CGBoxMesh>("walker-jump");
    CDisplayObject3D* pWalker = Find<CDisplayObject3D>("walker");
    ASSERT_NE(pStep, nullptr);
    ASSERT_NE(pStand, nullptr);
    ASSERT_NE(pJump, nullptr);
    ASSERT_NE(pWalker, nullptr);
    EXPECT_EQ(pWalker->m_pMesh, pStand);
    const std::vector<GBoxAnimSet>& sets = pWalker->m_FrameAnim.m_AnimSets;
    ASSERT_EQ(sets.size(), 2u);
    ASSERT_EQ(sets[0].m_Frames.size(), 2u);
    EXPECT_TRUE(sets[0].m_bLoop);
    EXPECT_EQ(sets[0].m_Frames[0].m_pMesh, pStep);
    EXPECT_EQ(sets[0].m_Frames[1].m_pMesh, pStand);
    EXPECT_FALSE(sets[1].m_bLoop);
    EXPECT_EQ(sets[1].m_u32NextSet, 0u);
    EXPECT_EQ(sets[1].m_Frames[0].m_pMesh, pJump);

    // Every pixel the colour key left makes a box of the gem.
    CGBoxMesh* pGem = Find<CGBoxMesh>("gem");
    ASSERT_NE(pGem, nullptr);
    size_t uOpaque = 0;
    for (u32 u32Pixel : Pixels(Find<CTexture>("hud-gem")->GetTexture()))
    {
        uOpaque += (u32Pixel >> 24) != 0 ? 1 : 0;
    }
    EXPECT_EQ(pGem->m_Effect.m_Boxes.size(), uOpaque);
    EXPECT_LT(uOpaque, 8u * 8u);
    ASSERT_NE(Find<CDisplayObject3D>("crate"), nullptr);

    g_Game.Release();
    EXPECT_EQ(Find<CDisplayObject3D>("walker"), nullptr);
    EXPECT_EQ(Find<CGBoxMesh>("walker-step"), pStep);
}

// The demo's figures lit as a level lights them. Seen square on, the
// walker's colours can be counted: an orthographic camera of the window's
// size makes a world unit a pixel (screen x = 320 + x, y = 240 - y), and at
// scale 4 the 12 x 12 walker's pixels are boxes of 12 units, column c
// centred on x = 12c - 72 and row r on y = 144 - 12r before its move of
// (0, -100). One white light of 0.6 along +z meets the front faces square
// on. Then the figures are seen from above and to the side, with a walker
// bursting, and the picture is kept as "screenshots/gbox-figures.png" in the
// build folder to be looked at.
TEST_F(GameAssetsTest, TheDemoFiguresDrawInTheirColours)
{
    g_Game.LoadAssets();
    ASSERT_TRUE(InitMatrices());
    ASSERT_TRUE(InitRenderStates());
    CGBoxMeshEffect::InitEffectVertexBuffer();
    ASSERT_TRUE(SetRSObject3D());
    IDirect3DDevice9* pDevice = Device();
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    D3DXMATRIX projection;
    D3DXMatrixOrthoLH(&projection, 640.0f, 480.0f, -100.0f, 100.0f);
    ASSERT_EQ(pDevice->SetTransform(D3DTS_VIEW, &view), D3D_OK);
    ASSERT_EQ(pDevice->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    D3DLIGHT9 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {0.6f, 0.6f, 0.6f, 1.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    ASSERT_EQ(pDevice->SetLight(0, &light), D3D_OK);
    ASSERT_EQ(pDevice->LightEnable(0, TRUE), D3D_OK);

    CDisplayObject3D* pWalker = Find<CDisplayObject3D>("walker");
    ASSERT_NE(pWalker, nullptr);
    CDisplayObject3D walker(*pWalker);
    walker.SetScale(4.0f);
    walker.SetPosition(D3DXVECTOR3(0.0f, -100.0f, 0.0f));
    ASSERT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(50, 50, 100), 1.0f, 0), D3D_OK);
    ASSERT_TRUE(walker.Draw());
    // Row 4 of the standing pose: an eye's white at column 3, the purple body
    // at column 5, the outline at column 1 and nothing at column 0.
    const std::vector<D3DCOLOR> front = BackBuffer();
    const auto expectPixel = [&front](int nX, int nY, int nR, int nG, int nB) {
        const D3DCOLOR actual = front[static_cast<size_t>(nY) * 640 + nX];
        EXPECT_NEAR(static_cast<int>((actual >> 16) & 0xFF), nR, 1) << nX << ", " << nY;
        EXPECT_NEAR(static_cast<int>((actual >> 8) & 0xFF), nG, 1) << nX << ", " << nY;
        EXPECT_NEAR(static_cast<int>(actual & 0xFF), nB, 1) << nX << ", " << nY;
    };
    expectPixel(284, 244, 146, 146, 146); // 0xF4 x 0.6
    expectPixel(308, 244, 73, 38, 106);   // 0x7A3FB0 x 0.6
    expectPixel(260, 244, 19, 19, 24);    // 0x202028 x 0.6
    expectPixel(248, 244, 50, 50, 100);   // the background

    // The demo's figures side by side, seen from above and to the left,
    // under a warmer light with some ambient.
    D3DXMATRIX perspective;
    D3DXMatrixPerspectiveFovLH(&perspective, D3DX_PI / 4.0f, 640.0f / 480.0f, 1.0f, 2000.0f);
    const D3DXVECTOR3 eye(-100.0f, 110.0f, -380.0f);
    const D3DXVECTOR3 at(0.0f, 20.0f, 0.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    ASSERT_EQ(pDevice->SetTransform(D3DTS_VIEW, &view), D3D_OK);
    ASSERT_EQ(pDevice->SetTransform(D3DTS_PROJECTION, &perspective), D3D_OK);
    light.Diffuse = {0.85f, 0.8f, 0.75f, 1.0f};
    light.Direction = {0.5f, -0.6f, 0.6f};
    ASSERT_EQ(pDevice->SetLight(0, &light), D3D_OK);
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_XRGB(80, 80, 96)), D3D_OK);
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1), D3D_OK);
    ASSERT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(50, 50, 100), 1.0f, 0), D3D_OK);

    const auto drawAs = [&walker](const char* mesh, float fX, float fY, float fScale) {
        CGBoxMesh* pMesh = Find<CGBoxMesh>(mesh);
        ASSERT_NE(pMesh, nullptr);
        walker.m_pMesh = pMesh;
        walker.SetScale(fScale);
        walker.SetPosition(D3DXVECTOR3(fX, fY, 0.0f));
        EXPECT_TRUE(walker.Draw());
    };
    drawAs("walker-stand", -170.0f, 0.0f, 1.5f);
    drawAs("walker-step", -110.0f, 0.0f, 1.5f);
    drawAs("walker-jump", -50.0f, 20.0f, 1.5f);
    drawAs("crate", 30.0f, 32.0f, 2.0f);
    drawAs("gem", 105.0f, 24.0f, 1.5f);
    // A walker breaking apart a tenth of a second into its burst.
    CGBoxMeshEffect burst = Find<CGBoxMesh>("walker-stand")->m_Effect;
    walker.m_pMesh = Find<CGBoxMesh>("walker-stand");
    walker.SetPosition(D3DXVECTOR3(175.0f, 0.0f, 0.0f));
    burst.m_bActive = true;
    burst.m_Orientation = walker.m_WorldMtx;
    g_GameDelta = 0.1f;
    burst.Draw();
    g_GameDelta = 0.0f;
    ASSERT_TRUE(g_Display.Present());
    ASSERT_TRUE(g_Display.SaveScreenshot());
    EXPECT_EQ(Log().find("CGBoxMesh"), std::string::npos) << Log();
    const std::filesystem::path shots = std::filesystem::path(GAME_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    std::filesystem::copy_file("shot000.png", shots / "gbox-figures.png",
                               std::filesystem::copy_options::overwrite_existing);
    CGBoxMeshEffect::ReleaseEffectVertexBuffer();
}

TEST_F(GameAssetsTest, TheDemoEnemiesLoadOnTheirFiguresWithTheirModules)
{
    g_Game.LoadAssets();
    struct Case
    {
        const char* m_pName;
        const char* m_pFigure;
        std::vector<const char*> m_Modules;
        u32 m_u32Kind;
        // The snake's anchor is never touched, and has no boxes: its
        // sections are touched.
        bool m_bTouchable;
    };
    const Case cases[] = {
        {"walker", "walker-stand", {"CAIMTurtle"}, ENEMY_KIND_ENEMY, true},
        {"hopper", "walker-jump", {"CAIMHaba"}, ENEMY_KIND_ENEMY, true},
        {"boom-box", "crate", {"CAIMBoomBox"}, ENEMY_KIND_ENEMY, true},
        {"rider", "walker-stand", {"CAIMPathFollwer"}, ENEMY_KIND_ENEMY, true},
        {"turret", "turret", {"CAIMTurret"}, ENEMY_KIND_ENEMY, true},
        {"snake-head", "snake-head-rest", {"CAIMSnakeHead"}, ENEMY_KIND_ENEMY, true},
        {"cactus", "cactus", {"CAIMCactoTondo"}, ENEMY_KIND_ENEMY, true},
        {"gorilla", "gorilla", {"CAIMGorilla"}, ENEMY_KIND_ENEMY, true},
        {"jumper", "jumper", {"CAIMPellarkLindo"}, ENEMY_KIND_ENEMY, true},
        {"snake-link", "snake-link", {}, ENEMY_KIND_ENEMY, true},
        {"snake", "snake-link", {"CAIMSnake"}, ENEMY_KIND_ENEMY, false},
        {"bird", "bird-up", {"CAIMPajaro"}, ENEMY_KIND_ENEMY, true},
        {"crate", "crate", {}, ENEMY_KIND_OBSTACLE, true},
        {"grabber", "grabber-walk-0", {"CAIMTurtle", "CAIMGrab"}, ENEMY_KIND_ENEMY, true},
        {"boom-thrower", "grabber-walk-0", {"CAIEnemyProjectile"}, ENEMY_KIND_ENEMY, true},
        {"deflector", "walker-stand", {"CAIMTurtle"}, ENEMY_KIND_ENEMY, true},
        {"boss", "snake-head-rest", {"CAIMGorilla", "CAIMSnakeHead"}, ENEMY_KIND_ENEMY, true},
    };
    for (const Case& c : cases)
    {
        CEnemy* pEnemy = Find<CEnemy>(c.m_pName);
        ASSERT_NE(pEnemy, nullptr) << c.m_pName;
        EXPECT_EQ(pEnemy->m_pMesh, Find<CGBoxMesh>(c.m_pFigure)) << c.m_pName;
        EXPECT_EQ(pEnemy->m_u32Kind, c.m_u32Kind) << c.m_pName;
        // Collision boxes for shots and swords, and boxes to burst into.
        EXPECT_EQ(pEnemy->HasBoundingSphere(), c.m_bTouchable) << c.m_pName;
        EXPECT_EQ(pEnemy->m_CollisionMesh.m_Boxes.empty(), !c.m_bTouchable) << c.m_pName;
        ASSERT_NE(pEnemy->m_pBreakApart, nullptr) << c.m_pName;
        EXPECT_FALSE(pEnemy->m_pBreakApart->m_Boxes.empty()) << c.m_pName;
        ASSERT_EQ(pEnemy->m_Modules.size(), c.m_Modules.size()) << c.m_pName;
        for (size_t i = 0; i < c.m_Modules.size(); ++i)
        {
            EXPECT_EQ(pEnemy->m_Modules[i]->m_pMaker, CMaker<CAIModule>::s_pMakers->at(c.m_Modules[i]))
                << c.m_pName << " " << c.m_Modules[i];
        }
        EXPECT_GT(pEnemy->m_f32MaxHealth, 0.0f) << c.m_pName;
    }
    // The two that only their flags set apart.
    const CEnemy* pDeflector = Find<CEnemy>("deflector");
    EXPECT_TRUE(pDeflector->m_bDeflectProjectiles);
    EXPECT_EQ(pDeflector->m_pReflectSound, Find<CSound3D>("reflect"));
    EXPECT_TRUE(Find<CEnemy>("boss")->m_bBoss);
}
} // namespace

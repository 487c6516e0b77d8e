// Animated meshes drawn for real: skinned containers through the skinning
// effect with their bones' poses, cel-shaded containers in the bands of the
// painter ramp, the rest through the fixed-function pipeline with their
// textures and materials, and what alpha, tint and texture sets do to them.
// The display is 640 x 480 pixels with depth z / 100 (see GraphicsFixture).

#include "MeshDrawFixture.h"

#include "graphics/DisplayObject3D.h"
#include "graphics/MeshContainer.h"
#include "graphics/MeshFrame.h"
#include "graphics/Texture.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "support/ImageBytes.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <sstream>

namespace
{
constexpr u32 BACKGROUND = 0xFF000000u;

// Three squares of 40 pixels: A over (200, 100) follows bone B0, B over
// (100, 100) follows B1, and C over (300, 300) follows both at half weight.
// B1 is a child of B0. Set "Down" moves B1 100 pixels down, set "Right" 300
// pixels right. Green material, normals towards the viewer.
const char* const SKIN_FILE = R"(xof 0303txt 0032
Frame Root {
 Frame B0 {
  Frame B1 {
  }
 }
 Frame Body {
  Mesh Skin {
   12;
   200;100;50;, 240;100;50;, 240;140;50;, 200;140;50;,
   100;100;50;, 140;100;50;, 140;140;50;, 100;140;50;,
   300;300;50;, 340;300;50;, 340;340;50;, 300;340;50;;
   3;
   4;0,1,2,3;, 4;4,5,6,7;, 4;8,9,10,11;;
   MeshNormals { 1; 0;0;-1;; 3; 4;0,0,0,0;, 4;0,0,0,0;, 4;0,0,0,0;; }
   MeshMaterialList { 1; 3; 0,0,0;; Material { 0.0;0.8;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; } }
   XSkinMeshHeader { 2; 4; 2; }
   SkinWeights { "B0"; 8; 0,1,2,3,8,9,10,11; 1,1,1,1,0.5,0.5,0.5,0.5;
                 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
   SkinWeights { "B1"; 8; 4,5,6,7,8,9,10,11; 1,1,1,1,0.5,0.5,0.5,0.5;
                 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  }
 }
}
AnimationSet Down { Animation { { B1 } AnimationKey { 2; 1; 0;3;0.0,100.0,0.0;;; } } }
AnimationSet Right { Animation { { B1 } AnimationKey { 2; 1; 0;3;300.0,0.0,0.0;;; } } }
)";

// Two 40-pixel squares of one bone facing the viewer, green: A over
// (100, 300) with texture coordinates from 0 to 1 across it, B over
// (200, 300) with 0.5 at every corner.
const char* const LINED_FILE = R"(xof 0303txt 0032
Frame Root {
 Frame B0 {
 }
 Frame Body {
  Mesh Squares {
   8;
   100;300;50;, 140;300;50;, 140;340;50;, 100;340;50;,
   200;300;50;, 240;300;50;, 240;340;50;, 200;340;50;;
   2;
   4;0,1,2,3;, 4;4,5,6,7;;
   MeshNormals { 1; 0;0;-1;; 2; 4;0,0,0,0;, 4;0,0,0,0;; }
   MeshTextureCoords { 8; 0;0;, 1;0;, 1;1;, 0;1;, 0.5;0.5;, 0.5;0.5;, 0.5;0.5;, 0.5;0.5;; }
   MeshMaterialList { 1; 2; 0,0;; Material { 0.0;0.8;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; } }
   XSkinMeshHeader { 1; 1; 1; }
   SkinWeights { "B0"; 8; 0,1,2,3,4,5,6,7; 1,1,1,1,1,1,1,1;
                 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  }
 }
}
)";

// A 40-pixel square at the origin facing the viewer, two materials: the left
// half reddish with the texture "grey.png", the right half bluish without.
const char* const PANEL_FILE = R"(xof 0303txt 0032
Frame Panel {
 Mesh PanelMesh {
  6;
  0;0;50;, 20;0;50;, 40;0;50;, 40;40;50;, 20;40;50;, 0;40;50;;
  2;
  4;0,1,4,5;, 4;1,2,3,4;;
  MeshNormals { 1; 0;0;-1;; 2; 4;0,0,0,0;, 4;0,0,0,0;; }
  MeshTextureCoords { 6; 0;0;, 1;0;, 1;0;, 1;1;, 1;1;, 0;1;; }
  MeshMaterialList { 2; 2; 0,1;;
   Material { 0.8;0.2;0.2;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { "grey.png"; } }
   Material { 0.2;0.2;0.8;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
  }
 }
}
)";

// The painter ramp: four flat bands of 64 texels, 90, 150, 210 and 255 grey.
std::vector<u32> Ramp()
{
    std::vector<u32> texels;
    for (u32 u32Grey : {90u, 150u, 210u, 255u})
    {
        texels.insert(texels.end(), 64, 0xFF000000u | u32Grey * 0x010101u);
    }
    return texels;
}

class AnimatedMeshDrawTest : public MeshDrawFixture
{
protected:
    void SetUpOnDisplay() override
    {
        MeshDrawFixture::SetUpOnDisplay();
        PackGraphics({{"ramp.png", EncodePng(RgbaPng(256, 1, Ramp()))},
                      {"grey.png", EncodePng(RgbaPng(1, 1, {0xFF808080u}))},
                      {"white.png", EncodePng(RgbaPng(1, 1, {0xFFFFFFFFu}))}});
        LoadScript<CTexture>("Texture painter-lookup { asset_type game ImageFilename ramp.png }\n"
                             "Texture white { asset_type game ImageFilename white.png }\n");
        CZipWriter meshes;
        meshes.AddEntry("skin.x", SKIN_FILE);
        meshes.AddEntry("panel.x", PANEL_FILE);
        meshes.AddEntry("lined.x", LINED_FILE);
        ASSERT_TRUE(meshes.WriteFile(m_Folder.Path() + "/Meshes.zip"));
        g_MeshesPack.Open("Meshes.zip");

        m_Level.m_Lights[0].Direction = {0.0f, 0.0f, 1.0f};
        SetPixelSpace();
        IDirect3DDevice9* pDevice = Device();
        pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        pDevice->SetRenderState(D3DRS_AMBIENT, 0);
        // Light for the fixed-function pipeline: white, straight into the
        // screen.
        D3DLIGHT9 light;
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        light.Direction = {0.0f, 0.0f, 1.0f};
        pDevice->SetLight(0, &light);
        pDevice->LightEnable(0, TRUE);
        Clear();
    }

    static void Clear() { Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BACKGROUND, 1.0f, 0); }

    // A display object of the mesh, as a script defines one.
    CDisplayObject3D* Load(const char* pMesh)
    {
        LoadScript<CAnimatedMesh>(std::string("AnimatedMesh ") + pMesh + " { asset_type game src " + pMesh +
                                  ".x }\n");
        LoadScript<CDisplayObject3D>(std::string("DisplayObject3D ") + pMesh + " { asset_type game AnimatedMesh " +
                                     pMesh + " }\n");
        return Find<CDisplayObject3D>(pMesh);
    }

    // Switches at once to the set and advances the object's clock by a
    // tenth of a second, so that the switch has happened whatever the time.
    static void Play(CDisplayObject3D* pObject, u32 u32Set)
    {
        pObject->SetAnimation(u32Set, 0.0f);
        pObject->m_dLastTime -= 0.1;
        pObject->UpdateAnimation();
    }

    u32 Pixel(u32 u32X, u32 u32Y) const { return BackBuffer()[u32Y * 640 + u32X]; }

};

TEST_F(AnimatedMeshDrawTest, BonesMoveTheirVerticesAndHalfWeightsMoveHalfAsFar)
{
    CAnimatedMesh::Shader(CAnimatedMesh::SHADER_CREATE);
    ASSERT_NE(CAnimatedMesh::m_pAnimationEffect, nullptr);
    CDisplayObject3D* pObject = Load("skin");
    ASSERT_NE(pObject, nullptr);
    // The material's green under the ramp's full light: the light meets
    // every square straight on.
    const u32 GREEN = 0xFF00CC00u;

    struct Pose
    {
        u32 m_u32Set;
        u32 m_u32BX, m_u32BY; // a pixel inside square B
        u32 m_u32CX, m_u32CY; // inside square C
    };
    const Pose poses[] = {{0, 120, 220, 320, 370}, {1, 420, 120, 470, 320}};
    // The skinning effect, and the fixed-function pipeline blending between
    // world matrices, which the white light straight on gives the same green.
    CAnimatedMesh* pMesh = Find<CAnimatedMesh>("skin");
    const MeshFrame* pBody = static_cast<const MeshFrame*>(D3DXFrameFind(pMesh->m_pRootFrame, "Body"));
    const auto DrawFixedFunction = [&] {
        const D3DXMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
        pMesh->SetWorldMatrix(&identity);
        pMesh->DrawAnimMeshContainerIndexed(pBody, static_cast<const MeshContainer*>(pBody->pMeshContainer));
    };
    for (const bool bEffect : {true, false})
    {
        for (const Pose& pose : poses)
        {
            Play(pObject, pose.m_u32Set);
            Clear();
            if (bEffect)
            {
                pObject->Draw();
            }
            else
            {
                DrawFixedFunction();
            }
            const std::string how = (bEffect ? "effect, set " : "fixed function, set ") + std::to_string(pose.m_u32Set);
            EXPECT_EQ(Pixel(220, 120), GREEN) << "A stays with B0, " << how;
            EXPECT_EQ(Pixel(pose.m_u32BX, pose.m_u32BY), GREEN) << "B follows B1, " << how;
            EXPECT_EQ(Pixel(120, 120), BACKGROUND) << "B has left its place, " << how;
            EXPECT_EQ(Pixel(pose.m_u32CX, pose.m_u32CY), GREEN) << "C moved half as far, " << how;
            EXPECT_EQ(Pixel(320, 310), BACKGROUND) << "C has left its place, " << how;
        }
        SaveScreenshot(bEffect ? "skinned-two-poses" : "skinned-blended-fixed-function");
    }
    DWORD u32Indexed = TRUE;
    Device()->GetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, &u32Indexed);
    EXPECT_EQ(u32Indexed, static_cast<DWORD>(FALSE));
}

// A face's texture coordinates place a dark line of one pixel along its
// edges, in the sprites' border colour; the pixel beside it keeps the face's
// colour. The squares' edges lie on pixel boundaries, so each pixel's
// middle is 0.5 or 1.5 pixels from the nearest edge, on either side of the
// line's width.
TEST_F(AnimatedMeshDrawTest, TheSkinningEffectLinesTheEdgesOfFacesThatAskForIt)
{
    CAnimatedMesh::Shader(CAnimatedMesh::SHADER_CREATE);
    CDisplayObject3D* pLined = Load("lined");
    CDisplayObject3D* pPlain = Load("skin");
    ASSERT_NE(pLined, nullptr);
    ASSERT_NE(pPlain, nullptr);
    Play(pLined, 0);
    pLined->Draw();
    // "skin" has no texture coordinates; its set 1 puts square B at (400, 100).
    Play(pPlain, 1);
    pPlain->Draw();
    SaveScreenshot("skinned-lined-faces");

    const u32 GREEN = 0xFF00CC00u;
    struct Case
    {
        const char* m_pWhere;
        u32 m_u32X, m_u32Y;
        bool m_bLine;
    };
    const Case cases[] = {
        {"A's left column", 100, 320, true},
        {"A's right column", 139, 320, true},
        {"A's top row", 120, 300, true},
        {"A's bottom row", 120, 339, true},
        {"A's corner", 100, 300, true},
        {"beside A's left line", 101, 320, false},
        {"above A's bottom line", 120, 338, false},
        {"A's middle", 120, 320, false},
        {"B's left column", 200, 320, false},
        {"B's top row", 220, 300, false},
        {"no coordinates, left column", 400, 120, false},
        {"no coordinates, top row", 420, 100, false},
    };
    for (const Case& c : cases)
    {
        const u32 u32Pixel = Pixel(c.m_u32X, c.m_u32Y);
        if (c.m_bLine)
        {
            EXPECT_TRUE(Near(u32Pixel, 32, 32, 40)) << c.m_pWhere << std::hex << " " << u32Pixel;
        }
        else
        {
            EXPECT_EQ(u32Pixel, GREEN) << c.m_pWhere << std::hex << " " << u32Pixel;
        }
    }
}

TEST_F(AnimatedMeshDrawTest, TwoObjectsOfOneMeshKeepTheirOwnSetsAndTimes)
{
    CAnimatedMesh::Shader(CAnimatedMesh::SHADER_CREATE);
    CDisplayObject3D* pDown = Load("skin");
    CDisplayObject3D other(*pDown);
    // A copy shares its controller: a clone of its own makes it independent.
    other.ReleaseAnimController();
    other.RestoreAnimController();
    ASSERT_NE(other.m_pAnimController, pDown->m_pAnimController);
    Play(pDown, 0);
    Play(&other, 1);
    other.m_dLastTime -= 0.5;
    other.UpdateAnimation();
    EXPECT_NE(pDown->m_pAnimController->GetTime(), other.m_pAnimController->GetTime());

    // Both write into the one tree: each draws in the pose of the clone
    // advanced last.
    pDown->UpdateAnimation();
    Clear();
    pDown->Draw();
    EXPECT_EQ(Pixel(120, 220) & 0x00FFFFFFu, 0x0000CC00u);
    other.UpdateAnimation();
    Clear();
    other.Draw();
    EXPECT_EQ(Pixel(420, 120) & 0x00FFFFFFu, 0x0000CC00u);
    EXPECT_EQ(Pixel(120, 220), BACKGROUND);
    other.Release();
}

TEST_F(AnimatedMeshDrawTest, WithoutTheSkinningEffectOrALevelSkinnedMeshesDrawUnposed)
{
    CDisplayObject3D* pObject = Load("skin");
    Device()->SetRenderState(D3DRS_LIGHTING, FALSE);
    Play(pObject, 0);
    // No effect: the fixed-function pipeline draws the modelled pose.
    pObject->Draw();
    EXPECT_NE(Pixel(120, 120), BACKGROUND);
    EXPECT_EQ(Pixel(120, 220), BACKGROUND);
    // An effect but no level: the same, also right after the effect was
    // made (making it binds its programs behind the pipeline's back).
    CAnimatedMesh::Shader(CAnimatedMesh::SHADER_CREATE);
    g_MeshLighting = MeshLighting();
    Clear();
    pObject->Draw();
    EXPECT_NE(Pixel(120, 120), BACKGROUND);
    EXPECT_EQ(Pixel(120, 220), BACKGROUND);
    DWORD u32Blend = 1;
    Device()->GetRenderState(D3DRS_VERTEXBLEND, &u32Blend);
    EXPECT_EQ(u32Blend, static_cast<DWORD>(D3DVBF_DISABLE));
}

// Skinned meshes then draw unposed, and only the log can say why.
TEST_F(AnimatedMeshDrawTest, ABrokenSkinningEffectIsLoggedWithItsFileAndLine)
{
    std::string effect = m_Folder.ReadFile("Shaders/SkinnedMesh.fx");
    effect.replace(effect.find("clamp linear;"), 13, "clamp shiny;");
    m_Folder.WriteFile("Shaders/SkinnedMesh.fx", effect);
    CAnimatedMesh::Shader(CAnimatedMesh::SHADER_CREATE);
    EXPECT_EQ(CAnimatedMesh::m_pAnimationEffect, nullptr);
    EXPECT_NE(Log().find("CAnimatedMesh::Shader"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Unable to create the skinned-mesh effect: Shaders/SkinnedMesh.fx: line 15: "),
              std::string::npos)
        << Log();
}

TEST_F(AnimatedMeshDrawTest, APaletteEntryWithoutABoneIsLeftAlone)
{
    D3DXMATRIX offsets[2];
    D3DXMatrixTranslation(&offsets[0], 1.0f, 0.0f, 0.0f);
    D3DXMatrixTranslation(&offsets[1], 0.0f, 2.0f, 0.0f);
    D3DXMATRIX poses[2];
    D3DXMatrixScaling(&poses[0], 2.0f, 2.0f, 2.0f);
    D3DXMatrixTranslation(&poses[1], 0.0f, 0.0f, 3.0f);
    D3DXMATRIX* pPoses[2] = {&poses[0], &poses[1]};
    MeshContainer container = {};
    container.u32NumPaletteEntries = 3;
    container.m_pBoneOffsetMatrices = offsets;
    container.m_ppBoneMatrixPtrs = pPoses;
    DWORD boneIds[3] = {1, UINT_MAX, 0};
    D3DXBONECOMBINATION combination = {};
    combination.BoneId = boneIds;
    D3DXMATRIX view;
    D3DXMatrixTranslation(&view, 0.0f, 0.0f, 10.0f);

    D3DXMATRIX palette[3];
    D3DXMatrixScaling(&palette[1], 7.0f, 7.0f, 7.0f); // must survive
    CAnimatedMesh::ComputePalette(&container, combination, view, palette);
    // Entry 0, bone 1: up 2, forward 3, then the view's 10.
    EXPECT_FLOAT_EQ(palette[0]._42, 2.0f);
    EXPECT_FLOAT_EQ(palette[0]._43, 13.0f);
    EXPECT_FLOAT_EQ(palette[1]._11, 7.0f);
    // Entry 2, bone 0: right 1, doubled, then the view.
    EXPECT_FLOAT_EQ(palette[2]._11, 2.0f);
    EXPECT_FLOAT_EQ(palette[2]._41, 2.0f);
    EXPECT_FLOAT_EQ(palette[2]._43, 10.0f);
}

TEST_F(AnimatedMeshDrawTest, CelShadingPaintsTheLightInTheRampsBands)
{
    ASSERT_TRUE(g_CelShader.Restore());
    g_CelShader.Enable();
    LoadScript<CAnimatedMesh>("AnimatedMesh card { asset_type game src panel.x cel_shading True }\n");
    CAnimatedMesh* pCard = Find<CAnimatedMesh>("card");
    // The right half's own colour is bluish; only the left half is looked at.
    struct Case
    {
        float m_fFacing; // cosine of the light's angle to the surface
        u32 m_u32Grey;   // the band it falls in
    };
    const Case cases[] = {{0.1f, 90}, {0.375f, 150}, {0.625f, 210}, {0.9f, 255}};
    // The left half is white for this test: its own colour times the light.
    pCard->m_pRootFrame->pMeshContainer->pMaterials[0].MatD3D.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    Clear();
    for (u32 i = 0; i < 4; ++i)
    {
        const float fFacing = cases[i].m_fFacing;
        m_Level.m_Lights[0].Direction = {std::sqrt(1.0f - fFacing * fFacing), 0.0f, fFacing};
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, 50.0f + 100.0f * static_cast<float>(i), 200.0f, 0.0f);
        pCard->SetWorldMatrix(&world);
        pCard->Draw();
    }
    SaveScreenshot("cel-bands");
    for (u32 i = 0; i < 4; ++i)
    {
        const u32 u32Grey = cases[i].m_u32Grey;
        EXPECT_TRUE(Near(Pixel(60 + 100 * i, 220), u32Grey, u32Grey, u32Grey)) << i << std::hex << " "
                                                                               << Pixel(60 + 100 * i, 220);
    }
    // The base colour lifts every band; the sum stops at full light.
    m_Level.m_CelShadeBaseColor = D3DXVECTOR4(0.2f, 0.2f, 0.2f, 1.0f);
    m_Level.m_Lights[0].Direction = {std::sqrt(1.0f - 0.01f), 0.0f, 0.1f};
    Clear();
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 50.0f, 200.0f, 0.0f);
    pCard->SetWorldMatrix(&world);
    pCard->Draw();
    EXPECT_TRUE(Near(Pixel(60, 220), 141, 141, 141)) << std::hex << Pixel(60, 220);
}

TEST_F(AnimatedMeshDrawTest, WithoutTheCelEffectOrThreeLightsCelMeshesDrawFixedFunction)
{
    LoadScript<CAnimatedMesh>("AnimatedMesh card { asset_type game src panel.x cel_shading True }\n");
    CAnimatedMesh* pCard = Find<CAnimatedMesh>("card");
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 100.0f, 100.0f, 0.0f);
    pCard->SetWorldMatrix(&world);
    // The fixed-function pipeline lights the right half's own blue.
    pCard->Draw();
    EXPECT_TRUE(Near(Pixel(130, 120), 51, 51, 204)) << std::hex << Pixel(130, 120);
    ASSERT_TRUE(g_CelShader.Restore());
    g_CelShader.Enable();
    m_Level.m_Lights.resize(2);
    Clear();
    pCard->Draw();
    EXPECT_TRUE(Near(Pixel(130, 120), 51, 51, 204)) << std::hex << Pixel(130, 120);
}

TEST_F(AnimatedMeshDrawTest, FixedFunctionDrawsTexturesAndMaterialsWithAlphaTintAndTextureSets)
{
    LoadScript<CAnimatedMesh>("AnimatedMesh card { asset_type game src panel.x texture_set 1 white }\n");
    CAnimatedMesh* pCard = Find<CAnimatedMesh>("card");
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 100.0f, 100.0f, 0.0f);
    pCard->SetWorldMatrix(&world);
    const D3DMATERIAL9 own = pCard->m_pRootFrame->pMeshContainer->pMaterials[1].MatD3D;
    const auto Draw = [&](float fAlpha, D3DXCOLOR tint, s32 s32Set) {
        pCard->SetAlpha(fAlpha);
        pCard->SetTint(&tint);
        pCard->SetTextureSet(s32Set);
        Clear();
        pCard->Draw();
    };
    const D3DXCOLOR none(0.0f, 0.0f, 0.0f, 1.0f);

    // Lit straight on: the material's colour, times the grey texture on the
    // left.
    Draw(1.0f, none, -1);
    EXPECT_TRUE(Near(Pixel(110, 120), 102, 26, 26)) << std::hex << Pixel(110, 120);
    EXPECT_TRUE(Near(Pixel(130, 120), 51, 51, 204)) << std::hex << Pixel(130, 120);
    D3DMATERIAL9 set;
    Device()->GetMaterial(&set);
    EXPECT_EQ(std::memcmp(&set, &own, sizeof(set)), 0) << "alpha 1 and no tint leave the material as it is";

    // A set of one texture for two materials: the second draws untextured.
    Draw(1.0f, none, 0);
    EXPECT_TRUE(Near(Pixel(110, 120), 204, 51, 51)) << std::hex << Pixel(110, 120);
    EXPECT_TRUE(Near(Pixel(130, 120), 51, 51, 204)) << std::hex << Pixel(130, 120);
    // A set beyond the sets: the mesh's own textures.
    Draw(1.0f, none, 3);
    EXPECT_TRUE(Near(Pixel(110, 120), 102, 26, 26)) << std::hex << Pixel(110, 120);

    // Tint (0.5, 0, 0): red added to the diffuse colour, clamped at 1.
    Draw(1.0f, D3DXCOLOR(0.5f, 0.0f, 0.0f, 1.0f), -1);
    EXPECT_TRUE(Near(Pixel(110, 120), 128, 26, 26)) << std::hex << Pixel(110, 120);
    Device()->GetMaterial(&set);
    EXPECT_FLOAT_EQ(set.Diffuse.r, 0.7f);
    EXPECT_FLOAT_EQ(set.Diffuse.b, 0.8f);

    // Alpha 0.25: every colour's alpha drops by 0.75, clamped at 0.
    Draw(0.25f, none, -1);
    Device()->GetMaterial(&set);
    EXPECT_FLOAT_EQ(set.Diffuse.a, 0.25f);
    EXPECT_FLOAT_EQ(set.Ambient.a, std::max(own.Ambient.a - 0.75f, 0.0f));
    EXPECT_FLOAT_EQ(set.Specular.a, std::max(own.Specular.a - 0.75f, 0.0f));
    EXPECT_FLOAT_EQ(set.Emissive.a, std::max(own.Emissive.a - 0.75f, 0.0f));
    EXPECT_FLOAT_EQ(set.Diffuse.b, own.Diffuse.b);
}

TEST_F(AnimatedMeshDrawTest, TheCelShaderIsMadeOnceAndAFrameWithoutItsRampEnds)
{
    ASSERT_TRUE(g_CelShader.Restore());
    ID3DXEffect* pFirst = g_CelShader.m_pEffect;
    EXPECT_FALSE(g_CelShader.Restore());
    EXPECT_EQ(g_CelShader.m_pEffect, pFirst);
    g_CelShader.Enable();
    EXPECT_EQ(g_CelShader.m_pLookup, Find<CTexture>("painter-lookup"));

    // The ramp deleted, as a release by lifetime class deletes it.
    constexpr u32 RAMP_ONLY = 0x80;
    Find<CTexture>("painter-lookup")->m_eAssetType = RAMP_ONLY;
    g_AssetRegistry.ReleaseAssets(RAMP_ONLY);
    EXPECT_EXIT(g_CelShader.Enable(), testing::ExitedWithCode(255),
                "Unable to find asset \"painter-lookup\"");
}

// The ramp is searched for by name only after the registry changed: a frame
// that finds it as it was does no search, and a ramp loaded later, which a
// search finds first, is painted with from the next frame on.
TEST_F(AnimatedMeshDrawTest, TheCelShaderLooksItsRampUpAgainOnlyAfterTheRegistryChanged)
{
    g_CelShader.Enable();
    CTexture* pFirst = Find<CTexture>("painter-lookup");
    ASSERT_EQ(g_CelShader.m_pLookup, pFirst);

    // Nothing added or deleted: no search, which would no longer find it.
    pFirst->m_Name = "renamed";
    g_CelShader.Enable();
    EXPECT_EQ(g_CelShader.m_pLookup, pFirst);
    pFirst->m_Name = "painter-lookup";

    LoadScript<CTexture>("Texture painter-lookup { asset_type game ImageFilename white.png }\n");
    CTexture* pSecond = Find<CTexture>("painter-lookup");
    ASSERT_NE(pSecond, pFirst);
    g_CelShader.Enable();
    EXPECT_EQ(g_CelShader.m_pLookup, pSecond);
}
} // namespace

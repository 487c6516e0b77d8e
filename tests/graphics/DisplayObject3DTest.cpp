// 3D display objects: their block, transforms, world polygons, what they hand
// their mesh, their animation controller and frame swaps, and copies.

#include "graphics/DisplayObject3D.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/MathHelpers.h"
#include "core/Timer.h"
#include "graphics/GBoxMesh.h"
#include "support/FakeTicks.h"
#include "support/ScriptAssets.h"
#include "support/TempDir.h"
#include "support/TestAnimationController.h"
#include "support/TestMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// Fixture: starts the timer, registers two box meshes, figure and step, and a test mesh whose
// controller holds three sets lasting 2, 0.75 and 1.5 seconds; TearDown checks that no display
// object kept a controller reference.
class DisplayObject3DTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Started while the fake ticks read 0, so m_Ticks.Set(ms) moves the clock in milliseconds:
        // 1000 reads as 1.0 s.
        ASSERT_TRUE(g_Timer.Init());
        for (const char* name : {"figure", "step"})
        {
            CGBoxMesh* pMesh = new CGBoxMesh;
            pMesh->m_Name = name;
            g_AssetRegistry.AddAsset(pMesh);
        }
        // Set 1's 0.75 s is the period that PlayAnimationOnce schedules its fades around.
        m_pController = new CTestAnimationController({2.0, 0.75, 1.5});
        m_pMesh = new CTestMesh;
        m_pMesh->m_Name = "test";
        m_pMesh->m_pController = m_pController;
        // The mesh gets its own reference on top of the one the test keeps in m_pController.
        m_pController->AddRef();
        g_AssetRegistry.AddAsset(m_pMesh);
    }

    void TearDown() override
    {
        // Clearing first drops the references held by the mesh and every display object; only then
        // can the test's own Release be expected to reach zero.
        g_AssetRegistry.Clear();
        EXPECT_EQ(m_pController->Release(), 0u) << "a display object kept a controller reference";
        g_Timer.Release();
        g_Timer.Clear();
    }

    // Writes the script into the temporary folder as objects.qs and loads its blocks as
    // CDisplayObject3D assets.
    void Load(const std::string& script) { LoadScript<CDisplayObject3D>(m_Dir, "objects.qs", script); }

    static CDisplayObject3D* Find(const char* name)
    {
        CDisplayObject3D* pObject = nullptr;
        FindAsset<CDisplayObject3D>(g_AssetRegistry, name, pObject, true);
        return pObject;
    }

    static CGBoxMesh* Mesh(const char* name)
    {
        CGBoxMesh* pMesh = nullptr;
        FindAsset<CGBoxMesh>(g_AssetRegistry, name, pMesh, true);
        return pMesh;
    }

    // A display object of the test mesh, set up, with its controller.
    CDisplayObject3D* Animated()
    {
        // Registered before Setup so that the registry's Clear deletes it; Setup is where it takes
        // the mesh's controller and resets it.
        CDisplayObject3D* pObject = new CDisplayObject3D;
        g_AssetRegistry.AddAsset(pObject);
        pObject->m_pMesh = m_pMesh;
        pObject->Setup();
        return pObject;
    }

    // Checks one row to within 1e-5, enough for quarter turns built from rounded sines and
    // cosines.
    static void ExpectRow(const D3DXMATRIX& m, int row, float a, float b, float c, float d)
    {
        EXPECT_NEAR(m.m[row][0], a, 1e-5f) << "row " << row;
        EXPECT_NEAR(m.m[row][1], b, 1e-5f) << "row " << row;
        EXPECT_NEAR(m.m[row][2], c, 1e-5f) << "row " << row;
        EXPECT_NEAR(m.m[row][3], d, 1e-5f) << "row " << row;
    }

    // Fake tick source starting at 0; tests move the clock only through Set.
    CFakeTicks m_Ticks{0};
    CTempDir m_Dir;
    CTestAnimationController* m_pController = nullptr; // the test's reference
    CTestMesh* m_pMesh = nullptr;
};

TEST_F(DisplayObject3DTest, BlocksSetTheMeshTransformAndLooks)
{
    Load("DisplayObject3D big { asset_type game GBoxMesh figure pos 10 0 0 scale 2 alpha 0.5 texture_set 3 }\n"
         "displayobject3d plain { ASSET_TYPE level gboxmesh FIGURE texture_set default }");
    CDisplayObject3D* pBig = Find("big");
    EXPECT_TRUE(pBig->m_bInit);
    EXPECT_TRUE(pBig->m_bReady);
    EXPECT_EQ(pBig->m_pMesh, Mesh("figure"));
    EXPECT_EQ(pBig->m_eAssetType, ASSET_TYPE_GAME);
    EXPECT_EQ(pBig->m_fAlpha, 0.5f);
    EXPECT_EQ(pBig->m_s32TextureSet, 3);
    // Twice as large and still at x = 10: the translation is not scaled.
    ExpectRow(pBig->m_WorldMtx, 0, 2, 0, 0, 0);
    ExpectRow(pBig->m_WorldMtx, 1, 0, 2, 0, 0);
    ExpectRow(pBig->m_WorldMtx, 2, 0, 0, 2, 0);
    ExpectRow(pBig->m_WorldMtx, 3, 10, 0, 0, 1);
    EXPECT_TRUE(pBig->m_WorldPolygons.empty());

    CDisplayObject3D* pPlain = Find("plain");
    // The second block writes its keywords, type and mesh name in other cases and still matches;
    // texture_set default reads as -1, and the fields it leaves out keep the defaults checked
    // below.
    EXPECT_EQ(pPlain->m_eAssetType, ASSET_TYPE_LEVEL);
    EXPECT_EQ(pPlain->m_s32TextureSet, -1);
    EXPECT_EQ(pPlain->m_fScale, 1.0f);
    EXPECT_EQ(pPlain->m_fAlpha, 1.0f);
    EXPECT_EQ(pPlain->m_Tint, TINT_NONE);
    EXPECT_EQ(pPlain->m_WorldMtx, MATRIX_IDENTITY);
    EXPECT_EQ(pPlain->m_Direction, D3DXVECTOR3(1, 0, 0));
    EXPECT_FALSE(pPlain->IsFlipped());
}

TEST_F(DisplayObject3DTest, TintsAreNamedOrGivenAsColoursThatKeepTheAlpha)
{
    struct Case
    {
        const char* words;
        D3DXCOLOR tint;
    };
    // Named tints are unit colours, black is -1 in each channel and none is zero; three numbers
    // give red, green and blue while alpha stays 1.
    const Case cases[] = {
        {"red", {1, 0, 0, 1}},    {"blue", {0, 0, 1, 1}},      {"green", {0, 1, 0, 1}},
        {"WHITE", {1, 1, 1, 1}},  {"black", {-1, -1, -1, 1}}, {"none", {0, 0, 0, 1}},
        {"0.5 0 0", {0.5f, 0, 0, 1}},
    };
    std::string script;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // One object per case, t0 to t6, so a single Load covers them all.
        script += "DisplayObject3D t" + std::to_string(i) + " { asset_type game GBoxMesh figure tint " + cases[i].words +
                  " }\n";
    }
    Load(script);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(Find(("t" + std::to_string(i)).c_str())->m_Tint, cases[i].tint) << cases[i].words;
    }
}

TEST_F(DisplayObject3DTest, BadBlocksEndTheProgram)
{
    // No mesh, no asset type, and a mesh name that is not registered: each must end a child
    // process with code 255 and the given message.
    EXPECT_EXIT(Load("DisplayObject3D lonely { asset_type game pos 1 2 3 }"), testing::ExitedWithCode(255),
                "CDisplayObject3D::VerifyParsedData - \"lonely\" was not assigned a mesh");
    EXPECT_EXIT(Load("DisplayObject3D timeless { GBoxMesh figure }"), testing::ExitedWithCode(255),
                "Asset timeless was not assigned an asset type");
    EXPECT_EXIT(Load("DisplayObject3D lost { asset_type game GBoxMesh nowhere }"), testing::ExitedWithCode(255),
                "Unable to find asset \"nowhere\" of type <class CGBoxMesh>");
}

TEST_F(DisplayObject3DTest, TheBaseOrientationTurnsTheMeshBeforeTheOrientation)
{
    // Base: a quarter turn about x; orientation: a quarter turn about y. Either
    // order in the block gives the same rotation.
    Load("DisplayObject3D a { asset_type game GBoxMesh figure orientation 1.5707964 0 1 0 "
         "base_orientation -1.5707964 1 0 0 }\n"
         "DisplayObject3D b { asset_type game GBoxMesh figure base_orientation -1.5707964 1 0 0 "
         "orientation 1.5707964 0 1 0 }");
    const D3DXMATRIX& a = Find("a")->m_RotationMtx;
    const D3DXMATRIX& b = Find("b")->m_RotationMtx;
    for (int row = 0; row < 4; ++row)
    {
        // Row by row, a must match b, so the order of the two keywords in the block makes no
        // difference.
        ExpectRow(a, row, b.m[row][0], b.m[row][1], b.m[row][2], b.m[row][3]);
    }
    // The mesh's depth axis x turns to -z, its rows' axis y to -x and its
    // columns' axis z to +y: the figure faces a viewer looking along +z.
    ExpectRow(a, 0, 0, 0, -1, 0);
    ExpectRow(a, 1, -1, 0, 0, 0);
    ExpectRow(a, 2, 0, 1, 0, 0);
}

TEST_F(DisplayObject3DTest, TransformCallsRebuildTheWorldMatrix)
{
    CDisplayObject3D object;
    object.m_pMesh = Mesh("figure");
    object.SetScale(3.0f);
    // SetScale alone leaves the world matrix as it was; the scale of 3 shows only once SetPosition
    // rebuilds the matrix.
    EXPECT_EQ(object.m_WorldMtx, MATRIX_IDENTITY);
    object.SetPosition(D3DXVECTOR3(1, 2, 3));
    object.Translate(D3DXVECTOR3(10, 0, 0));
    ExpectRow(object.m_WorldMtx, 0, 3, 0, 0, 0);
    // Translate adds to the position, (1, 2, 3) + (10, 0, 0) = (11, 2, 3), and the translation is
    // not scaled.
    ExpectRow(object.m_WorldMtx, 3, 11, 2, 3, 1);

    // Facing d with up u: rows normalise(u x d), d x r and d itself; d is
    // taken as given, not normalised.
    object.SetScale(1.0f);
    object.SetOrientation(D3DXVECTOR3(0, 0, 2), D3DXVECTOR3(0, 1, 0));
    EXPECT_EQ(object.m_Direction, D3DXVECTOR3(0, 0, 2));
    // With d = (0, 0, 2) and u = (0, 1, 0): u x d = (2, 0, 0), normalised to (1, 0, 0); d x r =
    // (0, 2, 0); the third row is d itself, so the last two rows keep d's length of 2.
    ExpectRow(object.m_RotationMtx, 0, 1, 0, 0, 0);
    ExpectRow(object.m_RotationMtx, 1, 0, 2, 0, 0);
    ExpectRow(object.m_RotationMtx, 2, 0, 0, 2, 0);
    ExpectRow(object.m_RotationMtx, 3, 0, 0, 0, 1);

    // RotateAxis turns after what is there: a quarter turn about z sends x to y.
    object.SetOrientation(D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0));
    object.RotateAxis(1.5707964f, D3DXVECTOR3(0, 0, 1));
    // The first row turns from (1, 0, 0) to (0, 1, 0), while the translation (11, 2, 3) stays in
    // the bottom row.
    ExpectRow(object.m_WorldMtx, 0, 0, 1, 0, 0);
    ExpectRow(object.m_WorldMtx, 3, 11, 2, 3, 1);
}

TEST_F(DisplayObject3DTest, SetupAppendsTheMeshPolygonsInWorldSpace)
{
    Polygon polygon;
    polygon.m_Vertices[0] = D3DXVECTOR3(0, 0, 0);
    polygon.m_Vertices[1] = D3DXVECTOR3(0, 1, 0);
    polygon.m_Vertices[2] = D3DXVECTOR3(1, 0, 0);
    polygon.m_Normal = D3DXVECTOR3(0, 1, 0); // wrong on purpose: the object computes its own
    m_pMesh->m_Polygons.push_back(polygon);
    Load("DisplayObject3D floor { asset_type game GBoxMesh figure scale 2 pos 1 2 3 }");
    CDisplayObject3D* pObject = Find("floor");
    // The figure box mesh has no polygons, so nothing is placed until the test mesh is swapped in.
    EXPECT_TRUE(pObject->m_WorldPolygons.empty());

    pObject->m_pMesh = m_pMesh;
    // Each Setup call appends the mesh's polygons once more.
    pObject->Setup();
    pObject->Setup();
    // Appended, not replaced.
    ASSERT_EQ(pObject->m_WorldPolygons.size(), 2u);
    // Scale 2, then the position (1, 2, 3): (0, 1, 0) lands on (1, 4, 3) and (1, 0, 0) on (3, 2,
    // 3); with edges (0, 2, 0) and (2, 0, 0) the cross product is (0, 0, -4).
    const Polygon& world = pObject->m_WorldPolygons[1];
    EXPECT_EQ(world.m_Vertices[0], D3DXVECTOR3(1, 2, 3));
    EXPECT_EQ(world.m_Vertices[1], D3DXVECTOR3(1, 4, 3));
    EXPECT_EQ(world.m_Vertices[2], D3DXVECTOR3(3, 2, 3));
    // (c1 - c0) x (c2 - c0), normalised.
    EXPECT_EQ(world.m_Normal, D3DXVECTOR3(0, 0, -1));
}

// Pools hold many copies of one template: they read its polygons rather
// than each holding a list of its own, until one of them places its own.
TEST_F(DisplayObject3DTest, CopiesShareTheWorldPolygonsUntilOneChangesItsOwn)
{
    Polygon polygon;
    polygon.m_Vertices[0] = D3DXVECTOR3(0, 0, 0);
    polygon.m_Vertices[1] = D3DXVECTOR3(0, 1, 0);
    polygon.m_Vertices[2] = D3DXVECTOR3(1, 0, 0);
    m_pMesh->m_Polygons.push_back(polygon);
    Load("DisplayObject3D shot { asset_type game GBoxMesh figure pos 1 2 3 }");
    CDisplayObject3D* pTemplate = Find("shot");
    pTemplate->m_pMesh = m_pMesh;
    pTemplate->Setup();

    // Both ways of copying are checked, the copy constructor and assignment.
    CDisplayObject3D placed(*pTemplate);
    CDisplayObject3D waiting;
    waiting = *pTemplate;
    EXPECT_TRUE(placed.m_WorldPolygons.SharesWith(pTemplate->m_WorldPolygons));
    EXPECT_TRUE(waiting.m_WorldPolygons.SharesWith(pTemplate->m_WorldPolygons));

    placed.SetPosition(D3DXVECTOR3(10, 0, 0));
    // Setup on a copy appends to a list of its own, two polygons with the new one at (10, 0, 0),
    // while the template and waiting go on sharing the one at (1, 2, 3).
    placed.Setup();
    ASSERT_EQ(placed.m_WorldPolygons.size(), 2u);
    EXPECT_EQ(placed.m_WorldPolygons[1].m_Vertices[0], D3DXVECTOR3(10, 0, 0));
    ASSERT_EQ(pTemplate->m_WorldPolygons.size(), 1u);
    EXPECT_EQ(pTemplate->m_WorldPolygons[0].m_Vertices[0], D3DXVECTOR3(1, 2, 3));
    EXPECT_TRUE(waiting.m_WorldPolygons.SharesWith(pTemplate->m_WorldPolygons));

    // The last copy to let go frees the list.
    pTemplate->Release();
    // The template's own view empties, yet waiting still holds the polygon: the list lives on
    // while any copy refers to it.
    EXPECT_TRUE(pTemplate->m_WorldPolygons.empty());
    ASSERT_EQ(waiting.m_WorldPolygons.size(), 1u);
    EXPECT_EQ(waiting.m_WorldPolygons[0].m_Vertices[0], D3DXVECTOR3(1, 2, 3));
}

TEST_F(DisplayObject3DTest, DrawHandsTheObjectsStateToItsMesh)
{
    Load("DisplayObject3D look { asset_type game GBoxMesh figure pos 4 5 6 alpha 0.25 tint blue texture_set 2 }");
    CDisplayObject3D* pObject = Find("look");
    // Swapped in after loading, so Draw reaches the test mesh, which records the world matrix,
    // alpha, tint and texture set it is handed.
    pObject->m_pMesh = m_pMesh;
    EXPECT_TRUE(pObject->Draw());
    EXPECT_EQ(m_pMesh->m_u32Draws, 1u);
    EXPECT_EQ(m_pMesh->m_WorldMatrix, pObject->m_WorldMtx);
    EXPECT_EQ(m_pMesh->m_fAlpha, 0.25f);
    EXPECT_EQ(m_pMesh->m_Tint, TINT_BLUE);
    EXPECT_EQ(m_pMesh->m_s32TextureSet, 2);
}

TEST_F(DisplayObject3DTest, AnimationStepsByTheClockSwapFramesAndAdvanceTheController)
{
    // Set up at 1 s on the clock, which becomes m_dSetupTime.
    m_Ticks.Set(1000);
    Load("DisplayObject3D walker { asset_type game GBoxMesh figure\n"
         "  BaseMeshAnimController anim_set gbox step duration 0.5 gbox figure duration 0.5\n"
         "  pos 0 0 0 }");
    // Two frames of 0.5 s each, step and then figure.
    CDisplayObject3D* pWalker = Find("walker");
    EXPECT_EQ(pWalker->m_dSetupTime, 1.0);
    EXPECT_TRUE(pWalker->m_FrameAnim.m_bActive);
    m_Ticks.Set(1250);
    pWalker->UpdateAnimation();
    // The frames were timed from 0: 1.25 s is in the third half second.
    EXPECT_EQ(pWalker->m_pMesh, Mesh("step"));
    // m_dDelta is the clock time since the last update, 1.25 - 1.0 = 0.25.
    EXPECT_DOUBLE_EQ(pWalker->m_dDelta, 0.25);
    m_Ticks.Set(1750);
    // Speed 2 doubles the step: 0.5 s of clock gives a delta of 1.0, and the animation time goes
    // from 0.25 to 1.25.
    pWalker->m_dSpeed = 2.0;
    pWalker->UpdateAnimation();
    EXPECT_EQ(pWalker->m_pMesh, Mesh("figure"));
    EXPECT_DOUBLE_EQ(pWalker->m_dDelta, 1.0);
    EXPECT_DOUBLE_EQ(pWalker->m_dAnimTime, 1.25);

    CDisplayObject3D* pAnimated = Animated();
    EXPECT_EQ(pAnimated->m_pAnimController, m_pController);
    EXPECT_EQ(m_pController->m_u32Resets, 1u);
    // The controlled object was set up at 1.75 s, so by 2 s its controller has advanced 0.25.
    m_Ticks.Set(2000);
    pAnimated->UpdateAnimation();
    EXPECT_DOUBLE_EQ(m_pController->m_dTime, 0.25);
}

TEST_F(DisplayObject3DTest, SetAnimationCrossFadesBetweenTheTwoTracks)
{
    CDisplayObject3D* pObject = Animated();
    // The time the new track's events start from.
    pObject->m_dAnimTime = 10.0;
    pObject->SetAnimation(2, 0.5f);
    EXPECT_EQ(pObject->m_u32AnimSet, 2u);
    EXPECT_EQ(pObject->m_u32Track, 1u);
    const CTestTrack& old = m_pController->m_Tracks[0];
    const CTestTrack& fresh = m_pController->m_Tracks[1];
    EXPECT_EQ(fresh.m_pSet, m_pController->m_Sets[2]);
    EXPECT_TRUE(fresh.m_bEnabled);
    EXPECT_EQ(fresh.m_dPosition, 0.0);
    // Each event reads as key, value, start and length: set 2 goes onto track 1, playing from 0,
    // with speed and weight ramping to 1 over 0.5 s from time 10.
    EXPECT_EQ(fresh.m_Events, (std::vector<CTestTrackEvent>{{"speed", 1, 10, 0.5}, {"weight", 1, 10, 0.5}}));
    // The old track is held at full speed and weight, fades out and stops.
    EXPECT_EQ(old.m_Events, (std::vector<CTestTrackEvent>{{"enable", 0, 10.5, 0},
                                                          {"speed", 1, 10, 0},
                                                          {"weight", 1, 10, 0},
                                                          {"speed", 0, 10, 0.5},
                                                          {"weight", 0, 10, 0.5}}));
    EXPECT_TRUE(m_pController->m_bAllEased);

    // The set that plays already, also with another fade, and a set the
    // controller does not have: nothing happens.
    pObject->SetAnimation(2, 0.1f);
    pObject->SetAnimation(3, 0.1f);
    EXPECT_EQ(pObject->m_u32Track, 1u);
    EXPECT_EQ(m_pController->m_Tracks[1].m_Events.size(), 2u);

    // Back to set 0: it goes onto track 0, and track 1, now the old one, gets the five fade-out
    // events.
    pObject->SetAnimation(0, 0.25f);
    EXPECT_EQ(pObject->m_u32Track, 0u);
    EXPECT_EQ(m_pController->m_Tracks[0].m_pSet, m_pController->m_Sets[0]);
    EXPECT_EQ(m_pController->m_Tracks[1].m_Events.size(), 5u);
}

TEST_F(DisplayObject3DTest, PlayAnimationOnceLaysASetOverTheCurrentOneForItsPeriod)
{
    CDisplayObject3D* pObject = Animated();
    pObject->m_dAnimTime = 4.0;
    // Set 1 lasts 0.75 s; the set that plays (0) may be played once too.
    pObject->PlayAnimationOnce(1, 0.25f);
    // The current set stays on track 0; track 1 plays set 1 from 0, ending at 4.0 + 0.75 = 4.75,
    // where both fades start, 0.25 long, and the once track is switched off at 5.0; track 0 drops
    // to weight 0.2 meanwhile.
    EXPECT_EQ(pObject->m_u32Track, 0u);
    EXPECT_EQ(pObject->m_u32AnimSet, 0u);
    const CTestTrack& current = m_pController->m_Tracks[0];
    const CTestTrack& once = m_pController->m_Tracks[1];
    EXPECT_EQ(once.m_pSet, m_pController->m_Sets[1]);
    EXPECT_TRUE(once.m_bEnabled);
    EXPECT_EQ(once.m_dPosition, 0.0);
    EXPECT_EQ(current.m_Events, (std::vector<CTestTrackEvent>{{"weight", 0.2f, 4, 0}, {"speed", 1, 4, 0}, {"weight", 1, 4.75, 0.25}}));
    EXPECT_EQ(once.m_Events, (std::vector<CTestTrackEvent>{{"speed", 1, 4, 0},
                                                           {"weight", 1, 4, 0},
                                                           {"speed", 0, 4.75, 0.25},
                                                           {"weight", 0, 4.75, 0.25},
                                                           {"enable", 0, 5.0, 0}}));
    // Set 3 does not exist, so track 1 keeps set 1.
    pObject->PlayAnimationOnce(3, 0.25f);
    EXPECT_EQ(m_pController->m_Tracks[1].m_pSet, m_pController->m_Sets[1]);
}

TEST_F(DisplayObject3DTest, CopiesShareTheControllerAndEverythingElseIsCopied)
{
    CDisplayObject3D* pSource = Animated();
    pSource->m_Name = "source";
    pSource->m_eAssetType = ASSET_TYPE_LEVEL;
    pSource->m_bInit = pSource->m_bReady = true;
    pSource->SetPosition(D3DXVECTOR3(5, 6, 7));
    pSource->m_WorldPolygons.resize(2);
    GBoxAnimSet set;
    set.m_Frames.push_back(GBoxAnimFrame{Mesh("step"), 0.5f});
    pSource->m_FrameAnim.m_AnimSets.push_back(set);
    // Counts the mesh's, the test's and the source object's references.
    const ULONG u32Before = m_pController->References();
    {
        CDisplayObject3D copy(*pSource);
        CDisplayObject3D assigned;
        assigned = copy;
        // Each copy takes a reference of its own to the shared controller.
        EXPECT_EQ(m_pController->References(), u32Before + 2);
        for (const CDisplayObject3D* pCopy : {&copy, &assigned})
        {
            EXPECT_EQ(pCopy->m_pAnimController, m_pController);
            EXPECT_EQ(pCopy->m_Name, "source");
            EXPECT_EQ(pCopy->m_eAssetType, ASSET_TYPE_LEVEL);
            EXPECT_TRUE(pCopy->m_bInit);
            EXPECT_EQ(pCopy->m_WorldMtx, pSource->m_WorldMtx);
            EXPECT_EQ(pCopy->m_WorldPolygons.size(), 2u);
            EXPECT_EQ(pCopy->m_FrameAnim.m_AnimSets.size(), 1u);
            EXPECT_EQ(pCopy->m_pMesh, m_pMesh);
        }
        // Switching through one switches all; both updating in one frame
        // advance the shared controller twice.
        copy.SetAnimation(1, 0.0f);
        EXPECT_EQ(m_pController->m_Tracks[1].m_pSet, m_pController->m_Sets[1]);
        // All three last updated at 0 s, so at 0.5 s two updates each add 0.5 to the shared
        // controller, 1.0 in all.
        m_Ticks.Set(500);
        pSource->UpdateAnimation();
        copy.UpdateAnimation();
        EXPECT_DOUBLE_EQ(m_pController->m_dTime, 1.0);
        const CDisplayObject3D& alias = assigned;
        // Assigning an object to itself neither adds nor drops a reference.
        assigned = alias;
        EXPECT_EQ(m_pController->References(), u32Before + 2);
    }
    // Leaving the scope destroys both copies, each releasing its reference.
    EXPECT_EQ(m_pController->References(), u32Before);
}

TEST_F(DisplayObject3DTest, TheControllerIsLetGoAndTakenAgainAroundADeviceReset)
{
    CDisplayObject3D* pObject = Animated();
    const ULONG u32Held = m_pController->References();
    pObject->SetAnimation(1, 0.5f);
    m_Ticks.Set(3000);
    pObject->UpdateAnimation();
    // Letting go drops the object's reference, clears both tracks' events and zeroes its times and
    // track, so a restored controller starts afresh from track 0.
    pObject->ReleaseAnimController();
    EXPECT_EQ(pObject->m_pAnimController, nullptr);
    EXPECT_EQ(m_pController->References(), u32Held - 1);
    EXPECT_TRUE(m_pController->m_Tracks[0].m_Events.empty());
    EXPECT_TRUE(m_pController->m_Tracks[1].m_Events.empty());
    EXPECT_EQ(pObject->m_dLastTime, 0.0);
    EXPECT_EQ(pObject->m_dAnimTime, 0.0);
    EXPECT_EQ(pObject->m_u32Track, 0u);

    m_Ticks.Set(4500);
    // Takes the reference back and restarts the object's clock at the current 4.5 s.
    pObject->RestoreAnimController();
    EXPECT_EQ(pObject->m_pAnimController, m_pController);
    EXPECT_EQ(pObject->m_dLastTime, 4.5);
    EXPECT_EQ(m_pController->References(), u32Held);

    // An object without a controller lets go of nothing and ignores the
    // controller's calls.
    Load("DisplayObject3D still { asset_type game GBoxMesh figure }");
    CDisplayObject3D* pStill = Find("still");
    pStill->ReleaseAnimController();
    pStill->SetAnimation(1, 0.5f);
    pStill->PlayAnimationOnce(1, 0.5f);
    EXPECT_EQ(pStill->m_u32AnimSet, 0u);
    // Release clears m_bInit, so the object reads as not set up again.
    pStill->Release();
    EXPECT_FALSE(pStill->m_bInit);
}
} // namespace

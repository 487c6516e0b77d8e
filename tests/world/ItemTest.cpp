// Items: their block with its fatal checks, the ring each draws around
// itself, and what a touch does to the item itself.

#include "../particles/ParticleFixture.h"
#include "LevelObjectFixture.h"

#include "core/MathHelpers.h"
#include "core/Timer.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/GBoxMesh.h"
#include "support/SavedValue.h"
#include "support/TestMesh.h"
#include "world/Item.h"
#include "world/WorldHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Each test gets a box mesh named "figure" in the registry, a "dust" effect built on the "steady"
// particle system, and the fixture's own test mesh as the ring that items draw, so draws can be
// counted.
class ItemTest : public LevelObjectFixtureOn<ParticleFixture>
{
protected:
    void SetUp() override
    {
        LevelObjectFixtureOn<ParticleFixture>::SetUp();
        ASSERT_TRUE(g_Timer.Init());
        CGBoxMesh* pFigure = new CGBoxMesh;
        pFigure->m_Name = "figure";
        g_AssetRegistry.AddAsset(pFigure);
        LoadSystems({{"steady", "Texture spark ParticleLifetime 1 MaxParticles 20 EmitRate 10"}});
        LoadEffects({{"dust", "ParticleSystem steady"}});
        // TearDown sets this back to null because m_Ring goes with the fixture.
        g_ItemRing = &m_Ring;
    }

    void TearDown() override
    {
        g_ItemRing = nullptr;
        g_Timer.Release();
        g_Timer.Clear();
        LevelObjectFixtureOn<ParticleFixture>::TearDown();
    }

    // Writes the text as the script file and loads it fresh; Release first so nothing from an
    // earlier Read stays in the buffer. The file name shows up in the parse errors that the
    // fatal-check test expects.
    bool Read(const std::string& text, CItem& item)
    {
        m_Folder.WriteFile("Scripts/items.qs", text);
        m_Buffer.Release();
        EXPECT_TRUE(m_Buffer.Load("Scripts/items.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
        return item.Init(m_Buffer);
    }

    CTestMesh m_Ring;
    CDataBuffer m_Buffer;
    // A test puts a fake of its own in the record; the one before comes back
    // after.
    SavedValue<WorldHooks> m_SavedWorldHooks{g_WorldHooks};
};

TEST_F(ItemTest, AnItemReadsItsTypeValueAndTheLevelObjectsWordsAndStaysPut)
{
    struct Case
    {
        const char* word;
        u32 type;
    } cases[] = {{"health", 0}, {"energy", 1}, {"life", 2}, {"points", 3}, {"style", 4}, {"SLASH_UP", 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        CItem item;
        ASSERT_TRUE(Read(std::string("item gem { asset_type level GBoxMesh figure type ") + c.word +
                             " value 2.5 points 50 bounding_sphere True }",
                         item));
        EXPECT_EQ(item.m_u32ItemType, c.type);
        EXPECT_EQ(item.m_f32Value, 2.5f);
        EXPECT_EQ(item.m_u32Points, 50u);
        EXPECT_TRUE(item.m_bBoundingSphere);
        EXPECT_EQ(item.m_eType, LEVEL_OBJECT_ITEM);
        EXPECT_TRUE(item.m_bReady);
        EXPECT_FALSE(item.m_bMovement);
        EXPECT_FALSE(item.m_bGravity);
        EXPECT_FALSE(item.m_bDrag);
        EXPECT_FALSE(item.m_bCheckLevelCollisions);
    }
}

TEST_F(ItemTest, AnItemWithoutAKnownTypeOrAMeshEndsTheProgram)
{
    struct Case
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"item gem { GBoxMesh figure type gold }", "Unknown Item Type.\nFile : Scripts/items.qs\nBuffer: gold"},
        {"item gem { GBoxMesh figure value 5 }", "Item gem was not assigned a type"},
        {"item gem { type life }", "CDisplayObject3D::VerifyParsedData - \"gem\" was not assigned a mesh"},
    };
    for (const Case& c : cases)
    {
        CItem item;
        // Each case must end the program with exit code 255 and print its message; the first
        // message carries the script's file name from Read.
        EXPECT_EXIT(Read(c.text, item), testing::ExitedWithCode(255), c.message) << c.text;
    }
}

TEST_F(ItemTest, TheFirstItemWithoutTheRingEndsTheProgram)
{
    // With the ring cleared, Init must look up "itemring" in the registry, which here holds only
    // "figure" and "course", so the lookup fails and ends the program.
    g_ItemRing = nullptr;
    CAnimatedMesh* pOther = new CAnimatedMesh;
    pOther->m_Name = "course";
    g_AssetRegistry.AddAsset(pOther);
    CItem item;
    EXPECT_EXIT(Read("item gem { asset_type game GBoxMesh figure type life }", item), testing::ExitedWithCode(255),
                "Unable to find asset \"itemring\"");
}

TEST_F(ItemTest, TheRingLiesAroundTheItemAsWideAsItsSphereAndGoesWithIt)
{
    CTestMesh mesh;
    CItem item;
    item.m_pMesh = &mesh;
    item.m_f32BoundRadius = 4.0f;
    item.m_fScale = 2.0f;
    Place(item, 100.0f, 20.0f, false);
    // The centre follows the world matrix a frame behind.
    item.Update();
    item.Update();

    EXPECT_TRUE(item.Draw());
    EXPECT_EQ(mesh.m_u32Draws, 1u);
    ASSERT_EQ(m_Ring.m_u32Draws, 1u);
    D3DXMATRIX scaling;
    // The ring's width is the bound radius times the scale, 4 × 2 = 8, in y and z; x keeps 1.
    D3DXMatrixScaling(&scaling, 1.0f, 8.0f, 8.0f);
    const D3DXMATRIX expected = scaling * item.m_CenterMatrix;
    EXPECT_EQ(m_Ring.m_WorldMatrix, expected);
    EXPECT_EQ(g_ItemRingMatrix, expected);
    // The item's path x of 100 lands at world x PATH_START + 100, and its height of 20 carries
    // over unchanged.
    EXPECT_EQ(m_Ring.m_WorldMatrix._41, PATH_START + 100.0f);
    EXPECT_EQ(m_Ring.m_WorldMatrix._42, 20.0f);

    // A dead item draws neither its mesh nor its ring, and Draw returns false.
    item.m_bDead = 1;
    EXPECT_FALSE(item.Draw());
    EXPECT_EQ(mesh.m_u32Draws, 1u);
    EXPECT_EQ(m_Ring.m_u32Draws, 1u) << "a taken item shows no ring";
}

// The player takes an item once: its "destroy" effect starts where it is,
// its own effects fade, its points go to the player, and it dies. Nothing
// else touches it.
TEST_F(ItemTest, OnlyThePlayersTouchTakesTheItem)
{
    // The hook's lambda captures nothing, so it records the player and the points in these
    // statics.
    static CLevelObject* s_pScored = nullptr;
    static u32 s_u32Points = 0;
    g_WorldHooks.m_pAddPlayerScore = [](CLevelObject& player, u32 u32Points) {
        s_pScored = &player;
        s_u32Points += u32Points;
    };
    CItem item;
    item.m_u32Points = 50;
    item.m_Effects[EVENT_DESTROY] = *Find<CEffect>("dust");
    item.m_Effects[EVENT_AURA] = *Find<CEffect>("dust");
    Place(item, 100.0f, 20.0f, false);
    item.Update();
    // The aura must be playing before any touch, so that the fade after the player's touch starts
    // from a playing effect.
    ASSERT_TRUE(item.m_Effects[EVENT_AURA].m_bPlaying);

    // Every other type, another item included, leaves the item alive and scores nothing.
    for (u32 u32Type : {LEVEL_OBJECT_PLAIN, LEVEL_OBJECT_ENEMY, LEVEL_OBJECT_PROJECTILE, LEVEL_OBJECT_ITEM})
    {
        CLevelObject other;
        other.m_eType = u32Type;
        item.OnCollide(&other);
        EXPECT_FALSE(item.m_bDead) << u32Type;
    }
    EXPECT_EQ(s_u32Points, 0u);

    CLevelObject player;
    player.m_eType = LEVEL_OBJECT_PLAYER;
    item.OnCollide(&player);
    EXPECT_TRUE(item.m_bDead);
    EXPECT_EQ(s_pScored, &player);
    EXPECT_EQ(s_u32Points, 50u);
    EXPECT_TRUE(item.m_Effects[EVENT_DESTROY].m_bPlaying);

    // The same touch reported again gives nothing more.
    item.OnCollide(&player);
    // The player's second touch finds the item already dead, so the total stays at 50.
    EXPECT_EQ(s_u32Points, 50u);
}
} // namespace

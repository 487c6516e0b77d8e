// Level objects: their block, tint and flash, event effects and sounds,
// freezing far away and drawing by where they project, reset and copies.

#include "../particles/ParticleFixture.h"
#include "LevelObjectFixture.h"

#include "core/FatalError.h"
#include "core/MathHelpers.h"
#include "core/Timer.h"
#include "graphics/GBoxMesh.h"
#include "sound/Sound3D.h"
#include "support/TestMesh.h"
#include "world/MovingPlatform.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace
{
class LevelObjectTest : public LevelObjectFixtureOn<ParticleFixture>
{
protected:
    void SetUp() override
    {
        LevelObjectFixtureOn<ParticleFixture>::SetUp();
        ASSERT_TRUE(g_Timer.Init());
        CGBoxMesh* pFigure = new CGBoxMesh;
        pFigure->m_Name = "figure";
        g_AssetRegistry.AddAsset(pFigure);
        m_pMesh = new CTestMesh;
        m_pMesh->m_Name = "test";
        g_AssetRegistry.AddAsset(m_pMesh);
        m_pSound = new CSound3D;
        m_pSound->m_Name = "thud";
        g_AssetRegistry.AddAsset(m_pSound);
        // "steady" runs for ever.
        LoadSystems({{"steady", "Texture spark ParticleLifetime 1 MaxParticles 20 EmitRate 10"}});
        LoadEffects({{"dust", "ParticleSystem steady"}});
    }

    void TearDown() override
    {
        g_pPlayer = nullptr;
        g_Timer.Release();
        g_Timer.Clear();
        LevelObjectFixtureOn<ParticleFixture>::TearDown();
    }

    // The first block of the text, read as the level loader reads a level
    // object's block; the reader is left where the block ended.
    bool Read(const std::string& text, CLevelObject& object)
    {
        m_Folder.WriteFile("objects.qs", text);
        m_Buffer.Release();
        EXPECT_TRUE(m_Buffer.Load("objects.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
        return object.Init(m_Buffer);
    }

    // One frame of the given game time.
    static void Frame(CLevelObject& object, float f32Seconds)
    {
        g_GameDelta = f32Seconds;
        object.Update();
    }

    CTestMesh* m_pMesh = nullptr;
    CSound3D* m_pSound = nullptr;
    CDataBuffer m_Buffer;
};

// Mass 4 gives an inverse mass of 1 / 4 = 0.25, and InitialVelocity sets the current and the
// previous velocity alike. StartingHealth 3 under MaxHealth 5 leaves the object destructible.
TEST_F(LevelObjectTest, TheBlockSetsItsFieldsAndThoseOfThePhysicsAndTheDisplayObject)
{
    CLevelObject object;
    ASSERT_TRUE(Read("LevelObject crate { asset_type level GBoxMesh figure PathPosition 100 20 3 "
                     "StartingHealth 3 MaxHealth 5 Upright False Flipped True Movement False grab_target True "
                     "seekable True check_level_collisions False scale_center False points 250 "
                     "rotation_speeds 0 1.5 0 Mass 4 InitialVelocity 1 2 3 Gravity False DragForce False "
                     "Bounce 0.25 scale 2 }",
                     object));
    EXPECT_EQ(object.m_Name, "crate");
    EXPECT_EQ(object.m_eAssetType, ASSET_TYPE_LEVEL);
    EXPECT_EQ(object.m_PathPos, D3DXVECTOR3(100, 20, 3));
    EXPECT_EQ(object.m_f32Health, 3.0f);
    EXPECT_EQ(object.m_f32MaxHealth, 5.0f);
    EXPECT_FALSE(object.m_bIndestructible);
    EXPECT_FALSE(object.m_bUpright);
    EXPECT_TRUE(object.m_bFlipped && object.IsFlipped());
    EXPECT_FALSE(object.m_bMovement);
    EXPECT_TRUE(object.m_bGrabTarget && object.m_bSeekable);
    EXPECT_FALSE(object.m_bCheckLevelCollisions || object.m_bScaleCenter);
    EXPECT_EQ(object.m_u32Points, 250u);
    EXPECT_EQ(object.m_RotationSpeeds, D3DXVECTOR3(0, 1.5f, 0));
    EXPECT_EQ(object.m_f32Mass, 4.0f);
    EXPECT_EQ(object.m_f32InvMass, 0.25f);
    EXPECT_EQ(object.m_Velocity, D3DXVECTOR3(1, 2, 3));
    EXPECT_EQ(object.m_PrevVelocity, D3DXVECTOR3(1, 2, 3));
    EXPECT_FALSE(object.m_bGravity || object.m_bDrag);
    EXPECT_EQ(object.m_f32Bounce, 0.25f);
    EXPECT_EQ(object.m_fScale, 2.0f);
    EXPECT_TRUE(object.m_bInit && object.m_bReady);
    // Without "bounding_sphere" the sphere is the small default one.
    EXPECT_EQ(object.m_f32BoundRadius, 0.5f);
    // The squared radius is kept beside the radius: 0.5 * 0.5 = 0.25.
    EXPECT_EQ(object.m_f32BoundRadiusSq, 0.25f);
}

// Only a MaxHealth above zero makes an object destructible: no MaxHealth, 0 or -2 all give an
// indestructible object. An explicit "Indestructible True" wins even over a positive MaxHealth.
TEST_F(LevelObjectTest, WithoutAPositiveMaxHealthAnObjectIsIndestructible)
{
    const struct
    {
        const char* keywords;
        bool indestructible;
    } cases[] = {
        {"", true},
        {"MaxHealth 0", true},
        {"MaxHealth -2", true},
        {"MaxHealth 3", false},
        {"MaxHealth 3 Indestructible True", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keywords);
        CLevelObject object;
        ASSERT_TRUE(Read(std::string("LevelObject o { asset_type level GBoxMesh figure ") + c.keywords + " }", object));
        // The flag is compared as != 0, so any non-zero value it holds counts as set.
        EXPECT_EQ(object.m_bIndestructible != 0, c.indestructible);
    }
}

// Each case gives the physics style expected and the token the reader is left on, where an empty
// token means the buffer reached its end. An event name that is no slot ("sparkle") after effect
// or sound ends the block there. So does an unknown keyword such as Wobble, and that word stays
// unread. Blocks without a physics_style come out with style 1.
TEST_F(LevelObjectTest, WordsThatEndTheBlockAreLeftForTheNextReader)
{
    const struct
    {
        const char* text;
        u32 style;
        const char* next; // the token the block ended at
    } cases[] = {
        {"LevelObject o asset_type level GBoxMesh figure physics_style B }", 0, ""},
        {"LevelObject o asset_type level GBoxMesh figure physics_style Flipped True }", 1, ""},
        {"LevelObject o asset_type level GBoxMesh figure effect sparkle dust }", 1, "sparkle"},
        {"LevelObject o asset_type level GBoxMesh figure sound sparkle thud }", 1, "sparkle"},
        {"LevelObject o asset_type level GBoxMesh figure Wobble 3 }", 1, "Wobble"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        CLevelObject object;
        ASSERT_TRUE(Read(c.text, object));
        EXPECT_EQ(object.m_ePhysicsStyle, c.style);
        // m_bEnd is checked first, so a reader that consumed everything yields the empty string
        // rather than a further token.
        EXPECT_EQ(m_Buffer.m_bEnd ? std::string() : m_Buffer.GetToken(), c.next);
    }
    // The word after "physics_style" is read as a keyword of its own.
    CLevelObject object;
    ASSERT_TRUE(Read("LevelObject o asset_type level GBoxMesh figure physics_style Flipped True }", object));
    EXPECT_TRUE(object.m_bFlipped);
}

// An effect keyword takes a slot name, an effect name and an optional attach tag in angle
// brackets, and slot names match in any case ("DAMAGE"). An effect without a tag ("aura") is
// attached at the centre. The destroy slot gets only a sound here, so its effect stays
// uninitialised.
TEST_F(LevelObjectTest, EffectAndSoundKeywordsFillTheNamedSlots)
{
    CLevelObject object;
    ASSERT_TRUE(Read("LevelObject o asset_type level GBoxMesh figure effect move dust <feet> effect aura dust "
                     "effect DAMAGE dust <center> sound destroy thud }",
                     object));
    EXPECT_TRUE(object.m_Effects[EVENT_MOVE].m_bInit);
    EXPECT_EQ(object.m_EffectAttach[EVENT_MOVE], EFFECT_ATTACH_FEET);
    EXPECT_EQ(object.m_Effects[EVENT_MOVE].m_ParticleSystems.size(), 1u);
    EXPECT_TRUE(object.m_Effects[EVENT_AURA].m_bInit);
    EXPECT_EQ(object.m_EffectAttach[EVENT_AURA], EFFECT_ATTACH_CENTER);
    EXPECT_TRUE(object.m_Effects[EVENT_DAMAGE].m_bInit);
    EXPECT_FALSE(object.m_Effects[EVENT_DESTROY].m_bInit);
    EXPECT_EQ(object.m_pSounds[EVENT_DESTROY], m_pSound);
    EXPECT_EQ(object.m_pSounds[EVENT_MOVE], nullptr);
    // FindEventSlot returns the slot index for a known event name and -1 for a name that is none.
    EXPECT_EQ(CLevelObject::FindEventSlot("shuri_death_3"), 8);
    EXPECT_EQ(CLevelObject::FindEventSlot("jump"), -1);
}

using LevelObjectDeathTest = LevelObjectTest;

// Both a zero and a negative mass must end the process with code 255. The message names the
// keyword and then, possibly on a later line, the file; "(.|\n)*" lets the pattern span the lines
// in between.
TEST_F(LevelObjectDeathTest, AMassOfZeroOrLessEndsTheProgramNamingTheKeywordAndThePlace)
{
    for (const char* mass : {"0", "-1.5"})
    {
        CLevelObject object;
        EXPECT_EXIT(Read(std::string("LevelObject o asset_type level GBoxMesh figure Mass ") + mass + " Bounce 1 }", object),
                    testing::ExitedWithCode(255), std::string("\"Mass\" must be greater than 0(.|\n)*objects.qs"))
            << mass;
    }
}

// SetTint takes the colour, the duration and whether to fade in. Fading in over 2 s, one 1 s frame
// reaches half the colour with alpha 0.5, and the second frame reaches it in full. At that point
// the duration drops to 0 and later frames hold the colour.
TEST_F(LevelObjectTest, ATintFadesInAndHoldsOrStartsFullAndFadesOut)
{
    CLevelObject object;
    object.m_bMovement = 0;
    object.SetTint(1.0f, 0.5f, 0.0f, 2.0f, true);
    EXPECT_EQ(object.GetTint(), D3DXCOLOR(0, 0, 0, 0));
    Frame(object, 1.0f);
    EXPECT_EQ(object.GetTint(), D3DXCOLOR(0.5f, 0.25f, 0.0f, 0.5f));
    Frame(object, 1.0f);
    EXPECT_EQ(object.GetTint(), D3DXCOLOR(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(object.m_f32TintDuration, 0.0f);
    Frame(object, 5.0f);
    EXPECT_EQ(object.GetTint(), D3DXCOLOR(1.0f, 0.5f, 0.0f, 1.0f));

    // Fading out starts at full colour and alpha. After 0.5 s of 2 s a quarter is gone (0.75); a 2
    // s frame overshoots the end, yet the colour, duration and timer all land exactly on 0.
    object.SetTint(0.0f, 1.0f, 0.0f, 2.0f, false);
    EXPECT_EQ(object.GetTint(), D3DXCOLOR(0, 1, 0, 1));
    Frame(object, 0.5f);
    EXPECT_EQ(object.GetTint(), D3DXCOLOR(0, 0.75f, 0, 0.75f));
    Frame(object, 2.0f);
    EXPECT_EQ(object.GetTint(), D3DXCOLOR(0, 0, 0, 0));
    EXPECT_EQ(object.m_f32TintDuration, 0.0f);
    EXPECT_EQ(object.m_f32TintTimer, 0.0f);

    // ClearTint cuts a fade in short, setting TINT_NONE and the timer to 0 at once.
    object.SetTint(1, 1, 1, 3.0f, true);
    object.ClearTint();
    EXPECT_EQ(object.GetTint(), TINT_NONE);
    EXPECT_EQ(object.m_f32TintTimer, 0.0f);
}

TEST_F(LevelObjectTest, TheStepEffectPlaysWhileTheObjectWalksOnTheGround)
{
    PolygonList floors;
    // One floor along y = 0, wide enough to hold the object at x = 100.
    AddFloor(floors, 0.0f, 1000.0f, 0.0f);
    SetFloors(floors);
    CLevelObject object;
    ASSERT_TRUE(Read("LevelObject o asset_type level GBoxMesh figure effect move dust effect aura dust }", object));
    Place(object, 100.0f, 0.0f, false);
    // Drag is off so that the x velocity set below is the one the next frame sees.
    object.m_bDrag = 0;
    Frame(object, 0.02f);
    // With no velocity the step effect stays idle, while the aura starts on the first frame.
    EXPECT_FALSE(object.m_Effects[EVENT_MOVE].m_bPlaying) << "standing";
    // The aura runs while the object lives, on its centre.
    EXPECT_TRUE(object.m_Effects[EVENT_AURA].m_bPlaying);
    EXPECT_EQ(object.m_Effects[EVENT_AURA].m_pAttachMatrix, &object.m_CenterMatrix);

    // 50 units per second along x on the ground starts the step effect. With no attach tag it
    // follows the world matrix.
    object.m_Velocity.x = 50.0f;
    Frame(object, 0.02f);
    const CEffect& steps = object.m_Effects[EVENT_MOVE];
    EXPECT_TRUE(steps.m_bPlaying);
    EXPECT_EQ(steps.m_pAttachMatrix, &object.m_WorldMtx);
    const CParticleSystem& dust = steps.m_ParticleSystems.front();
    EXPECT_FALSE(dust.m_bFading);

    // Flagging the object airborne by hand turns the running dust to fading rather than stopping
    // it.
    object.m_bAirborne = 1;
    object.m_bGravity = 0;
    Frame(object, 0.02f);
    EXPECT_TRUE(dust.m_bFading) << "airborne: the steps fade out";

    // A dead object keeps its effects running out but starts none.
    CLevelObject dead;
    ASSERT_TRUE(Read("LevelObject o asset_type level GBoxMesh figure effect aura dust }", dead));
    // Flagged dead before its first frame, the object never starts the aura at all.
    dead.m_bDead = 1;
    Frame(dead, 0.02f);
    EXPECT_FALSE(dead.m_Effects[EVENT_AURA].m_bPlaying);
}

// StartEventEffect returns false for a slot with no effect. With EFFECT_ATTACH_OWN the attach
// comes from the block, and for the <feet> tag while following that is the position matrix.
TEST_F(LevelObjectTest, EventEffectsAttachWhereAskedAndStartOnce)
{
    CLevelObject object;
    ASSERT_TRUE(Read("LevelObject o asset_type level GBoxMesh figure effect damage dust <feet> effect spawn dust }", object));
    EXPECT_FALSE(object.StartEventEffect(EVENT_DESTROY, EFFECT_ATTACH_OWN, true)) << "an empty slot";
    ASSERT_TRUE(object.StartEventEffect(EVENT_DAMAGE, EFFECT_ATTACH_OWN, true));
    EXPECT_TRUE(object.m_Effects[EVENT_DAMAGE].m_bPlaying);
    EXPECT_EQ(object.m_Effects[EVENT_DAMAGE].m_pAttachMatrix, &object.m_PositionMtx);
    // Once it plays, asking again changes nothing.
    EXPECT_TRUE(object.StartEventEffect(EVENT_DAMAGE, EFFECT_ATTACH_CENTER, false));
    EXPECT_EQ(object.m_Effects[EVENT_DAMAGE].m_pAttachMatrix, &object.m_PositionMtx);

    // Not following: a copy of the centre matrix as it is now.
    object.m_CenterMatrix.m[3][0] = 7.0f;
    ASSERT_TRUE(object.StartEventEffect(EVENT_SPAWN, EFFECT_ATTACH_CENTER, false));
    const CEffect& spawn = object.m_Effects[EVENT_SPAWN];
    EXPECT_EQ(spawn.m_pAttachMatrix, &spawn.m_Transform);
    EXPECT_EQ(spawn.m_Transform.m[3][0], 7.0f);

    // A slot without a sound plays none; one whose sound has no voices
    // (as without a sound device) still counts as played.
    EXPECT_FALSE(object.PlayEventSound(EVENT_DAMAGE));
    // The sound is put into the slot directly, without reading a block.
    object.m_pSounds[EVENT_DAMAGE] = m_pSound;
    EXPECT_TRUE(object.PlayEventSound(EVENT_DAMAGE));
}

// A far object off screen keeps its world position instead of taking the new path position. In
// both far cases the object is 720 or 740 from the player, and only the one projecting further off
// screen freezes.
TEST_F(LevelObjectTest, FarObjectsOffScreenAreFrozen)
{
    // The screen's right edge is 100 units right of x = 600.
    SetCamera(600.0f, 100.0f);
    CLevelObject player;
    g_pPlayer = &player;
    const struct
    {
        const char* name;
        float playerS;
        float objectS;
        bool frozen;
    } cases[] = {
        {"far and at 1.3", 950.0f, 230.0f, true},
        {"far and at 1.1", 950.0f, 210.0f, false},
        {"near and at 1.3", 400.0f, 230.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        player.m_PathPos = D3DXVECTOR3(c.playerS, 0, 0);
        CLevelObject object;
        object.m_bMovement = 0;
        // The world matrix is built right after placing, so the world y starts at 0. Then the path
        // y moves to 5: a frame that really updates shows 5, a frozen one still shows 0.
        Place(object, c.objectS, 0.0f, true);
        object.UpdateWorldMatrix();
        object.m_PathPos.y = 5.0f;
        Frame(object, 0.02f);
        EXPECT_EQ(object.m_WorldPos.y, c.frozen ? 0.0f : 5.0f);
    }
}

// Positions are taken as object minus player. The object is far when it is 700 or more along x
// either way, 500 or more above, or 700 or more below, so 650 along with 600 above is far through
// its height alone.
TEST(LevelObjectFar, FarIsSevenHundredAlongTheWayOrBelowAndFiveHundredAbove)
{
    CLevelObject player;
    player.m_PathPos = D3DXVECTOR3(1000, 100, 0);
    g_pPlayer = &player;
    const struct
    {
        float dx; // object minus player
        float dy;
        bool far;
    } cases[] = {
        {650, 600, true}, {650, 450, false}, {700, 0, true},   {-700, 0, true},
        {699, 0, false},  {0, 500, true},    {0, -699, false}, {0, -700, true},
    };
    for (const auto& c : cases)
    {
        CLevelObject object;
        object.m_PathPos = player.m_PathPos + D3DXVECTOR3(c.dx, c.dy, 0);
        EXPECT_EQ(IsFarFromPlayer(&object), c.far) << c.dx << " " << c.dy;
    }
    // The global is cleared before the stack player dies. That also covers the last check: with no
    // player nothing is far.
    g_pPlayer = nullptr;
    CLevelObject object;
    EXPECT_FALSE(IsFarFromPlayer(&object)) << "nothing is far without a player";
}

// Draw returns whether the mesh was drawn, and the counting mesh confirms one draw or none. The
// cases draw at 1.9 of the screen but not at 2.0, a moving platform at 2.0 all the same, and a
// dead object never, even near the camera.
TEST_F(LevelObjectTest, ObjectsAreDrawnWithinTwiceTheScreenAndPlatformsAlways)
{
    SetCamera(600.0f, 100.0f);
    const struct
    {
        const char* name;
        float s;
        bool platform;
        bool dead;
        bool drawn;
    } cases[] = {
        {"at 1.9", 290.0f, false, false, true},
        {"at 2.0", 300.0f, false, false, false},
        {"a platform at 2.0", 300.0f, true, false, true},
        {"dead", 100.0f, false, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMovingPlatform platform;
        CLevelObject plain;
        // A moving platform is handled through a plain level-object reference, so the platform
        // case differs only through its own type's Draw.
        CLevelObject& object = c.platform ? platform : plain;
        object.m_pMesh = m_pMesh;
        object.m_bDead = c.dead;
        Place(object, c.s, 0.0f, false);
        object.UpdateWorldMatrix();
        // The mesh is shared by all cases, so draws are counted as a difference across one call.
        const u32 u32Before = m_pMesh->m_u32Draws;
        EXPECT_EQ(object.Draw(), c.drawn);
        EXPECT_EQ(m_pMesh->m_u32Draws - u32Before, c.drawn ? 1u : 0u);
    }
    // A mesh other than a G-box one is drawn in the flash colour.
    CLevelObject object;
    object.m_pMesh = m_pMesh;
    // The red tint is set directly, and then a blue flash fading over 1 s is started. With no
    // frame run yet the flash is still at full strength, and the mesh receives that blue instead
    // of the red tint.
    object.m_Tint = TINT_RED;
    object.SetTint(0.0f, 0.0f, 1.0f, 1.0f, false);
    Place(object, 100.0f, 0.0f, false);
    object.UpdateWorldMatrix();
    ASSERT_TRUE(object.Draw());
    EXPECT_EQ(m_pMesh->m_Tint, D3DXCOLOR(0, 0, 1, 1));
    // Without a mesh, Draw reports nothing drawn.
    object.m_pMesh = NO_MESH;
    EXPECT_FALSE(object.Draw());
}

// Every field below is first set away from its start value. Reset must then stop the running
// damage effect and zero the motion. It must restore gravity, drag and airborne, clear the flags,
// contacts, partner, tint and wall and ceiling hits, and move the world position to FLT_MAX on all
// three axes.
TEST_F(LevelObjectTest, ResetReturnsTheObjectToAStillAirborneStartWithNothingPlaying)
{
    CLevelObject object;
    ASSERT_TRUE(Read("LevelObject o asset_type level GBoxMesh figure effect damage dust }", object));
    CLevelObject other;
    object.StartEventEffect(EVENT_DAMAGE, EFFECT_ATTACH_OWN, true);
    object.m_Velocity = D3DXVECTOR3(3, 4, 5);
    object.m_bGravity = object.m_bDrag = 0;
    object.m_bAirborne = 0;
    object.m_bDead = object.m_bRemove = object.m_bKeepOnScreen = 1;
    object.m_f32MotionScale = 0.2f;
    // The contact list holds raw pointers; the other object lives on the stack for the whole test.
    object.m_ContactList.push_back(&other);
    object.m_pCollisionPartner = &other;
    object.SetTint(1, 0, 0, 2.0f, false);
    object.m_bHitWall = object.m_bHitCeiling = 1;

    object.Reset();
    EXPECT_FALSE(object.m_Effects[EVENT_DAMAGE].m_bPlaying);
    EXPECT_EQ(object.m_Velocity, D3DXVECTOR3(0, 0, 0));
    EXPECT_TRUE(object.m_bGravity && object.m_bDrag && object.m_bAirborne);
    EXPECT_FALSE(object.m_bDead || object.m_bRemove || object.m_bKeepOnScreen);
    EXPECT_EQ(object.m_f32MotionScale, 1.0f);
    EXPECT_TRUE(object.m_ContactList.empty());
    EXPECT_EQ(object.m_pCollisionPartner, nullptr);
    EXPECT_EQ(object.GetTint(), D3DXCOLOR(0, 0, 0, 0));
    EXPECT_EQ(object.m_TintTarget, D3DXCOLOR(0, 0, 0, 0));
    EXPECT_FALSE(object.m_bHitWall || object.m_bHitCeiling);
    EXPECT_EQ(object.m_WorldPos, D3DXVECTOR3(FLT_MAX, FLT_MAX, FLT_MAX));
}

// Copy construction keeps the same mesh and sound pointers and the same contact list entries. The
// effect particle systems are separate objects, though, so starting the copy's damage effect
// leaves the prototype's idle.
TEST_F(LevelObjectTest, CopiesShareSoundsAndMeshButPlayTheirOwnEffects)
{
    CLevelObject prototype;
    ASSERT_TRUE(Read("LevelObject o asset_type level GBoxMesh figure effect damage dust sound damage thud }", prototype));
    CLevelObject other;
    prototype.m_ContactList.push_back(&other);
    CLevelObject copy(prototype);
    EXPECT_EQ(copy.m_pMesh, prototype.m_pMesh);
    EXPECT_EQ(copy.m_pSounds[EVENT_DAMAGE], m_pSound);
    EXPECT_EQ(copy.m_ContactList.size(), 1u);
    copy.StartEventEffect(EVENT_DAMAGE, EFFECT_ATTACH_OWN, true);
    EXPECT_TRUE(copy.m_Effects[EVENT_DAMAGE].m_bPlaying);
    EXPECT_FALSE(prototype.m_Effects[EVENT_DAMAGE].m_bPlaying);
    EXPECT_NE(&copy.m_Effects[EVENT_DAMAGE].m_ParticleSystems.front(),
              &prototype.m_Effects[EVENT_DAMAGE].m_ParticleSystems.front());
}
} // namespace

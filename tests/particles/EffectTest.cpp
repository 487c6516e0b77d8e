// Effect systems: definition files, when their particle systems start, when
// an effect stops by itself, following a matrix, and the one effect light
// that the last started light owns; the pool of device lights.

#include "ParticleFixture.h"

#include "particles/EffectDLight.h"
#include "particles/LightPool.h"

#include <string>

namespace
{
// Every test loads the two systems in SetUp, and the effects that tests define afterwards refer to
// them by name.
class EffectTest : public ParticleFixture
{
protected:
    void SetUp() override
    {
        ParticleFixture::SetUp();
        // "steady" runs for ever; "short" emits two particles that live
        // 0.5 s and then stops by itself.
        LoadSystems({{"steady", "Texture spark ParticleLifetime 1 MaxParticles 20 EmitRate 10"},
                     {"short", "Texture spark ParticleLifetime 0.5 MaxParticles 2 InitialAmount 2 EmitRate 4 "
                               "Looping False"}});
    }

    // A held copy of a registered effect, reset and playing.
    static void PlayCopy(CEffect& effect, const char* name)
    {
        // Assigning gives the test its own copy to run, so the registered definition keeps its
        // state. Reset and then Play start the copy from time zero.
        effect = *Find<CEffect>(name);
        effect.Reset();
        effect.Play();
    }

    // The list is walked with std::advance, so index counts ParticleSystem entries in the order
    // the definition lists them.
    static CParticleSystem& System(CEffect& effect, size_t index)
    {
        auto it = effect.m_ParticleSystems.begin();
        std::advance(it, index);
        return *it;
    }
};

TEST_F(EffectTest, ASystemStartsAtTheFirstUpdateThatReachesItsStartTime)
{
    LoadEffects({{"pair", "ParticleSystem steady StartTime 0 ParticleSystem steady StartTime 1.5 StopTime 9"}});
    CEffect effect;
    PlayCopy(effect, "pair");
    // Start times are checked against the time accumulated over the Steps. After 0.5 s and then
    // 1.0 s, the second system is still waiting for its 1.5.
    Step(effect, 0.5f);
    EXPECT_TRUE(System(effect, 0).m_bActive);
    EXPECT_FALSE(System(effect, 1).m_bActive);
    Step(effect, 0.5f);
    EXPECT_FALSE(System(effect, 1).m_bActive);
    Step(effect, 0.5f); // 1.5 s
    EXPECT_TRUE(System(effect, 1).m_bActive);
    EXPECT_EQ(System(effect, 1).m_u32AliveParticles, 0u); // first updated in the next frame
    EXPECT_TRUE(effect.m_bPlaying);
}

TEST_F(EffectTest, AnEffectWhoseRunningSystemsAllStoppedStopsAndLaterSystemsNeverStart)
{
    LoadEffects({{"late", "ParticleSystem short StartTime 0 ParticleSystem steady StartTime 1.5"},
                 {"never", "ParticleSystem steady StartTime 1 ParticleSystem steady StartTime 2"},
                 {"empty", "StopTime 3"}});
    CEffect late;
    PlayCopy(late, "late");
    // Steps are 0.25 s each. The short system's two particles die at 0.5 s and it stops before the
    // steady system's 1.5 s start arrives. At most six steps are taken.
    for (int i = 0; i < 6 && late.m_bPlaying; ++i)
    {
        Step(late, 0.25f);
    }
    EXPECT_FALSE(late.m_bPlaying);
    EXPECT_FALSE(System(late, 0).m_bActive);
    // m_bStarted is separate from m_bActive, which shows that the second system never began rather
    // than began and stopped.
    EXPECT_FALSE(System(late, 1).m_bStarted);

    // In "never" no system starts at time 0, and "empty" has no systems at all. Both stop at the
    // first 0.1 s Step, despite later start times or a StopTime of 3.
    for (const char* name : {"never", "empty"})
    {
        CEffect effect;
        PlayCopy(effect, name);
        Step(effect, 0.1f);
        EXPECT_FALSE(effect.m_bPlaying) << name;
    }
}

TEST_F(EffectTest, DefinitionValuesAndWhereADefinitionEnds)
{
    LoadEffects({{"placed", "ParticleSystem steady Position 1 2 3 StartTime 0.5 ParticleSystem short"},
                 {"early", "Position 1 2 3 ParticleSystem steady"},
                 {"stray", "ParticleSystem steady 7 ParticleSystem short"}});
    CEffect* pPlaced = Find<CEffect>("placed");
    ASSERT_EQ(pPlaced->m_ParticleSystems.size(), 2u);
    EXPECT_EQ(System(*pPlaced, 0).m_Position, D3DXVECTOR3(1.0f, 2.0f, 3.0f));
    // Position fills both the vector and the system's translation matrix, whose _43 holds z.
    EXPECT_EQ(System(*pPlaced, 0).m_TranslationMatrix._43, 3.0f);
    EXPECT_EQ(System(*pPlaced, 0).m_fStartTime, 0.5f);
    EXPECT_EQ(System(*pPlaced, 1).m_Name, "short");
    // A Position before any ParticleSystem ends the definition, so "early" has no systems.
    EXPECT_TRUE(Find<CEffect>("early")->m_ParticleSystems.empty());
    // The stray 7 after a system name ends the definition, so the second ParticleSystem is never
    // read.
    EXPECT_EQ(Find<CEffect>("stray")->m_ParticleSystems.size(), 1u);
    EXPECT_FALSE(pPlaced->m_bHasLight);

    // A system name with no registered asset ends the process with code 255 and this message,
    // which is why it runs as a death test.
    EXPECT_EXIT(LoadEffects({{"bad", "ParticleSystem nothing"}}), testing::ExitedWithCode(255),
                "Unable to find asset \"nothing\"");
}

// Each copy holds a particle array of its own: thousands of them would take
// gigabytes before anything failed.
TEST_F(EffectTest, AnEffectOfMoreSystemsThanAllowedEndsTheProgramNamingItsFile)
{
    std::string full;
    for (u32 i = 0; i < MAX_EFFECT_SYSTEMS; ++i)
    {
        full += "ParticleSystem steady\n";
    }
    // Exactly MAX_EFFECT_SYSTEMS entries load. One more ends the program, and the message names
    // the effect and its file.
    LoadEffects({{"full", full}});
    EXPECT_EQ(Find<CEffect>("full")->m_ParticleSystems.size(), MAX_EFFECT_SYSTEMS);

    EXPECT_EXIT(LoadEffects({{"over", full + "ParticleSystem short"}}), testing::ExitedWithCode(255),
                "^Effect \"over\" in \"Scripts/Particles/over.fx.txt\" has more than 16 particle systems");
}

TEST_F(EffectTest, AttachingGivesEverySystemAndTheLightTheMatrixAndSetTransformKeepsACopy)
{
    LoadEffects({{"lit", "ParticleSystem steady ParticleSystem short Light pos 0 0 0 col 1 1 1 1 range 5 att 1"}});
    CEffect effect;
    effect = *Find<CEffect>("lit");
    D3DXMATRIX place;
    D3DXMatrixTranslation(&place, 4.0f, 5.0f, 6.0f);
    // AttachTo gives the same matrix pointer to each system and to the light, so all of them
    // follow later changes to place.
    effect.AttachTo(&place);
    EXPECT_EQ(System(effect, 0).m_pAttachMatrix, &place);
    EXPECT_EQ(System(effect, 1).m_pAttachMatrix, &place);
    EXPECT_EQ(effect.m_Light.m_pAttachMatrix, &place);
    // SetTransform copies the matrix into m_Transform and points the systems at that copy. That is
    // why changing place afterwards leaves _41 at 4.
    effect.SetTransform(place);
    place._41 = 100.0f;
    EXPECT_EQ(System(effect, 1).m_pAttachMatrix, &effect.m_Transform);
    EXPECT_EQ(effect.m_Transform._41, 4.0f);
    effect.Detach();
    EXPECT_EQ(System(effect, 0).m_pAttachMatrix, nullptr);
    EXPECT_EQ(effect.m_pAttachMatrix, nullptr);
}

TEST_F(EffectTest, TheLightStartedLastOwnsTheSharedLight)
{
    LoadEffects({{"red", "ParticleSystem steady Light pos 1 2 3 col 1 0 0 1 range 7 att 0.5"},
                 {"blue", "ParticleSystem steady Light pos 0 0 0 col 0 0 1 1 range 9 att 0.25"}});
    // g_EffectLight is one global that is filled at load time. After both definitions it holds
    // blue's range of 9, before anything plays.
    EXPECT_EQ(g_EffectLight.Range, 9.0f); // what the last definition read
    CEffect red;
    CEffect blue;
    D3DXMATRIX redPlace;
    D3DXMATRIX bluePlace;
    D3DXMatrixTranslation(&redPlace, 1.0f, 0.0f, 0.0f);
    D3DXMatrixTranslation(&bluePlace, 0.0f, 0.0f, 8.0f);
    PlayCopy(red, "red");
    red.AttachTo(&redPlace);
    Step(red, 0.1f);
    EXPECT_EQ(g_EffectLightOwner, &red.m_Light);
    EXPECT_EQ(D3DXCOLOR(g_EffectLight.Diffuse), D3DXCOLOR(1.0f, 0.0f, 0.0f, 1.0f));
    // The shared light takes red's colour, and its position comes from redPlace, not from the
    // definition's pos 1 2 3.
    EXPECT_EQ(D3DXVECTOR3(g_EffectLight.Position), D3DXVECTOR3(1.0f, 0.0f, 0.0f));

    PlayCopy(blue, "blue");
    blue.AttachTo(&bluePlace);
    Step(blue, 0.1f);
    Step(red, 0.1f);
    // After blue starts its light and takes ownership, red's next Update finds that it lost the
    // shared light and deactivates.
    EXPECT_FALSE(red.m_Light.m_bActive);
    EXPECT_TRUE(blue.m_Light.m_bActive);
    EXPECT_EQ(g_EffectLightOwner, &blue.m_Light);
    EXPECT_EQ(D3DXCOLOR(g_EffectLight.Diffuse), D3DXCOLOR(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(D3DXVECTOR3(g_EffectLight.Position), D3DXVECTOR3(0.0f, 0.0f, 8.0f));
    // The light that lost the shared one cannot fade it.
    red.FadeOut();
    EXPECT_FALSE(blue.m_Light.m_bFading);
    EXPECT_EQ(D3DXCOLOR(g_EffectLight.Diffuse), D3DXCOLOR(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(EffectTest, AFadingLightDimsLinearlyToBlackAndStopsAfterTheSecond)
{
    LoadEffects({{"glow", "ParticleSystem steady Light pos 0 0 0 col 0.8 0.4 0 1 range 5 att 1"}});
    CEffect effect;
    PlayCopy(effect, "glow");
    // One step comes first so that the light is running before FadeOut.
    Step(effect, 0.125f);
    effect.FadeOut();
    for (int i = 1; i <= 7; ++i)
    {
        Step(effect, 0.125f);
        // After i steps of 1/8 s, the colour is the fraction 1 - i/8 of its start value. For
        // example, i = 4 gives r 0.4 and g 0.2.
        const float fLeft = 1.0f - 0.125f * static_cast<float>(i);
        EXPECT_NEAR(g_EffectLight.Diffuse.r, 0.8f * fLeft, 1e-5f) << i;
        EXPECT_NEAR(g_EffectLight.Diffuse.g, 0.4f * fLeft, 1e-5f) << i;
        EXPECT_TRUE(effect.m_Light.m_bActive) << i;
    }
    // The eighth step completes the second, so the light goes inactive and black.
    Step(effect, 0.125f);
    EXPECT_FALSE(effect.m_Light.m_bActive);
    EXPECT_NEAR(g_EffectLight.Diffuse.r, 0.0f, 1e-5f);
    // The particle systems faded with it: the effect is over.
    Step(effect, 0.125f);
    EXPECT_FALSE(effect.m_bPlaying);
}

TEST_F(EffectTest, ANewEffectResetsTheSharedLightAndACopyLeavesItAlone)
{
    LoadEffects({{"lit", "ParticleSystem steady Light pos 1 2 3 col 1 1 1 1 range 7 att 0.5"}});
    EXPECT_EQ(g_EffectLight.Attenuation1, 0.5f);
    CEffect copy(*Find<CEffect>("lit"));
    EXPECT_EQ(g_EffectLight.Range, 7.0f);
    EXPECT_TRUE(copy.m_bHasLight);
    CEffect fresh;
    // Constructing a CEffect resets g_EffectLight to a point light with zero range, attenuation 1
    // and position at the origin. This happens even though copy was taken from a lit definition.
    EXPECT_EQ(g_EffectLight.Type, D3DLIGHT_POINT);
    EXPECT_EQ(g_EffectLight.Range, 0.0f);
    EXPECT_EQ(g_EffectLight.Attenuation1, 1.0f);
    EXPECT_EQ(D3DXVECTOR3(g_EffectLight.Position), D3DXVECTOR3());
    fresh = copy;
    // Assigning a lit effect leaves the reset values in g_EffectLight.
    EXPECT_EQ(g_EffectLight.Range, 0.0f);
    EXPECT_TRUE(fresh.m_bInit);
}
} // namespace

namespace
{
TEST(LightPoolTest, SlotsAreHandedOutInOrderAndComeBackAtTheEnd)
{
    CLightPool pool;
    for (int i = 0; i < CLightPool::SLOT_COUNT; ++i)
    {
        // Slots come out 0, 1, 2 and so on until SLOT_COUNT are taken, and after that AllocLight
        // returns -1.
        EXPECT_EQ(pool.AllocLight(), i);
    }
    EXPECT_EQ(pool.AllocLight(), -1);
    pool.FreeLight(3);
    pool.FreeLight(1);
    pool.FreeLight(-1); // nothing
    // Freed slots are handed out in the order they were freed, so 3, freed before 1, comes back
    // first. Freeing -1 changes nothing.
    EXPECT_EQ(pool.AllocLight(), 3);
    EXPECT_EQ(pool.AllocLight(), 1);
    EXPECT_EQ(pool.AllocLight(), -1);
    // Init restores the whole pool, so allocation starts again from slot 0.
    pool.Init();
    EXPECT_EQ(pool.AllocLight(), 0);
}

TEST(LightPoolTest, APooledLightHoldsItsSlotWhileItRunsAndDimsWhenFading)
{
    g_LightPool.Init();
    CEffectDLight light;
    light.m_Light.Diffuse = D3DXCOLOR(1.0f, 0.5f, 0.0f, 1.0f);
    D3DXMATRIX place;
    D3DXMatrixTranslation(&place, 1.0f, 2.0f, 3.0f);
    light.m_pAttachMatrix = &place;
    light.Start();
    // Start takes the first free slot of g_LightPool, which is 0 after Init.
    EXPECT_EQ(light.m_iLightIndex, 0);
    g_GameDelta = 0.25f;
    light.Update();
    // Update writes the translation of the attach matrix into the pooled light.
    EXPECT_EQ(D3DXVECTOR3(g_LightPool.m_Lights[0].Position), D3DXVECTOR3(1.0f, 2.0f, 3.0f));
    light.FadeOut(1.0f);
    light.Update();
    // The fade lasts 1 s and each Update is 0.25 s, so one step leaves 3/4 of r = 1, which is
    // 0.75.
    EXPECT_NEAR(g_LightPool.m_Lights[0].Diffuse.r, 0.75f, 1e-6f);
    for (int i = 0; i < 3; ++i)
    {
        light.Update();
    }
    // Three more steps finish the second. The light then gives its slot back and sets its index to
    // -1.
    EXPECT_FALSE(light.m_bActive);
    EXPECT_EQ(light.m_iLightIndex, -1);
    EXPECT_EQ(g_LightPool.AllocLight(), 1); // slot 0 went back to the end
    // The pool and g_GameDelta are restored because they are globals that later tests read.
    g_LightPool.Init();
    g_GameDelta = 0.0f;
}
} // namespace

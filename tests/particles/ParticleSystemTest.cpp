// Particle systems: their definition files, emission on the accumulator,
// ageing and death, the free list, fading, following a matrix, and the
// guards on rates and sizes that a definition may get wrong.

#include "ParticleFixture.h"

#include "particles/PEffector.h"
#include "particles/PInitializer.h"
#include "support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr const char* BASE = "Texture spark\nParticleLifetime 10\n";

std::vector<float> LiveAges(const CParticleSystem& system)
{
    std::vector<float> ages;
    for (u32 i = 0; i < system.m_u32MaxParticles; ++i)
    {
        if (system.m_pParticles[i].m_bAlive)
        {
            ages.push_back(system.m_pParticles[i].m_fAge);
        }
    }
    return ages;
}

using ParticleSystemTest = ParticleFixture;

TEST_F(ParticleSystemTest, TheInitialAmountComesAtOnceWithAgesSpacedByTheInterval)
{
    LoadSystems({{"burst", std::string(BASE) + "MaxParticles 20 InitialAmount 4 EmitRate 2"}});
    CParticleSystem system;
    StartCopy(system, "burst");

    Step(system, 0.1f);

    const std::vector<float> ages = LiveAges(system);
    ASSERT_EQ(ages.size(), 4u);
    const float expected[] = {2.1f, 1.6f, 1.1f, 0.6f};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(ages[i], expected[i], 1e-5f) << i;
    }
    EXPECT_NEAR(system.m_fEmitAccumulator, 0.1f, 1e-5f);
    EXPECT_EQ(system.m_u32AliveParticles, 4u);
    EXPECT_EQ(system.m_u32EmittedParticles, 4u);

    // Then one particle per half second.
    for (int i = 0; i < 5; ++i)
    {
        Step(system, 0.1f);
    }
    EXPECT_EQ(system.m_u32AliveParticles, 5u);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemEmitsItsArrayOnceAndStopsWhenAllAreDead)
{
    LoadSystems({{"once", "Texture spark ParticleLifetime 1 MaxParticles 5 EmitRate 10 Looping False"}});
    CParticleSystem system;
    StartCopy(system, "once");

    u32 u32MostAlive = 0;
    int iFrames = 0;
    while (system.m_bActive && iFrames < 100)
    {
        Step(system, 0.05f);
        u32MostAlive = std::max(u32MostAlive, system.m_u32AliveParticles);
        ++iFrames;
    }

    EXPECT_FALSE(system.m_bActive);
    EXPECT_EQ(u32MostAlive, 5u);
    EXPECT_EQ(system.m_u32AliveParticles, 0u);
    EXPECT_TRUE(system.m_FreeList.Empty()); // no slot is ever handed back
    // The last of the five came at 0.5 s, 0.1 s old, and died at 1.4 s.
    EXPECT_GE(iFrames, 28);
    EXPECT_LE(iFrames, 30);
}

TEST_F(ParticleSystemTest, ADeadParticleFreesItsSlotAtTheBackAndTheOldestFreeSlotIsTakenFirst)
{
    // Three slots, one particle emitted per second, each 1 s old when it
    // comes and living until 3.5 s of age.
    LoadSystems({{"slots", "Texture spark ParticleLifetime 3.5 MaxParticles 3 EmitRate 1"}});
    CParticleSystem system;
    StartCopy(system, "slots");
    EXPECT_EQ(system.m_FreeList.Size(), 3u);

    for (int i = 0; i < 3; ++i)
    {
        Step(system, 1.0f); // slots 0, 1, 2 are taken in turn
    }
    EXPECT_TRUE(system.m_FreeList.Empty());

    // At 4 s the particle of slot 0 dies; slot 0 goes to the back and is
    // taken again at once by the particle owed.
    Step(system, 1.0f);
    EXPECT_TRUE(system.m_pParticles[0].m_bAlive);
    EXPECT_NEAR(system.m_pParticles[0].m_fAge, 1.0f, 1e-5f);
    EXPECT_TRUE(system.m_FreeList.Empty());

    // While nothing is owed, freed slots queue in the order they died.
    system.m_fEmitAccumulator = -100.0f;
    Step(system, 1.0f); // slot 1 dies
    Step(system, 1.0f); // slot 2 dies
    ASSERT_EQ(system.m_FreeList.Size(), 2u);
    EXPECT_EQ(system.m_FreeList.At(0), 1u);
    EXPECT_EQ(system.m_FreeList.At(1), 2u);
}

TEST_F(ParticleSystemTest, FadingOutShrinksEveryParticleToNothingAndThenStops)
{
    LoadSystems({{"glow", "Texture spark ParticleLifetime 10 MaxParticles 8 InitialAmount 3 EmitRate 1 "
                          "Initializer CPISize Size Rand 2 6"}});
    CParticleSystem system;
    StartCopy(system, "glow");
    Step(system, 0.125f);
    ASSERT_EQ(system.m_u32AliveParticles, 3u);

    system.FadeOut(2.0f);
    system.FadeOut(5.0f); // ignored while fading
    for (int i = 0; i < 15; ++i)
    {
        Step(system, 0.125f);
        ASSERT_TRUE(system.m_bActive) << i;
    }
    Step(system, 0.125f);
    EXPECT_FALSE(system.m_bActive);
    for (u32 i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(system.m_pParticles[i].m_fSize, 0.0f, 1e-4f) << i;
    }
    // Nothing was emitted while fading.
    EXPECT_EQ(system.m_u32AliveParticles, 3u);
}

TEST_F(ParticleSystemTest, FadingOutInNoTimeStopsAtOnce)
{
    LoadSystems({{"glow", "Texture spark MaxParticles 8 InitialAmount 3 EmitRate 1"}});
    CParticleSystem system;
    StartCopy(system, "glow");
    system.FadeOut(0.0f);
    EXPECT_FALSE(system.m_bActive);
    EXPECT_FALSE(system.m_bFading);
}

TEST_F(ParticleSystemTest, ARateOfZeroOrLessEmitsTheInitialAmountAndNothingMore)
{
    LoadSystems({{"zero", std::string(BASE) + "MaxParticles 50 InitialAmount 3 EmitRate 0"},
                 {"negative", std::string(BASE) + "MaxParticles 50 InitialAmount 2 EmitRate -4"},
                 {"none", std::string(BASE) + "MaxParticles 50 EmitRate 0"},
                 // More than any count holds fills every slot.
                 {"vast", std::string(BASE) + "MaxParticles 50 InitialAmount 1e20 EmitRate 0"}});
    for (const auto& [name, u32Expected] : {std::pair{"zero", 3u}, std::pair{"negative", 2u}, std::pair{"none", 0u},
                                            std::pair{"vast", 50u}})
    {
        CParticleSystem system;
        StartCopy(system, name);
        for (int i = 0; i < 30; ++i)
        {
            Step(system, 0.1f);
        }
        EXPECT_EQ(system.m_u32AliveParticles, u32Expected) << name;
        // A reset owes the burst again.
        system.Reset();
        Step(system, 0.1f);
        EXPECT_EQ(system.m_u32AliveParticles, u32Expected) << name;
    }
    // An amount that is no number is refused where it is read.
    EXPECT_EXIT(LoadSystems({{"nan", std::string(BASE) + "MaxParticles 50 InitialAmount nan EmitRate 0"}}),
                testing::ExitedWithCode(255), "File : Scripts/Particles/nan.txt\nBuffer: nan\n");
}

TEST_F(ParticleSystemTest, MoreParticlesThanTheSharedBufferHoldsAreClampedAndLogged)
{
    LoadSystems({{"huge", std::string(BASE) + "MaxParticles 60000 EmitRate 1"}});
    EXPECT_EQ(Find<CParticleSystem>("huge")->m_u32MaxParticles, MAX_PARTICLES);
    g_Log.Release();
    EXPECT_NE(Log().find("huge"), std::string::npos) << Log();
}

TEST_F(ParticleSystemTest, DefinitionWordsAndWhereADefinitionEnds)
{
    LoadSystems({{"usage", "Texture spark EmitterUsage POSITION VELOCITY followtype EMITTER MaxParticles 4"},
                 {"lower", "Texture spark FollowType emitter MaxParticles 4"},
                 {"none", "Texture spark MaxParticles 4 EmitterUsage NONE FollowType SYSTEM"},
                 {"moved", "Texture spark MaxParticles 4 Position 1 2 3 RotationDelta 0 1 0 SmoothEmitter 1"}});
    const CParticleSystem* pUsage = Find<CParticleSystem>("usage");
    EXPECT_EQ(pUsage->m_u32EmitterUsage, EMITTER_USAGE_POSITION | EMITTER_USAGE_VELOCITY);
    EXPECT_EQ(pUsage->m_eFollowType, FOLLOW_EMITTER); // keywords ignore case
    EXPECT_EQ(Find<CParticleSystem>("lower")->m_eFollowType, FOLLOW_NONE); // values do not
    // "NONE" is no usage: it is left as the next keyword and ends the
    // definition before "FollowType".
    EXPECT_EQ(Find<CParticleSystem>("none")->m_eFollowType, FOLLOW_NONE);
    const CParticleSystem* pMoved = Find<CParticleSystem>("moved");
    EXPECT_EQ(pMoved->m_Position, D3DXVECTOR3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pMoved->m_TranslationMatrix._42, 2.0f);
    EXPECT_EQ(pMoved->m_RotationDelta, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(pMoved->m_bSmoothEmitter);
}

TEST_F(ParticleSystemTest, DefinitionsThatCannotBeUsedEndTheProgram)
{
    struct Case
    {
        const char* m_pDefinition;
        const char* m_pMessage;
    };
    const Case cases[] = {
        {"Texture nothing MaxParticles 4", "Unable to find asset \"nothing\""},
        {"Texture spark MaxParticles 4 Initializer CPIGlitter", "Unknown initializer class <CPIGlitter>"},
        {"Texture spark MaxParticles 4 Effector CPIColor", "Unknown effector class <CPIColor>"},
        {"Texture spark MaxParticles 0", "Unable to intialize object \"bad\""},
        // The initializer and effector made before the failed check are
        // freed on the way out: the leak check would fail the process.
        {"Texture spark MaxParticles 0 Initializer CPISize Size 2 Effector CPESizeFade from 0 to 1 Size 1",
         "Unable to intialize object \"bad\""},
        {"MaxParticles 4", "Unable to intialize object \"bad\""},
        {"Texture spark MaxParticles 4 Looping Maybe", "could not interpret script file: <Maybe>"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EXIT(LoadSystems({{"bad", c.m_pDefinition}}), testing::ExitedWithCode(255), c.m_pMessage)
            << c.m_pDefinition;
    }
    m_Folder.WriteFile("Scripts/ParticleSystems.qs", "ParticleSystem lost lost.txt\n");
    EXPECT_EXIT(LoadAssetFile<CParticleSystem>("Scripts/ParticleSystems.qs", g_AssetRegistry),
                testing::ExitedWithCode(255), "Unable to initialize data buffer 'Scripts/Particles/lost.txt'");
}

TEST_F(ParticleSystemTest, ACopyOwnsClonesOfItsInitializersAndStartsFresh)
{
    LoadSystems({{"src", std::string(BASE) + "MaxParticles 6 InitialAmount 2 EmitRate 1 Position 0 5 0 "
                                             "Initializer CPISize Size 3 Effector CPESizeFade from 1 to 2 Size 0"}});
    CParticleSystem* pSource = Find<CParticleSystem>("src");
    pSource->m_fStartTime = 1.5f;
    CParticleSystem copy(*pSource);

    EXPECT_FALSE(copy.m_bActive);
    EXPECT_EQ(copy.m_pAttachMatrix, nullptr);
    EXPECT_TRUE(copy.m_FreeList.Empty());
    EXPECT_EQ(copy.m_fStartTime, 1.5f);
    EXPECT_EQ(copy.m_Name, "src");
    EXPECT_EQ(copy.m_Position, D3DXVECTOR3(0.0f, 5.0f, 0.0f));
    ASSERT_EQ(copy.m_Initializers.size(), 1u);
    ASSERT_EQ(copy.m_Effectors.size(), 1u);
    EXPECT_NE(copy.m_Initializers[0], pSource->m_Initializers[0]);
    EXPECT_EQ(copy.m_Initializers[0]->m_pOwner, &copy);
    EXPECT_EQ(copy.m_Effectors[0]->m_pOwner, &copy);

    // Its first Reset (a pooled shot's first launch) allocates nothing: the
    // free list's room came with the copy.
    const std::uint64_t u64Before = AllocationsOnThisThread();
    copy.Reset();
    EXPECT_EQ(AllocationsOnThisThread(), u64Before);
    EXPECT_EQ(copy.m_FreeList.Size(), 6u);

    // Assigning over a running copy starts it afresh.
    copy.Reset();
    copy.Start();
    Step(copy, 0.1f);
    ASSERT_EQ(copy.m_u32AliveParticles, 2u);
    copy = *pSource;
    EXPECT_FALSE(copy.m_bActive);
    copy.Reset();
    copy.Start();
    Step(copy, 0.1f);
    EXPECT_EQ(copy.m_u32AliveParticles, 2u);
    EXPECT_EQ(copy.m_pParticles[0].m_fSize, 3.0f);
}

TEST_F(ParticleSystemTest, AnEmitterSystemPlacesNewParticlesWhereItsMatrixIs)
{
    LoadSystems({{"trail", std::string(BASE) + "MaxParticles 40 EmitRate 10 FollowType EMITTER "
                                               "EmitterUsage POSITION VELOCITY Position 0 1 0 "
                                               "Initializer CPIVel Velocity 1 0 0"},
                 {"smooth", std::string(BASE) + "MaxParticles 40 EmitRate 8 FollowType EMITTER "
                                                "EmitterUsage POSITION SmoothEmitter True"}});
    D3DXMATRIX attach;
    D3DXMatrixRotationYawPitchRoll(&attach, 1.5707964f, 0.0f, 0.0f); // +x turns to -z
    attach._41 = 10.0f;
    CParticleSystem trail;
    StartCopy(trail, "trail");
    trail.m_pAttachMatrix = &attach;
    Step(trail, 0.1f);
    ASSERT_EQ(trail.m_u32AliveParticles, 1u);
    const Particle& particle = trail.m_pParticles[0];
    EXPECT_NEAR(particle.m_Position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(particle.m_Position.y, 1.0f, 1e-5f);
    EXPECT_NEAR(particle.m_Velocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(particle.m_Velocity.z, -1.0f, 1e-5f);

    // Smooth: moved 4 units in a frame that owes 4 particles, they lie
    // spread back along the way, the oldest at the old place.
    D3DXMATRIX place;
    D3DXMatrixTranslation(&place, 1.0f, 0.0f, 0.0f);
    CParticleSystem smooth;
    StartCopy(smooth, "smooth");
    smooth.m_pAttachMatrix = &place;
    Step(smooth, 0.125f);
    place._41 = 5.0f;
    Step(smooth, 0.5f);
    std::vector<float> xs;
    for (u32 i = 0; i < smooth.m_u32MaxParticles; ++i)
    {
        if (smooth.m_pParticles[i].m_bAlive)
        {
            xs.push_back(smooth.m_pParticles[i].m_Position.x);
        }
    }
    const std::vector<float> expected = {1.0f, 1.0f, 2.0f, 3.0f, 4.0f};
    ASSERT_EQ(xs.size(), expected.size());
    for (size_t i = 0; i < xs.size(); ++i)
    {
        EXPECT_NEAR(xs[i], expected[i], 1e-4f) << i;
    }
}
} // namespace

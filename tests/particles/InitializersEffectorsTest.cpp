// The initializers and effectors that definition files name: their value
// grammar, their random draws, the fade windows and the helices, and the
// makers that make and copy them by class name.

#include "ParticleFixture.h"

#include "particles/PEPosFade.h"
#include "particles/PESizeFade.h"
#include "particles/PEVelocityHelix.h"
#include "particles/PIColor.h"
#include "particles/PInitializer.h"
#include "particles/PISize.h"

#include <cmath>
#include <string>
#include <typeinfo>

namespace
{
using InitializersEffectorsTest = ParticleFixture;

// A system of the definition, running, after one frame of 0.1 s.
void RunOneFrame(CParticleSystem& system)
{
    // Reset and Start come before the single Update, with g_GameDelta at 0.1 s, so the
    // InitialAmount particles are emitted and initialised in that frame.
    system.Reset();
    system.Start();
    g_GameDelta = 0.1f;
    system.Update();
}

TEST_F(InitializersEffectorsTest, APlainNumberIsARangeOfOneValueAndDrawsNothing)
{
    LoadSystems({{"fixed", "Texture spark ParticleLifetime 5 MaxParticles 4 InitialAmount 3 EmitRate 1 "
                           "Initializer CPISize Size 2"}});
    CParticleSystem* pSystem = Find<CParticleSystem>("fixed");
    // m_Initializers.at(0) is the first Initializer named in the definition, and the cast depends
    // on the class named there.
    const auto* pSize = static_cast<const CPISize*>(pSystem->m_Initializers.at(0));
    EXPECT_EQ(pSize->m_fMinSize, 2.0f);
    EXPECT_EQ(pSize->m_fMaxSize, 2.0f);

    // Comparing the float table's cursor before and after the frame shows that a one-value range
    // draws nothing.
    const s32 s32Cursor = g_RandomFloatTable.m_s32Cursor;
    RunOneFrame(*pSystem);
    EXPECT_EQ(g_RandomFloatTable.m_s32Cursor, s32Cursor);
    for (u32 i = 0; i < 3; ++i)
    {
        EXPECT_EQ(pSystem->m_pParticles[i].m_fSize, 2.0f) << i;
    }
}

TEST_F(InitializersEffectorsTest, ARandomRangeIsSwappedWhenWrittenDownwardsAndMixesWithPlainChannels)
{
    LoadSystems({{"tint", "Texture spark ParticleLifetime 5 MaxParticles 4 InitialAmount 1 EmitRate 1 "
                          "Initializer CPIColor Color rand 1 0, 1, 1, 1"}});
    CParticleSystem* pSystem = Find<CParticleSystem>("tint");
    const auto* pColor = static_cast<const CPIColor*>(pSystem->m_Initializers.at(0));
    // "rand 1 0" for red is stored as min 0 and max 1. The other channels are single values, so
    // their min and max agree.
    EXPECT_EQ(pColor->m_MinColor, D3DXCOLOR(0.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(pColor->m_MaxColor, D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f));

    // NextFloats makes 0.25 the next value drawn. With red's min 0 and max 1, the red channel
    // comes out as that 0.25, and the plain channels draw nothing.
    NextFloats({0.25f});
    RunOneFrame(*pSystem);
    EXPECT_EQ(pSystem->m_pParticles[0].m_Color, D3DXCOLOR(0.25f, 1.0f, 1.0f, 1.0f));
}

TEST_F(InitializersEffectorsTest, KeywordsOutOfOrderAreLeftForTheSystemAndEndItsDefinition)
{
    // "to" before "from": "from" is skipped, "to" read, and the "from" left
    // behind ends the definition before "Looping".
    LoadSystems({{"backwards", "Texture spark MaxParticles 4 Effector CPESizeFade to 3 from 1 Size 0 Looping False"}});
    CParticleSystem* pSystem = Find<CParticleSystem>("backwards");
    const auto* pFade = static_cast<const CPESizeFade*>(pSystem->m_Effectors.at(0));
    // m_fFrom keeps its default of 0. m_bLooping keeps its default of true because "Looping False"
    // is never reached.
    EXPECT_EQ(pFade->m_fFrom, 0.0f);
    EXPECT_EQ(pFade->m_fTo, 3.0f);
    EXPECT_TRUE(pSystem->m_bLooping);
}

TEST_F(InitializersEffectorsTest, AFadeRunsTowardsItsTargetWithinTheWindowAndHoldsAfterIt)
{
    LoadSystems({{"drift", "Texture spark ParticleLifetime 9 MaxParticles 1 "
                           "Effector CPEPosFade from 1 to 2 Position 10 10 10 "
                           "Effector CPEVelocityHelix from 0 to 2 Velocity 1 2 3 Speed 0.5 0.25"}});
    CParticleSystem system;
    StartCopy(system, "drift");
    Particle& particle = system.m_pParticles[0];
    // Resetting to the default particle starts from zero velocity, so each Apply below acts on
    // known values.
    particle = CParticleSystem::s_DefaultParticle;
    CPEffector* pFade = system.m_Effectors.at(0);
    CPEffector* pHelix = system.m_Effectors.at(1);

    particle.m_fAge = 0.5f; // before the window
    pFade->Apply();
    EXPECT_EQ(particle.m_Velocity, D3DXVECTOR3());

    particle.m_fAge = 1.0f; // the window opens: 10 units to go in 1 s
    pFade->Apply();
    // The velocity is the distance to Position divided by the window's length. m_fPosFadeStart
    // records the age at which the fade began.
    EXPECT_EQ(particle.m_Velocity, D3DXVECTOR3(10.0f, 10.0f, 10.0f));
    EXPECT_EQ(particle.m_fPosFadeStart, 1.0f);

    // At exactly "to" the fade keeps running while the helix still acts.
    particle.m_Velocity = D3DXVECTOR3(7.0f, 7.0f, 7.0f);
    particle.m_fAge = 2.0f;
    pFade->Apply();
    // Once the fade has started, Apply at the window's last instant leaves the velocity as it
    // finds it.
    EXPECT_EQ(particle.m_Velocity, D3DXVECTOR3(7.0f, 7.0f, 7.0f));
    pHelix->Apply();
    // At age 2, x = 1 * sin(0.5 * 2) and y = 2 * cos(0.25 * 2), each pairing a Velocity value with
    // a Speed value times the age. z keeps Velocity's 3.
    EXPECT_NEAR(particle.m_Velocity.x, std::sin(1.0f), 1e-6f);
    EXPECT_NEAR(particle.m_Velocity.y, 2.0f * std::cos(0.5f), 1e-6f);
    EXPECT_EQ(particle.m_Velocity.z, 3.0f);

    // Past it the fade stops the particle and the helix lets it be.
    particle.m_fAge = 2.01f;
    pHelix->Apply();
    // Past "to", the helix no longer writes, so x keeps the value from the step before.
    EXPECT_NEAR(particle.m_Velocity.x, std::sin(1.0f), 1e-6f);
    pFade->Apply();
    EXPECT_EQ(particle.m_Velocity, D3DXVECTOR3());
    EXPECT_EQ(particle.m_fPosFadeStart, 0.0f);
}

TEST_F(InitializersEffectorsTest, AColourFadeReachesItsTargetByTheWindowsEndAndHoldsIt)
{
    LoadSystems({{"dim", "Texture spark ParticleLifetime 9 MaxParticles 1 InitialAmount 1 EmitRate 0 "
                         "Initializer CPIColor Color 1 1 1 1 "
                         "Effector CPEColorFade from 1 to 2 Color 0 0.5 1 0"}});
    CParticleSystem system;
    StartCopy(system, "dim");
    Step(system, 0.1f); // the particle comes 0.1 s old
    // Effectors see the age before a frame adds to it: the fade begins in
    // the 16th step of 1/16 s (age 1.0375) and ends in the 32nd (2.0375),
    // moving the colour in 16 steps, one second in all.
    for (int i = 0; i < 31; ++i)
    {
        Step(system, 0.0625f);
    }
    const Particle& particle = system.m_pParticles[0];
    const D3DXCOLOR target(0.0f, 0.5f, 1.0f, 0.0f);
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_NEAR(static_cast<const float*>(particle.m_Color)[c], static_cast<const float*>(target)[c], 1e-5f) << c;
    }
    for (int i = 0; i < 8; ++i)
    {
        Step(system, 0.0625f);
    }
    // Eight steps after the window, the colour rate is zero and the colour holds at its target.
    EXPECT_EQ(particle.m_ColorRate, D3DXCOLOR());
    EXPECT_NEAR(particle.m_Color.g, 0.5f, 1e-5f);
}

TEST_F(InitializersEffectorsTest, HelicalPositionsFollowTheSystemTimeSoOneFrameSharesOnePoint)
{
    LoadSystems({{"coil", "Texture spark ParticleLifetime 9 MaxParticles 8 InitialAmount 3 EmitRate 1 "
                          "Initializer CPIPosHelical Velocity 1 2 3 Speed 1 2"}});
    CParticleSystem system;
    StartCopy(system, "coil");
    Step(system, 0.1f);
    ASSERT_EQ(system.m_u32AliveParticles, 3u);
    // All three particles are emitted in the first frame and share the system time of 0.1. x = 2 *
    // cos(2 * 0.1) uses the second Velocity and Speed values, z = 1 * sin(1 * 0.1) uses the first,
    // and y is the third Velocity value.
    const D3DXVECTOR3 expected(std::cos(0.2f) * 2.0f, 3.0f, std::sin(0.1f) * 1.0f);
    for (u32 i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(system.m_pParticles[i].m_Position.x, expected.x, 1e-6f) << i;
        EXPECT_EQ(system.m_pParticles[i].m_Position.y, expected.y) << i;
        EXPECT_NEAR(system.m_pParticles[i].m_Position.z, expected.z, 1e-6f) << i;
    }
}

TEST_F(InitializersEffectorsTest, SphericalInitializersScaleTheNextRandomDirection)
{
    LoadSystems({{"ball", "Texture spark ParticleLifetime 9 MaxParticles 2 InitialAmount 1 EmitRate 1 "
                          "Initializer CPIPosSpherical Magnitude 3 Initializer CPIVelSpherical Magnitude 2 "
                          "Initializer CPIAccel Acceleration 0 -9.8 0"}});
    CParticleSystem system;
    StartCopy(system, "ball");
    // Draws come from the entry after the cursor and wrap at SIZE. The position initializer,
    // listed first, takes that entry, and the velocity initializer takes the one after it.
    const s32 s32Next = (g_RandomDirectionTable.m_s32Cursor + 1) % CRandomTable<D3DXVECTOR3>::SIZE;
    const D3DXVECTOR3 first = g_RandomDirectionTable.m_Values[s32Next];
    const D3DXVECTOR3 second = g_RandomDirectionTable.m_Values[(s32Next + 1) % CRandomTable<D3DXVECTOR3>::SIZE];
    // A zero step still emits the InitialAmount particle, so the drawn values can be compared
    // without any movement applied.
    Step(system, 0.0f);
    const Particle& particle = system.m_pParticles[0];
    EXPECT_EQ(particle.m_Position, first * 3.0f);
    EXPECT_EQ(particle.m_Velocity, second * 2.0f);
    EXPECT_EQ(particle.m_Acceleration, D3DXVECTOR3(0.0f, -9.8f, 0.0f));
}

TEST_F(InitializersEffectorsTest, EveryClassIsMadeAndCopiedByItsName)
{
    const char* const initializers[] = {"CPIColor",        "CPIPos",          "CPIVel",       "CPIAccel",
                                        "CPISize",         "CPIPosSpherical", "CPIVelSpherical", "CPIPosHelical"};
    for (const char* name : initializers)
    {
        CPInitializer* pMade = CMaker<CPInitializer>::Make(name);
        ASSERT_NE(pMade, nullptr) << name;
        EXPECT_TRUE(std::string(typeid(*pMade).name()).ends_with(name)) << typeid(*pMade).name();
        // The owner is set to an arbitrary address only to check that Clone carries it over.
        pMade->m_pOwner = reinterpret_cast<CParticleSystem*>(this);
        CPInitializer* pCopy = pMade->Clone();
        EXPECT_EQ(typeid(*pCopy), typeid(*pMade));
        // Clone keeps the same maker pointer as the object it copies.
        EXPECT_EQ(pCopy->m_pMaker, pMade->m_pMaker);
        EXPECT_EQ(pCopy->m_pOwner, pMade->m_pOwner);
        delete pCopy;
        delete pMade;
    }
    const char* const effectors[] = {"CPEPosFade", "CPEColorFade", "CPESizeFade", "CPEVelocityHelix"};
    for (const char* name : effectors)
    {
        CPEffector* pMade = CMaker<CPEffector>::Make(name);
        ASSERT_NE(pMade, nullptr) << name;
        EXPECT_TRUE(std::string(typeid(*pMade).name()).ends_with(name)) << typeid(*pMade).name();
        // A non-default m_fTo shows that Clone copies the effector's fields and not just its type.
        pMade->m_fTo = 4.0f;
        CPEffector* pCopy = pMade->Clone();
        EXPECT_EQ(typeid(*pCopy), typeid(*pMade));
        EXPECT_EQ(pCopy->m_fTo, 4.0f);
        delete pCopy;
        delete pMade;
    }
    // Families are kept apart.
    EXPECT_EQ(CMaker<CPInitializer>::Make("CPESizeFade"), nullptr);
    EXPECT_EQ(CMaker<CPEffector>::Make("CPISize"), nullptr);
}
} // namespace

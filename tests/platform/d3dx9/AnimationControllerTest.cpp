// Animation sets and the controller: poses at chosen times against matrices
// computed by hand, cross-fades over two tracks as keyed, events, cloning.

#include "platform/d3dx9/ID3DXAnimationController.h"
#include "platform/d3dx9/ID3DXAnimationSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Passed as the ticks-per-second rate of every set built here, so a key at tick 100 lies at 1
// second; that is why the sweep's period is 1.0 and why the tests give positions and times in
// seconds.
constexpr double TICKS = 100.0;

D3DXMATRIX Identity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// Compares all sixteen elements within an absolute 1e-5 and names the flat index of any that
// differ, which is row times four plus column.
void ExpectMatrixNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected)
{
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_NEAR((&actual.m[0][0])[i], (&expected.m[0][0])[i], 1e-5f) << "element " << i;
    }
}

// Used both to key the sets and as the expected rotation, so key and expectation come from the
// same formula.
D3DXQUATERNION AboutZ(float fDegrees)
{
    D3DXQUATERNION q;
    const D3DXVECTOR3 z(0, 0, 1);
    D3DXQuaternionRotationAxis(&q, &z, D3DXToRadian(fDegrees));
    return q;
}

// Scale s, then a turn about z, then the translation t, as row vectors.
D3DXMATRIX Expected(float fScale, float fDegrees, const D3DXVECTOR3& t)
{
    D3DXMATRIX scale;
    D3DXMATRIX rotation;
    D3DXMATRIX translation;
    D3DXMatrixScaling(&scale, fScale, fScale, fScale);
    D3DXMatrixRotationZ(&rotation, D3DXToRadian(fDegrees));
    D3DXMatrixTranslation(&translation, t.x, t.y, t.z);
    // With row vectors the left factor acts first, so a point is scaled, then turned, then moved;
    // Expected(2, 45, (5, 0, 0)) is the sweep's pose half way through.
    return scale * rotation * translation;
}

// A set that animates "Bone" from (scale 1, no turn, origin) at tick 0 to
// (scale 3, 90 degrees about z, (10, 0, 0)) at tick 100; at one second a
// period.
ID3DXAnimationSet* MakeSweep(const char* pName, D3DXPLAYBACK_TYPE playback = D3DXPLAY_LOOP)
{
    ID3DXAnimationSet* pSet = nullptr;
    EXPECT_EQ(D3DXCreateKeyframedAnimationSet(pName, TICKS, playback, 1, &pSet), D3D_OK);
    // Two keys per channel at ticks 0 and 100; the counts 2, 2, 2 passed below must match these
    // array lengths.
    const D3DXKEY_VECTOR3 scale[] = {{0, D3DXVECTOR3(1, 1, 1)}, {100, D3DXVECTOR3(3, 3, 3)}};
    const D3DXKEY_QUATERNION rotation[] = {{0, AboutZ(0)}, {100, AboutZ(90)}};
    const D3DXKEY_VECTOR3 translation[] = {{0, D3DXVECTOR3(0, 0, 0)}, {100, D3DXVECTOR3(10, 0, 0)}};
    // This one animation fills the single slot asked for by the 1 passed at creation, and its name
    // matches the output the fixture registers as "Bone", which is where its pose is written.
    EXPECT_EQ(pSet->RegisterAnimationSRTKeys("Bone", 2, 2, 2, scale, rotation, translation, nullptr), D3D_OK);
    return pSet;
}

// A set that holds "Bone" at the translation.
ID3DXAnimationSet* MakeHold(const char* pName, const D3DXVECTOR3& at)
{
    ID3DXAnimationSet* pSet = nullptr;
    EXPECT_EQ(D3DXCreateKeyframedAnimationSet(pName, TICKS, D3DXPLAY_LOOP, 1, &pSet), D3D_OK);
    const D3DXKEY_VECTOR3 scale[] = {{0, D3DXVECTOR3(1, 1, 1)}};
    const D3DXKEY_QUATERNION rotation[] = {{0, AboutZ(0)}};
    // Both translation keys hold the same value, so every position between them poses the bone at
    // the given point, while scale and rotation each have a single key.
    const D3DXKEY_VECTOR3 translation[] = {{0, at}, {50, at}};
    EXPECT_EQ(pSet->RegisterAnimationSRTKeys("Bone", 1, 1, 2, scale, rotation, translation, nullptr), D3D_OK);
    return pSet;
}

class AnimationControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Limits of 2 outputs, 4 sets, 2 tracks and 8 events; the event test fills exactly these 8
        // slots, and tracks 0 and 1 are the only ones played.
        ASSERT_EQ(D3DXCreateAnimationController(2, 4, 2, 8, &m_pController), D3D_OK);
        // Both outputs start as identity so a test can tell an output the controller never wrote
        // from one it did.
        m_Bone = m_Other = Identity();
        // The controller is given the addresses of the fixture's matrices and writes poses there
        // during AdvanceTime, so these members must stay in place until the controller is released
        // in TearDown.
        ASSERT_EQ(m_pController->RegisterAnimationOutput("Bone", &m_Bone, nullptr, nullptr, nullptr), D3D_OK);
        ASSERT_EQ(m_pController->RegisterAnimationOutput("Other", &m_Other, nullptr, nullptr, nullptr), D3D_OK);
    }

    void TearDown() override
    {
        if (m_pController)
        {
            // Expects the fixture's reference to be the last one, so a reference a test takes on
            // the controller and never gives back fails here.
            EXPECT_EQ(m_pController->Release(), 0u);
        }
    }

    // Registers the set (the controller keeps its own reference) and plays
    // it on the track.
    void Play(UINT u32Track, ID3DXAnimationSet* pSet)
    {
        ASSERT_EQ(m_pController->RegisterAnimationSet(pSet), D3D_OK);
        ASSERT_EQ(m_pController->SetTrackAnimationSet(u32Track, pSet), D3D_OK);
        ASSERT_EQ(m_pController->SetTrackEnable(u32Track, TRUE), D3D_OK);
        // The caller's reference is dropped here, so a set handed to Play must not be released
        // again by the caller.
        pSet->Release();
    }

    // In the row-vector layout the fourth row holds the translation, so _41 is the bone's x
    // offset.
    float BoneX() const { return m_Bone._41; }

    ID3DXAnimationController* m_pController = nullptr;
    D3DXMATRIX m_Bone;
    D3DXMATRIX m_Other;
};

TEST(AnimationSetTest, PosesBetweenKeysSlerpTheRotationAndLerpTheRest)
{
    ID3DXAnimationSet* pSet = MakeSweep("Sweep");
    EXPECT_DOUBLE_EQ(pSet->GetPeriod(), 1.0);
    // Positions are in seconds: 0.25 s is tick 25, a quarter of the way, so scale is 1 + 0.25 × 2
    // = 1.5, the turn 0.25 × 90 = 22.5 degrees and x 0.25 × 10 = 2.5.
    const struct
    {
        double m_dPosition;
        float m_fScale;
        float m_fDegrees;
        float m_fX;
    } cases[] = {{0.0, 1, 0, 0}, {0.25, 1.5f, 22.5f, 2.5f}, {0.5, 2, 45, 5}, {1.0, 3, 90, 10}};
    for (const auto& c : cases)
    {
        D3DXVECTOR3 scale;
        D3DXQUATERNION rotation;
        D3DXVECTOR3 translation;
        // Index 0 picks the set's first and only animation, the one named Bone.
        ASSERT_EQ(pSet->GetSRT(c.m_dPosition, 0, &scale, &rotation, &translation), D3D_OK);
        EXPECT_NEAR(scale.x, c.m_fScale, 1e-5f) << c.m_dPosition;
        const D3DXQUATERNION expected = AboutZ(c.m_fDegrees);
        // q and -q are the same rotation, so the check takes the absolute dot product, which is 1
        // for equal unit quaternions of either sign.
        EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&rotation, &expected)), 1.0f, 1e-5f) << c.m_dPosition;
        EXPECT_NEAR(translation.x, c.m_fX, 1e-5f) << c.m_dPosition;
    }
    pSet->Release();
}

TEST(AnimationSetTest, ALoopingSetWrapsItsPositionAndAOneShotSetHoldsItsEnds)
{
    ID3DXAnimationSet* pLoop = MakeSweep("Loop");
    ID3DXAnimationSet* pOnce = MakeSweep("Once", D3DXPLAY_ONCE);
    // A looping set wraps into [0, 1): 2.25 s lands at 0.25, and -0.25 s counts back from the end
    // to 0.75.
    EXPECT_NEAR(pLoop->GetPeriodicPosition(2.25), 0.25, 1e-12);
    EXPECT_NEAR(pLoop->GetPeriodicPosition(-0.25), 0.75, 1e-12);
    // A one-shot set clamps instead: past the end it holds the period 1.0, before the start it
    // holds 0.
    EXPECT_DOUBLE_EQ(pOnce->GetPeriodicPosition(2.25), 1.0);
    EXPECT_DOUBLE_EQ(pOnce->GetPeriodicPosition(-0.25), 0.0);
    pLoop->Release();
    pOnce->Release();
}

TEST(AnimationSetTest, KeysOutOfTimeOrderAreRefused)
{
    ID3DXAnimationSet* pSet = nullptr;
    ASSERT_EQ(D3DXCreateKeyframedAnimationSet("Bad", TICKS, D3DXPLAY_LOOP, 1, &pSet), D3D_OK);
    // The same out-of-order keys, tick 10 then tick 5, serve as both the scale and the translation
    // keys.
    const D3DXKEY_VECTOR3 vectors[] = {{10, D3DXVECTOR3(1, 1, 1)}, {5, D3DXVECTOR3(1, 1, 1)}};
    const D3DXKEY_QUATERNION rotation[] = {{0, AboutZ(0)}};
    EXPECT_EQ(pSet->RegisterAnimationSRTKeys("Bone", 2, 1, 2, vectors, rotation, vectors, nullptr),
              D3DERR_INVALIDCALL);
    // A refused registration adds nothing, so the set still has no animations.
    EXPECT_EQ(pSet->GetNumAnimations(), 0u);
    pSet->Release();
}

TEST_F(AnimationControllerTest, AdvancingWritesTheSetsPoseIntoTheOutputs)
{
    Play(0, MakeSweep("Sweep"));
    // 0.5 s at normal speed is tick 50 of the sweep, half way through every channel.
    ASSERT_EQ(m_pController->AdvanceTime(0.5, nullptr), D3D_OK);
    ExpectMatrixNear(m_Bone, Expected(2, 45, D3DXVECTOR3(5, 0, 0)));
    // An output that no set animates keeps its matrix.
    ExpectMatrixNear(m_Other, Identity());
    // AdvanceTime adds to the time: 0.5 + 0.75 = 1.25, which the looping set wraps to 0.25 s, the
    // quarter pose.
    m_pController->AdvanceTime(0.75, nullptr);
    EXPECT_DOUBLE_EQ(m_pController->GetTime(), 1.25);
    ExpectMatrixNear(m_Bone, Expected(1.5f, 22.5f, D3DXVECTOR3(2.5f, 0, 0)));
}

TEST_F(AnimationControllerTest, SpeedAndPositionMoveTheTrackOnly)
{
    Play(0, MakeSweep("Sweep"));
    // At half speed from position 0.5, the 0.5 s step below moves the track by 0.25 to 0.75, while
    // the controller's own time moves the full 0.5.
    m_pController->SetTrackSpeed(0, 0.5f);
    m_pController->SetTrackPosition(0, 0.5);
    m_pController->AdvanceTime(0.5, nullptr);
    D3DXTRACK_DESC desc;
    ASSERT_EQ(m_pController->GetTrackDesc(0, &desc), D3D_OK);
    EXPECT_DOUBLE_EQ(desc.Position, 0.75);
    EXPECT_DOUBLE_EQ(m_pController->GetTime(), 0.5);
    // At 0.75 s the sweep gives scale 1 + 0.75 × 2 = 2.5, 67.5 degrees and x 7.5.
    ExpectMatrixNear(m_Bone, Expected(2.5f, 67.5f, D3DXVECTOR3(7.5f, 0, 0)));
    // A disabled track neither moves nor poses.
    m_pController->SetTrackEnable(0, FALSE);
    // Resetting the output shows whether the next advance writes it at all.
    m_Bone = Identity();
    m_pController->AdvanceTime(0.5, nullptr);
    m_pController->GetTrackDesc(0, &desc);
    EXPECT_DOUBLE_EQ(desc.Position, 0.75);
    ExpectMatrixNear(m_Bone, Identity());
}

TEST_F(AnimationControllerTest, TwoTracksBlendByTheirWeights)
{
    Play(0, MakeHold("Left", D3DXVECTOR3(0, 0, 0)));
    Play(1, MakeHold("Right", D3DXVECTOR3(12, 0, 0)));
    m_pController->SetTrackWeight(0, 3.0f);
    m_pController->SetTrackWeight(1, 1.0f);
    // The weights are divided by their sum: x = (3 × 0 + 1 × 12) / 4 = 3.
    m_pController->AdvanceTime(0.1, nullptr);
    EXPECT_NEAR(BoneX(), 3.0f, 1e-5f);
    // A track of weight 0 takes no part.
    m_pController->SetTrackWeight(0, 0.0f);
    m_pController->AdvanceTime(0.1, nullptr);
    EXPECT_NEAR(BoneX(), 12.0f, 1e-5f);
}

TEST_F(AnimationControllerTest, RotationsOnOppositeSidesOfTheSphereBlendAlongTheShortWay)
{
    // 170 and -170 degrees about z lie 20 degrees apart, but their
    // quaternions point to opposite sides: added as they are, they would
    // average to 0 degrees instead of 180.
    ID3DXAnimationSet* pSets[2] = {};
    const float fDegrees[2] = {170.0f, -170.0f};
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_EQ(D3DXCreateKeyframedAnimationSet(i == 0 ? "A" : "B", TICKS, D3DXPLAY_LOOP, 1, &pSets[i]), D3D_OK);
        const D3DXKEY_VECTOR3 scale[] = {{0, D3DXVECTOR3(1, 1, 1)}};
        const D3DXKEY_QUATERNION rotation[] = {{0, AboutZ(fDegrees[i])}};
        const D3DXKEY_VECTOR3 translation[] = {{0, D3DXVECTOR3(0, 0, 0)}};
        // Each set holds the bone at one fixed rotation; Play then gives the set to the controller
        // and drops the test's reference to it.
        pSets[i]->RegisterAnimationSRTKeys("Bone", 1, 1, 1, scale, rotation, translation, nullptr);
        Play(static_cast<UINT>(i), pSets[i]);
    }
    m_pController->AdvanceTime(0.1, nullptr);
    ExpectMatrixNear(m_Bone, Expected(1, 180, D3DXVECTOR3(0, 0, 0)));
}

TEST_F(AnimationControllerTest, ACrossFadeBlendsAsKeyed)
{
    // Track 0 fades out and track 1 in over one second from t = 0.5, the
    // way a display object switches sets.
    Play(0, MakeHold("From", D3DXVECTOR3(0, 0, 0)));
    Play(1, MakeHold("To", D3DXVECTOR3(10, 0, 0)));
    // Track 1 starts silent so the pose before the fade comes from the From set alone.
    m_pController->SetTrackWeight(1, 0.0f);
    const struct
    {
        D3DXTRANSITION_TYPE m_Transition;
        double m_dSteps[4];
        float m_fExpected[4];
    } cases[] = {
        // Linear: the weights are 1 - s and s, s = (t - 0.5) / 1.
        {D3DXTRANSITION_LINEAR, {0.25, 0.5, 0.5, 0.5}, {0.0f, 2.5f, 7.5f, 10.0f}},
        // Easing in and out: s' = s * s * (3 - 2 s), so 0.15625 at s = 0.25.
        {D3DXTRANSITION_EASEINEASEOUT, {0.25, 0.5, 0.5, 0.5}, {0.0f, 1.5625f, 8.4375f, 10.0f}},
    };
    for (const auto& c : cases)
    {
        // Each case starts again from time 0 with track 0 enabled at full weight and track 1 at
        // zero, undoing the previous case's end state, in which track 0 was disabled and the
        // weights had swapped.
        m_pController->ResetTime();
        m_pController->SetTrackWeight(0, 1.0f);
        m_pController->SetTrackWeight(1, 0.0f);
        m_pController->SetTrackEnable(0, TRUE);
        // KeyTrackWeight takes the new weight, a start time and a duration, and a zero handle
        // means refusal; both fades run from t = 0.5 to 1.5 on the same curve, so the two weights
        // sum to 1 throughout.
        ASSERT_NE(m_pController->KeyTrackWeight(0, 0.0f, 0.5, 1.0, c.m_Transition), 0u);
        ASSERT_NE(m_pController->KeyTrackWeight(1, 1.0f, 0.5, 1.0, c.m_Transition), 0u);
        // Track 0 is switched off at the moment its fade reaches weight 0.
        ASSERT_NE(m_pController->KeyTrackEnable(0, FALSE, 1.5), 0u);
        // Steps take t to 0.25, 0.75, 1.25 and 1.75, so s is 0 (before the fade), 0.25, 0.75 and 1
        // (after it); x is 10 times track 1's weight, e.g. 10 × 0.25 = 2.5 linear and 10 × 0.84375
        // = 8.4375 eased at s = 0.75.
        for (int i = 0; i < 4; ++i)
        {
            m_pController->AdvanceTime(c.m_dSteps[i], nullptr);
            EXPECT_NEAR(BoneX(), c.m_fExpected[i], 1e-4f) << c.m_Transition << " step " << i;
        }
        D3DXTRACK_DESC desc;
        m_pController->GetTrackDesc(0, &desc);
        EXPECT_FALSE(desc.Enable);
    }
}

TEST_F(AnimationControllerTest, SpeedEventsStartFromTheSpeedTheTrackHasThen)
{
    Play(0, MakeSweep("Sweep"));
    // Set to 1 at once, then down to 0 over 1 s: the track slows as it goes.
    m_pController->SetTrackSpeed(0, 4.0f);
    m_pController->KeyTrackSpeed(0, 1.0f, 0.0, 0.0, D3DXTRANSITION_LINEAR);
    // Both events start at t = 0; the ramp runs from 1 only if it takes its start value after the
    // first event has applied, otherwise the speed at 0.5 s would be 2.
    m_pController->KeyTrackSpeed(0, 0.0f, 0.0, 1.0, D3DXTRANSITION_LINEAR);
    m_pController->AdvanceTime(0.0, nullptr);
    D3DXTRACK_DESC desc;
    m_pController->GetTrackDesc(0, &desc);
    EXPECT_FLOAT_EQ(desc.Speed, 1.0f);
    // Half way down the ramp the speed is 0.5, while the position moved 0.5 × 1 using the speed at
    // the start of the step, not 0.5 × 0.75 = 0.375 with the average.
    m_pController->AdvanceTime(0.5, nullptr);
    m_pController->GetTrackDesc(0, &desc);
    EXPECT_FLOAT_EQ(desc.Speed, 0.5f);
    EXPECT_DOUBLE_EQ(desc.Position, 0.5); // moved at the speed it had during the step
}

TEST_F(AnimationControllerTest, PositionEventsPlaceTheTrackAndEventsAreRemovedByTrack)
{
    Play(0, MakeSweep("Sweep"));
    // Event at t = 1.0 that puts track 0 at position 0.25; the single 1.5 s step below passes over
    // it.
    m_pController->KeyTrackPosition(0, 0.25, 1.0);
    const D3DXEVENTHANDLE hLater = m_pController->KeyTrackEnable(0, FALSE, 2.0);
    m_pController->AdvanceTime(1.5, nullptr);
    D3DXTRACK_DESC desc;
    m_pController->GetTrackDesc(0, &desc);
    // Placed at 0.25 when t was 1.0, and moved on for the half second since.
    EXPECT_DOUBLE_EQ(desc.Position, 0.75);
    // Clearing track 0's events also drops the pending disable at 2.0, so its handle is no longer
    // known and the track stays enabled past t = 2.5.
    EXPECT_EQ(m_pController->UnkeyAllTrackEvents(0), D3D_OK);
    EXPECT_EQ(m_pController->UnkeyEvent(hLater), D3DERR_INVALIDCALL);
    m_pController->AdvanceTime(1.0, nullptr);
    m_pController->GetTrackDesc(0, &desc);
    EXPECT_TRUE(desc.Enable);
}

TEST_F(AnimationControllerTest, EventsBeyondTheSlotsAreRefusedAndFinishedOnesFreeTheirs)
{
    Play(0, MakeSweep("Sweep"));
    // Fills every event slot with zero-duration weight events at 0, 0.1, ..., 0.7 s on the one
    // played track.
    for (UINT i = 0; i < m_pController->GetMaxNumEvents(); ++i)
    {
        EXPECT_NE(m_pController->KeyTrackWeight(0, 1.0f, 0.1 * i, 0.0, D3DXTRANSITION_LINEAR), 0u) << i;
    }
    // A ninth event finds no free slot and gets the zero handle; the one for track 5, beyond the 2
    // tracks, is refused as well.
    EXPECT_EQ(m_pController->KeyTrackWeight(0, 1.0f, 0.0, 0.0, D3DXTRANSITION_LINEAR), 0u);
    EXPECT_EQ(m_pController->KeyTrackWeight(5, 1.0f, 0.0, 0.0, D3DXTRANSITION_LINEAR), 0u);
    // After 10 s every keyed event has run, and finished events give their slots back, so a new
    // key is accepted.
    m_pController->AdvanceTime(10.0, nullptr);
    EXPECT_NE(m_pController->KeyTrackWeight(0, 1.0f, 0.0, 0.0, D3DXTRANSITION_LINEAR), 0u);
}

TEST_F(AnimationControllerTest, ResetTimeKeepsTheEventsDistanceFromNow)
{
    Play(0, MakeSweep("Sweep"));
    m_pController->AdvanceTime(3.0, nullptr);
    m_pController->KeyTrackEnable(0, FALSE, 4.0); // one second from now
    // ResetTime moves the clock to 0 and each pending event by the same amount, so the disable now
    // falls at 1.0: still enabled at 0.9, disabled once 1.0 is reached.
    m_pController->ResetTime();
    EXPECT_DOUBLE_EQ(m_pController->GetTime(), 0.0);
    m_pController->AdvanceTime(0.9, nullptr);
    D3DXTRACK_DESC desc;
    m_pController->GetTrackDesc(0, &desc);
    EXPECT_TRUE(desc.Enable);
    m_pController->AdvanceTime(0.1, nullptr);
    m_pController->GetTrackDesc(0, &desc);
    EXPECT_FALSE(desc.Enable);
}

TEST_F(AnimationControllerTest, SetsAreFoundByIndexAndNameAndRegisteredOnce)
{
    ID3DXAnimationSet* pSweep = MakeSweep("Sweep");
    ASSERT_EQ(m_pController->RegisterAnimationSet(pSweep), D3D_OK);
    // A second registration of the same set is refused, so the count below is 2, and sets are
    // indexed in registration order, which puts Hold at index 1.
    EXPECT_EQ(m_pController->RegisterAnimationSet(pSweep), D3DERR_INVALIDCALL);
    ID3DXAnimationSet* pHold = MakeHold("Hold", D3DXVECTOR3(1, 2, 3));
    ASSERT_EQ(m_pController->RegisterAnimationSet(pHold), D3D_OK);
    EXPECT_EQ(m_pController->GetNumAnimationSets(), 2u);

    ID3DXAnimationSet* pFound = nullptr;
    ASSERT_EQ(m_pController->GetAnimationSet(1, &pFound), D3D_OK);
    EXPECT_EQ(pFound, pHold);
    pFound->Release();
    ASSERT_EQ(m_pController->GetAnimationSetByName("Sweep", &pFound), D3D_OK);
    EXPECT_EQ(pFound, pSweep);
    pFound->Release();
    EXPECT_EQ(m_pController->GetAnimationSetByName("Missing", &pFound), D3DERR_NOTFOUND);
    // With two sets, index 2 is out of range and is an invalid call, while an unknown name is
    // reported as not found.
    EXPECT_EQ(m_pController->GetAnimationSet(2, &pFound), D3DERR_INVALIDCALL);

    // Not while a track plays it.
    m_pController->SetTrackAnimationSet(0, pSweep);
    // A set on a track cannot be unregistered; moving the track to Hold first lets Sweep go.
    EXPECT_EQ(m_pController->UnregisterAnimationSet(pSweep), D3DERR_INVALIDCALL);
    m_pController->SetTrackAnimationSet(0, pHold);
    EXPECT_EQ(m_pController->UnregisterAnimationSet(pSweep), D3D_OK);
    // Removing index 0 drops the count to 1 and moves Hold from index 1 to 0.
    EXPECT_EQ(m_pController->GetNumAnimationSets(), 1u);
    // The track still plays the set that moved down a place.
    ASSERT_EQ(m_pController->GetTrackAnimationSet(0, &pFound), D3D_OK);
    EXPECT_EQ(pFound, pHold);
    pFound->Release();
    // A set it does not hold cannot be played.
    EXPECT_EQ(m_pController->SetTrackAnimationSet(0, pSweep), D3DERR_INVALIDCALL);
    // The test's own references from MakeSweep and MakeHold are given back here.
    pSweep->Release();
    pHold->Release();
}

TEST_F(AnimationControllerTest, AClonePlaysTheSameSetsIntoTheSameOutputsOnItsOwnTracks)
{
    Play(0, MakeSweep("Sweep"));
    m_pController->AdvanceTime(0.25, nullptr);
    ID3DXAnimationController* pClone = nullptr;
    // Clone limits in the creation order, 2 outputs, 6 sets, 2 tracks and 3 events; the clone
    // takes these limits along with the registered set and the time 0.25.
    ASSERT_EQ(m_pController->CloneAnimationController(2, 6, 2, 3, &pClone), D3D_OK);
    EXPECT_EQ(pClone->GetMaxNumAnimationSets(), 6u);
    EXPECT_EQ(pClone->GetMaxNumEvents(), 3u);
    EXPECT_EQ(pClone->GetNumAnimationSets(), 1u);
    EXPECT_DOUBLE_EQ(pClone->GetTime(), 0.25);

    // The clone moves on alone and writes the shared output.
    pClone->AdvanceTime(0.25, nullptr);
    ExpectMatrixNear(m_Bone, Expected(2, 45, D3DXVECTOR3(5, 0, 0)));
    D3DXTRACK_DESC desc;
    m_pController->GetTrackDesc(0, &desc);
    EXPECT_DOUBLE_EQ(desc.Position, 0.25);

    // Limits below what the controller holds are refused.
    ID3DXAnimationController* pSmall = nullptr;
    // One output is fewer than the 2 registered and 0 sets fewer than the 1 held, so both clones
    // are refused and no controller is handed out.
    EXPECT_EQ(m_pController->CloneAnimationController(1, 6, 2, 3, &pSmall), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pController->CloneAnimationController(2, 0, 2, 3, &pSmall), D3DERR_INVALIDCALL);
    EXPECT_EQ(pSmall, nullptr);
    // The test's reference is the clone's last one.
    EXPECT_EQ(pClone->Release(), 0u);
}
} // namespace

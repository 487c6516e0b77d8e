/*
 * Tests the 3D controls of a sound buffer on a loopback device: rolloff and distance,
 * head-relative mode, disabling 3D, deferred settings, and the reference the 3D interface holds on
 * its buffer. The fixture makes a looping tone with 3D and volume controls, starts it playing, and
 * measures the loudest channel before any 3D setting is changed. Loudness divides each later peak
 * by that first one, so 1.0 means as loud as at the start and the rolloff checks become simple
 * ratios.
 */
#include "platform/dsound8/DSound.h"

#include "platform/dsound8/LoopbackSound.h"

#include <gtest/gtest.h>

namespace
{
// Each buffer in these tests can be placed in 3D and can have its volume set.
constexpr DWORD VOICE_3D = DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME;

// A looping 3D tone and its 3D controls.
class DirectSound3DTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pBuffer = m_Sound.MakeBuffer(MakeTone(22050), VOICE_3D);
        ASSERT_EQ(m_pBuffer->QueryInterface(IID_IDirectSound3DBuffer8, reinterpret_cast<LPVOID*>(&m_p3D)), DS_OK);
        ASSERT_EQ(m_pBuffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        // The reference loudness, taken before any 3D setting is changed, that Loudness divides
        // by.
        m_fAtListener = m_Sound.Peaks().Louder();
        // The tone must be clearly audible at the start, or the ratios computed later would mean
        // nothing.
        ASSERT_GT(m_fAtListener, 0.1f);
    }

    void TearDown() override
    {
        m_p3D->Release();
        // After the 3D interface is released, the buffer's own reference must be the last one.
        EXPECT_EQ(m_pBuffer->Release(), 0u);
    }

    float Loudness() { return m_Sound.Peaks().Louder() / m_fAtListener; }

    CLoopbackSound m_Sound;
    IDirectSoundBuffer* m_pBuffer = nullptr;
    IDirectSound3DBuffer8* m_p3D = nullptr;
    float m_fAtListener = 0.0f;
};

TEST_F(DirectSound3DTest, DistanceFromTheListenerTimesTheRolloffSoftensTheSound)
{
    // Starts at 99 so that a GetMode that wrote nothing would fail the next check.
    DWORD dwMode = 99;
    EXPECT_EQ(m_p3D->GetMode(&dwMode), DS_OK);
    EXPECT_EQ(dwMode, DS3DMODE_NORMAL);
    // Full volume up to one metre, then 1 / (1 + rolloff x (distance - 1)).
    ASSERT_EQ(m_Sound.m_pListener->SetPosition(0.0f, 0.0f, -4.0f, DS3D_IMMEDIATE), DS_OK);
    // At a distance of 4 with the starting rolloff of 1: 1 / (1 + 1 x 3) = 0.25.
    EXPECT_NEAR(Loudness(), 0.25f, 0.005f);
    ASSERT_EQ(m_Sound.m_pListener->SetRolloffFactor(0.5f, DS3D_IMMEDIATE), DS_OK);
    // With a rolloff of 0.5 at the same distance: 1 / (1 + 0.5 x 3) = 0.4.
    EXPECT_NEAR(Loudness(), 0.4f, 0.005f);
    ASSERT_EQ(m_Sound.m_pListener->SetRolloffFactor(0.0f, DS3D_IMMEDIATE), DS_OK);
    EXPECT_NEAR(Loudness(), 1.0f, 0.005f);

    float fFactor = 0.0f;
    EXPECT_EQ(m_Sound.m_pListener->GetRolloffFactor(&fFactor), DS_OK);
    EXPECT_EQ(fFactor, 0.0f);
    // Rolloff factors of 10.5 and -0.5 are refused, while 0 was accepted above.
    EXPECT_EQ(m_Sound.m_pListener->SetRolloffFactor(10.5f, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_Sound.m_pListener->SetRolloffFactor(-0.5f, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    // A Doppler factor of 11 is refused, and 2 is accepted and reads back exactly.
    EXPECT_EQ(m_Sound.m_pListener->SetDopplerFactor(11.0f, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_Sound.m_pListener->SetDopplerFactor(2.0f, DS3D_IMMEDIATE), DS_OK);
    EXPECT_EQ(m_Sound.m_pListener->GetDopplerFactor(&fFactor), DS_OK);
    EXPECT_EQ(fFactor, 2.0f);
}

TEST_F(DirectSound3DTest, AHeadRelativeSoundMovesWithTheListener)
{
    ASSERT_EQ(m_p3D->SetMode(DS3DMODE_HEADRELATIVE, DS3D_IMMEDIATE), DS_OK);
    ASSERT_EQ(m_Sound.m_pListener->SetPosition(100.0f, 5.0f, -300.0f, DS3D_IMMEDIATE), DS_OK);
    // In head-relative mode the source's place is taken from the listener, so moving the listener
    // far away leaves the sound at full loudness.
    EXPECT_NEAR(Loudness(), 1.0f, 0.005f);
    D3DVECTOR vPosition;
    EXPECT_EQ(m_Sound.m_pListener->GetPosition(&vPosition), DS_OK);
    // The listener's own position still reads back as set, even though the head-relative source
    // ignores it.
    EXPECT_EQ(vPosition.x, 100.0f);
    EXPECT_EQ(vPosition.z, -300.0f);

    // x is to the listener's right, whatever the listener's place.
    ASSERT_EQ(m_p3D->SetPosition(1.0f, 0.0f, 0.0f, DS3D_IMMEDIATE), DS_OK);
    ChannelPeaks peaks = m_Sound.Peaks();
    // A source one metre to the listener's right is heard in the right channel only.
    EXPECT_LT(peaks.m_fLeft, 0.001f);
    EXPECT_GT(peaks.m_fRight, 0.1f);
    // z is straight ahead: both ears alike.
    ASSERT_EQ(m_p3D->SetPosition(0.0f, 0.0f, 1.0f, DS3D_IMMEDIATE), DS_OK);
    peaks = m_Sound.Peaks();
    EXPECT_NEAR(peaks.m_fLeft, peaks.m_fRight, 0.001f);
}

TEST_F(DirectSound3DTest, ASoundWithout3DPlaysAtTheListener)
{
    // The source is first placed far to the left so that disabling 3D can be seen to undo that
    // placement.
    ASSERT_EQ(m_p3D->SetPosition(-50.0f, 0.0f, 0.0f, DS3D_IMMEDIATE), DS_OK);
    ASSERT_EQ(m_p3D->SetMode(DS3DMODE_DISABLE, DS3D_IMMEDIATE), DS_OK);
    const ChannelPeaks peaks = m_Sound.Peaks();
    // With 3D disabled the sound is centred and at the starting loudness, wherever the source was
    // placed.
    EXPECT_NEAR(peaks.m_fLeft, peaks.m_fRight, 0.001f);
    EXPECT_NEAR(peaks.Louder() / m_fAtListener, 1.0f, 0.005f);
    // Mode 3 is refused with DSERR_INVALIDPARAM.
    EXPECT_EQ(m_p3D->SetMode(3, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
}

TEST_F(DirectSound3DTest, DeferredSettingsWaitForTheCommit)
{
    ASSERT_EQ(m_p3D->SetMode(DS3DMODE_HEADRELATIVE, DS3D_DEFERRED), DS_OK);
    ASSERT_EQ(m_p3D->SetPosition(1.0f, 0.0f, 0.0f, DS3D_DEFERRED), DS_OK);
    ASSERT_EQ(m_Sound.m_pListener->SetPosition(0.0f, 0.0f, -4.0f, DS3D_DEFERRED), DS_OK);
    D3DVECTOR vPosition;
    // Get returns the value in effect, which is still 0 until the deferred settings are committed.
    EXPECT_EQ(m_p3D->GetPosition(&vPosition), DS_OK);
    EXPECT_EQ(vPosition.x, 0.0f);
    // Nothing deferred has taken effect yet, so the listener has not moved and the loudness is
    // unchanged.
    EXPECT_NEAR(Loudness(), 1.0f, 0.005f);

    // A single commit on the listener applies the deferred settings of both the buffer and the
    // listener.
    ASSERT_EQ(m_Sound.m_pListener->CommitDeferredSettings(), DS_OK);
    EXPECT_EQ(m_p3D->GetPosition(&vPosition), DS_OK);
    EXPECT_EQ(vPosition.x, 1.0f);
    DWORD dwMode = 0;
    EXPECT_EQ(m_p3D->GetMode(&dwMode), DS_OK);
    EXPECT_EQ(dwMode, DS3DMODE_HEADRELATIVE);
    const ChannelPeaks peaks = m_Sound.Peaks();
    EXPECT_LT(peaks.m_fLeft, 0.001f);
    EXPECT_GT(peaks.m_fRight, 0.1f);
}

TEST_F(DirectSound3DTest, TheInterfaceCountsAsAReferenceToItsBuffer)
{
    // The buffer and its 3D interface share one count: the buffer's reference, the 3D interface's
    // reference and this AddRef make 3.
    EXPECT_EQ(m_p3D->AddRef(), 3u);
    EXPECT_EQ(m_pBuffer->Release(), 2u);
    IDirectSoundBuffer8* pBuffer8 = nullptr;
    ASSERT_EQ(m_p3D->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<LPVOID*>(&pBuffer8)), DS_OK);
    // Asking the 3D interface for the buffer gives back the very buffer pointer, and its count
    // goes from 2 to 3.
    EXPECT_EQ(pBuffer8, m_pBuffer);
    // The count is 2 again, so TearDown's two releases take it to 1 and then to 0.
    EXPECT_EQ(pBuffer8->Release(), 2u);
    LPVOID pvListener = nullptr;
    // A secondary buffer gives no listener, since the listener comes from the primary buffer.
    EXPECT_EQ(m_pBuffer->QueryInterface(IID_IDirectSound3DListener, &pvListener), E_NOINTERFACE);
}
} // namespace

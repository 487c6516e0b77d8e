/*
 * Tests the sound system's start and stop, its run with 3D off or with no device at all, and how
 * it limits and passes on rolloff, Doppler, listener position and master volume. Each test runs on
 * the fixture's loopback output, whose rendered peaks show what a voice really sounds like. The
 * fixture's teardown releases the system, so every test starts from none.
 */
#include "sound/SoundSystem.h"

#include "sound/Sound2D.h"
#include "sound/SoundBuffer2D.h"
#include "sound/SoundFixture.h"

#include <gtest/gtest.h>

namespace
{
class SoundSystemTest : public SoundFixture
{
protected:
    // Reads the rolloff back from the listener itself rather than from any value the system kept.
    static float ListenerRolloff()
    {
        // Starts at -1 so that a read that fails can never pass for a rolloff of 0.
        float fRolloff = -1.0f;
        EXPECT_EQ(g_Sound.m_pDS3DL8->GetRolloffFactor(&fRolloff), DS_OK);
        return fRolloff;
    }
};

TEST_F(SoundSystemTest, InitMakesTheOutputOnceAndReleaseLetsItGo)
{
    ASSERT_TRUE(StartSound());
    EXPECT_TRUE(g_Sound.m_bInit);
    EXPECT_TRUE(g_Sound.m_bReady);
    EXPECT_EQ(g_Sound.m_f32MasterVolume, 1.0f);
    EXPECT_EQ(g_Sound.m_u8Use3D, 1);
    ASSERT_NE(g_Sound.m_pDS3DL8, nullptr);
    // The primary buffer is 22050 Hz, 2 channels of 16 bits: 2 × 2 = 4 bytes a frame, and 22050 ×
    // 4 = 88200 bytes a second.
    EXPECT_FLOAT_EQ(ListenerRolloff(), 0.03f);
    WAVEFORMATEX format = {};
    ASSERT_EQ(g_Sound.m_pDSBPrimary->GetFormat(&format, sizeof(format), nullptr), DS_OK);
    EXPECT_EQ(format.nSamplesPerSec, 22050u);
    EXPECT_EQ(format.nChannels, 2);
    EXPECT_EQ(format.wBitsPerSample, 16);
    EXPECT_EQ(format.nBlockAlign, 4);
    EXPECT_EQ(format.nAvgBytesPerSec, 88200u);

    // A second Init while the system runs is refused.
    EXPECT_FALSE(g_Sound.Init(true));
    EXPECT_TRUE(g_Sound.Release());
    EXPECT_FALSE(g_Sound.m_bReady);
    EXPECT_EQ(g_Sound.GetDS(), nullptr);
    EXPECT_EQ(g_Sound.m_pDS3DL8, nullptr);
    // Release only succeeds once, and Init afterwards makes the output again.
    EXPECT_FALSE(g_Sound.Release());
    EXPECT_TRUE(StartSound());
}

// Init(false) makes no listener, so the listener calls fail while the master volume still works.
// The output stays on loopback until teardown resets it.
TEST_F(SoundSystemTest, Without3DThereIsNoListener)
{
    SetDirectSoundOutput(DSOUND_OUTPUT_LOOPBACK);
    ASSERT_TRUE(g_Sound.Init(false));
    EXPECT_EQ(g_Sound.m_pDS3DL8, nullptr);
    const D3DXVECTOR3 vPos(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(g_Sound.SetListenerPosition(&vPos));
    EXPECT_FALSE(g_Sound.Set3DRolloff(1.0f));
    EXPECT_FALSE(g_Sound.Commit3DSettings());
    EXPECT_TRUE(g_Sound.SetMasterVolume(0.5f));
}

// With no driver, DirectSoundCreate8 fails with DSERR_NODRIVER, the log records the call and its
// result, and every setter returns false.
TEST_F(SoundSystemTest, WithoutASoundDeviceTheGameRunsSilently)
{
    PackSounds();
    EXPECT_FALSE(StartSound(DSOUND_OUTPUT_NONE));
    EXPECT_FALSE(g_Sound.m_bInit);
    EXPECT_NE(Log().find("<CSoundSystem::InitDSound> Error in DirectSoundCreate8(NULL, &pDS8_temp, NULL)\n"
                         "           Hresult: " +
                         std::to_string(DSERR_NODRIVER) + "\n"),
              std::string::npos);
    const D3DXVECTOR3 vPos;
    EXPECT_FALSE(g_Sound.SetListenerPosition(&vPos));
    EXPECT_FALSE(g_Sound.Set3DRolloff(1.0f));
    EXPECT_FALSE(g_Sound.Set3DDoppler(1.0f));
    EXPECT_FALSE(g_Sound.SetMasterVolume(0.5f));
    EXPECT_FALSE(g_Sound.Release());

    // The sounds load, check their waves and hand out no voice.
    LoadSoundFiles();
    LoadSound3Ds("Sound3D blip { asset_type game SoundFile tone NumBuffers 3 }");
    CSound3D* pSound = Find<CSound3D>("blip");
    EXPECT_TRUE(pSound->m_bReady);
    EXPECT_EQ(pSound->GetNextBuffer(), nullptr);
    EXPECT_EQ(Find<CSoundFile>("tone")->m_pFileBytes, nullptr);
    // Even with no device, a sound on a file that is no wave makes loading end the program with
    // code 255, so it runs as a death test in a child process.
    EXPECT_EXIT(LoadSound3Ds("Sound3D bad { asset_type game SoundFile junk NumBuffers 3 }"),
                testing::ExitedWithCode(255), "^Unable to intialize object \"bad\" of type \"class CSound3D\"\n\n");
}

TEST_F(SoundSystemTest, FactorsAreLimitedToTheirRange)
{
    ASSERT_TRUE(StartSound());
    struct FactorCase
    {
        float f32Asked;
        float f32Set;
    };
    // Above the range clamps to 10, below it to 0, and 2.5 is kept; Doppler has the same limits.
    for (const FactorCase& factorCase : {FactorCase{12.0f, 10.0f}, FactorCase{-1.0f, 0.0f}, FactorCase{2.5f, 2.5f}})
    {
        EXPECT_TRUE(g_Sound.Set3DRolloff(factorCase.f32Asked));
        EXPECT_EQ(ListenerRolloff(), factorCase.f32Set);
        EXPECT_TRUE(g_Sound.Set3DDoppler(factorCase.f32Asked));
        float fDoppler = -1.0f;
        EXPECT_EQ(g_Sound.m_pDS3DL8->GetDopplerFactor(&fDoppler), DS_OK);
        EXPECT_EQ(fDoppler, factorCase.f32Set);
    }
    EXPECT_TRUE(g_Sound.Commit3DSettings());
}

TEST_F(SoundSystemTest, TheListenerFollowsItsPositionAndVoicesStayHeadRelative)
{
    PackSounds();
    ASSERT_TRUE(StartSound());
    LoadSoundFiles();
    // The voice loops, so its peaks can be rendered again at any point in the test.
    LoadSound3Ds("Sound3D hum { asset_type game SoundFile tone NumBuffers 1 Looping True }");
    CSoundBuffer3D* pVoice = Voice3D(Find<CSound3D>("hum")->GetNextBuffer());
    ASSERT_TRUE(pVoice->Play());
    const float fAtListener = Peaks().Louder();
    ASSERT_GT(fAtListener, 0.1f);

    const D3DXVECTOR3 vFar(500.0f, -20.0f, 1200.0f);
    ASSERT_TRUE(g_Sound.SetListenerPosition(&vFar));
    D3DVECTOR vListener;
    ASSERT_EQ(g_Sound.m_pDS3DL8->GetPosition(&vListener), DS_OK);
    EXPECT_EQ(vListener.x, 500.0f);
    EXPECT_EQ(vListener.y, -20.0f);
    EXPECT_EQ(vListener.z, 1200.0f);
    // A voice nobody placed sounds at the listener, wherever that is.
    ChannelPeaks peaks = Peaks();
    // The ratio must stay within half a percent.
    EXPECT_NEAR(peaks.Louder() / fAtListener, 1.0f, 0.005f);
    EXPECT_NEAR(peaks.m_fLeft, peaks.m_fRight, 0.001f);

    // A placed voice sits relative to the listener's head: to its right.
    const D3DXVECTOR3 vRight(3.0f, 0.0f, 0.0f);
    ASSERT_TRUE(pVoice->SetPosition(&vRight));
    peaks = Peaks();
    // With the voice 3 units to the right, the left channel is almost silent.
    EXPECT_LT(peaks.m_fLeft, 0.001f);
    EXPECT_GT(peaks.m_fRight, 0.1f);
    const D3DXVECTOR3 vVelocity(1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(pVoice->SetVelocity(&vVelocity));
}

TEST_F(SoundSystemTest, TheMasterVolumeReachesEveryVoiceOfEveryReadySound)
{
    PackSounds();
    ASSERT_TRUE(StartSound());
    LoadSoundFiles();
    LoadSound3Ds("Sound3D hum { asset_type game SoundFile tone NumBuffers 2 Looping True }\n"
                 "Sound3D soft { asset_type game SoundFile short NumBuffers 1 DefaultVolume 0.5 }\n");
    LoadScript<CSound2D>(m_Dir, "Scripts/Sound2Ds.qs", "Sound2D flat { asset_type game SoundFile short NumBuffers 1 }");
    CSound3D* pHum = Find<CSound3D>("hum");
    CSoundBuffer* pVoice = pHum->GetNextBuffer();
    ASSERT_TRUE(pVoice->Play());
    const float fFull = Peaks().Louder();

    ASSERT_TRUE(g_Sound.SetMasterVolume(0.5f));
    EXPECT_NEAR(Peaks().Louder() / fFull, 0.5f, 0.005f);
    for (CSoundBuffer* pHumVoice : pHum->m_Buffers)
    {
        // DirectSound volume is in hundredths of a decibel: 2000 × log10(0.5) ≈ -602.
        EXPECT_EQ(DSVolumeOf(pHumVoice), -602);
        EXPECT_EQ(pHumVoice->m_f32Volume, 1.0f); // its own volume stays
    }
    // Its own 0.5 times the master 0.5 gives 0.25, and 2000 × log10(0.25) ≈ -1204.
    EXPECT_EQ(DSVolumeOf(Find<CSound3D>("soft")->m_Buffers.front()), -1204); // 0.25
    EXPECT_EQ(DSVolumeOf(Find<CSound2D>("flat")->m_Buffers.front()), -602);

    // 7 clamps to 1, which is no attenuation at all; -1 clamps to 0, which gives DSBVOLUME_MIN and
    // silence.
    ASSERT_TRUE(g_Sound.SetMasterVolume(7.0f));
    EXPECT_EQ(g_Sound.m_f32MasterVolume, 1.0f);
    EXPECT_EQ(DSVolumeOf(pVoice), 0);
    ASSERT_TRUE(g_Sound.SetMasterVolume(-1.0f));
    EXPECT_EQ(g_Sound.m_f32MasterVolume, 0.0f);
    EXPECT_EQ(DSVolumeOf(pVoice), DSBVOLUME_MIN);
    EXPECT_EQ(Peaks().Louder(), 0.0f);
}
} // namespace

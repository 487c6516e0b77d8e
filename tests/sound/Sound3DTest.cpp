/*
 * Tests CSound3D assets and one CSound2D asset. Each is read from a script block that names a
 * SoundFile and a number of voices, and creates that many CSoundBuffer voices in m_Buffers.
 * GetNextBuffer hands the voices out in turn, stopping and rewinding each one before the caller
 * plays it. The tests check DirectSound volume, frequency and pan, play positions, and the peaks
 * of the mixed output while frames are advanced with Pass. Tone samples are two bytes per frame,
 * so PositionOf shows twice the frames passed.
 */
#include "sound/Sound3D.h"

#include "sound/Sound2D.h"
#include "sound/SoundBuffer2D.h"
#include "sound/SoundFixture.h"
#include "sound/SoundFrames.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
class Sound3DTest : public SoundFixture
{
protected:
    // Order matters: the archive must be packed and sound started before the SoundFile blocks
    // load, and the Sound3D blocks in the tests refer to those files.
    void SetUp() override
    {
        SoundFixture::SetUp();
        PackSounds();
        ASSERT_TRUE(StartSound());
        LoadSoundFiles();
    }
};

TEST_F(Sound3DTest, BlocksMakeHeadRelativeVoicesAtTheirVolume)
{
    // Booleans are accepted both as True/False and as 1/0.
    LoadSound3Ds("Sound3D hum { asset_type game SoundFile tone NumBuffers 3 Looping True FreqControl 1 "
                 "DefaultVolume 0.5 }\n"
                 "Sound3D blip { asset_type game SoundFile short NumBuffers 2 Looping 0 FreqControl False }\n");
    CSound3D* pHum = Find<CSound3D>("hum");
    ASSERT_TRUE(pHum->m_bReady);
    EXPECT_EQ(pHum->m_u8NumBuffers, 3);
    EXPECT_EQ(pHum->m_bLooping, 1);
    EXPECT_EQ(pHum->m_bFreqControl, 1);
    EXPECT_EQ(pHum->m_f32DefaultVolume, 0.5f);
    EXPECT_EQ(pHum->m_Format.nSamplesPerSec, 22050u);
    ASSERT_EQ(pHum->m_Buffers.size(), 3u);
    for (CSoundBuffer* pVoice : pHum->m_Buffers)
    {
        ASSERT_TRUE(pVoice->m_bReady);
        EXPECT_EQ(pVoice->m_pParent, pHum);
        EXPECT_EQ(pVoice->m_f32Volume, 0.5f);
        // 2000 × log10(0.5) = -602.06, which gives -602 hundredths of a decibel.
        EXPECT_EQ(DSVolumeOf(pVoice), -602);
        DWORD dwMode = 0;
        EXPECT_EQ(Voice3D(pVoice)->m_pDS3DB8->GetMode(&dwMode), DS_OK);
        EXPECT_EQ(dwMode, DS3DMODE_HEADRELATIVE);
        // hum asked for FreqControl, so changing the frequency works on every voice.
        EXPECT_TRUE(pVoice->SetFrequency(2.0f));
    }

    CSound3D* pBlip = Find<CSound3D>("blip");
    EXPECT_EQ(pBlip->m_bLooping, 0);
    EXPECT_EQ(pBlip->m_f32DefaultVolume, 1.0f);
    ASSERT_EQ(pBlip->m_Buffers.size(), 2u);
    EXPECT_EQ(DSVolumeOf(pBlip->m_Buffers.front()), 0);
    // Frequency control only where the block asks for it.
    EXPECT_FALSE(pBlip->m_Buffers.front()->SetFrequency(2.0f));
    // blip did not ask for FreqControl, so DirectSound refuses with DSERR_CONTROLUNAVAIL and the
    // failure is logged with that HRESULT.
    EXPECT_NE(Log().find("<CSoundBuffer::SetFrequency> Error in m_pDSB->SetFrequency( u32DSFreq )\n"
                         "           Hresult: " +
                         std::to_string(DSERR_CONTROLUNAVAIL)),
              std::string::npos);
}

TEST_F(Sound3DTest, VoicesAreHandedOutInTurnAndAPlayingOneIsRewound)
{
    LoadSound3Ds("Sound3D blip { asset_type game SoundFile tone NumBuffers 3 }");
    CSound3D* pSound = Find<CSound3D>("blip");
    // Four requests for three voices, each voice played and then 100 frames passed.
    CSoundBuffer* pVoices[4] = {};
    for (CSoundBuffer*& pVoice : pVoices)
    {
        pVoice = pSound->GetNextBuffer();
        ASSERT_NE(pVoice, nullptr);
        ASSERT_TRUE(pVoice->Play());
        Pass(100);
    }
    EXPECT_NE(pVoices[0], pVoices[1]);
    EXPECT_NE(pVoices[1], pVoices[2]);
    EXPECT_NE(pVoices[0], pVoices[2]);
    // The fourth request took the first voice, stopped it at 300 frames in,
    // rewound it and played it from the start.
    EXPECT_EQ(pVoices[3], pVoices[0]);
    EXPECT_EQ(PositionOf(pVoices[0]), 200u);
    // Voice 1 played through three Pass(100) calls: 300 frames, or 600 bytes.
    EXPECT_EQ(PositionOf(pVoices[1]), 600u);

    // Handing out stops and rewinds; the caller plays.
    EXPECT_EQ(pSound->GetNextBuffer(), pVoices[1]);
    EXPECT_FALSE(pVoices[1]->IsPlaying());
    EXPECT_EQ(PositionOf(pVoices[1]), 0u);
}

TEST_F(Sound3DTest, PlayingAPlayingVoiceDoesNotRestartIt)
{
    LoadSound3Ds("Sound3D blip { asset_type game SoundFile tone NumBuffers 1 }");
    CSoundBuffer* pVoice = Find<CSound3D>("blip")->GetNextBuffer();
    ASSERT_TRUE(pVoice->Play());
    Pass(500);
    ASSERT_TRUE(pVoice->Play());
    Pass(500);
    // 1000 frames, or 2000 bytes: the second Play neither rewound nor restarted the voice.
    EXPECT_EQ(PositionOf(pVoice), 2000u);
}

TEST_F(Sound3DTest, AVoiceThatEndsByItselfIsNoLongerPlaying)
{
    LoadSound3Ds("Sound3D blip { asset_type game SoundFile short NumBuffers 1 }");
    CSound3D* pSound = Find<CSound3D>("blip");
    CSoundBuffer* pVoice = pSound->GetNextBuffer();
    ASSERT_TRUE(pVoice->Play());
    EXPECT_TRUE(pVoice->IsPlaying());
    // Ten frames past the short sound's end.
    Pass(SHORT_FRAMES + 10);
    EXPECT_FALSE(pVoice->IsPlaying());
    EXPECT_EQ(Peaks().Louder(), 0.0f);
    // Handed out again, it plays from the start.
    ASSERT_EQ(pSound->GetNextBuffer(), pVoice);
    ASSERT_TRUE(pVoice->Play());
    Pass(100);
    // 100 frames, or 200 bytes, counted from the start.
    EXPECT_EQ(PositionOf(pVoice), 200u);
}

TEST_F(Sound3DTest, ALoopingVoicePlaysUntilStopped)
{
    LoadSound3Ds("Sound3D loop { asset_type game SoundFile short NumBuffers 2 Looping True }");
    CSound3D* pSound = Find<CSound3D>("loop");
    CSoundBuffer* pVoice = pSound->GetNextBuffer();
    ASSERT_TRUE(pVoice->Play());
    // Five full loops and 300 more frames: a looping voice is still playing.
    Pass(5 * SHORT_FRAMES + 300);
    EXPECT_TRUE(pVoice->IsPlaying());
    EXPECT_GT(Peaks().Louder(), 0.1f);
    // StopAll stops and rewinds every voice.
    EXPECT_TRUE(pSound->StopAll());
    EXPECT_FALSE(pVoice->IsPlaying());
    EXPECT_EQ(PositionOf(pVoice), 0u);
    EXPECT_EQ(Peaks().Louder(), 0.0f);
}

TEST_F(Sound3DTest, StoppingAVoiceThatDoesNotPlayKeepsItsPosition)
{
    LoadSound3Ds("Sound3D blip { asset_type game SoundFile tone NumBuffers 1 }");
    CSoundBuffer* pVoice = Find<CSound3D>("blip")->GetNextBuffer();
    ASSERT_TRUE(pVoice->Play());
    Pass(700);
    // Stopped directly on the DirectSound buffer, so CSoundBuffer::Stop finds it already stopped
    // and leaves 700 frames (1400 bytes) as they are.
    ASSERT_EQ(pVoice->m_pDSB->Stop(), DS_OK);
    EXPECT_TRUE(pVoice->Stop());
    EXPECT_EQ(PositionOf(pVoice), 1400u);
}

TEST_F(Sound3DTest, VolumesPlayLimitedAndScaledButAreKeptAsGiven)
{
    LoadSound3Ds("Sound3D hum { asset_type game SoundFile tone NumBuffers 1 Looping True }");
    CSoundBuffer* pVoice = Find<CSound3D>("hum")->GetNextBuffer();
    ASSERT_TRUE(pVoice->Play());
    const float fFull = Peaks().Louder();
    ASSERT_GT(fFull, 0.1f);

    ASSERT_TRUE(pVoice->SetVolume(0.5f));
    EXPECT_EQ(DSVolumeOf(pVoice), -602);
    EXPECT_NEAR(Peaks().Louder() / fFull, 0.5f, 0.005f);

    ASSERT_TRUE(pVoice->SetVolume(0.1f));
    // 2000 × log10(0.1) = -2000.
    EXPECT_EQ(DSVolumeOf(pVoice), -2000);

    // Above 1, the volume is kept as given in m_f32Volume but plays at DirectSound's loudest, 0.
    ASSERT_TRUE(pVoice->SetVolume(2.0f));
    EXPECT_EQ(pVoice->m_f32Volume, 2.0f);
    EXPECT_EQ(DSVolumeOf(pVoice), 0);
    EXPECT_NEAR(Peaks().Louder() / fFull, 1.0f, 0.005f);

    ASSERT_TRUE(pVoice->SetVolume(0.0f));
    EXPECT_EQ(DSVolumeOf(pVoice), DSBVOLUME_MIN);
    EXPECT_EQ(Peaks().Louder(), 0.0f);

    // Below 10^-5 the formula falls under the quietest volume a buffer takes:
    // such a volume is silence, not a failed call that keeps the louder one.
    ASSERT_TRUE(pVoice->SetVolume(0.5f));
    // A tiny volume, a denormal, a negative volume and NaN must all give the quietest buffer
    // volume and report success.
    for (float f32Tiny : {1e-6f, std::numeric_limits<float>::denorm_min(), -0.5f,
                          std::numeric_limits<float>::quiet_NaN()})
    {
        ASSERT_TRUE(pVoice->SetVolume(0.5f));
        EXPECT_TRUE(pVoice->SetVolume(f32Tiny)) << f32Tiny;
        EXPECT_EQ(DSVolumeOf(pVoice), DSBVOLUME_MIN) << f32Tiny;
    }
    EXPECT_EQ(Peaks().Louder(), 0.0f);
}

TEST_F(Sound3DTest, FrequencyIsTheRateTimesTheRatioWithinItsLimits)
{
    LoadSound3Ds("Sound3D pitch { asset_type game SoundFile tone NumBuffers 1 FreqControl True }");
    CSoundBuffer* pVoice = Find<CSound3D>("pitch")->GetNextBuffer();
    struct RatioCase
    {
        float f32Ratio;
        DWORD dwFrequency;
    };
    // The frequency is 22050 × ratio: 2 gives 44100, 0.5 gives 11025, and 1.00001 rounds to 22050.
    // Zero, negatives and NaN stop at 100, and 1e9 stops at 200000.
    for (const RatioCase& ratioCase :
         {RatioCase{2.0f, 44100}, RatioCase{0.5f, 11025}, RatioCase{1.00001f, 22050}, RatioCase{0.0f, 100},
          RatioCase{-3.0f, 100}, RatioCase{1e9f, 200000}, RatioCase{std::numeric_limits<float>::quiet_NaN(), 100}})
    {
        EXPECT_TRUE(pVoice->SetFrequency(ratioCase.f32Ratio)) << ratioCase.f32Ratio;
        DWORD dwFrequency = 0;
        EXPECT_EQ(pVoice->m_pDSB->GetFrequency(&dwFrequency), DS_OK);
        EXPECT_EQ(dwFrequency, ratioCase.dwFrequency) << ratioCase.f32Ratio;
    }
}

TEST_F(Sound3DTest, EachSoundLoadsItsFileForItselfAndFreesIt)
{
    LoadSound3Ds("Sound3D one { asset_type game SoundFile tone NumBuffers 1 }\n"
                 "Sound3D two { asset_type game SoundFile tone NumBuffers 2 }\n");
    // After both sounds loaded, the shared file holds no bytes: each sound loaded the wave for
    // itself and freed it.
    CSoundFile* pFile = Find<CSoundFile>("tone");
    EXPECT_EQ(pFile->m_pFileBytes, nullptr);
    EXPECT_FALSE(pFile->IsWaveLoaded());
    EXPECT_EQ(Find<CSound3D>("one")->m_Buffers.size(), 1u);
    CSound3D* pTwo = Find<CSound3D>("two");
    EXPECT_EQ(pTwo->m_Buffers.size(), 2u);
    // The voices hold their own copies.
    ASSERT_TRUE(pTwo->GetNextBuffer()->Play());
    EXPECT_GT(Peaks().Louder(), 0.1f);

    // Release empties the voices, clears ready, makes GetNextBuffer return null and leaves the
    // file's m_bInit false.
    EXPECT_TRUE(pTwo->Release());
    EXPECT_TRUE(pTwo->m_Buffers.empty());
    EXPECT_FALSE(pTwo->m_bReady);
    EXPECT_EQ(pTwo->GetNextBuffer(), nullptr);
    EXPECT_FALSE(pFile->m_bInit);
}

// A sound read by hand, so that its Init's failure can be looked at.
bool InitByHand(CSound& sound, CTempDir& dir, const std::string& block)
{
    // Calling Init directly lets the test see its false result, where loading through LoadSound3Ds
    // ends the program on failure, as the death tests show.
    dir.WriteFile("Scripts/One.qs", block);
    CDataBuffer buffer;
    EXPECT_TRUE(buffer.Load("Scripts/One.qs", g_ScriptSeparators, g_ScriptSingleCharTokens));
    return sound.Init(buffer);
}

TEST_F(Sound3DTest, AWaveTheBufferCannotTakeIsLoggedAndFailsTheSound)
{
    // Two waves the buffer cannot be created from. Both read as RIFF, so the failure comes from
    // DirectSound itself.
    PackSounds({{"adpcm.wav", Riff(Chunk("fmt ", PcmFormat(1, 22050, 4, 2)) + Chunk("data", "abcdefgh"))},
                {"silent.wav", Riff(Chunk("fmt ", PcmFormat()) + Chunk("data", ""))}});
    LoadSoundFiles("SoundFile adpcm { asset_type game Filename \"adpcm.wav\" }\n"
                   "SoundFile silent { asset_type game Filename \"silent.wav\" }\n");
    for (const char* fileName : {"adpcm", "silent"})
    {
        CSound3D* pSound = new CSound3D;
        // Registered before Init, like assets read from a script.
        g_AssetRegistry.AddAsset(pSound);
        EXPECT_FALSE(InitByHand(*pSound, m_Dir,
                                std::string("Sound3D bad { asset_type game SoundFile ") + fileName + " NumBuffers 2 }"))
            << fileName;
        // A failed Init keeps no voices and leaves the file's bytes freed.
        EXPECT_TRUE(pSound->m_Buffers.empty());
        EXPECT_EQ(Find<CSoundFile>(fileName)->m_pFileBytes, nullptr);
    }
    const std::string log = Log();
    const std::string line = "<CSoundBuffer3D::InitDirectSoundBuffer> Error in g_Sound.GetDS( )->CreateSoundBuffer( "
                             "&dsbd, &(pDSB_temp), NULL )\n           Hresult: ";
    // Both HRESULTs must appear, so each wave failed at CreateSoundBuffer.
    EXPECT_NE(log.find(line + std::to_string(DSERR_BADFORMAT)), std::string::npos) << log;
    EXPECT_NE(log.find(line + std::to_string(DSERR_INVALIDPARAM)), std::string::npos) << log;
}

struct FatalCase
{
    const char* name;
    std::string block;
    const char* message;
};

class Sound3DDeathTest : public Sound3DTest, public testing::WithParamInterface<FatalCase>
{
};

// Start-up ends with exit code 255 and a message matching the case's pattern.
TEST_P(Sound3DDeathTest, EndsStartUp)
{
    EXPECT_EXIT(LoadSound3Ds(GetParam().block), testing::ExitedWithCode(255), GetParam().message);
}

// No voices, no SoundFile, an unknown SoundFile and a wave that is not RIFF all end start-up.
INSTANTIATE_TEST_SUITE_P(
    Blocks, Sound3DDeathTest,
    testing::Values(FatalCase{"NoVoices", "Sound3D none { asset_type game SoundFile tone NumBuffers 0 }",
                              "^Unable to intialize object \"none\" of type \"class CSound3D\"\n\n"},
                    FatalCase{"NoSoundFile", "Sound3D none { asset_type game NumBuffers 2 }",
                              "^Unable to intialize object \"none\" of type \"class CSound3D\"\n\n"},
                    FatalCase{"UnknownSoundFile", "Sound3D none { asset_type game SoundFile nowhere NumBuffers 2 }",
                              "^Unable to find asset \"nowhere\" of type <class CSoundFile>\n$"},
                    FatalCase{"WaveNotRiff", "Sound3D none { asset_type game SoundFile junk NumBuffers 2 }",
                              "^Unable to intialize object \"none\" of type \"class CSound3D\"\n\n"}),
    [](const testing::TestParamInfo<FatalCase>& param) { return std::string(param.param.name); });

TEST_F(Sound3DTest, A2DSoundPansItsVoices)
{
    LoadScript<CSound2D>(m_Dir, "Scripts/Sound2Ds.qs",
                         "Sound2D side { asset_type game SoundFile tone NumBuffers 1 Looping 1 }");
    // A Sound2D's voices are CSoundBuffer2D, which adds panning.
    CSoundBuffer2D* pVoice = static_cast<CSoundBuffer2D*>(Find<CSound2D>("side")->GetNextBuffer());
    ASSERT_NE(pVoice, nullptr);
    ASSERT_TRUE(pVoice->Play());
    ChannelPeaks peaks = Peaks();
    // Unpanned, both channels are equally loud.
    EXPECT_NEAR(peaks.m_fLeft, peaks.m_fRight, 0.001f);
    ASSERT_TRUE(pVoice->SetPanning(1.0f));
    peaks = Peaks();
    EXPECT_LT(peaks.m_fLeft, 0.001f);
    EXPECT_GT(peaks.m_fRight, 0.1f);
    // A pan below -1 stops at DSBPAN_LEFT.
    ASSERT_TRUE(pVoice->SetPanning(-7.0f));
    LONG lPan = 0;
    EXPECT_EQ(pVoice->m_pDSB->GetPan(&lPan), DS_OK);
    EXPECT_EQ(lPan, DSBPAN_LEFT);
}

// Playing a sound in a frame allocates nothing, also when its voices come
// round again while still playing.
TEST_F(Sound3DTest, PlayingInAFrameAllocatesNothing)
{
    LoadSound3Ds("Sound3D step { asset_type game SoundFile tone NumBuffers 4 DefaultVolume 0.5 }\n");
    // Four voices, so frames that play more often than that reuse voices still playing.
    CSoundFrames frames(Find<CSound3D>("step"));
    EXPECT_EQ(CountFrameAllocations([&] { frames.Frame(); }), 0u);
    EXPECT_GT(Peaks().Louder(), 0.0f);
}
} // namespace

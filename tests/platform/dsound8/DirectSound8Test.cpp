/*
 * Tests creating the DirectSound 8 object and its buffers. Creation is refused when no device is
 * selected or the arguments are bad. Repeated requests for the primary buffer return the same
 * object, and that buffer provides the listener. SetFormat needs the priority level, and buffers
 * keep playing after the sound object goes. The output is chosen with SetDirectSoundOutput before
 * DirectSoundCreate8, and the tests that switch it put DSOUND_OUTPUT_DEVICE back. A parameterised
 * suite checks that each refused buffer description leaves the out pointer null.
 */
#include "platform/dsound8/DSound.h"
#include "platform/dsound8/DSoundOutput.h"

#include "platform/dsound8/LoopbackSound.h"

#include <gtest/gtest.h>

namespace
{
TEST(DirectSound8Test, CreationFailsWithoutADeviceOrWithBadArguments)
{
    // Starts at a non-null value so the test can see that a failed creation writes nullptr.
    IDirectSound8* pDS8 = reinterpret_cast<IDirectSound8*>(1);
    SetDirectSoundOutput(DSOUND_OUTPUT_NONE);
    EXPECT_EQ(DirectSoundCreate8(nullptr, &pDS8, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(pDS8, nullptr);
    SetDirectSoundOutput(DSOUND_OUTPUT_LOOPBACK);
    EXPECT_EQ(DirectSoundCreate8(&DS3DALG_HRTF_LIGHT, &pDS8, nullptr), DSERR_NODRIVER); // no device of that id
    // Passing an outer unknown is refused with DSERR_NOAGGREGATION.
    EXPECT_EQ(DirectSoundCreate8(nullptr, &pDS8, &pDS8), DSERR_NOAGGREGATION);
    // A null out pointer is refused with DSERR_INVALIDPARAM.
    EXPECT_EQ(DirectSoundCreate8(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);
    SetDirectSoundOutput(DSOUND_OUTPUT_DEVICE);
}

TEST(DirectSound8Test, TheDefaultDeviceIsNoLoopback)
{
    UseNullSoundDriver();
    IDirectSound8* pDS8 = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &pDS8, nullptr), DS_OK);
    float frames[2] = {};
    // An object made on the device output refuses loopback rendering with DSERR_INVALIDCALL.
    EXPECT_EQ(RenderDirectSoundLoopback(pDS8, frames, 1), DSERR_INVALIDCALL);
    EXPECT_EQ(pDS8->Release(), 0u);
}

TEST(DirectSound8Test, ThePrimaryBufferIsOneWithTheListenerAndAFormatAtPriorityLevel)
{
    SetDirectSoundOutput(DSOUND_OUTPUT_LOOPBACK);
    IDirectSound8* pDS8 = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &pDS8, nullptr), DS_OK);
    // The object keeps the loopback output it was made with after the setting is put back.
    SetDirectSoundOutput(DSOUND_OUTPUT_DEVICE);

    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME;
    IDirectSoundBuffer* pPrimary = nullptr;
    ASSERT_EQ(pDS8->CreateSoundBuffer(&desc, &pPrimary, nullptr), DS_OK);
    IDirectSoundBuffer* pAgain = nullptr;
    ASSERT_EQ(pDS8->CreateSoundBuffer(&desc, &pAgain, nullptr), DS_OK);
    // Asking for the primary buffer again returns the same object with a second reference, so
    // releasing that reference leaves 1.
    EXPECT_EQ(pAgain, pPrimary);
    EXPECT_EQ(pAgain->Release(), 1u);

    const WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
    // Setting the primary buffer's format needs the priority cooperative level, and a null window
    // is accepted for it.
    EXPECT_EQ(pPrimary->SetFormat(&format), DSERR_PRIOLEVELNEEDED);
    ASSERT_EQ(pDS8->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(pPrimary->SetFormat(&format), DS_OK);
    WAVEFORMATEX read = {};
    DWORD dwWritten = 0;
    EXPECT_EQ(pPrimary->GetFormat(&read, sizeof(read), &dwWritten), DS_OK);
    // GetFormat reports that it wrote a plain WAVEFORMATEX.
    EXPECT_EQ(dwWritten, sizeof(WAVEFORMATEX));
    EXPECT_EQ(read.nSamplesPerSec, 22050u);
    EXPECT_EQ(read.nChannels, 2);
    const WAVEFORMATEX adpcm = {2, 2, 22050, 88200, 4, 16, 0};
    // A format tag other than WAVE_FORMAT_PCM is refused with DSERR_BADFORMAT.
    EXPECT_EQ(pPrimary->SetFormat(&adpcm), DSERR_BADFORMAT);

    // The listener and the 3D buffer interface belong to different buffers.
    LPVOID pvInterface = nullptr;
    EXPECT_EQ(pPrimary->QueryInterface(IID_IDirectSound3DBuffer8, &pvInterface), E_NOINTERFACE);
    EXPECT_EQ(pvInterface, nullptr);
    IDirectSound3DListener8* pListener = nullptr;
    ASSERT_EQ(pPrimary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<LPVOID*>(&pListener)), DS_OK);
    // The listener shares the primary buffer's count.
    EXPECT_EQ(pListener->AddRef(), 3u);
    EXPECT_EQ(pPrimary->Release(), 2u);
    EXPECT_EQ(pListener->Release(), 1u);
    EXPECT_EQ(pListener->Release(), 0u);
    EXPECT_EQ(pDS8->Release(), 0u);
}

TEST(DirectSound8Test, BuffersOutliveTheSoundObject)
{
    // Made on the heap so it can be deleted while the buffer it made is still in use.
    CLoopbackSound* pSound = new CLoopbackSound;
    IDirectSoundBuffer* pBuffer = pSound->MakeBuffer(MakeTone(22050), DSBCAPS_CTRLVOLUME);
    IDirectSound8* pDS8 = pSound->m_pDS8;
    // An extra reference of the test's own, so the object outlives the CLoopbackSound that created
    // it.
    pDS8->AddRef();
    delete pSound;
    // Only the test's own reference keeps the object; the buffer still plays.
    EXPECT_EQ(pBuffer->Play(0, 0, 0), DS_OK);
    EXPECT_GT(RenderPeaks(pDS8).Louder(), 0.1f);
    // Releasing the test's reference ends the object, yet the buffer still reports that it is
    // playing.
    EXPECT_EQ(pDS8->Release(), 0u);
    DWORD dwStatus = 0;
    EXPECT_EQ(pBuffer->GetStatus(&dwStatus), DS_OK);
    EXPECT_EQ(dwStatus, DSBSTATUS_PLAYING);
    EXPECT_EQ(pBuffer->Release(), 0u);
}

// One buffer description that CreateSoundBuffer must refuse. name also becomes the test's name
// through the lambda passed to INSTANTIATE_TEST_SUITE_P.
struct BadBufferCase
{
    const char* name;
    DWORD dwFlags;
    WAVEFORMATEX format;
    DWORD dwBytes;
    const GUID* pAlgorithm;
    HRESULT hrExpected;
};

// Consistent 16-bit PCM at 22050 Hz: mono is 22050 x 2 = 44100 bytes a second with 2-byte blocks,
// and stereo is 88200 bytes a second with 4-byte blocks.
constexpr WAVEFORMATEX MONO16 = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
constexpr WAVEFORMATEX STEREO16 = {WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
// Unlike the voices in the 3D tests, these are also static buffers.
constexpr DWORD VOICE_3D = DSBCAPS_STATIC | DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME;

class DirectSound8BadBufferTest : public testing::TestWithParam<BadBufferCase>
{
};

TEST_P(DirectSound8BadBufferTest, IsRefusedWithoutABuffer)
{
    CLoopbackSound sound;
    const BadBufferCase& badCase = GetParam();
    WAVEFORMATEX format = badCase.format;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = badCase.dwFlags;
    desc.dwBufferBytes = badCase.dwBytes;
    desc.lpwfxFormat = &format;
    desc.guid3DAlgorithm = *badCase.pAlgorithm;
    // Starts at a non-null value so the test can see that each refusal writes nullptr.
    IDirectSoundBuffer* pBuffer = reinterpret_cast<IDirectSoundBuffer*>(1);
    EXPECT_EQ(sound.m_pDS8->CreateSoundBuffer(&desc, &pBuffer, nullptr), badCase.hrExpected);
    EXPECT_EQ(pBuffer, nullptr);
}

// In order, the refused cases are: no bytes at all, 3 bytes, a tag other than PCM, 12 bits per
// sample, a block align of 4 for mono 16-bit where 2 fits, and a zero rate. Then come a stereo
// format with 3D, pan control alongside 3D, an algorithm given without 3D, and an id that names no
// algorithm.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, DirectSound8BadBufferTest,
    testing::Values(BadBufferCase{"NoData", VOICE_3D, MONO16, 0, &DS3DALG_HRTF_LIGHT, DSERR_INVALIDPARAM},
                    BadBufferCase{"BelowTheSmallestSize", VOICE_3D, MONO16, 3, &DS3DALG_HRTF_LIGHT, DSERR_INVALIDPARAM},
                    BadBufferCase{"NotPcm", VOICE_3D, {0x11, 1, 22050, 11100, 256, 4, 2}, 1024, &DS3DALG_DEFAULT,
                                  DSERR_BADFORMAT},
                    BadBufferCase{"TwelveBits", VOICE_3D, {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 12, 0}, 1024,
                                  &DS3DALG_DEFAULT, DSERR_BADFORMAT},
                    BadBufferCase{"BlockAlignOff", VOICE_3D, {WAVE_FORMAT_PCM, 1, 22050, 44100, 4, 16, 0}, 1024,
                                  &DS3DALG_DEFAULT, DSERR_BADFORMAT},
                    BadBufferCase{"NoSampleRate", VOICE_3D, {WAVE_FORMAT_PCM, 1, 0, 0, 2, 16, 0}, 1024,
                                  &DS3DALG_DEFAULT, DSERR_BADFORMAT},
                    BadBufferCase{"Stereo3D", VOICE_3D, STEREO16, 1024, &DS3DALG_DEFAULT, DSERR_INVALIDPARAM},
                    BadBufferCase{"PanWith3D", VOICE_3D | DSBCAPS_CTRLPAN, MONO16, 1024, &DS3DALG_DEFAULT,
                                  DSERR_INVALIDPARAM},
                    BadBufferCase{"AlgorithmWithout3D", DSBCAPS_STATIC, MONO16, 1024, &DS3DALG_HRTF_LIGHT,
                                  DSERR_INVALIDPARAM},
                    BadBufferCase{"UnknownAlgorithm", VOICE_3D, MONO16, 1024, &IID_IDirectSound3DBuffer8,
                                  DSERR_INVALIDPARAM}),
    [](const testing::TestParamInfo<BadBufferCase>& param) { return param.param.name; });

TEST(DirectSound8Test, DescriptionsNeedTheirSizeAndAFormat)
{
    CLoopbackSound sound;
    WAVEFORMATEX format = MONO16;
    DSBUFFERDESC desc = {};
    // A dwSize just 4 bytes short is refused, even though the rest of the description is valid.
    desc.dwSize = sizeof(desc) - 4;
    desc.dwFlags = DSBCAPS_STATIC;
    desc.dwBufferBytes = 1024;
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* pBuffer = nullptr;
    EXPECT_EQ(sound.m_pDS8->CreateSoundBuffer(&desc, &pBuffer, nullptr), DSERR_INVALIDPARAM);
    desc.dwSize = sizeof(desc);
    // A description without a format is refused with DSERR_INVALIDPARAM.
    desc.lpwfxFormat = nullptr;
    EXPECT_EQ(sound.m_pDS8->CreateSoundBuffer(&desc, &pBuffer, nullptr), DSERR_INVALIDPARAM);
    // A null description is refused with DSERR_INVALIDPARAM.
    EXPECT_EQ(sound.m_pDS8->CreateSoundBuffer(nullptr, &pBuffer, nullptr), DSERR_INVALIDPARAM);
    // None of the three refusals leaves a buffer behind in the out pointer.
    EXPECT_EQ(pBuffer, nullptr);
}
} // namespace

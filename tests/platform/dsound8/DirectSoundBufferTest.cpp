/*
 * Drives sound buffers on a loopback sound object and checks their behaviour by rendering the mix
 * into memory: Pass lets frames go by unheard, and Peaks measures the loudest sample of each
 * channel. Each test makes its buffer through the fixture's CLoopbackSound, then plays, stops,
 * locks or retunes it and reads back its status, play cursor or peaks. Cursors count bytes, two
 * per 16-bit mono frame, so 1000 frames passed move a 22050 Hz buffer 2000 bytes. TearDown
 * releases whatever buffer m_pBuffer last holds and expects that release to drop the last
 * reference.
 */
#include "platform/dsound8/DSound.h"

#include "platform/dsound8/LoopbackSound.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// The flags most tests pass to MakeBuffer: 3D and volume control only. Frequency and pan calls
// therefore fail with DSERR_CONTROLUNAVAIL unless a test adds their flags.
constexpr DWORD VOICE_3D = DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME;
// One second of tone.
constexpr u32 TONE_FRAMES = 22050;

// Returns the status flags. A failed GetStatus is recorded as a test failure and yields 0, which
// reads as stopped.
DWORD StatusOf(IDirectSoundBuffer* pBuffer)
{
    DWORD dwStatus = 0;
    EXPECT_EQ(pBuffer->GetStatus(&dwStatus), DS_OK);
    return dwStatus;
}

// Returns only the play cursor, in bytes; the write cursor is fetched and dropped. A failed call
// yields 0.
DWORD PositionOf(IDirectSoundBuffer* pBuffer)
{
    DWORD dwPlay = 0;
    DWORD dwWrite = 0;
    EXPECT_EQ(pBuffer->GetCurrentPosition(&dwPlay, &dwWrite), DS_OK);
    return dwPlay;
}

class DirectSoundBufferTest : public testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so the buffer is released while m_Sound
    // still holds its sound object. A count other than 0 means another reference to the buffer is
    // still held.
    void TearDown() override
    {
        if (m_pBuffer)
        {
            EXPECT_EQ(m_pBuffer->Release(), 0u);
        }
    }

    // The peak of the buffer's tone at full volume, in the same window.
    float FullVolumePeak()
    {
        // Leaves the buffer at full volume; the later SetVolume calls start from there.
        EXPECT_EQ(m_pBuffer->SetVolume(DSBVOLUME_MAX), DS_OK);
        return m_Sound.Peaks().Louder();
    }

    CLoopbackSound m_Sound;
    // Stays null until a test makes a buffer; TearDown releases only a non-null one.
    IDirectSoundBuffer* m_pBuffer = nullptr;
};

TEST_F(DirectSoundBufferTest, VolumesAreHundredthsOfADecibel)
{
    m_pBuffer = m_Sound.MakeBuffer(MakeTone(TONE_FRAMES), VOICE_3D);
    ASSERT_EQ(m_pBuffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Measured before any lower volume, as the reference each ratio below is divided by.
    // MakeTone's default peak of 0.5 keeps it well above 0.1.
    const float fFull = FullVolumePeak();
    ASSERT_GT(fFull, 0.1f);

    struct VolumeCase
    {
        LONG lVolume;
        float fRatio;
    };
    // Volumes are hundredths of a decibel of attenuation. -602 is -6.02 dB, and 10^(-6.02/20) is
    // about 0.5; -2000 is -20 dB, or 0.1; -6000 is -60 dB, or 0.001. Each ratio may be off by 1%
    // of itself.
    for (const VolumeCase& volumeCase : {VolumeCase{-602, 0.5f}, VolumeCase{-2000, 0.1f}, VolumeCase{-6000, 0.001f}})
    {
        ASSERT_EQ(m_pBuffer->SetVolume(volumeCase.lVolume), DS_OK);
        EXPECT_NEAR(m_Sound.Peaks().Louder() / fFull, volumeCase.fRatio, volumeCase.fRatio * 0.01f)
            << volumeCase.lVolume;
    }
    // DSBVOLUME_MIN must mute outright, since the peak has to be exactly 0 rather than merely
    // small.
    ASSERT_EQ(m_pBuffer->SetVolume(DSBVOLUME_MIN), DS_OK);
    EXPECT_EQ(m_Sound.Peaks().Louder(), 0.0f);

    // Outside the range the call fails and the buffer keeps its volume.
    ASSERT_EQ(m_pBuffer->SetVolume(-2000), DS_OK);
    // One value lies just below the minimum and one just above the maximum of 0.
    EXPECT_EQ(m_pBuffer->SetVolume(DSBVOLUME_MIN - 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_pBuffer->SetVolume(1), DSERR_INVALIDPARAM);
    LONG lVolume = 0;
    EXPECT_EQ(m_pBuffer->GetVolume(&lVolume), DS_OK);
    EXPECT_EQ(lVolume, -2000);
    // The peak is still a tenth of full, so the refused calls changed neither the stored value nor
    // the mix.
    EXPECT_NEAR(m_Sound.Peaks().Louder() / fFull, 0.1f, 0.001f);
}

TEST_F(DirectSoundBufferTest, StopKeepsThePositionAndPlayGoesOnFromIt)
{
    m_pBuffer = m_Sound.MakeBuffer(MakeTone(TONE_FRAMES), VOICE_3D);
    // A new buffer starts stopped, at byte 0.
    EXPECT_EQ(PositionOf(m_pBuffer), 0u);
    EXPECT_EQ(StatusOf(m_pBuffer), 0u);
    ASSERT_EQ(m_pBuffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(StatusOf(m_pBuffer), DSBSTATUS_PLAYING);
    m_Sound.Pass(1000);
    EXPECT_EQ(PositionOf(m_pBuffer), 2000u); // bytes: 16-bit mono

    ASSERT_EQ(m_pBuffer->Stop(), DS_OK);
    EXPECT_EQ(StatusOf(m_pBuffer), 0u);
    m_Sound.Pass(1000);
    // While stopped, the cursor stays at 2000 bytes however many frames pass, and the mix is
    // silent.
    EXPECT_EQ(PositionOf(m_pBuffer), 2000u);
    EXPECT_EQ(m_Sound.Peaks().Louder(), 0.0f);

    ASSERT_EQ(m_pBuffer->Play(0, 0, 0), DS_OK);
    m_Sound.Pass(500);
    // Play resumes from 2000: 500 more frames add 1000 bytes, giving 3000.
    EXPECT_EQ(PositionOf(m_pBuffer), 3000u);

    // Playing a playing buffer does not start it again.
    ASSERT_EQ(m_pBuffer->Play(0, 0, 0), DS_OK);
    m_Sound.Pass(500);
    // The cursor goes on from 3000 to 4000; a restart would have left it at 1000.
    EXPECT_EQ(PositionOf(m_pBuffer), 4000u);

    // Moving a playing buffer moves the sound at once; a stopped one starts
    // there.
    ASSERT_EQ(m_pBuffer->SetCurrentPosition(1001), DS_OK);
    // Byte 1001 lies halfway into frame 500, so the cursor rounds down to byte 1000.
    EXPECT_EQ(PositionOf(m_pBuffer), 1000u); // kept on whole frames
    ASSERT_EQ(m_pBuffer->Stop(), DS_OK);
    ASSERT_EQ(m_pBuffer->SetCurrentPosition(0), DS_OK);
    EXPECT_EQ(PositionOf(m_pBuffer), 0u);
    // 2 * TONE_FRAMES is 44100, which is the buffer's size in bytes; a cursor at the size itself
    // is refused.
    EXPECT_EQ(m_pBuffer->SetCurrentPosition(2 * TONE_FRAMES), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundBufferTest, ASoundThatEndsStopsByItselfAtTheStart)
{
    // The tone lasts 1000 frames, so passing 1500 frames goes past its end.
    m_pBuffer = m_Sound.MakeBuffer(MakeTone(1000), VOICE_3D);
    ASSERT_EQ(m_pBuffer->Play(0, 0, 0), DS_OK);
    m_Sound.Pass(1500);
    EXPECT_EQ(StatusOf(m_pBuffer), 0u);
    // On reaching the end without looping, the cursor returns to 0 as well as the buffer stopping.
    EXPECT_EQ(PositionOf(m_pBuffer), 0u);
    EXPECT_EQ(m_Sound.Peaks().Louder(), 0.0f);

    // It plays again from the start.
    ASSERT_EQ(m_pBuffer->Play(0, 0, 0), DS_OK);
    m_Sound.Pass(100);
    // 100 frames from byte 0 make 200 bytes, which shows the replay started at the beginning.
    EXPECT_EQ(PositionOf(m_pBuffer), 200u);
}

TEST_F(DirectSoundBufferTest, ALoopingSoundPlaysUntilStopped)
{
    m_pBuffer = m_Sound.MakeBuffer(MakeTone(1000), VOICE_3D);
    ASSERT_EQ(m_pBuffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    m_Sound.Pass(2500);
    // Looping shows in the status as its own flag, next to the playing flag.
    EXPECT_EQ(StatusOf(m_pBuffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(PositionOf(m_pBuffer), 1000u); // 2500 frames into a 1000-frame loop
    // Measures over 2000 frames, twice the loop's length, so the tone must carry on across the
    // wraps.
    EXPECT_GT(m_Sound.Peaks(2000).Louder(), 0.1f);
    ASSERT_EQ(m_pBuffer->Stop(), DS_OK);
    EXPECT_EQ(StatusOf(m_pBuffer), 0u);
}

TEST_F(DirectSoundBufferTest, FrequencyNeedsItsControl)
{
    m_pBuffer = m_Sound.MakeBuffer(MakeTone(TONE_FRAMES), VOICE_3D);
    // VOICE_3D lacks DSBCAPS_CTRLFREQUENCY and DSBCAPS_CTRLPAN, so both reading and setting either
    // value are refused.
    EXPECT_EQ(m_pBuffer->SetFrequency(44100), DSERR_CONTROLUNAVAIL);
    DWORD dwFrequency = 0;
    EXPECT_EQ(m_pBuffer->GetFrequency(&dwFrequency), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(m_pBuffer->SetPan(DSBPAN_RIGHT), DSERR_CONTROLUNAVAIL);
    // Released by hand so the buffer made below can take m_pBuffer; TearDown then releases only
    // that one.
    EXPECT_EQ(m_pBuffer->Release(), 0u);

    m_pBuffer = m_Sound.MakeBuffer(MakeTone(TONE_FRAMES), VOICE_3D | DSBCAPS_CTRLFREQUENCY);
    EXPECT_EQ(m_pBuffer->GetFrequency(&dwFrequency), DS_OK);
    // With the control present, the frequency starts at the format's 22050 Hz.
    EXPECT_EQ(dwFrequency, 22050u);
    ASSERT_EQ(m_pBuffer->SetFrequency(44100), DS_OK);
    ASSERT_EQ(m_pBuffer->Play(0, 0, 0), DS_OK);
    m_Sound.Pass(1000);
    EXPECT_EQ(PositionOf(m_pBuffer), 4000u); // twice the rate: two frames per frame mixed

    EXPECT_EQ(m_pBuffer->SetFrequency(DSBFREQUENCY_MIN - 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_pBuffer->SetFrequency(DSBFREQUENCY_MAX + 1), DSERR_INVALIDPARAM);
    // DSBFREQUENCY_ORIGINAL restores the rate in the buffer's format, and GetFrequency then
    // reports 22050.
    ASSERT_EQ(m_pBuffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    EXPECT_EQ(m_pBuffer->GetFrequency(&dwFrequency), DS_OK);
    EXPECT_EQ(dwFrequency, 22050u);
}

TEST_F(DirectSoundBufferTest, LockHandsOutTheBytesAndWrapsPastTheEnd)
{
    // 100 silent samples make a 200-byte buffer.
    m_pBuffer = m_Sound.MakeBuffer(std::vector<s16>(100), VOICE_3D);
    LPVOID pvFirst = nullptr;
    LPVOID pvSecond = nullptr;
    DWORD dwFirst = 0;
    DWORD dwSecond = 0;
    // 100 bytes from offset 150 run past the 200-byte end. The 50 bytes up to the end come in the
    // first part, and the remaining 50, taken from the start, come in the second.
    ASSERT_EQ(m_pBuffer->Lock(150, 100, &pvFirst, &dwFirst, &pvSecond, &dwSecond, 0), DS_OK);
    EXPECT_EQ(dwFirst, 50u);
    EXPECT_EQ(dwSecond, 50u);
    ASSERT_NE(pvSecond, nullptr);
    // The second part starts at the buffer's first byte, 150 bytes before the first part.
    EXPECT_EQ(static_cast<u8*>(pvSecond) + 150, pvFirst);
    EXPECT_EQ(m_pBuffer->Unlock(pvFirst, dwFirst, pvSecond, dwSecond), DS_OK);
    EXPECT_EQ(m_pBuffer->Unlock(pvFirst, dwFirst, pvSecond, dwSecond), DSERR_INVALIDCALL); // not locked

    // With DSBLOCK_ENTIREBUFFER, the offset and size are ignored and all 200 bytes come back in
    // one part.
    ASSERT_EQ(m_pBuffer->Lock(0, 0, &pvFirst, &dwFirst, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(dwFirst, 200u);
    u8 outside[4] = {};
    // Neither a pointer outside the buffer nor a size one byte past the buffer is accepted. These
    // failures leave the lock in place, since the matching Unlock below still succeeds.
    EXPECT_EQ(m_pBuffer->Unlock(outside, 4, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_pBuffer->Unlock(pvFirst, 201, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_pBuffer->Unlock(pvFirst, 200, nullptr, 0), DS_OK);

    // Offset 200 equals the size, 201 bytes exceed it, and a null first pointer is refused.
    EXPECT_EQ(m_pBuffer->Lock(200, 1, &pvFirst, &dwFirst, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_pBuffer->Lock(0, 201, &pvFirst, &dwFirst, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_pBuffer->Lock(0, 10, nullptr, &dwFirst, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    // The primary buffer cannot be locked.
    EXPECT_EQ(m_Sound.m_pPrimary->Lock(0, 10, &pvFirst, &dwFirst, nullptr, nullptr, 0), DSERR_INVALIDCALL);
}

TEST_F(DirectSoundBufferTest, WritingWhilePlayingKeepsThePosition)
{
    // 22050 zero samples, so the buffer plays but stays silent until it is written.
    m_pBuffer = m_Sound.MakeBuffer(std::vector<s16>(TONE_FRAMES), VOICE_3D);
    ASSERT_EQ(m_pBuffer->Play(0, 0, 0), DS_OK);
    m_Sound.Pass(1000);
    EXPECT_EQ(m_Sound.Peaks().Louder(), 0.0f);

    const std::vector<s16> tone = MakeTone(TONE_FRAMES);
    LPVOID pvData = nullptr;
    DWORD dwBytes = 0;
    ASSERT_EQ(m_pBuffer->Lock(0, 0, &pvData, &dwBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    // dwBytes covers the whole 44100-byte buffer, the same size as the tone.
    std::memcpy(pvData, tone.data(), dwBytes);
    ASSERT_EQ(m_pBuffer->Unlock(pvData, dwBytes, nullptr, 0), DS_OK);
    EXPECT_EQ(StatusOf(m_pBuffer), DSBSTATUS_PLAYING);
    // Pass(1000) plus the 256 settle frames and 1024 measured frames of the earlier Peaks make
    // 2280 frames, or 4560 bytes. Rewriting the whole buffer moved neither the cursor nor the
    // status.
    EXPECT_EQ(PositionOf(m_pBuffer), 2 * (1000u + 256u + 1024u));
    EXPECT_GT(m_Sound.Peaks().Louder(), 0.1f);
}

TEST_F(DirectSoundBufferTest, AnOddSizedBufferPlaysItsWholeFrames)
{
    // 16-bit mono at 22050 Hz: 44100 bytes a second, 2 bytes a frame.
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_STATIC | VOICE_3D;
    // 2001 bytes hold 1000 whole frames and one spare byte.
    desc.dwBufferBytes = 2001;
    desc.lpwfxFormat = &format;
    ASSERT_EQ(m_Sound.m_pDS8->CreateSoundBuffer(&desc, &m_pBuffer, nullptr), DS_OK);
    // MakeTone(1001) gives 2002 bytes, one more than the 2001 copied below, so the copy stays
    // inside the vector.
    const std::vector<s16> tone = MakeTone(1001);
    LPVOID pvData = nullptr;
    DWORD dwBytes = 0;
    ASSERT_EQ(m_pBuffer->Lock(0, 2001, &pvData, &dwBytes, nullptr, nullptr, 0), DS_OK);
    EXPECT_EQ(dwBytes, 2001u);
    std::memcpy(pvData, tone.data(), dwBytes);
    ASSERT_EQ(m_pBuffer->Unlock(pvData, dwBytes, nullptr, 0), DS_OK);

    ASSERT_EQ(m_pBuffer->Play(0, 0, 0), DS_OK);
    m_Sound.Pass(999);
    EXPECT_EQ(StatusOf(m_pBuffer), DSBSTATUS_PLAYING);
    // The 999 and then 2 frames straddle the 1000th frame. Had the spare byte been played as a
    // frame, the buffer would still be playing here.
    m_Sound.Pass(2);
    EXPECT_EQ(StatusOf(m_pBuffer), 0u); // 1000 whole frames
}

TEST_F(DirectSoundBufferTest, PanTurnsA2DSoundToOneSide)
{
    // A 2D buffer: without DSBCAPS_CTRL3D, SetPan applies.
    m_pBuffer = m_Sound.MakeBuffer(MakeTone(TONE_FRAMES), DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME);
    ASSERT_EQ(m_pBuffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    ChannelPeaks peaks = m_Sound.Peaks();
    // The pan is centred by default, so both channels are equal.
    EXPECT_NEAR(peaks.m_fLeft, peaks.m_fRight, 0.001f);
    EXPECT_GT(peaks.m_fLeft, 0.1f);

    ASSERT_EQ(m_pBuffer->SetPan(DSBPAN_RIGHT), DS_OK);
    peaks = m_Sound.Peaks();
    // At DSBPAN_RIGHT, the left channel falls to silence rather than just getting quieter.
    EXPECT_LT(peaks.m_fLeft, 0.001f);
    EXPECT_GT(peaks.m_fRight, 0.1f);
    ASSERT_EQ(m_pBuffer->SetPan(DSBPAN_LEFT), DS_OK);
    peaks = m_Sound.Peaks();
    EXPECT_GT(peaks.m_fLeft, 0.1f);
    EXPECT_LT(peaks.m_fRight, 0.001f);
    // An out-of-range value is refused, and the pan stays at DSBPAN_LEFT.
    EXPECT_EQ(m_pBuffer->SetPan(DSBPAN_RIGHT + 1), DSERR_INVALIDPARAM);
    LONG lPan = 0;
    EXPECT_EQ(m_pBuffer->GetPan(&lPan), DS_OK);
    EXPECT_EQ(lPan, DSBPAN_LEFT);
}

TEST_F(DirectSoundBufferTest, EightBitSoundsAreUnsigned)
{
    // 8-bit mono takes one byte a frame, so TONE_FRAMES bytes make one second.
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 8, 0};
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_STATIC | VOICE_3D;
    desc.dwBufferBytes = TONE_FRAMES;
    desc.lpwfxFormat = &format;
    ASSERT_EQ(m_Sound.m_pDS8->CreateSoundBuffer(&desc, &m_pBuffer, nullptr), DS_OK);
    // Unwritten, the buffer is silent.
    ASSERT_EQ(m_pBuffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // A peak of exactly 0 means the unwritten bytes are heard as silence under the unsigned
    // reading, with no offset left once the settle frames have passed.
    EXPECT_EQ(m_Sound.Peaks().Louder(), 0.0f);
}
} // namespace

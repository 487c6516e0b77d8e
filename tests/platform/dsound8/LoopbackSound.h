#pragma once
// A sound object on the loopback device, tones to play on it and a meter for
// what it mixes: the tests hear the output by rendering it into memory.

#include "core/Types.h"
#include "platform/dsound8/DSound.h"
#include "platform/dsound8/DSoundOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// The null back end for any device a test opens without meaning to listen.
// OpenAL Soft reads this once, when it first opens a device.
inline void UseNullSoundDriver()
{
    setenv("ALSOFT_DRIVERS", "null", 0);
}

// A 441 Hz sine (50 samples per period at 22050 Hz) of the given peak, as
// 16-bit mono samples.
inline std::vector<s16> MakeTone(u32 u32Frames, double dPeak = 0.5)
{
    std::vector<s16> samples(u32Frames);
    for (u32 i = 0; i < u32Frames; ++i)
    {
        samples[i] = static_cast<s16>(std::lround(dPeak * 32767.0 * std::sin(2.0 * M_PI * i / 50.0)));
    }
    return samples;
}

struct ChannelPeaks
{
    float m_fLeft = 0.0f;
    float m_fRight = 0.0f;

    float Louder() const { return std::max(m_fLeft, m_fRight); }
};

// Mixes u32SettleFrames frames unheard (gain changes glide over the first
// few samples after they are made), then measures the loudest sample of each
// channel over the next u32Frames frames.
inline ChannelPeaks RenderPeaks(IDirectSound8* pDS8, u32 u32Frames = 1024, u32 u32SettleFrames = 256)
{
    std::vector<float> frames(2 * static_cast<size_t>(std::max(u32Frames, u32SettleFrames)));
    EXPECT_EQ(RenderDirectSoundLoopback(pDS8, frames.data(), u32SettleFrames), DS_OK);
    EXPECT_EQ(RenderDirectSoundLoopback(pDS8, frames.data(), u32Frames), DS_OK);
    ChannelPeaks peaks;
    for (u32 i = 0; i < u32Frames; ++i)
    {
        peaks.m_fLeft = std::max(peaks.m_fLeft, std::fabs(frames[2 * i]));
        peaks.m_fRight = std::max(peaks.m_fRight, std::fabs(frames[2 * i + 1]));
    }
    return peaks;
}

// Lets time pass on a loopback object without listening.
inline void RenderFrames(IDirectSound8* pDS8, u32 u32Frames)
{
    std::vector<float> frames(2 * static_cast<size_t>(u32Frames));
    EXPECT_EQ(RenderDirectSoundLoopback(pDS8, frames.data(), u32Frames), DS_OK);
}

// A loopback sound object at the priority level, with its primary buffer and
// listener; the output of later sound objects goes back to the device after.
class CLoopbackSound
{
public:
    CLoopbackSound()
    {
        SetDirectSoundOutput(DSOUND_OUTPUT_LOOPBACK);
        EXPECT_EQ(DirectSoundCreate8(nullptr, &m_pDS8, nullptr), DS_OK);
        SetDirectSoundOutput(DSOUND_OUTPUT_DEVICE);
        EXPECT_EQ(m_pDS8->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
        DSBUFFERDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
        EXPECT_EQ(m_pDS8->CreateSoundBuffer(&desc, &m_pPrimary, nullptr), DS_OK);
        EXPECT_EQ(m_pPrimary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<LPVOID*>(&m_pListener)),
                  DS_OK);
    }

    ~CLoopbackSound()
    {
        m_pListener->Release();
        m_pPrimary->Release();
        m_pDS8->Release();
    }

    CLoopbackSound(const CLoopbackSound&) = delete;
    CLoopbackSound& operator=(const CLoopbackSound&) = delete;

    // A static buffer holding the samples, 16-bit mono at 22050 Hz.
    IDirectSoundBuffer* MakeBuffer(const std::vector<s16>& samples, DWORD dwFlags)
    {
        WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
        DSBUFFERDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DSBCAPS_STATIC | dwFlags;
        desc.dwBufferBytes = static_cast<DWORD>(samples.size() * sizeof(s16));
        desc.lpwfxFormat = &format;
        IDirectSoundBuffer* pBuffer = nullptr;
        EXPECT_EQ(m_pDS8->CreateSoundBuffer(&desc, &pBuffer, nullptr), DS_OK);
        LPVOID pvData = nullptr;
        DWORD dwBytes = 0;
        EXPECT_EQ(pBuffer->Lock(0, desc.dwBufferBytes, &pvData, &dwBytes, nullptr, nullptr, 0), DS_OK);
        std::memcpy(pvData, samples.data(), dwBytes);
        EXPECT_EQ(pBuffer->Unlock(pvData, dwBytes, nullptr, 0), DS_OK);
        return pBuffer;
    }

    ChannelPeaks Peaks(u32 u32Frames = 1024) { return RenderPeaks(m_pDS8, u32Frames); }
    void Pass(u32 u32Frames) { RenderFrames(m_pDS8, u32Frames); }

    IDirectSound8* m_pDS8 = nullptr;
    IDirectSoundBuffer* m_pPrimary = nullptr;
    IDirectSound3DListener8* m_pListener = nullptr;
};

#pragma once
// A filter graph on a loopback sound object, in a working folder of its own,
// with a window to be told of its events. Tones are stereo waves at the
// device's own rate, so that what is mixed is the file's samples exactly.

#include "platform/dshow/DShow.h"
#include "platform/dshow/GraphTesting.h"

#include "platform/dsound8/LoopbackSound.h"
#include "platform/win32/TestWindow.h"
#include "sound/WaveBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// The loopback device's rate: one second of sound.
constexpr u32 GRAPH_RATE = 22050;
// The tone's period in frames (441 Hz).
constexpr u32 TONE_PERIOD = 50;
constexpr double TONE_PEAK = 0.5;

inline double ToneAt(u32 u32Frame)
{
    return TONE_PEAK * std::sin(2.0 * M_PI * u32Frame / TONE_PERIOD);
}

// The loudest of the tone's samples: its crest falls between two of them.
inline double TonePeak()
{
    return ToneAt(TONE_PERIOD / 4);
}

// A 16-bit stereo wave of the tone, the same on both channels.
inline std::string StereoToneWave(u32 u32Frames)
{
    std::vector<s16> samples(2 * static_cast<size_t>(u32Frames));
    for (u32 i = 0; i < u32Frames; ++i)
    {
        samples[2 * i] = samples[2 * i + 1] = static_cast<s16>(std::lround(ToneAt(i) * 32767.0));
    }
    return Riff(Chunk("fmt ", PcmFormat(2)) + Chunk("data", SampleBytes(samples)));
}

class GraphFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        UseNullSoundDriver();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }

    void TearDown() override
    {
        ReleaseGraph();
        CoUninitialize();
        SetDirectSoundOutput(DSOUND_OUTPUT_DEVICE);
    }

    // A graph with all its interfaces; RenderFile's result.
    HRESULT MakeGraph(const char* fileName)
    {
        EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder,
                                   reinterpret_cast<void**>(&m_pGraph)),
                  S_OK);
        EXPECT_EQ(m_pGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&m_pControl)), S_OK);
        EXPECT_EQ(m_pGraph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&m_pEvent)), S_OK);
        EXPECT_EQ(m_pGraph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&m_pSeeking)), S_OK);
        EXPECT_EQ(m_pGraph->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&m_pAudio)), S_OK);
        const std::wstring wideName(fileName, fileName + std::char_traits<char>::length(fileName));
        return m_pGraph->RenderFile(wideName.c_str(), nullptr);
    }

    void ReleaseGraph()
    {
        for (IUnknown* pInterface : std::initializer_list<IUnknown*>{m_pAudio, m_pSeeking, m_pEvent, m_pControl})
        {
            if (pInterface)
            {
                pInterface->Release();
            }
        }
        if (m_pGraph)
        {
            m_pGraph->Release();
        }
        m_pGraph = nullptr;
        m_pControl = nullptr;
        m_pEvent = nullptr;
        m_pSeeking = nullptr;
        m_pAudio = nullptr;
    }

    // Mixes the frames in pieces of a tenth of a second, letting the graph
    // fill its queue before each, as a device would give it time to; the
    // left channel of what was heard.
    std::vector<float> Listen(u32 u32Frames)
    {
        std::vector<float> left;
        std::vector<float> mix(2 * GRAPH_RATE / 10);
        while (left.size() < u32Frames)
        {
            const u32 u32Piece = std::min<u32>(GRAPH_RATE / 10, u32Frames - static_cast<u32>(left.size()));
            WaitForGraphBuffered(m_pGraph, 2000);
            EXPECT_EQ(RenderDirectSoundLoopback(m_Sound.m_pDS8, mix.data(), u32Piece), DS_OK);
            for (u32 i = 0; i < u32Piece; ++i)
            {
                left.push_back(mix[2 * i]);
            }
        }
        return left;
    }

    // A gain change glides over the first mix after it: the mix that
    // follows hears it whole.
    void Settle() { Listen(GRAPH_RATE / 10); }

    static float PeakOf(const std::vector<float>& samples, size_t start = 0)
    {
        float fPeak = 0.0f;
        for (size_t i = start; i < samples.size(); ++i)
        {
            fPeak = std::max(fPeak, std::fabs(samples[i]));
        }
        return fPeak;
    }

    LONGLONG Position()
    {
        LONGLONG s64Position = -1;
        EXPECT_EQ(m_pSeeking->GetCurrentPosition(&s64Position), S_OK);
        return s64Position;
    }

    CTempDir m_Dir;
    CLoopbackSound m_Sound;
    IGraphBuilder* m_pGraph = nullptr;
    IMediaControl* m_pControl = nullptr;
    IMediaEventEx* m_pEvent = nullptr;
    IMediaSeeking* m_pSeeking = nullptr;
    IBasicAudio* m_pAudio = nullptr;
};

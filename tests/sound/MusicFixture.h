#pragma once
// The music player on a sound system that mixes into memory, in a working
// folder of its own with "log.txt" and a main window for the graph's news.
// The player is initialised, as nothing in the game does; each test ends
// with it released and cleared again.

#include "core/Log.h"
#include "platform/dshow/GraphTesting.h"
#include "platform/dsound8/DSoundOutput.h"
#include "platform/win32/RuntimeRandom.h"
#include "sound/Music.h"
#include "sound/SoundSystem.h"

#include "datagen/DemoMusic.h"
#include "musicwriter/MusicWriter.h"
#include "platform/dsound8/LoopbackSound.h"
#include "platform/win32/TestWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// The loopback device mixes at this rate.
constexpr u32 MIX_RATE = DSOUND_LOOPBACK_RATE;

// A tone in both channels, as an MP3 or WMA file of the given length.
inline void WriteToneFile(const std::string& path, double dFrequency, double dSeconds,
                          EMusicFormat eFormat = EMusicFormat::MP3)
{
    const size_t frames = static_cast<size_t>(dSeconds * DEMO_MUSIC_RATE);
    std::vector<float> samples(2 * frames);
    for (size_t i = 0; i < frames; ++i)
    {
        samples[2 * i] = samples[2 * i + 1] =
            static_cast<float>(0.5 * std::sin(2.0 * M_PI * dFrequency * static_cast<double>(i) / DEMO_MUSIC_RATE));
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(EncodeMusicFile(path, samples, DEMO_MUSIC_RATE, eFormat, 128000));
}

class MusicFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        UseNullSoundDriver();
        ASSERT_TRUE(g_Log.Open("log.txt"));
        SetDirectSoundOutput(DSOUND_OUTPUT_LOOPBACK);
        ASSERT_TRUE(g_Sound.Init(false));
        SetDirectSoundOutput(DSOUND_OUTPUT_DEVICE);
        ASSERT_TRUE(g_Music.Init());
    }

    void TearDown() override
    {
        g_Music.Release();
        g_Music.Clear();
        g_Sound.Release();
        g_Log.Release();
        g_Log.Clear();
    }

    // The staged demo music, in this folder's "Music".
    void CopyDemoMusic() const
    {
        std::filesystem::create_directories(m_Dir.Path() + "/Music");
        for (const char* name : {"evening.mp3", "night.wma"})
        {
            std::filesystem::copy_file(std::string(GAME_RUN_DIR) + "/Music/" + name,
                                       m_Dir.Path() + "/Music/" + name);
        }
    }

    // Mixes the frames in pieces of a tenth of a second, giving the graph time
    // to fill its queue before each; the left channel of what was heard.
    static std::vector<float> Listen(u32 u32Frames)
    {
        std::vector<float> left;
        std::vector<float> mix(2 * MIX_RATE / 10);
        while (left.size() < u32Frames)
        {
            const u32 u32Piece = std::min<u32>(MIX_RATE / 10, u32Frames - static_cast<u32>(left.size()));
            if (g_Music.m_bReady)
            {
                WaitForGraphBuffered(g_Music.m_pGraph, 2000);
            }
            EXPECT_EQ(RenderDirectSoundLoopback(g_Sound.GetDS(), mix.data(), u32Piece), DS_OK);
            for (u32 i = 0; i < u32Piece; ++i)
            {
                left.push_back(mix[2 * i]);
            }
        }
        return left;
    }

    // Plays on until the graph's news reaches the window, and hands it to
    // the player as the window procedure does. False when none came.
    static bool PlayToTheNews()
    {
        for (int i = 0; i < 200; ++i)
        {
            Listen(MIX_RATE / 10);
            MSG msg;
            if (PeekMessageA(&msg, nullptr, WM_GRAPHEVENT, WM_GRAPHEVENT, PM_REMOVE))
            {
                return g_Music.HandleEvent();
            }
        }
        return false;
    }

    static float PeakOf(const std::vector<float>& samples, size_t start = 0, size_t end = SIZE_MAX)
    {
        float fPeak = 0.0f;
        for (size_t i = start; i < std::min(end, samples.size()); ++i)
        {
            fPeak = std::max(fPeak, std::fabs(samples[i]));
        }
        return fPeak;
    }

    std::string Log() const { return m_Dir.ReadFile("log.txt"); }

    CTempDir m_Dir;
    CTestWindow m_Window;
};

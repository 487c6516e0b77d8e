#pragma once
// A working folder with its own "Sounds.zip" and "log.txt", the sound system
// on a loopback device (or none), and the sound scripts loaded into the
// global registry; everything is let go again after each test.

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/Log.h"
#include "core/PackedFile.h"
#include "platform/dsound8/DSound.h"
#include "platform/dsound8/DSoundOutput.h"
#include "sound/Sound3D.h"
#include "sound/SoundBuffer3D.h"
#include "sound/SoundFile.h"
#include "sound/SoundSystem.h"
#include "zippack/ZipWriter.h"

#include "platform/dsound8/LoopbackSound.h"
#include "sound/WaveBytes.h"
#include "support/ScriptAssets.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// One second of tone, and a short sound of 1000 frames.
constexpr u32 TONE_FRAMES = 22050;
constexpr u32 SHORT_FRAMES = 1000;

class SoundFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // Death tests start the test anew in a child of their own, so that no
        // sound device of this process is shared with it.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        UseNullSoundDriver();
        ASSERT_TRUE(g_Log.Open("log.txt"));
    }

    void TearDown() override
    {
        g_AssetRegistry.Clear();
        g_Sound.Release();
        g_SoundsPack.Close();
        g_Log.Release();
        g_Log.Clear();
        SetDirectSoundOutput(DSOUND_OUTPUT_DEVICE);
    }

    // "Sounds.zip" with the tone, the short sound and a file that is no wave,
    // and any more waves.
    void PackSounds(const std::vector<std::pair<std::string, std::string>>& extraWaves = {})
    {
        CZipWriter writer;
        writer.AddEntry("tone.wav", MonoWave(MakeTone(TONE_FRAMES)));
        writer.AddEntry("short.wav", MonoWave(MakeTone(SHORT_FRAMES)));
        writer.AddEntry("junk.wav", "These bytes are no RIFF WAVE file.");
        for (const auto& [name, bytes] : extraWaves)
        {
            writer.AddEntry(name, bytes);
        }
        ASSERT_TRUE(writer.WriteFile(m_Dir.Path() + "/Sounds.zip"));
        g_SoundsPack.Open("Sounds.zip");
    }

    static bool StartSound(DirectSoundOutput eOutput = DSOUND_OUTPUT_LOOPBACK)
    {
        SetDirectSoundOutput(eOutput);
        const bool bReady = g_Sound.Init(true);
        SetDirectSoundOutput(DSOUND_OUTPUT_DEVICE);
        return bReady;
    }

    // Sound files "tone", "short" and "junk" and whatever blocks are given.
    void LoadSoundFiles(const std::string& extraBlocks = "")
    {
        LoadScript<CSoundFile>(m_Dir, "Scripts/SoundFiles.qs",
                               "SoundFile tone { asset_type game Filename \"tone.wav\" }\n"
                               "SoundFile short { asset_type game Filename \"short.wav\" }\n"
                               "SoundFile junk { asset_type game Filename \"junk.wav\" }\n" +
                                   extraBlocks);
    }

    void LoadSound3Ds(const std::string& blocks) { LoadScript<CSound3D>(m_Dir, "Scripts/Sound3Ds.qs", blocks); }

    static CSoundBuffer3D* Voice3D(CSoundBuffer* pBuffer) { return static_cast<CSoundBuffer3D*>(pBuffer); }

    static DWORD PositionOf(CSoundBuffer* pVoice)
    {
        DWORD dwPlay = 0;
        EXPECT_EQ(pVoice->m_pDSB->GetCurrentPosition(&dwPlay, nullptr), DS_OK);
        return dwPlay;
    }

    static LONG DSVolumeOf(CSoundBuffer* pVoice)
    {
        LONG lVolume = 1;
        EXPECT_EQ(pVoice->m_pDSB->GetVolume(&lVolume), DS_OK);
        return lVolume;
    }

    static ChannelPeaks Peaks() { return RenderPeaks(g_Sound.GetDS()); }
    static void Pass(u32 u32Frames) { RenderFrames(g_Sound.GetDS(), u32Frames); }

    std::string Log() const { return m_Dir.ReadFile("log.txt"); }

    CTempDir m_Dir;
};

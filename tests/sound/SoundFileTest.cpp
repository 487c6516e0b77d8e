/*
 * Tests CSoundFile. Reading its block records the file name and asset type but loads no wave.
 * LoadWave reads the whole file, copies the format and points at the samples inside the bytes it
 * holds. FreeWave drops those bytes, and Release also clears m_bInit, after which LoadWave fails.
 * Unreadable waves load nothing. A name missing from the archive, or a block without one, ends the
 * program.
 */
#include "sound/SoundFile.h"

#include "sound/SoundFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace
{
class SoundFileTest : public SoundFixture
{
};

TEST_F(SoundFileTest, ReadingTheBlockLoadsNoWave)
{
    PackSounds();
    LoadSoundFiles();
    // Found as "TONE" while the block names it "tone": lookup does not depend on case.
    CSoundFile* pFile = Find<CSoundFile>("TONE");
    EXPECT_EQ(pFile->m_FileName, "tone.wav");
    EXPECT_EQ(pFile->m_eAssetType, ASSET_TYPE_GAME);
    EXPECT_TRUE(pFile->m_bInit);
    EXPECT_EQ(pFile->m_pFileBytes, nullptr);
    EXPECT_FALSE(pFile->IsWaveLoaded());
}

TEST_F(SoundFileTest, LoadWaveTakesTheFormatAndPointsAtTheSamples)
{
    // A format chunk with two extra bytes, then an odd "LIST" before "data".
    const std::string samples = SampleBytes(MakeTone(10));
    // An 18-byte format (the usual 16, a cbSize of 2 and its two bytes), then a 7-byte LIST that
    // needs a pad byte.
    const std::string wave = Riff(Chunk("fmt ", PcmFormat(1, 11025, 8) + Le16(2) + "xy") +
                                  Chunk("LIST", "INFOabc") + Chunk("data", samples));
    PackSounds({{"odd.wav", wave}});
    LoadSoundFiles("SoundFile odd { asset_type game Filename \"odd.wav\" }");
    CSoundFile* pFile = Find<CSoundFile>("odd");
    ASSERT_TRUE(pFile->LoadWave());
    EXPECT_TRUE(pFile->IsWaveLoaded());
    EXPECT_EQ(pFile->m_Format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(pFile->m_Format.nChannels, 1);
    EXPECT_EQ(pFile->m_Format.nSamplesPerSec, 11025u);
    // 11025 mono 8-bit frames a second take 11025 bytes, one per frame.
    EXPECT_EQ(pFile->m_Format.nAvgBytesPerSec, 11025u);
    EXPECT_EQ(pFile->m_Format.nBlockAlign, 1);
    EXPECT_EQ(pFile->m_Format.wBitsPerSample, 8);
    EXPECT_EQ(pFile->m_Format.cbSize, 2);
    ASSERT_EQ(pFile->GetSampleDataSize(), samples.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pFile->GetSampleData()), samples.size()), samples);
    // The data chunk comes last, so the samples must start that many bytes before the end of the
    // held copy and not in another buffer.
    EXPECT_EQ(pFile->GetSampleData(), pFile->m_pFileBytes + wave.size() - samples.size());

    pFile->Release();
    EXPECT_EQ(pFile->m_pFileBytes, nullptr);
    EXPECT_FALSE(pFile->m_bInit);
    EXPECT_FALSE(pFile->LoadWave()); // only a read block loads
}

TEST_F(SoundFileTest, ASixteenByteFormatHasNoExtraSize)
{
    PackSounds();
    LoadSoundFiles();
    CSoundFile* pFile = Find<CSoundFile>("tone");
    // A stale cbSize, which loading a 16-byte format must reset to 0.
    pFile->m_Format.cbSize = 7;
    ASSERT_TRUE(pFile->LoadWave());
    EXPECT_EQ(pFile->m_Format.cbSize, 0);
    // Two bytes per tone frame.
    EXPECT_EQ(pFile->GetSampleDataSize(), 2 * TONE_FRAMES);
    pFile->FreeWave();
    EXPECT_EQ(pFile->m_pFileBytes, nullptr);
    EXPECT_FALSE(pFile->IsWaveLoaded());
    // Unlike Release, FreeWave keeps the block read, so the wave can be loaded again.
    EXPECT_TRUE(pFile->m_bInit);
}

TEST_F(SoundFileTest, AnUnreadableWaveLoadsNothing)
{
    // Text, a data chunk claiming 4000 bytes while holding 4, and an empty file.
    PackSounds({{"text.wav", "just some text, long enough"},
                {"cut.wav", Riff(Chunk("fmt ", PcmFormat()) + ChunkClaiming("data", 4000, "abcd"))},
                {"empty.wav", ""}});
    LoadSoundFiles("SoundFile text { asset_type game Filename \"text.wav\" }\n"
                   "SoundFile cut { asset_type game Filename \"cut.wav\" }\n"
                   "SoundFile empty { asset_type game Filename \"empty.wav\" }\n");
    for (const char* name : {"text", "cut", "empty"})
    {
        CSoundFile* pFile = Find<CSoundFile>(name);
        EXPECT_FALSE(pFile->LoadWave()) << name;
        EXPECT_EQ(pFile->m_pFileBytes, nullptr) << name;
        EXPECT_FALSE(pFile->IsWaveLoaded()) << name;
    }
}

// A loose file that another program replaces, long and short in turn, while
// the waves load: each load must hold the one file it read, and never read
// past it.
TEST_F(SoundFileTest, ALooseWaveThatChangesWhileItLoadsIsReadAsOneFile)
{
    const std::string longWave = MonoWave(MakeTone(SHORT_FRAMES));
    const std::string shortWave = MonoWave(MakeTone(10));
    m_Dir.WriteFile("Sounds/long.wav", longWave);
    m_Dir.WriteFile("Sounds/short.wav", shortWave);
    m_Dir.WriteFile("Sounds/swap.wav", longWave);
    PackSounds();
    LoadSoundFiles("SoundFile swap { asset_type game Filename \"swap.wav\" }");
    CSoundFile* pFile = Find<CSoundFile>("swap");

    std::atomic<bool> bStop = false;
    std::thread swapper([&bStop]() {
        for (u32 i = 0; !bStop; ++i)
        {
            // A new name, then renamed over the old one: the file is whole
            // under its name at every moment, only not the same one.
            const char* source = (i % 2) ? "Sounds/long.wav" : "Sounds/short.wav";
            // A hard link under a fresh name, then a rename over swap.wav, which replaces it in
            // one step. If the link fails, this round is skipped.
            if (link(source, "Sounds/next.wav") == 0)
            {
                std::rename("Sounds/next.wav", "Sounds/swap.wav");
            }
        }
    });
    u32 u32Loads[2] = {};
    bool bWhole = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (bWhole && std::chrono::steady_clock::now() < deadline)
    {
        // A failed load counts as 0, which matches neither size and ends the loop.
        const u32 u32Samples = pFile->LoadWave() ? pFile->GetSampleDataSize() : 0;
        bWhole = u32Samples == 2 * SHORT_FRAMES || u32Samples == 2 * 10;
        // Index 1 counts loads of the short file and index 0 those of the long one. Both must be
        // non-zero, so loads really saw both versions.
        ++u32Loads[u32Samples == 2 * 10];
        pFile->FreeWave();
    }
    bStop = true;
    swapper.join();
    EXPECT_TRUE(bWhole) << "a load took the size of one file and the bytes of the other";
    EXPECT_GT(u32Loads[0], 0u);
    EXPECT_GT(u32Loads[1], 0u);
}

TEST_F(SoundFileTest, AWaveMissingFromTheArchiveEndsTheProgram)
{
    PackSounds();
    LoadSoundFiles("SoundFile gone { asset_type game Filename \"sfx/gone.wav\" }");
    CSoundFile* pFile = Find<CSoundFile>("gone");
    // Ends with exit code 255 and CPackedFile's message naming the missing path.
    EXPECT_EXIT(pFile->LoadWave(), testing::ExitedWithCode(255),
                "^CPackedFile::GetFile: failed to open file <sfx/gone.wav>\n$");
}

TEST_F(SoundFileTest, ABlockWithoutAFileNameEndsStartUp)
{
    PackSounds();
    EXPECT_EXIT(LoadSoundFiles("SoundFile nameless { asset_type game }"), testing::ExitedWithCode(255),
                "^Unable to intialize object \"nameless\" of type \"class CSoundFile\"\n\n");
}
} // namespace

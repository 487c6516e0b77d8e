#include "sound/SoundFile.h"

#include "sound/SoundFixture.h"

#include <gtest/gtest.h>

namespace
{
class SoundFileTest : public SoundFixture
{
};

TEST_F(SoundFileTest, ReadingTheBlockLoadsNoWave)
{
    PackSounds();
    LoadSoundFiles();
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
    EXPECT_EQ(pFile->m_Format.nAvgBytesPerSec, 11025u);
    EXPECT_EQ(pFile->m_Format.nBlockAlign, 1);
    EXPECT_EQ(pFile->m_Format.wBitsPerSample, 8);
    EXPECT_EQ(pFile->m_Format.cbSize, 2);
    ASSERT_EQ(pFile->GetSampleDataSize(), samples.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pFile->GetSampleData()), samples.size()), samples);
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
    pFile->m_Format.cbSize = 7;
    ASSERT_TRUE(pFile->LoadWave());
    EXPECT_EQ(pFile->m_Format.cbSize, 0);
    EXPECT_EQ(pFile->GetSampleDataSize(), 2 * TONE_FRAMES);
    pFile->FreeWave();
    EXPECT_EQ(pFile->m_pFileBytes, nullptr);
    EXPECT_FALSE(pFile->IsWaveLoaded());
    EXPECT_TRUE(pFile->m_bInit);
}

TEST_F(SoundFileTest, AnUnreadableWaveLoadsNothing)
{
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

TEST_F(SoundFileTest, AWaveMissingFromTheArchiveEndsTheProgram)
{
    PackSounds();
    LoadSoundFiles("SoundFile gone { asset_type game Filename \"sfx/gone.wav\" }");
    CSoundFile* pFile = Find<CSoundFile>("gone");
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

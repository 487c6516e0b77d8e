/*
 * Tests FindRiffWaveChunks, which walks the chunks of a RIFF WAVE image and reports where its
 * format and data chunks start and how large they are. Valid layouts are checked down to exact
 * byte offsets. A parameterised suite of malformed files must be refused without reading past
 * their bytes. The files are built with the Riff, Chunk, ChunkClaiming and PcmFormat helpers.
 */
#include "sound/RiffWave.h"

#include "sound/WaveBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Exactly the file's bytes in their own allocation, so that the address
// sanitizer catches any read past them.
struct ExactBytes
{
    explicit ExactBytes(const std::string& text) : m_Bytes(text.begin(), text.end()) {}

    bool Find(RiffWaveChunks& chunks) const
    {
        // The whole vector is handed over, so its size is the bound the walk must respect.
        return FindRiffWaveChunks(m_Bytes.data(), static_cast<u32>(m_Bytes.size()), chunks);
    }

    std::vector<u8> m_Bytes;
};

const std::string SAMPLES = "\x01\x02\x03\x04\x05\x06";

TEST(RiffWaveTest, FindsTheFormatAndTheSamples)
{
    const ExactBytes file(Riff(Chunk("fmt ", PcmFormat()) + Chunk("data", SAMPLES)));
    RiffWaveChunks chunks;
    ASSERT_TRUE(file.Find(chunks));
    // A 12-byte header (RIFF, size, WAVE) plus an 8-byte chunk header put the format at 20. Then
    // 16 format bytes and another 8-byte header put the samples at 44.
    EXPECT_EQ(chunks.m_pFormat, file.m_Bytes.data() + 20);
    EXPECT_EQ(chunks.m_u32FormatSize, 16u);
    EXPECT_EQ(chunks.m_pData, file.m_Bytes.data() + 44);
    EXPECT_EQ(chunks.m_u32DataSize, 6u);
}

TEST(RiffWaveTest, SkipsOddChunksByTheirPadByte)
{
    // A "LIST" of 3 bytes is followed by one pad byte; a reader that missed
    // it would look for the next chunk one byte early.
    const ExactBytes file(Riff(Chunk("fmt ", PcmFormat()) + Chunk("LIST", "abc") + Chunk("data", SAMPLES)));
    RiffWaveChunks chunks;
    ASSERT_TRUE(file.Find(chunks));
    // 36 + 8 (LIST header) + 3 + 1 pad + 8 (data header) = 56.
    EXPECT_EQ(chunks.m_pData, file.m_Bytes.data() + 56);
    EXPECT_EQ(chunks.m_u32DataSize, 6u);
}

TEST(RiffWaveTest, LaterChunksReplaceEarlierOnes)
{
    // The first data chunk has 2 bytes, and the later one of 6 bytes must win.
    const ExactBytes file(Riff(Chunk("data", "xx") + Chunk("fmt ", PcmFormat()) + Chunk("data", SAMPLES)));
    RiffWaveChunks chunks;
    ASSERT_TRUE(file.Find(chunks));
    EXPECT_EQ(chunks.m_u32DataSize, 6u);
}

TEST(RiffWaveTest, AnOddLastChunkMayLackItsPadByte)
{
    // The last argument leaves out the pad byte after the 3 data bytes, so the file ends right
    // after them.
    const ExactBytes file(Riff(Chunk("fmt ", PcmFormat()) + Chunk("data", "abc", false)));
    RiffWaveChunks chunks;
    ASSERT_TRUE(file.Find(chunks));
    EXPECT_EQ(chunks.m_u32DataSize, 3u);
}

TEST(RiffWaveTest, AChunkPastTheEndAfterTheSamplesEndsTheWalk)
{
    // The trailing chunk claims 0xFFFFFFFF bytes but holds 2. Format and data are already found,
    // so the walk must stop there and succeed rather than refuse the file.
    const ExactBytes file(Riff(Chunk("fmt ", PcmFormat()) + Chunk("data", SAMPLES) +
                               ChunkClaiming("LIST", 0xFFFFFFFFu, "ab")));
    RiffWaveChunks chunks;
    ASSERT_TRUE(file.Find(chunks));
    EXPECT_EQ(chunks.m_u32DataSize, 6u);
}

struct BadWaveCase
{
    const char* name;
    std::string bytes;
};

class RiffWaveBadTest : public testing::TestWithParam<BadWaveCase>
{
};

TEST_P(RiffWaveBadTest, IsRefusedWithinItsBytes)
{
    const ExactBytes file(GetParam().bytes);
    RiffWaveChunks chunks;
    EXPECT_FALSE(file.Find(chunks));
}

// Well-formed format and data chunks shared by the bad cases, so each case breaks only one thing.
const std::string FORMAT = Chunk("fmt ", PcmFormat());
const std::string DATA = Chunk("data", SAMPLES);

// Covers a cut or foreign header, a missing or too-short chunk, claimed sizes that run past the
// end (one close to 2^32, which would wrap a 32-bit offset), a cut chunk header, and a skipped
// chunk whose claimed size jumps over the data.
INSTANTIATE_TEST_SUITE_P(
    Files, RiffWaveBadTest,
    testing::Values(BadWaveCase{"Empty", ""}, BadWaveCase{"CutInTheHeader", std::string("RIFF\x10\0\0\0WAV", 11)},
                    BadWaveCase{"NotRiff", "RIFX" + Riff(FORMAT + DATA).substr(4)},
                    BadWaveCase{"NotWave", Riff(FORMAT + DATA).replace(8, 4, "AVI ")},
                    BadWaveCase{"HeaderOnly", Riff("")}, BadWaveCase{"NoFormat", Riff(DATA)},
                    BadWaveCase{"NoData", Riff(FORMAT)},
                    BadWaveCase{"FormatShorterThan16", Riff(Chunk("fmt ", PcmFormat().substr(0, 14)) + DATA)},
                    BadWaveCase{"DataPastTheEnd", Riff(FORMAT + ChunkClaiming("data", 100, SAMPLES))},
                    BadWaveCase{"DataSizeNearFourGigabytes", Riff(FORMAT + ChunkClaiming("data", 0xFFFFFFFEu, SAMPLES))},
                    BadWaveCase{"FormatPastTheEnd", Riff(DATA + ChunkClaiming("fmt ", 16, PcmFormat().substr(0, 10)))},
                    BadWaveCase{"CutInAChunkHeader", Riff(FORMAT + std::string("data\x06\0", 6))},
                    BadWaveCase{"SkippedChunkHidesTheData", Riff(FORMAT + ChunkClaiming("LIST", 1000, "ab") + DATA)}),
    [](const testing::TestParamInfo<BadWaveCase>& param) { return std::string(param.param.name); });
} // namespace

#include "platform/dshow/MediaStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One silent MPEG-1 Layer III frame at 32 kbit/s and 44.1 kHz: the header,
// then side information and main data that are all zero. Such a frame is
// 144 * 32000 / 44100 = 104 bytes long.
std::string SilentMp3Frame(bool bStereo)
{
    std::string frame(104, '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);
    frame[2] = 0x10;
    frame[3] = static_cast<char>(bStereo ? 0x00 : 0xC0);
    return frame;
}

// Decodes to the end, as the sound thread does, and returns the frame count.
u32 DecodeToEnd(CMediaStream& stream)
{
    std::vector<s16> frames(2 * 4096);
    u32 u32Total = 0;
    while (!stream.HasEnded())
    {
        const u32 u32Frames = stream.Decode(frames.data(), 4096);
        u32Total += u32Frames;
        if (u32Frames == 0)
        {
            break;
        }
    }
    return u32Total;
}
} // namespace

// A damaged file can change its channel count after the stream was opened;
// the decoder then reports the new count as its own, and a frame that was
// converted as if it still had the first count would read channels that it
// does not have.
TEST(MediaStreamTest, FramesThatChangeTheChannelCountAreLeftOut)
{
    std::string bytes;
    for (int i = 0; i < 20; ++i)
    {
        bytes += SilentMp3Frame(true);
    }
    for (int i = 0; i < 20; ++i)
    {
        bytes += SilentMp3Frame(false);
    }

    CMediaStream stream;
    ASSERT_EQ(S_OK, stream.Open(CByteSource::FromMemory(reinterpret_cast<const u8*>(bytes.data()), bytes.size())));
    const u32 u32Frames = DecodeToEnd(stream);
    EXPECT_TRUE(stream.HasEnded());
    // Some of the stereo part comes out, none of the mono part.
    EXPECT_GT(u32Frames, 0u);
    EXPECT_LE(u32Frames, 20u * 1152u);
}

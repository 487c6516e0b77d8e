// Any bytes as a music file, from memory: opening, decoding to the end,
// going back to the start and decoding again must stay inside the bytes and
// end, whatever the format finder and the decoders make of them.
#include "platform/dshow/MediaStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// Enough to decode a whole short file; a stream that claims more is cut off.
constexpr u32 MAX_FRAMES = 30 * 48000;

void DecodeAll(CMediaStream& stream, std::vector<s16>& frames)
{
    u32 u32Total = 0;
    while (!stream.HasEnded() && u32Total < MAX_FRAMES)
    {
        const u32 u32Frames = stream.Decode(frames.data(), static_cast<u32>(frames.size() / 2));
        u32Total += u32Frames;
        if (u32Frames == 0)
        {
            break;
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    CMediaStream stream;
    if (FAILED(stream.Open(CByteSource::FromMemory(pData, size))))
    {
        return 0;
    }
    std::vector<s16> frames(2 * 4096);
    DecodeAll(stream, frames);
    if (stream.Seek(0))
    {
        DecodeAll(stream, frames);
    }
    return 0;
}

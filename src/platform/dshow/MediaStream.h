#pragma once
// One compressed sound stream, decoded to 16-bit stereo at the stream's own
// rate: FFmpeg finds the format from the bytes themselves, so a file's name
// does not matter. Made and used by one thread at a time.

#include "core/Types.h"
#include "platform/dshow/ByteSource.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwrContext;

class CMediaStream
{
public:
    CMediaStream() = default;
    CMediaStream(const CMediaStream&) = delete;
    CMediaStream& operator=(const CMediaStream&) = delete;
    ~CMediaStream();

    // VFW_E_UNSUPPORTED_STREAM when no format reads the bytes or the sound
    // cannot be decoded, VFW_E_CANNOT_RENDER when they hold no sound.
    HRESULT Open(std::unique_ptr<CByteSource> pBytes);

    u32 GetRate() const { return m_u32Rate; }

    // Fills pFrames with up to u32MaxFrames interleaved stereo frames; fewer
    // only when the stream ends (or breaks off) on the way.
    u32 Decode(s16* pFrames, u32 u32MaxFrames);
    // The whole stream has been decoded, or reading broke off.
    bool HasEnded() const { return m_bEnded; }
    // Reading failed before the stream's end.
    bool HasBrokenOff() const { return m_bBrokenOff; }

    // The next Decode starts at the frame; false when the stream cannot go
    // there (it is then ended).
    bool Seek(u64 u64Frame);

private:
    HRESULT OpenBytes();
    HRESULT OpenDecoder();
    // Decodes the next frame of sound into m_pFrame; false at the end.
    bool DecodeNextFrame();
    bool ReceiveFrame();
    // Converts m_pFrame into pFrames when it fits in u32Room frames (the
    // count converted), else into the pending frames (0).
    u32 ConvertFrame(s16* pFrames, u32 u32Room);
    void DropBeforeSeekTarget(std::int64_t s64Timestamp);
    bool Reopen();
    void Close();

    std::unique_ptr<CByteSource> m_pBytes;
    AVIOContext* m_pIO = nullptr;
    AVFormatContext* m_pFormat = nullptr;
    AVCodecContext* m_pCodec = nullptr;
    SwrContext* m_pResampler = nullptr;
    AVPacket* m_pPacket = nullptr;
    AVFrame* m_pFrame = nullptr;
    int m_nStream = -1;
    u32 m_u32Rate = 0;
    // The sample format and channel count the resampler was set up for: the
    // decoder's own fields follow the frames, so they cannot tell a frame
    // that changed them.
    int m_nInFormat = -1;
    int m_nInChannels = 0;

    // Converted frames not handed out yet, from m_u32PendingStart on.
    std::vector<s16> m_Pending;
    u32 m_u32PendingFrames = 0;
    u32 m_u32PendingStart = 0;
    // After a seek into the middle of a decoded frame, the frame where the
    // sound starts again; the frames before it are dropped.
    u64 m_u64SeekFrame = 0;
    bool m_bSeeking = false;
    bool m_bDraining = false;
    bool m_bEnded = false;
    bool m_bBrokenOff = false;
};

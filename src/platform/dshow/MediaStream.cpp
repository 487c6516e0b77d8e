/*
 * Decodes one compressed audio stream from a CByteSource into interleaved 16-bit stereo at the
 * stream's own rate. Open hands the bytes to FFmpeg through a custom I/O context whose callbacks
 * are ReadBytes and SeekBytes, then picks the best audio stream and sets up a decoder and a
 * resampler that changes only the sample format and layout. Decode hands out leftover converted
 * frames first and then pulls more through DecodeNextFrame and ConvertFrame. Seek moves the
 * demuxer to a point at or before the target, and DropBeforeSeekTarget trims the decoded frames
 * that come before it. Close releases every library object and resets the flags; Open and Reopen
 * both call it first.
 */
#include "platform/dshow/MediaStream.h"

#include "platform/dshow/DShowTypes.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>

namespace
{
// Size of the buffer given to avio_alloc_context; Close frees it through m_pIO->buffer, not
// through the pointer allocated here.
constexpr int IO_BUFFER_SIZE = 32 * 1024;
// Rates beyond these are no music file's: a damaged header, most likely.
constexpr int LOWEST_RATE = 4000;
constexpr int HIGHEST_RATE = 192000;

// A zero-byte read is reported as AVERROR_EOF, so the demuxer sees the end of the data rather than
// an empty read.
int ReadBytes(void* pOpaque, uint8_t* pBuffer, int nSize)
{
    const u32 u32Read = static_cast<CByteSource*>(pOpaque)->Read(pBuffer, static_cast<u32>(nSize));
    return u32Read > 0 ? static_cast<int>(u32Read) : AVERROR_EOF;
}

int64_t SeekBytes(void* pOpaque, int64_t s64Offset, int nWhence)
{
    CByteSource* pBytes = static_cast<CByteSource*>(pOpaque);
    const u64 u64Size = pBytes->GetSize();
    // AVSEEK_SIZE asks only for the total size and does not move the position.
    if (nWhence & AVSEEK_SIZE)
    {
        return static_cast<int64_t>(u64Size);
    }
    int64_t s64Base = 0;
    // AVSEEK_FORCE is masked off so the base is chosen from the plain origin alone; for example,
    // SEEK_END with offset -100 on a 1000-byte source gives 900.
    switch (nWhence & ~AVSEEK_FORCE)
    {
    case SEEK_SET: s64Base = 0; break;
    case SEEK_CUR: s64Base = static_cast<int64_t>(pBytes->GetPosition()); break;
    case SEEK_END: s64Base = static_cast<int64_t>(u64Size); break;
    default: return AVERROR(EINVAL);
    }
    // Guards the addition against signed overflow; a negative offset cannot trip it, and a target
    // below zero is rejected on the next check.
    if (s64Offset > INT64_MAX - s64Base)
    {
        return AVERROR(EINVAL);
    }
    const int64_t s64Target = s64Base + s64Offset;
    if (s64Target < 0 || !pBytes->Seek(static_cast<u64>(s64Target)))
    {
        return AVERROR(EINVAL);
    }
    return s64Target;
}

void SilenceLibraryLog()
{
    // Damaged files are expected (the player lists whatever lies in its
    // folder): their failures come back as codes, not as lines on stderr.
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { av_log_set_level(AV_LOG_QUIET); });
}
} // namespace

CMediaStream::~CMediaStream()
{
    Close();
}

// On a failed open the library contexts are released, but the byte source stays held by m_pBytes.
// A null source gives VFW_E_NOT_FOUND.
HRESULT CMediaStream::Open(std::unique_ptr<CByteSource> pBytes)
{
    Close();
    m_pBytes = std::move(pBytes);
    if (!m_pBytes)
    {
        return VFW_E_NOT_FOUND;
    }
    SilenceLibraryLog();
    const HRESULT hr = OpenBytes();
    if (FAILED(hr))
    {
        Close();
    }
    return hr;
}

HRESULT CMediaStream::OpenBytes()
{
    u8* pIOBuffer = static_cast<u8*>(av_malloc(IO_BUFFER_SIZE));
    m_pIO = pIOBuffer ? avio_alloc_context(pIOBuffer, IO_BUFFER_SIZE, 0, m_pBytes.get(), ReadBytes, nullptr, SeekBytes)
                      : nullptr;
    if (!m_pIO)
    {
        // The buffer has no owner yet when avio_alloc_context fails, so it is freed here; if
        // av_malloc itself failed, av_free gets null and does nothing.
        av_free(pIOBuffer);
        return E_OUTOFMEMORY;
    }
    m_pFormat = avformat_alloc_context();
    if (!m_pFormat)
    {
        // m_pIO is already set, so the Close that Open runs on failure frees it.
        return E_OUTOFMEMORY;
    }
    m_pFormat->pb = m_pIO;
    // With AVFMT_FLAG_CUSTOM_IO, avformat_close_input leaves pb alone, which is why Close frees
    // m_pIO itself.
    m_pFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure the context is freed and nulled; the I/O context stays ours.
    if (avformat_open_input(&m_pFormat, nullptr, nullptr, nullptr) < 0 ||
        avformat_find_stream_info(m_pFormat, nullptr) < 0)
    {
        return VFW_E_UNSUPPORTED_STREAM;
    }
    return OpenDecoder();
}

HRESULT CMediaStream::OpenDecoder()
{
    const AVCodec* pDecoder = nullptr;
    m_nStream = av_find_best_stream(m_pFormat, AVMEDIA_TYPE_AUDIO, -1, -1, &pDecoder, 0);
    // No audio stream at all is told apart from audio that cannot be decoded.
    if (m_nStream == AVERROR_STREAM_NOT_FOUND)
    {
        return VFW_E_CANNOT_RENDER;
    }
    if (m_nStream < 0 || !pDecoder)
    {
        return VFW_E_UNSUPPORTED_STREAM;
    }
    const AVStream* pStream = m_pFormat->streams[m_nStream];
    m_pCodec = avcodec_alloc_context3(pDecoder);
    if (!m_pCodec || avcodec_parameters_to_context(m_pCodec, pStream->codecpar) < 0)
    {
        return VFW_E_UNSUPPORTED_STREAM;
    }
    // Frame timestamps then come in the stream's time base, which DropBeforeSeekTarget and Seek
    // both convert with.
    m_pCodec->pkt_timebase = pStream->time_base;
    // A rate outside 4000 to 192000 is rejected even when the decoder opened; for example, 2000 Hz
    // fails here.
    if (avcodec_open2(m_pCodec, pDecoder, nullptr) < 0 || m_pCodec->sample_rate < LOWEST_RATE ||
        m_pCodec->sample_rate > HIGHEST_RATE || m_pCodec->ch_layout.nb_channels <= 0)
    {
        return VFW_E_UNSUPPORTED_STREAM;
    }
    m_u32Rate = static_cast<u32>(m_pCodec->sample_rate);

    AVChannelLayout inLayout;
    if (m_pCodec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    {
        // The resampler needs a real layout to mix from, so an unspecified one is replaced by the
        // default layout for the same channel count.
        av_channel_layout_default(&inLayout, m_pCodec->ch_layout.nb_channels);
    }
    else if (av_channel_layout_copy(&inLayout, &m_pCodec->ch_layout) < 0)
    {
        return E_OUTOFMEMORY;
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // Input and output rates are the same, so only the format and the layout change, for example
    // planar float with several channels to interleaved 16-bit stereo.
    const int nResult = swr_alloc_set_opts2(&m_pResampler, &stereo, AV_SAMPLE_FMT_S16, m_pCodec->sample_rate,
                                            &inLayout, m_pCodec->sample_fmt, m_pCodec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    if (nResult < 0 || swr_init(m_pResampler) < 0)
    {
        return VFW_E_UNSUPPORTED_STREAM;
    }
    // Recorded for ConvertFrame's check on each frame.
    m_nInFormat = m_pCodec->sample_fmt;
    m_nInChannels = m_pCodec->ch_layout.nb_channels;
    m_pPacket = av_packet_alloc();
    m_pFrame = av_frame_alloc();
    return (m_pPacket && m_pFrame) ? S_OK : E_OUTOFMEMORY;
}

void CMediaStream::Close()
{
    // Each free call nulls its pointer, so Close can run again, as the destructor does after a
    // failed Open.
    av_frame_free(&m_pFrame);
    av_packet_free(&m_pPacket);
    swr_free(&m_pResampler);
    avcodec_free_context(&m_pCodec);
    avformat_close_input(&m_pFormat);
    if (m_pIO)
    {
        av_freep(&m_pIO->buffer);
        avio_context_free(&m_pIO);
    }
    // m_pBytes is kept, so Reopen can read the same bytes again from the start.
    m_nStream = -1;
    m_nInFormat = -1;
    m_nInChannels = 0;
    m_u32PendingFrames = 0;
    m_u32PendingStart = 0;
    m_bSeeking = false;
    m_bDraining = false;
    m_bEnded = false;
    m_bBrokenOff = false;
}

u32 CMediaStream::Decode(s16* pFrames, u32 u32MaxFrames)
{
    u32 u32Done = 0;
    while (u32Done < u32MaxFrames)
    {
        if (m_u32PendingFrames > 0)
        {
            const u32 u32Take = std::min(m_u32PendingFrames, u32MaxFrames - u32Done);
            // A stereo frame is two s16 values, 4 bytes. For example, with 1000 frames asked and
            // 300 pending, 300 are copied here and the loop then decodes more.
            std::memcpy(pFrames + 2 * u32Done, m_Pending.data() + 2 * m_u32PendingStart, 4 * u32Take);
            m_u32PendingStart += u32Take;
            m_u32PendingFrames -= u32Take;
            u32Done += u32Take;
            continue;
        }
        // Once set, m_bEnded stops all decoding until Seek or Reopen clears it.
        if (m_bEnded || !m_pCodec || !DecodeNextFrame())
        {
            m_bEnded = true;
            break;
        }
        // ConvertFrame returns 0 when it filled the pending frames instead; the next pass copies
        // them.
        u32Done += ConvertFrame(pFrames + 2 * u32Done, u32MaxFrames - u32Done);
    }
    return u32Done;
}

bool CMediaStream::DecodeNextFrame()
{
    for (;;)
    {
        // Frames the decoder already holds are taken before another packet is read.
        if (ReceiveFrame())
        {
            return true;
        }
        if (m_bDraining)
        {
            return false;
        }
        const int nRead = av_read_frame(m_pFormat, m_pPacket);
        if (nRead < 0)
        {
            // Only a read error other than end of file counts as breaking off.
            m_bBrokenOff = nRead != AVERROR_EOF;
            // What the decoder still holds comes out before the end.
            m_bDraining = true;
            // A null packet puts the decoder into draining, so its buffered frames come out; after
            // that a failed receive means the stream is done.
            avcodec_send_packet(m_pCodec, nullptr);
            continue;
        }
        // A packet the decoder refuses is damaged: its sound is left out.
        if (m_pPacket->stream_index == m_nStream)
        {
            avcodec_send_packet(m_pCodec, m_pPacket);
        }
        av_packet_unref(m_pPacket);
    }
}

// Any nonzero result, including the decoder's request for more input, counts as no frame.
bool CMediaStream::ReceiveFrame()
{
    return avcodec_receive_frame(m_pCodec, m_pFrame) == 0;
}

u32 CMediaStream::ConvertFrame(s16* pFrames, u32 u32Room)
{
    // The resampler was set up for the stream's first format; a frame that
    // changes it (a damaged stream) is left out rather than misread.
    const bool bSameFormat = m_pFrame->format == m_nInFormat && m_pFrame->ch_layout.nb_channels == m_nInChannels &&
                             m_pFrame->sample_rate == static_cast<int>(m_u32Rate) && m_pFrame->nb_samples > 0;
    // swr_get_out_samples gives an upper bound for the output frames; a mismatched or empty frame
    // gets 0 and is dropped.
    const int nCapacity = bSameFormat ? swr_get_out_samples(m_pResampler, m_pFrame->nb_samples) : 0;
    if (nCapacity <= 0)
    {
        av_frame_unref(m_pFrame);
        return 0;
    }
    // Straight into the caller's frames when they have room (and no frames
    // are to be dropped), else into the pending frames.
    const bool bDirect = static_cast<u32>(nCapacity) <= u32Room && !m_bSeeking;
    // The pending frames only ever grow, so later frames of the same size reuse them.
    if (!bDirect && m_Pending.size() < 2 * static_cast<size_t>(nCapacity))
    {
        m_Pending.resize(2 * static_cast<size_t>(nCapacity));
    }
    uint8_t* pOut = reinterpret_cast<uint8_t*>(bDirect ? pFrames : m_Pending.data());
    const int nConverted = swr_convert(m_pResampler, &pOut, nCapacity,
                                       const_cast<const uint8_t**>(m_pFrame->extended_data), m_pFrame->nb_samples);
    // The timestamp is read before av_frame_unref clears the frame.
    const int64_t s64Timestamp = m_pFrame->best_effort_timestamp;
    av_frame_unref(m_pFrame);
    if (nConverted <= 0)
    {
        return 0;
    }
    if (bDirect)
    {
        return static_cast<u32>(nConverted);
    }
    m_u32PendingFrames = static_cast<u32>(nConverted);
    m_u32PendingStart = 0;
    if (m_bSeeking && s64Timestamp != AV_NOPTS_VALUE)
    {
        DropBeforeSeekTarget(s64Timestamp);
    }
    return 0;
}

// For example, with rate 44100, time base 1/44100 and start 0, a frame stamped 88200 begins at
// frame 88200; a target of 88500 drops its first 300 frames. If the frame held only 200, all are
// dropped and seeking goes on with the next frame.
void CMediaStream::DropBeforeSeekTarget(int64_t s64Timestamp)
{
    m_bSeeking = false;
    const AVStream* pStream = m_pFormat->streams[m_nStream];
    const int64_t s64Start = pStream->start_time != AV_NOPTS_VALUE ? pStream->start_time : 0;
    const int64_t s64Frame =
        av_rescale_q(s64Timestamp - s64Start, pStream->time_base, AVRational{1, static_cast<int>(m_u32Rate)});
    if (s64Frame >= static_cast<int64_t>(m_u64SeekFrame))
    {
        return;
    }
    const u64 u64Drop = std::min<u64>(m_u64SeekFrame - static_cast<u64>(s64Frame), m_u32PendingFrames);
    m_u32PendingStart = static_cast<u32>(u64Drop);
    m_u32PendingFrames -= static_cast<u32>(u64Drop);
    // The rest of the way is dropped from the frames that follow.
    if (m_u32PendingFrames == 0)
    {
        m_bSeeking = true;
    }
}

bool CMediaStream::Seek(u64 u64Frame)
{
    if (!m_pCodec)
    {
        return false;
    }
    const AVStream* pStream = m_pFormat->streams[m_nStream];
    const int64_t s64Start = pStream->start_time != AV_NOPTS_VALUE ? pStream->start_time : 0;
    // For example, frame 44100 at 44100 Hz with time base 1/1000 and start 0 gives timestamp 1000.
    const int64_t s64Timestamp =
        s64Start + av_rescale_q(static_cast<int64_t>(u64Frame), AVRational{1, static_cast<int>(m_u32Rate)},
                                pStream->time_base);
    // AVSEEK_FLAG_BACKWARD lands at or before the target; the frames before it are trimmed by
    // DropBeforeSeekTarget.
    if (av_seek_frame(m_pFormat, m_nStream, s64Timestamp, AVSEEK_FLAG_BACKWARD) < 0)
    {
        // The start can always be reached again: from the first byte.
        if (u64Frame != 0 || !Reopen())
        {
            m_bEnded = true;
            return false;
        }
        return true;
    }
    avcodec_flush_buffers(m_pCodec);
    // The resampler keeps nothing at an unchanged rate, but its state starts
    // again with the stream.
    swr_init(m_pResampler);
    m_u32PendingFrames = 0;
    m_u32PendingStart = 0;
    m_bDraining = false;
    m_bEnded = false;
    m_bBrokenOff = false;
    // From the start the demuxer itself leaves out the encoder's delay.
    m_bSeeking = u64Frame > 0;
    m_u64SeekFrame = u64Frame;
    return true;
}

// Close, a rewind of the byte source to 0, then OpenBytes, which builds the decoder and the
// resampler again.
bool CMediaStream::Reopen()
{
    Close();
    return m_pBytes->Seek(0) && SUCCEEDED(OpenBytes());
}

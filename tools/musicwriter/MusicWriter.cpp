/*
 * Encodes interleaved stereo float samples into an MP3 or WMA file with FFmpeg, and appends ID3v1
 * tags to finished MP3 files. EncodeMusicFile first calls Open to set up the muxer, encoder and
 * output file. EncodeFrames then cuts the samples into planar frames, which Send pushes through
 * the encoder into the file, and the trailer is written last. Encoder holds every FFmpeg object
 * for one run and releases them when EncodeMusicFile returns, on success and on every early
 * failure.
 */
#include "musicwriter/MusicWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace
{
// The FFmpeg objects of one file being written, freed in one place.
struct Encoder
{
    AVFormatContext* m_pFormat = nullptr;
    AVCodecContext* m_pCodec = nullptr;
    AVStream* m_pStream = nullptr;
    AVFrame* m_pFrame = nullptr;
    AVPacket* m_pPacket = nullptr;

    // The destructor runs after the trailer or after any failure. The format context is checked
    // first because its output handle is closed through it.
    ~Encoder()
    {
        av_packet_free(&m_pPacket);
        av_frame_free(&m_pFrame);
        avcodec_free_context(&m_pCodec);
        if (m_pFormat)
        {
            avio_closep(&m_pFormat->pb);
            avformat_free_context(m_pFormat);
        }
    }
};

// Returns false, so callers can report and bail out in one statement.
bool Fail(const std::string& path, const char* what)
{
    std::fprintf(stderr, "musicwriter: %s: %s\n", path.c_str(), what);
    return false;
}

bool Open(Encoder& encoder, const std::string& path, unsigned u32Rate, EMusicFormat eFormat, unsigned u32BitRate)
{
    const bool bMp3 = eFormat == EMusicFormat::MP3;
    // MP3 data goes into an mp3 container and WMA into ASF; the output file itself is opened
    // later.
    if (avformat_alloc_output_context2(&encoder.m_pFormat, nullptr, bMp3 ? "mp3" : "asf", path.c_str()) < 0)
    {
        return Fail(path, "no muxer");
    }
    // No library versions, dates or random identifiers in the bytes.
    encoder.m_pFormat->flags |= AVFMT_FLAG_BITEXACT;
    const AVCodec* pCodec = avcodec_find_encoder_by_name(bMp3 ? "libmp3lame" : "wmav2");
    if (!pCodec)
    {
        return Fail(path, "no encoder");
    }
    encoder.m_pStream = avformat_new_stream(encoder.m_pFormat, nullptr);
    encoder.m_pCodec = avcodec_alloc_context3(pCodec);
    if (!encoder.m_pStream || !encoder.m_pCodec)
    {
        return Fail(path, "out of memory");
    }
    AVCodecContext* pContext = encoder.m_pCodec;
    // The encoder is set to planar float, stereo, with a time base of one tick per sample, so the
    // frame timestamps below are sample counts.
    pContext->sample_fmt = AV_SAMPLE_FMT_FLTP;
    pContext->sample_rate = static_cast<int>(u32Rate);
    pContext->bit_rate = u32BitRate;
    av_channel_layout_default(&pContext->ch_layout, 2);
    pContext->time_base = AVRational{1, static_cast<int>(u32Rate)};
    pContext->flags |= AV_CODEC_FLAG_BITEXACT;
    // The flag has to be set before avcodec_open2, which reads it when opening the encoder.
    if (encoder.m_pFormat->oformat->flags & AVFMT_GLOBALHEADER)
    {
        pContext->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (avcodec_open2(pContext, pCodec, nullptr) < 0 ||
        avcodec_parameters_from_context(encoder.m_pStream->codecpar, pContext) < 0)
    {
        return Fail(path, "the encoder refused its settings");
    }
    // The muxer may replace this time base in avformat_write_header, which is why Send rescales
    // each packet.
    encoder.m_pStream->time_base = pContext->time_base;
    if (avio_open(&encoder.m_pFormat->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
    {
        return Fail(path, "cannot be written");
    }
    AVDictionary* pOptions = nullptr;
    if (bMp3)
    {
        // An ID3v1 tag is appended by hand; no ID3v2 tag in front.
        av_dict_set(&pOptions, "id3v2_version", "0", 0);
    }
    const int nResult = avformat_write_header(encoder.m_pFormat, &pOptions);
    av_dict_free(&pOptions);
    encoder.m_pFrame = av_frame_alloc();
    encoder.m_pPacket = av_packet_alloc();
    // A failed header, frame allocation or packet allocation is reported as "no header".
    return nResult >= 0 && encoder.m_pFrame && encoder.m_pPacket ? true : Fail(path, "no header");
}

// Sends a frame (null: the end) and writes every packet that comes out.
bool Send(Encoder& encoder, const AVFrame* pFrame)
{
    // A null frame puts the encoder into draining, after which it returns its remaining packets
    // and then AVERROR_EOF.
    if (avcodec_send_frame(encoder.m_pCodec, pFrame) < 0)
    {
        return false;
    }
    for (;;)
    {
        const int nResult = avcodec_receive_packet(encoder.m_pCodec, encoder.m_pPacket);
        // EAGAIN means the encoder wants more input and EOF means it is fully drained; both end
        // this call successfully.
        if (nResult == AVERROR(EAGAIN) || nResult == AVERROR_EOF)
        {
            return true;
        }
        if (nResult < 0)
        {
            return false;
        }
        // Packet timestamps move from the encoder's one-per-sample time base to the stream's. The
        // stream index is 0 because the file has one stream.
        av_packet_rescale_ts(encoder.m_pPacket, encoder.m_pCodec->time_base, encoder.m_pStream->time_base);
        encoder.m_pPacket->stream_index = 0;
        if (av_interleaved_write_frame(encoder.m_pFormat, encoder.m_pPacket) < 0)
        {
            return false;
        }
    }
}

bool EncodeFrames(Encoder& encoder, const std::vector<float>& stereoSamples)
{
    AVCodecContext* pContext = encoder.m_pCodec;
    AVFrame* pFrame = encoder.m_pFrame;
    // The frame size comes from the opened encoder, or 1152 when it reports 0. For example, with
    // 1152-sample frames, 2000 stereo pairs make two frames, the second holding 848 samples and
    // 304 of silence.
    const size_t frameSize = pContext->frame_size > 0 ? static_cast<size_t>(pContext->frame_size) : 1152;
    // Samples are counted in pairs of left and right values; an odd trailing value is dropped.
    const size_t totalFrames = stereoSamples.size() / 2;
    for (size_t start = 0; start < totalFrames; start += frameSize)
    {
        // The frame is unreferenced and given a fresh buffer each time, since the encoder may
        // still hold the previous one.
        av_frame_unref(pFrame);
        pFrame->format = pContext->sample_fmt;
        pFrame->sample_rate = pContext->sample_rate;
        pFrame->nb_samples = static_cast<int>(frameSize);
        if (av_channel_layout_copy(&pFrame->ch_layout, &pContext->ch_layout) < 0 || av_frame_get_buffer(pFrame, 0) < 0)
        {
            return false;
        }
        // The last frame is filled up with silence.
        for (size_t i = 0; i < frameSize; ++i)
        {
            const size_t source = start + i;
            const bool bInside = source < totalFrames;
            // The interleaved left and right values are split into the two planes.
            reinterpret_cast<float*>(pFrame->data[0])[i] = bInside ? stereoSamples[2 * source] : 0.0f;
            reinterpret_cast<float*>(pFrame->data[1])[i] = bInside ? stereoSamples[2 * source + 1] : 0.0f;
        }
        // The timestamp is the index of the frame's first sample, in the time base of one tick per
        // sample.
        pFrame->pts = static_cast<int64_t>(start);
        if (!Send(encoder, pFrame))
        {
            return false;
        }
    }
    // Empty input sends no frames and only flushes the encoder.
    return Send(encoder, nullptr);
}
} // namespace

bool EncodeMusicFile(const std::string& path, const std::vector<float>& stereoSamples, unsigned u32Rate,
                     EMusicFormat eFormat, unsigned u32BitRate)
{
    // Only errors from FFmpeg reach stderr.
    av_log_set_level(AV_LOG_ERROR);
    Encoder encoder;
    if (!Open(encoder, path, u32Rate, eFormat, u32BitRate))
    {
        return false;
    }
    if (!EncodeFrames(encoder, stereoSamples))
    {
        return Fail(path, "encoding failed");
    }
    // The trailer completes the file; the Encoder destructor then closes it.
    return av_write_trailer(encoder.m_pFormat) >= 0 ? true : Fail(path, "no trailer");
}

std::string MakeId3v1Tag(const std::string& title, const std::string& artist, const std::string& album)
{
    // The tag is 3 + 3 × 30 + 34 + 1 = 128 bytes, with each text field cut to 30 bytes or padded
    // with spaces.
    std::string tag = "TAG";
    for (const std::string* pText : {&title, &artist, &album})
    {
        std::string field = pText->substr(0, 30);
        field.resize(30, ' ');
        tag += field;
    }
    // Year (4), comment (30), genre.
    tag += std::string(34, '\0');
    // The last byte is the genre field.
    tag += static_cast<char>(0xFF);
    return tag;
}

bool AppendId3v1Tag(const std::string& path, const std::string& title, const std::string& artist,
                    const std::string& album)
{
    // The file is opened for appending, so the tag lands after the audio; this has to run after
    // EncodeMusicFile has returned and closed the file. Each call adds another 128-byte tag.
    std::ofstream file(path, std::ios::binary | std::ios::app);
    const std::string tag = MakeId3v1Tag(title, artist, album);
    file.write(tag.data(), static_cast<std::streamsize>(tag.size()));
    // Returns false when the file could not be opened or written.
    return static_cast<bool>(file);
}

// The music player's costs:
// - Decoding a demo tune and queueing it on an OpenAL source, as the graph's
//   decoding thread does, beside a bare libavformat + libavcodec decode of the
//   same file (the anchor, measured in the same run). "x_real_time" is the
//   tune's length over the time one pass takes.
// - The main thread's share of a frame while the music plays: looking for the
//   graph's message, as the main loop does once a frame. It must allocate
//   nothing; a thread of its own mixes the loopback device in real time, as a
//   sound card would.
#include "FrameCounters.h"

#include "platform/dshow/GraphTesting.h"
#include "platform/dshow/MediaStream.h"
#include "platform/dshow/private/StreamOutput.h"
#include "platform/dsound8/DSoundOutput.h"
#include "sound/Music.h"
#include "sound/SoundSystem.h"
#include "support/TempDir.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
const char* const TUNES[] = {"evening.mp3", "night.wma"};

std::string TunePath(int nTune)
{
    return std::string(GAME_RUN_DIR) + "/Music/" + TUNES[nTune];
}

// The anchor: every packet of the file decoded, nothing more. Returns the
// frames decoded.
int64_t BareDecode(const std::string& path)
{
    AVFormatContext* pFormat = nullptr;
    if (avformat_open_input(&pFormat, path.c_str(), nullptr, nullptr) < 0)
    {
        return 0;
    }
    avformat_find_stream_info(pFormat, nullptr);
    const AVCodec* pDecoder = nullptr;
    const int nStream = av_find_best_stream(pFormat, AVMEDIA_TYPE_AUDIO, -1, -1, &pDecoder, 0);
    AVCodecContext* pCodec = avcodec_alloc_context3(pDecoder);
    avcodec_parameters_to_context(pCodec, pFormat->streams[nStream]->codecpar);
    avcodec_open2(pCodec, pDecoder, nullptr);
    AVPacket* pPacket = av_packet_alloc();
    AVFrame* pFrame = av_frame_alloc();
    int64_t s64Frames = 0;
    const auto receiveAll = [&] {
        while (avcodec_receive_frame(pCodec, pFrame) == 0)
        {
            s64Frames += pFrame->nb_samples;
            av_frame_unref(pFrame);
        }
    };
    while (av_read_frame(pFormat, pPacket) >= 0)
    {
        if (pPacket->stream_index == nStream)
        {
            avcodec_send_packet(pCodec, pPacket);
            receiveAll();
        }
        av_packet_unref(pPacket);
    }
    avcodec_send_packet(pCodec, nullptr);
    receiveAll();
    av_frame_free(&pFrame);
    av_packet_free(&pPacket);
    avcodec_free_context(&pCodec);
    avformat_close_input(&pFormat);
    return s64Frames;
}

void ReportRealTime(benchmark::State& state, double dSecondsOfSound)
{
    state.counters["x_real_time"] = benchmark::Counter(dSecondsOfSound * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}

void BM_BareLibavcodecDecode(benchmark::State& state)
{
    const std::string path = TunePath(static_cast<int>(state.range(0)));
    state.SetLabel(TUNES[state.range(0)]);
    int64_t s64Frames = 0;
    for (auto _ : state)
    {
        s64Frames = BareDecode(path);
        benchmark::DoNotOptimize(s64Frames);
    }
    ReportRealTime(state, static_cast<double>(s64Frames) / 44100.0);
}
BENCHMARK(BM_BareLibavcodecDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What the decoding thread does for a whole tune: decode a chunk, queue it,
// and take buffers back (here all at once, when the ring is full).
void BM_DecodeAndQueue(benchmark::State& state)
{
    const std::string path = TunePath(static_cast<int>(state.range(0)));
    state.SetLabel(TUNES[state.range(0)]);
    SetDirectSoundOutput(DSOUND_OUTPUT_LOOPBACK);
    CStreamOutput output;
    const bool bOutput = SUCCEEDED(output.Init(44100));
    SetDirectSoundOutput(DSOUND_OUTPUT_DEVICE);
    if (!bOutput)
    {
        state.SkipWithError("no loopback sound device");
        return;
    }
    std::vector<s16> chunk(2 * static_cast<size_t>(output.GetChunkFrames()));
    u64 u64Frames = 0;
    for (auto _ : state)
    {
        CMediaStream stream;
        if (FAILED(stream.Open(CByteSource::OpenFile(path))))
        {
            state.SkipWithError("the tune does not open");
            return;
        }
        u64Frames = 0;
        while (!stream.HasEnded())
        {
            if (!output.HasFreeBuffer())
            {
                output.Flush();
            }
            const u32 u32Frames = stream.Decode(chunk.data(), output.GetChunkFrames());
            if (u32Frames > 0)
            {
                output.Queue(chunk.data(), u32Frames);
            }
            u64Frames += u32Frames;
        }
        output.Flush();
    }
    ReportRealTime(state, static_cast<double>(u64Frames) / 44100.0);
}
BENCHMARK(BM_DecodeAndQueue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MainThreadFrameWhilePlaying(benchmark::State& state)
{
    const CTempDir folder;
    std::filesystem::create_directories("Music");
    std::filesystem::copy_file(TunePath(0), "Music/evening.mp3");
    SetDirectSoundOutput(DSOUND_OUTPUT_LOOPBACK);
    const bool bSound = g_Sound.Init(false);
    SetDirectSoundOutput(DSOUND_OUTPUT_DEVICE);
    if (!bSound || !g_Music.Init() || !g_Music.LoadFile(L".\\Music\\evening.mp3") || !g_Music.Play(true))
    {
        state.SkipWithError("the music does not play");
        g_Music.Release();
        g_Sound.Release();
        return;
    }
    std::atomic<bool> bPlaying = true;
    std::thread device([&] {
        constexpr u32 PIECE = DSOUND_LOOPBACK_RATE / 100;
        std::vector<float> mix(2 * PIECE);
        auto next = std::chrono::steady_clock::now();
        while (bPlaying)
        {
            RenderDirectSoundLoopback(g_Sound.GetDS(), mix.data(), PIECE);
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
    });

    const auto frame = [] {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, WM_GRAPHEVENT, WM_GRAPHEVENT, PM_REMOVE))
        {
            g_Music.HandleEvent();
        }
    };
    // The first look makes the message queue itself.
    frame();
    const CFrameCounters counters;
    for (auto _ : state)
    {
        frame();
    }
    counters.Report(state);
    state.counters["underruns"] = static_cast<double>(GetGraphUnderruns(g_Music.m_pGraph));

    bPlaying = false;
    device.join();
    g_Music.Release();
    g_Music.Clear();
    g_Sound.Release();
}
BENCHMARK(BM_MainThreadFrameWhilePlaying)->Unit(benchmark::kMicrosecond)->MinTime(Measured(2.0, 0.01));
} // namespace

/*
 * Tests the filter graph through its COM interfaces: how COM initialisation is counted, the
 * reference count its interfaces share, the ways RenderFile fails, volume, stopping, pausing and
 * seeking, the end-of-stream event and its window message, and steady play while another thread is
 * busy. Most tests use GraphFixture. MakeGraph creates the graph, fetches its interfaces and
 * renders a file from the fixture's working folder. Listen mixes the loopback device to hear what
 * the graph fed it, and Position reads the seeking position. Positions are checked in
 * UNITS_PER_SECOND, worked out from frame counts at GRAPH_RATE, so each expected value follows
 * from the frames that were mixed.
 */
#include "GraphFixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace
{
// A private message number, handed to SetNotifyWindow so the graph's messages can be picked out
// from everything else the test window receives.
constexpr UINT WM_GRAPH_NEWS = WM_APP + 1;
} // namespace

TEST(ComObjectsTest, InitialisationIsCountedAndGuardsCreation)
{
    IGraphBuilder* pGraph = nullptr;
    // Before any CoInitialize, creation is refused with CO_E_NOTINITIALIZED and no graph is made.
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder,
                               reinterpret_cast<void**>(&pGraph)),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // A second CoInitialize on the same thread gives S_FALSE but still counts: after two calls and
    // one CoUninitialize, the count is 1.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    EXPECT_EQ(GetComInitCount(), 1u);

    struct CreateCase
    {
        const GUID* m_pClass;
        const GUID* m_pInterface;
        DWORD m_dwContext;
        HRESULT m_hrExpected;
    };
    // The count stays at 1 for these cases. A class id passed as an interface gives E_NOINTERFACE.
    // An interface id passed as a class gives REGDB_E_CLASSNOTREG, and so does the context 0x4u
    // for the graph. CLSCTX_INPROC_SERVER on its own is enough, and IID_IMediaControl can be asked
    // for at creation.
    const CreateCase cases[] = {
        {&IID_IGraphBuilder, &IID_IGraphBuilder, CLSCTX_INPROC, REGDB_E_CLASSNOTREG},
        {&CLSID_FilterGraph, &CLSID_FilterGraph, CLSCTX_INPROC, E_NOINTERFACE},
        {&CLSID_FilterGraph, &IID_IGraphBuilder, 0x4u, REGDB_E_CLASSNOTREG},
        {&CLSID_FilterGraph, &IID_IMediaControl, CLSCTX_INPROC_SERVER, S_OK},
    };
    for (const CreateCase& createCase : cases)
    {
        IUnknown* pObject = nullptr;
        EXPECT_EQ(CoCreateInstance(*createCase.m_pClass, nullptr, createCase.m_dwContext, *createCase.m_pInterface,
                                   reinterpret_cast<void**>(&pObject)),
                  createCase.m_hrExpected);
        // A pointer is handed out exactly when the expected result is a success, so failures leave
        // pObject null.
        EXPECT_EQ(pObject != nullptr, SUCCEEDED(createCase.m_hrExpected));
        if (pObject)
        {
            // The freshly created object has only the reference just given out, so one Release
            // brings it to zero.
            EXPECT_EQ(pObject->Release(), 0u);
        }
    }
    // The count goes from 1 to 0 here. The extra call finds it at zero and leaves it there rather
    // than going below.
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(GetComInitCount(), 0u);
}

TEST(ComObjectsTest, TheGraphsInterfacesShareOneCount)
{
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    IGraphBuilder* pGraph = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder,
                               reinterpret_cast<void**>(&pGraph)),
              S_OK);
    IMediaSeeking* pSeeking = nullptr;
    IBasicAudio* pAudio = nullptr;
    ASSERT_EQ(pGraph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&pSeeking)), S_OK);
    ASSERT_EQ(pSeeking->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&pAudio)), S_OK);
    // The three interfaces hold one reference each on a single count, so this AddRef makes 4.
    EXPECT_EQ(pAudio->AddRef(), 4u);
    // The graph itself may go first: the others still hold it.
    EXPECT_EQ(pGraph->Release(), 3u);
    EXPECT_EQ(pAudio->Release(), 2u);
    // With only the audio interface's one reference left, the object is still alive and still
    // takes a volume.
    EXPECT_EQ(pAudio->put_Volume(-100), S_OK);
    EXPECT_EQ(pAudio->Release(), 1u);
    EXPECT_EQ(pSeeking->Release(), 0u);
    CoUninitialize();
}

TEST(FilterGraphNoDeviceTest, RenderFileFailsWithoutASoundDevice)
{
    // The device output is turned off before any graph exists, so RenderFile finds no sound
    // hardware to render to.
    UseNullSoundDriver();
    CTempDir dir;
    dir.WriteFile("tone.wav", StereoToneWave(GRAPH_RATE));
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    SetDirectSoundOutput(DSOUND_OUTPUT_NONE);
    IGraphBuilder* pGraph = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder,
                               reinterpret_cast<void**>(&pGraph)),
              S_OK);
    EXPECT_EQ(pGraph->RenderFile(L"tone.wav", nullptr), VFW_E_NO_AUDIO_HARDWARE);
    pGraph->Release();
    // Puts the device output back for later tests, as GraphFixture's TearDown also does.
    SetDirectSoundOutput(DSOUND_OUTPUT_DEVICE);
    CoUninitialize();
}

TEST_F(GraphFixture, RenderFileRefusesWhatItCannotPlay)
{
    const std::string wave = StereoToneWave(GRAPH_RATE);
    m_Dir.WriteFile("text.mp3", "These few words are no music at all, whatever the name says.\n");
    m_Dir.WriteFile("empty.mp3", "");
    // Thirty bytes of a valid wave: its header starts correctly but the file stops short.
    m_Dir.WriteFile("cut.wav", wave.substr(0, 30));
    // A folder named like a sound file is treated as not found, the same as a missing file.
    std::filesystem::create_directories(m_Dir.Path() + "/folder.mp3");
    struct RenderCase
    {
        const char* m_pName;
        HRESULT m_hrExpected;
    };
    const RenderCase cases[] = {
        {"missing.mp3", VFW_E_NOT_FOUND},
        {"folder.mp3", VFW_E_NOT_FOUND},
        {"text.mp3", VFW_E_UNSUPPORTED_STREAM},
        {"empty.mp3", VFW_E_UNSUPPORTED_STREAM},
        {"cut.wav", VFW_E_UNSUPPORTED_STREAM},
    };
    for (const RenderCase& renderCase : cases)
    {
        EXPECT_EQ(MakeGraph(renderCase.m_pName), renderCase.m_hrExpected) << renderCase.m_pName;
        // A graph whose render failed has nothing to run, so Run is refused with
        // VFW_E_WRONG_STATE.
        EXPECT_EQ(m_pControl->Run(), VFW_E_WRONG_STATE) << renderCase.m_pName;
        // MakeGraph overwrites the interface pointers without releasing them, so each case must
        // release its graph first.
        ReleaseGraph();
    }
}

TEST_F(GraphFixture, PlaysTheFileAtItsVolume)
{
    m_Dir.WriteFile("Music/Tone.wav", StereoToneWave(4 * GRAPH_RATE));
    // Any case, either separator: the path resolver finds the file.
    ASSERT_EQ(MakeGraph(".\\music\\TONE.WAV"), S_OK);
    // A second RenderFile on a graph that already holds a source is refused, whatever spelling of
    // the path is used.
    EXPECT_EQ(m_pGraph->RenderFile(L"Music/Tone.wav", nullptr), VFW_E_ALREADY_RENDERED);
    ASSERT_EQ(m_pControl->Run(), S_OK);
    // A quarter second is 5512 frames, about 110 periods of the tone, so its loudest sample is
    // sure to be heard.
    EXPECT_NEAR(PeakOf(Listen(GRAPH_RATE / 4)), TonePeak(), 0.0001);

    // 0.65 of full amplitude is 2000 x log10(0.65) = -374 hundredths of a dB.
    ASSERT_EQ(m_pAudio->put_Volume(-374), S_OK);
    Settle();
    EXPECT_NEAR(PeakOf(Listen(GRAPH_RATE / 4)) / TonePeak(), 0.650, 0.001);
    ASSERT_EQ(m_pAudio->put_Volume(BASIC_AUDIO_VOLUME_SILENT), S_OK);
    Settle();
    // At the silent volume every mixed sample is exactly zero, not merely quiet.
    EXPECT_EQ(PeakOf(Listen(GRAPH_RATE / 4)), 0.0f);

    // The accepted range ends just past these two values: -10001 is below it and 1 is above it.
    EXPECT_EQ(m_pAudio->put_Volume(-10001), E_INVALIDARG);
    EXPECT_EQ(m_pAudio->put_Volume(1), E_INVALIDARG);
    LONG lVolume = 1;
    EXPECT_EQ(m_pAudio->get_Volume(&lVolume), S_OK);
    // The refused calls left the last accepted value, the silent one, in place.
    EXPECT_EQ(lVolume, BASIC_AUDIO_VOLUME_SILENT);
}

TEST_F(GraphFixture, StopKeepsThePositionAndSeekingToZeroStartsAgain)
{
    m_Dir.WriteFile("tone.wav", StereoToneWave(4 * GRAPH_RATE));
    ASSERT_EQ(MakeGraph("tone.wav"), S_OK);
    ASSERT_EQ(m_pControl->Run(), S_OK);
    Listen(GRAPH_RATE / 2);
    // 11025 frames were mixed, which is exactly half a second.
    EXPECT_EQ(Position(), UNITS_PER_SECOND / 2);

    ASSERT_EQ(m_pControl->Stop(), S_OK);
    // After Stop, mixing gives silence and the position stays where playing left it. Pause does
    // the same.
    EXPECT_EQ(PeakOf(Listen(GRAPH_RATE / 4)), 0.0f);
    EXPECT_EQ(Position(), UNITS_PER_SECOND / 2);
    ASSERT_EQ(m_pControl->Pause(), S_OK);
    EXPECT_EQ(PeakOf(Listen(GRAPH_RATE / 4)), 0.0f);
    ASSERT_EQ(m_pControl->Run(), S_OK);
    Listen(GRAPH_RATE / 4);
    // Run carries on from the kept position: 11025 + 5512 = 16537 frames, converted to units at
    // GRAPH_RATE.
    EXPECT_EQ(Position(), (GRAPH_RATE / 2 + GRAPH_RATE / 4) * UNITS_PER_SECOND / GRAPH_RATE);

    LONGLONG s64Start = 0;
    ASSERT_EQ(m_pSeeking->SetPositions(&s64Start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
              S_OK);
    EXPECT_EQ(Position(), 0);
    // The tone starts again at its first sample.
    const std::vector<float> heard = Listen(2 * TONE_PERIOD);
    for (u32 i = 0; i < heard.size(); ++i)
    {
        // The tolerance allows about two steps of 16-bit rounding, since the file holds the tone
        // as s16 samples.
        ASSERT_NEAR(heard[i], ToneAt(i), 1.0 / 16384) << "frame " << i;
    }

    LONGLONG s64Negative = -1;
    EXPECT_EQ(m_pSeeking->SetPositions(&s64Negative, AM_SEEKING_AbsolutePositioning, nullptr,
                                       AM_SEEKING_NoPositioning),
              E_INVALIDARG);
    // The flags value 2u is refused in the same way as a negative position.
    EXPECT_EQ(m_pSeeking->SetPositions(&s64Start, 2u, nullptr, AM_SEEKING_NoPositioning), E_INVALIDARG);
}

TEST_F(GraphFixture, AGraphThatNeverRanStartsWhereItWasSent)
{
    m_Dir.WriteFile("tone.wav", StereoToneWave(4 * GRAPH_RATE));
    ASSERT_EQ(MakeGraph("tone.wav"), S_OK);
    // Its queue is full of the start, which the source has never played.
    ASSERT_TRUE(WaitForGraphBuffered(m_pGraph, 2000));
    // One and a half seconds, which is frame 33075 at GRAPH_RATE.
    LONGLONG s64Middle = UNITS_PER_SECOND + UNITS_PER_SECOND / 2;
    ASSERT_EQ(m_pSeeking->SetPositions(&s64Middle, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
              S_OK);
    // Running after the seek plays from the sought frame and not from the start already queued
    // before it.
    ASSERT_EQ(m_pControl->Run(), S_OK);
    const std::vector<float> heard = Listen(GRAPH_RATE);
    for (u32 i = 0; i < heard.size(); ++i)
    {
        // Frame i of what is heard is frame 33075 + i of the tone.
        ASSERT_NEAR(heard[i], ToneAt(3 * GRAPH_RATE / 2 + i), 1.0 / 16384) << "frame " << i;
    }
    // Playing began at 1.5 s and one second was mixed, so the position is 2.5 s.
    EXPECT_EQ(Position(), 5 * UNITS_PER_SECOND / 2);
}

TEST_F(GraphFixture, TheEndIsAnEventAndAMessageFromTheGraphsThread)
{
    CTestWindow window;
    m_Dir.WriteFile("short.wav", StereoToneWave(GRAPH_RATE / 4));
    ASSERT_EQ(MakeGraph("short.wav"), S_OK);
    // Any later notification is posted to this window with WM_GRAPH_NEWS and 42 as its lParam.
    ASSERT_EQ(m_pEvent->SetNotifyWindow(reinterpret_cast<OAHWND>(window.Get()), WM_GRAPH_NEWS, 42), S_OK);
    LONG lCode = 0;
    LONG_PTR lParam1 = 1;
    LONG_PTR lParam2 = 1;
    // With a zero timeout and no event queued, GetEvent returns E_ABORT at once.
    EXPECT_EQ(m_pEvent->GetEvent(&lCode, &lParam1, &lParam2, 0), E_ABORT);

    ASSERT_EQ(m_pControl->Run(), S_OK);
    const std::vector<float> heard = Listen(GRAPH_RATE / 2);
    // The file holds 5512 frames: the tone fills those, and every frame after them is silent.
    EXPECT_NEAR(PeakOf(std::vector<float>(heard.begin(), heard.begin() + GRAPH_RATE / 4)), TonePeak(), 0.0001);
    EXPECT_EQ(PeakOf(heard, GRAPH_RATE / 4), 0.0f);

    // Waits up to 2000 ms for the graph to report that the stream has reached its end.
    ASSERT_EQ(m_pEvent->GetEvent(&lCode, &lParam1, &lParam2, 2000), S_OK);
    EXPECT_EQ(lCode, EC_COMPLETE);
    EXPECT_EQ(m_pEvent->FreeEventParams(lCode, lParam1, lParam2), S_OK);
    EXPECT_EQ(m_pEvent->GetEvent(&lCode, &lParam1, &lParam2, 0), E_ABORT);
    // The message is posted from the graph's thread, so it reaches the window only once pending
    // messages are dispatched here.
    CTestWindow::DispatchAll();
    int nNews = 0;
    for (const MSG& msg : CTestWindow::Received())
    {
        if (msg.message == WM_GRAPH_NEWS)
        {
            ++nNews;
            EXPECT_EQ(msg.lParam, 42);
        }
    }
    // One end of stream gives exactly one message, even though its event has already been taken
    // and freed.
    EXPECT_EQ(nNews, 1);
}

TEST_F(GraphFixture, PlaysOnWithoutAGapWhileTheMainThreadIsBusy)
{
    m_Dir.WriteFile("tone.wav", StereoToneWave(4 * GRAPH_RATE));
    ASSERT_EQ(MakeGraph("tone.wav"), S_OK);
    ASSERT_EQ(m_pControl->Run(), S_OK);

    // The device's own thread: it mixes a hundredth of a second at each
    // hundredth, whether or not anything is ready.
    constexpr u32 PIECE = GRAPH_RATE / 100;
    std::vector<float> heard;
    // Mixes 250 pieces of 220 frames on a fixed 10 ms schedule, about 2.5 s in all, which is short
    // of the 4 s file. The end of the stream is never reached during the check.
    std::thread device([&] {
        std::vector<float> mix(2 * PIECE);
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < 250; ++i)
        {
            RenderDirectSoundLoopback(m_Sound.m_pDS8, mix.data(), PIECE);
            for (u32 j = 0; j < PIECE; ++j)
            {
                // Keeps only the left channel of each interleaved stereo frame.
                heard.push_back(mix[2 * j]);
            }
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
    });
    // A level load.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // join waits for the device thread to finish all 250 pieces, so heard is complete before it is
    // read.
    device.join();

    // The graph also reports that its queue was never found empty when the device mixed.
    EXPECT_EQ(GetGraphUnderruns(m_pGraph), 0u);
    // The tone is zero at one frame in 25: two zeros in a row are a gap.
    for (size_t i = 1; i < heard.size(); ++i)
    {
        ASSERT_FALSE(heard[i] == 0.0f && heard[i - 1] == 0.0f) << "silent at frame " << i;
    }
}

#pragma once
// Layer-private: the filter graph, one object behind all five interfaces.
// RenderFile opens the stream and starts a decoding thread that keeps the
// output's queue filled (at least a second ahead while it plays), restarts
// the source when it ran dry, and posts the end-of-stream event. The main
// thread's calls and the decoding thread meet under one lock; the main thread
// does nothing for the music between its calls.

#include "core/Types.h"
#include "platform/dshow/IBasicAudio.h"
#include "platform/dshow/IGraphBuilder.h"
#include "platform/dshow/IMediaControl.h"
#include "platform/dshow/IMediaEventEx.h"
#include "platform/dshow/IMediaSeeking.h"
#include "platform/dshow/MediaStream.h"
#include "platform/dshow/private/StreamOutput.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class CFilterGraph final : public IGraphBuilder,
                           public IMediaControl,
                           public IMediaEventEx,
                           public IMediaSeeking,
                           public IBasicAudio
{
public:
    CFilterGraph() = default;
    CFilterGraph(const CFilterGraph&) = delete;
    CFilterGraph& operator=(const CFilterGraph&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT RenderFile(LPCWSTR lpcwstrFile, LPCWSTR lpcwstrPlayList) override;

    HRESULT Run() override;
    HRESULT Pause() override;
    HRESULT Stop() override;

    HRESULT GetEvent(LONG* lEventCode, LONG_PTR* lParam1, LONG_PTR* lParam2, LONG msTimeout) override;
    HRESULT FreeEventParams(LONG lEventCode, LONG_PTR lParam1, LONG_PTR lParam2) override;
    HRESULT SetNotifyWindow(OAHWND hwnd, LONG lMsg, LONG_PTR lInstanceData) override;

    HRESULT SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags) override;
    HRESULT GetCurrentPosition(LONGLONG* pCurrent) override;

    HRESULT put_Volume(LONG lVolume) override;
    HRESULT get_Volume(LONG* plVolume) override;

    // Test seams (GraphTesting.h).
    bool WaitUntilBuffered(DWORD dwTimeoutMs);
    DWORD GetUnderruns();

private:
    enum class EState
    {
        STOPPED,
        PAUSED,
        RUNNING,
    };

    ~CFilterGraph() override;

    void DecodeLoop();
    // Each of these runs under the lock.
    void FillQueue();
    void KeepPlaying();
    void PostEvent(LONG lEventCode);
    bool IsBuffered() const;
    void WaitForBuffer(std::unique_lock<std::mutex>& lock);

    std::atomic<ULONG> m_u32Refs = 1;

    std::mutex m_Mutex;
    // Wakes the decoding thread.
    std::condition_variable m_Wake;
    // The queue or the events changed.
    std::condition_variable m_Changed;
    std::thread m_Thread;

    CMediaStream m_Stream;
    CStreamOutput m_Output;
    std::vector<s16> m_Chunk;
    EState m_eState = EState::STOPPED;
    bool m_bRendered = false;
    bool m_bQuit = false;
    // The source was started and has not been paused, stopped or flushed
    // since: when it stops now, it ran dry.
    bool m_bSourceStarted = false;
    bool m_bEndPosted = false;
    DWORD m_dwUnderruns = 0;
    LONG m_lVolume = BASIC_AUDIO_VOLUME_FULL;

    OAHWND m_hNotifyWindow = 0;
    LONG m_lNotifyMessage = 0;
    LONG_PTR m_lNotifyData = 0;

    static constexpr u32 EVENT_CAPACITY = 16;
    LONG m_lEvents[EVENT_CAPACITY] = {};
    u32 m_u32EventFirst = 0;
    u32 m_u32EventCount = 0;
};

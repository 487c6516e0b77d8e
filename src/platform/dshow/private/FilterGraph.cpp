/*
 * Implements the graph object behind the five interfaces. RenderFile opens the file into a
 * CMediaStream, initializes the CStreamOutput at the stream's rate and starts DecodeLoop on its
 * own thread. Under m_Mutex that thread reclaims played buffers, tops up the queue, restarts a
 * source that stopped while running, and posts the end event once. It then sleeps on m_Wake for up
 * to POLL_INTERVAL. Main-thread calls take the same lock; Run, Pause and SetPositions wake the
 * thread and wait on m_Changed until IsBuffered holds or PREROLL_TIMEOUT runs out. Positions are
 * in units of 100 ns and are turned into frames at the stream's rate.
 */
#include "platform/dshow/private/FilterGraph.h"

#include "platform/dshow/GraphTesting.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/Messages.h"

#include <chrono>
#include <cmath>
#include <string>

namespace
{
// How often the decoding thread looks at the source without being woken.
constexpr std::chrono::milliseconds POLL_INTERVAL(10);
// How long Run and Pause wait for the first second of sound.
constexpr std::chrono::milliseconds PREROLL_TIMEOUT(2000);
// The queue is filled to this much sound, and a second of it counts as
// buffered: refills come every POLL_INTERVAL, so it never falls far below.
constexpr u32 FILL_CHUNKS = 3 * CStreamOutput::CHUNKS_PER_SECOND / 2;

float GainOf(LONG lVolume)
{
    return lVolume <= BASIC_AUDIO_VOLUME_SILENT ? 0.0f : std::pow(10.0f, static_cast<float>(lVolume) / 2000.0f);
}

// The first call measures the length in the ANSI code page, terminator included; the second fills
// the string, and the resize drops the terminator. A failed measure returns an empty string.
std::string NarrowPath(LPCWSTR lpcwstrFile)
{
    const int nBytes = WideCharToMultiByte(CP_ACP, 0, lpcwstrFile, -1, nullptr, 0, nullptr, nullptr);
    if (nBytes <= 0)
    {
        return std::string();
    }
    std::string path(static_cast<size_t>(nBytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, lpcwstrFile, -1, path.data(), nBytes, nullptr, nullptr);
    path.resize(static_cast<size_t>(nBytes - 1));
    return path;
}

// Stream frames and positions of 100 ns, without overflowing on the way.
u64 FramesAt(LONGLONG s64Position, u32 u32Rate)
{
    // Whole seconds and the remainder are scaled apart so the product stays small. For example,
    // 15,000,000 at 44100 Hz gives 44100 + 22050 = 66150.
    const u64 u64Position = static_cast<u64>(s64Position);
    return u64Position / UNITS_PER_SECOND * u32Rate + u64Position % UNITS_PER_SECOND * u32Rate / UNITS_PER_SECOND;
}

LONGLONG PositionOf(u64 u64Frames, u32 u32Rate)
{
    // The inverse of FramesAt: 66150 at 44100 Hz gives 10,000,000 + 5,000,000 = 15,000,000.
    return static_cast<LONGLONG>(u64Frames / u32Rate * UNITS_PER_SECOND +
                                 u64Frames % u32Rate * UNITS_PER_SECOND / u32Rate);
}
} // namespace

CFilterGraph::~CFilterGraph()
{
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        // Set under the lock so the loop's check sees it; the join then ends the thread before any
        // member is destroyed.
        m_bQuit = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
    {
        m_Thread.join();
    }
}

HRESULT CFilterGraph::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
    {
        return E_POINTER;
    }
    *ppvObject = nullptr;
    // IUnknown is answered with the IGraphBuilder base, and every interface that is found adds a
    // reference.
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IGraphBuilder))
    {
        *ppvObject = static_cast<IGraphBuilder*>(this);
    }
    else if (IsEqualGUID(riid, IID_IMediaControl))
    {
        *ppvObject = static_cast<IMediaControl*>(this);
    }
    else if (IsEqualGUID(riid, IID_IMediaEventEx))
    {
        *ppvObject = static_cast<IMediaEventEx*>(this);
    }
    else if (IsEqualGUID(riid, IID_IMediaSeeking))
    {
        *ppvObject = static_cast<IMediaSeeking*>(this);
    }
    else if (IsEqualGUID(riid, IID_IBasicAudio))
    {
        *ppvObject = static_cast<IBasicAudio*>(this);
    }
    else
    {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG CFilterGraph::AddRef()
{
    return ++m_u32Refs;
}

ULONG CFilterGraph::Release()
{
    // The count starts at 1, so the object is deleted when the creator's last Release brings it to
    // 0.
    const ULONG u32Left = --m_u32Refs;
    if (u32Left == 0)
    {
        delete this;
    }
    return u32Left;
}

HRESULT CFilterGraph::RenderFile(LPCWSTR lpcwstrFile, LPCWSTR lpcwstrPlayList)
{
    if (!lpcwstrFile)
    {
        return E_POINTER;
    }
    if (lpcwstrPlayList)
    {
        return E_INVALIDARG;
    }
    // A graph renders one file only; a second call fails.
    if (m_bRendered)
    {
        return VFW_E_ALREADY_RENDERED;
    }
    std::unique_ptr<CByteSource> pBytes = CByteSource::OpenFile(NarrowPath(lpcwstrFile));
    if (!pBytes)
    {
        return VFW_E_NOT_FOUND;
    }
    HRESULT hr = m_Stream.Open(std::move(pBytes));
    if (FAILED(hr))
    {
        return hr;
    }
    hr = m_Output.Init(m_Stream.GetRate());
    if (FAILED(hr))
    {
        return hr;
    }
    // Room for one chunk of stereo frames, two s16 values per frame.
    m_Chunk.resize(2 * static_cast<size_t>(m_Output.GetChunkFrames()));
    m_Output.SetGain(GainOf(m_lVolume));
    m_bRendered = true;
    // The thread starts only after the stream, the output and m_Chunk are ready.
    m_Thread = std::thread(&CFilterGraph::DecodeLoop, this);
    return S_OK;
}

void CFilterGraph::DecodeLoop()
{
    // The decoding thread binds the device to itself for its lifetime and releases it on the way
    // out.
    m_Output.BindThisThread();
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_bQuit)
    {
        m_Output.ReclaimPlayed();
        FillQueue();
        KeepPlaying();
        m_Changed.notify_all();
        // wait_for releases the lock while sleeping, which is when the main thread's calls can
        // run.
        m_Wake.wait_for(lock, POLL_INTERVAL);
    }
    m_Output.LeaveThisThread();
}

void CFilterGraph::FillQueue()
{
    const u32 u32FillFrames = FILL_CHUNKS * m_Output.GetChunkFrames();
    // Filling stops at the stream's end, when no buffer is free, or once FILL_CHUNKS chunks are
    // queued; Decode returns a short chunk only at the end.
    while (!m_Stream.HasEnded() && m_Output.HasFreeBuffer() && m_Output.GetQueuedFrames() < u32FillFrames)
    {
        const u32 u32Frames = m_Stream.Decode(m_Chunk.data(), m_Output.GetChunkFrames());
        if (u32Frames > 0)
        {
            m_Output.Queue(m_Chunk.data(), u32Frames);
        }
    }
}

void CFilterGraph::KeepPlaying()
{
    if (m_eState != EState::RUNNING)
    {
        return;
    }
    if (m_Output.GetQueuedFrames() > 0)
    {
        // A source that was started and has now stopped with frames still queued ran dry: that
        // counts as an underrun and the source is restarted.
        if (m_bSourceStarted && m_Output.HasStopped())
        {
            ++m_dwUnderruns;
        }
        m_Output.Play();
        m_bSourceStarted = true;
    }
    else if (m_Stream.HasEnded() && !m_bEndPosted)
    {
        m_bEndPosted = true;
        PostEvent(m_Stream.HasBrokenOff() ? EC_USERABORT : EC_COMPLETE);
    }
}

void CFilterGraph::PostEvent(LONG lEventCode)
{
    // Events come one a track: a full queue means nobody reads them.
    if (m_u32EventCount < EVENT_CAPACITY)
    {
        // When the ring of events is full, the new event is not stored, but the window message is
        // still posted.
        m_lEvents[(m_u32EventFirst + m_u32EventCount) % EVENT_CAPACITY] = lEventCode;
        ++m_u32EventCount;
    }
    if (m_hNotifyWindow)
    {
        PostMessageA(reinterpret_cast<HWND>(m_hNotifyWindow), static_cast<UINT>(m_lNotifyMessage), 0,
                     m_lNotifyData);
    }
    m_Changed.notify_all();
}

bool CFilterGraph::IsBuffered() const
{
    // Buffered means a second of frames queued, the stream ended, or no buffer free to fill.
    return m_Output.GetQueuedFrames() >= m_Output.GetRate() || m_Stream.HasEnded() || !m_Output.HasFreeBuffer();
}

void CFilterGraph::WaitForBuffer(std::unique_lock<std::mutex>& lock)
{
    // Waking the thread first makes it fill now instead of after its next poll; the wait may end
    // unbuffered once the timeout runs out.
    m_Wake.notify_all();
    m_Changed.wait_for(lock, PREROLL_TIMEOUT, [this] { return IsBuffered() || m_bQuit; });
}

HRESULT CFilterGraph::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (!m_bRendered)
    {
        return VFW_E_WRONG_STATE;
    }
    m_eState = EState::RUNNING;
    // Run returns S_OK even when the wait timed out; playback starts with whatever is queued.
    WaitForBuffer(lock);
    KeepPlaying();
    return S_OK;
}

HRESULT CFilterGraph::Pause()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (!m_bRendered)
    {
        return VFW_E_WRONG_STATE;
    }
    m_eState = EState::PAUSED;
    m_Output.Pause();
    // Cleared so the pause is not counted as an underrun when the source is checked again.
    m_bSourceStarted = false;
    WaitForBuffer(lock);
    return S_OK;
}

HRESULT CFilterGraph::Stop()
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_bRendered)
    {
        return VFW_E_WRONG_STATE;
    }
    // The queue stays as it is, and with it the position.
    m_eState = EState::STOPPED;
    m_Output.Pause();
    m_bSourceStarted = false;
    return S_OK;
}

HRESULT CFilterGraph::GetEvent(LONG* lEventCode, LONG_PTR* lParam1, LONG_PTR* lParam2, LONG msTimeout)
{
    if (!lEventCode || !lParam1 || !lParam2)
    {
        return E_POINTER;
    }
    std::unique_lock<std::mutex> lock(m_Mutex);
    const auto hasEvent = [this] { return m_u32EventCount > 0; };
    // A timeout of 0, or a negative timeout other than INFINITE_WAIT, only checks once without
    // waiting.
    if (msTimeout == INFINITE_WAIT)
    {
        m_Changed.wait(lock, hasEvent);
    }
    else if (msTimeout > 0)
    {
        m_Changed.wait_for(lock, std::chrono::milliseconds(msTimeout), hasEvent);
    }
    if (!hasEvent())
    {
        return E_ABORT;
    }
    *lEventCode = m_lEvents[m_u32EventFirst];
    *lParam1 = 0;
    *lParam2 = 0;
    m_u32EventFirst = (m_u32EventFirst + 1) % EVENT_CAPACITY;
    --m_u32EventCount;
    return S_OK;
}

HRESULT CFilterGraph::FreeEventParams(LONG lEventCode, LONG_PTR lParam1, LONG_PTR lParam2)
{
    // The two events carry no parameters that hold anything.
    return S_OK;
}

HRESULT CFilterGraph::SetNotifyWindow(OAHWND hwnd, LONG lMsg, LONG_PTR lInstanceData)
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    // Each later event also posts lMsg to this window; a zero window turns the messages off.
    m_hNotifyWindow = hwnd;
    m_lNotifyMessage = lMsg;
    m_lNotifyData = lInstanceData;
    return S_OK;
}

HRESULT CFilterGraph::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags)
{
    const DWORD dwCurrent = dwCurrentFlags & AM_SEEKING_PositioningBitsMask;
    // Only an absolute current position is accepted, and the stop position must be left untouched.
    if ((dwStopFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning ||
        (dwCurrent != AM_SEEKING_NoPositioning && dwCurrent != AM_SEEKING_AbsolutePositioning))
    {
        return E_INVALIDARG;
    }
    if (dwCurrent == AM_SEEKING_NoPositioning)
    {
        return S_OK;
    }
    if (!pCurrent)
    {
        return E_POINTER;
    }
    if (*pCurrent < 0)
    {
        return E_INVALIDARG;
    }
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (!m_bRendered)
    {
        return VFW_E_WRONG_STATE;
    }
    const u64 u64Frame = FramesAt(*pCurrent, m_Stream.GetRate());
    // The queue is emptied before the stream moves, and the played count is then set to the
    // target, so GetCurrentPosition reports the new position at once.
    m_Output.Flush();
    m_bSourceStarted = false;
    // A stream that cannot go there has ended, and says so when it runs;
    // only a stream that cannot go back to its start fails.
    const bool bMoved = m_Stream.Seek(u64Frame);
    m_Output.SetPlayedFrames(u64Frame);
    m_bEndPosted = false;
    if (m_eState != EState::STOPPED)
    {
        WaitForBuffer(lock);
        KeepPlaying();
    }
    // Only a failed seek to 0 returns E_FAIL; a failed seek elsewhere leaves the stream ended, and
    // its end event follows once the graph runs.
    return (bMoved || u64Frame > 0) ? S_OK : E_FAIL;
}

HRESULT CFilterGraph::GetCurrentPosition(LONGLONG* pCurrent)
{
    if (!pCurrent)
    {
        return E_POINTER;
    }
    const std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_bRendered)
    {
        return VFW_E_WRONG_STATE;
    }
    *pCurrent = PositionOf(m_Output.GetPlayedFrames(), m_Stream.GetRate());
    return S_OK;
}

HRESULT CFilterGraph::put_Volume(LONG lVolume)
{
    // The range is checked before the lock; a volume set before RenderFile is stored and applied
    // there.
    if (lVolume < BASIC_AUDIO_VOLUME_SILENT || lVolume > BASIC_AUDIO_VOLUME_FULL)
    {
        return E_INVALIDARG;
    }
    const std::lock_guard<std::mutex> lock(m_Mutex);
    m_lVolume = lVolume;
    if (m_bRendered)
    {
        m_Output.SetGain(GainOf(lVolume));
    }
    return S_OK;
}

HRESULT CFilterGraph::get_Volume(LONG* plVolume)
{
    if (!plVolume)
    {
        return E_POINTER;
    }
    const std::lock_guard<std::mutex> lock(m_Mutex);
    *plVolume = m_lVolume;
    return S_OK;
}

bool CFilterGraph::WaitUntilBuffered(DWORD dwTimeoutMs)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (!m_bRendered)
    {
        return false;
    }
    m_Wake.notify_all();
    // Like WaitForBuffer, but with the caller's timeout and returning whether the graph was
    // buffered.
    return m_Changed.wait_for(lock, std::chrono::milliseconds(dwTimeoutMs), [this] { return IsBuffered(); });
}

DWORD CFilterGraph::GetUnderruns()
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_dwUnderruns;
}

bool WaitForGraphBuffered(IGraphBuilder* pGraph, DWORD dwTimeoutMs)
{
    // The pointer is cast straight to CFilterGraph; null gives false.
    return pGraph && static_cast<CFilterGraph*>(pGraph)->WaitUntilBuffered(dwTimeoutMs);
}

DWORD GetGraphUnderruns(IGraphBuilder* pGraph)
{
    return pGraph ? static_cast<CFilterGraph*>(pGraph)->GetUnderruns() : 0;
}

/*
 * Plays music files through a DirectShow filter graph, built anew by LoadFile for each track and
 * released by ReleaseGraph before the next one. m_bInit means COM was initialised by Init, and
 * m_bReady means a graph with all its interfaces is loaded; nearly every operation tests one of
 * the two first. Playing goes LoadFile, then Play or PlayRandom, and the graph then posts
 * WM_GRAPHEVENT to g_hWnd. HandleEvent reads those events and, at a track's end, loops it, stops
 * it, or loads a random next one. The ID3v1 tag is read after each successful load, and the
 * previous track's tag is kept alongside.
 */
#include "sound/Music.h"

#include "core/Log.h"
#include "core/StringHelpers.h"
#include "platform/win32/FileSearch.h"
#include "platform/win32/PathResolver.h"
#include "platform/win32/RuntimeRandom.h"
#include "platform/win32/Window.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Relative to the process's working directory; PlayRandomTrack both searches it and prefixes each
// found name with it.
const char* const MUSIC_FOLDER = ".\\Music\\";
const char* const MUSIC_EXTENSIONS[] = {"mp3", "wma"};

constexpr float DEFAULT_MUSIC_VOLUME = 0.65f;
// An ID3v1 tag fills the last 128 bytes of the file, and only its first 93 bytes ("TAG" and three
// 30-byte fields) are read.
constexpr long ID3_TAG_SIZE = 128;
constexpr size_t ID3_FIELD_SIZE = 30;

const char* const SEEK_TO_START_TEXT =
    "Error in m_pSeeking->SetPositions( &s64pos, AM_SEEKING_AbsolutePositioning, NULL, AM_SEEKING_NoPositioning )";

// Folds only ASCII A to Z, and is true only when both strings end together: "MP3" matches "mp3",
// while "mp3x" and "mp" do not.
bool SameIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
    {
        const char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
        const char cb = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (ca != cb)
        {
            return false;
        }
    }
    return *a == *b;
}

// The field without its trailing blanks.
void CopyTagField(char* pField, const u8* pSource)
{
    // The destination must hold 31 chars; only spaces are trimmed, so a field padded with NULs
    // already ends at its first NUL.
    std::memcpy(pField, pSource, ID3_FIELD_SIZE);
    size_t length = ID3_FIELD_SIZE;
    while (length > 0 && pField[length - 1] == ' ')
    {
        --length;
    }
    pField[length] = '\0';
}

// Rewinds to position 0 and leaves the stop position as it is, so the next Run plays the whole
// track.
HRESULT SeekToStart(IMediaSeeking* pSeeking)
{
    LONGLONG s64pos = 0;
    return pSeeking->SetPositions(&s64pos, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

// Nulls the pointer after releasing it, so calling ReleaseGraph again, or on a partly built graph,
// releases nothing twice.
template <typename TInterface>
void ReleaseInterface(TInterface*& pInterface)
{
    if (pInterface)
    {
        pInterface->Release();
        pInterface = nullptr;
    }
}
} // namespace

// Clear only nulls the interface pointers without releasing them, so it is fit only for a player
// that holds no graph.
CMusic::CMusic() : m_Filename()
{
    Clear();
}

// Stop must precede ReleaseGraph, because Stop needs m_pControl and m_bReady, which ReleaseGraph
// clears.
CMusic::~CMusic()
{
    if (m_bInit)
    {
        Stop();
        ReleaseGraph();
        CoUninitialize();
    }
}

bool CMusic::Clear()
{
    m_Filename.clear();
    m_pGraph = nullptr;
    m_pControl = nullptr;
    m_pEvent = nullptr;
    m_pSeeking = nullptr;
    m_pAudio = nullptr;
    m_u8Loop = 0;
    m_u8Random = 0;
    m_bInit = false;
    m_bReady = false;
    m_fVolume = DEFAULT_MUSIC_VOLUME;
    std::memset(&m_CurrentTag, 0, sizeof(m_CurrentTag));
    std::memset(&m_PreviousTag, 0, sizeof(m_PreviousTag));
    return true;
}

bool CMusic::Release()
{
    if (m_bInit)
    {
        Stop();
        ReleaseGraph();
        CoUninitialize();
    }
    m_bInit = false;
    m_bReady = false;
    return true;
}

// Clear resets the volume to 0.65 and both loop and random mode, so any earlier SetVolume is lost.
bool CMusic::Init()
{
    if (m_bInit)
    {
        return false;
    }
    Clear();
    CoInitialize(nullptr);
    m_bInit = true;
    return true;
}

// m_Filename changes before any check, so it holds the new name even when the load fails.
bool CMusic::LoadFile(const std::wstring& filename)
{
    if (!m_bInit)
    {
        return false;
    }
    m_Filename = filename;
    // The old graph is stopped, which also ends random mode, and released before the file is even
    // tested.
    Stop();
    ReleaseGraph();

    // Opened only to test that the file exists and can be read; RenderFile opens it again.
    FILE* pFile = OpenFile(ToNarrowString(m_Filename), "rb");
    if (!pFile)
    {
        return false;
    }
    std::fclose(pFile);

    // A failed load leaves no graph behind, so that the later calls do
    // nothing.
    if (!CreateGraph())
    {
        ReleaseGraph();
        return false;
    }
    m_bReady = true;
    ReadID3Tag();
    return SetVolume(m_fVolume);
}

// Any failure leaves the interfaces obtained so far in their members; LoadFile releases them.
bool CMusic::CreateGraph()
{
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder,
                                  reinterpret_cast<void**>(&m_pGraph));
    if (FAILED(hr))
    {
        g_Log.Write("CMusic::LoadFile",
                    "Error in CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC, IID_IGraphBuilder, "
                    "(void**)&m_pGraph)",
                    hr);
        return false;
    }
    struct Query
    {
        const GUID& m_Interface;
        void** m_ppTarget;
        const char* m_pText;
    };
    const Query queries[] = {
        {IID_IMediaControl, reinterpret_cast<void**>(&m_pControl),
         "Error in m_pGraph->QueryInterface(IID_IMediaControl, (void **)&m_pControl)"},
        {IID_IMediaEventEx, reinterpret_cast<void**>(&m_pEvent),
         "Error in m_pGraph->QueryInterface(IID_IMediaEventEx, (void **)&m_pEvent)"},
        {IID_IMediaSeeking, reinterpret_cast<void**>(&m_pSeeking),
         "Error in m_pGraph->QueryInterface(IID_IMediaSeeking, (void **)&m_pSeeking)"},
        {IID_IBasicAudio, reinterpret_cast<void**>(&m_pAudio),
         "Error in m_pGraph->QueryInterface(IID_IBasicAudio, (void **)&m_pAudio)"},
    };
    // Stops at the first interface the graph refuses, leaving the later targets null.
    for (const Query& query : queries)
    {
        hr = m_pGraph->QueryInterface(query.m_Interface, query.m_ppTarget);
        if (FAILED(hr))
        {
            g_Log.Write("CMusic::LoadFile", query.m_pText, hr);
            return false;
        }
    }
    hr = m_pGraph->RenderFile(m_Filename.c_str(), nullptr);
    if (FAILED(hr))
    {
        g_Log.Write("CMusic::LoadFile", "Error in m_pGraph->RenderFile(m_Filename, NULL)", hr);
        return false;
    }
    // From here the graph posts WM_GRAPHEVENT to the main window whenever events wait; HandleEvent
    // is what empties the queue.
    hr = m_pEvent->SetNotifyWindow(reinterpret_cast<OAHWND>(g_hWnd), WM_GRAPHEVENT, 0);
    if (FAILED(hr))
    {
        g_Log.Write("CMusic::LoadFile", "Error in m_pEvent->SetNotifyWindow((OAHWND)g_hWnd, WM_GRAPHEVENT, 0)", hr);
        return false;
    }
    return true;
}

// Plays from the current position: the start after a load or a Stop.
bool CMusic::Play(bool bLoop)
{
    if (!m_bReady)
    {
        return false;
    }
    m_u8Loop = bLoop ? 1 : 0;
    return StartGraph();
}

// Shared by Play, PlayRandom and HandleEvent, and logged as "CMusic::Play" for all of them.
bool CMusic::StartGraph()
{
    const HRESULT hr = m_pControl->Run();
    if (FAILED(hr))
    {
        g_Log.Write("CMusic::Play", "Error in m_pControl->Run()", hr);
        return false;
    }
    return true;
}

bool CMusic::PlayRandom()
{
    m_u8Random = 1;
    if (!PlayRandomTrack())
    {
        return false;
    }
    // Loading stopped the track that was playing, and stopping ends random
    // mode: it is set again, as at the end of each track.
    m_u8Random = 1;
    m_u8Loop = 0;
    return StartGraph();
}

// Loads, but does not start, a random track; false when the folder cannot be searched, holds no
// music file, or the load fails.
bool CMusic::PlayRandomTrack()
{
    WIN32_FIND_DATAA data;
    HANDLE hSearch = FindFirstFileA((std::string(MUSIC_FOLDER) + "*").c_str(), &data);
    if (hSearch == INVALID_HANDLE_VALUE)
    {
        return false;
    }
    std::vector<std::wstring> candidates;
    do
    {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsMusicFile(data.cFileName))
        {
            candidates.push_back(MakeWideString((std::string(MUSIC_FOLDER) + data.cFileName).c_str()));
        }
    } while (FindNextFileA(hSearch, &data));
    FindClose(hSearch);
    if (candidates.empty())
    {
        return false;
    }
    // While there are two or more candidates, draws again until the pick differs from the current
    // track. Each name carries the folder prefix, so it compares equal to m_Filename only when
    // that track was loaded from this folder in the same form.
    size_t pick = static_cast<size_t>(RuntimeRand()) % candidates.size();
    while (candidates.size() > 1 && candidates[pick] == m_Filename)
    {
        pick = static_cast<size_t>(RuntimeRand()) % candidates.size();
    }
    return LoadFile(candidates[pick]);
}

bool CMusic::Pause()
{
    if (!m_bReady)
    {
        return false;
    }
    const HRESULT hr = m_pControl->Pause();
    if (FAILED(hr))
    {
        g_Log.Write("CMusic::Pause", "Error in m_pControl->Pause( )", hr);
        return false;
    }
    return true;
}

bool CMusic::Resume()
{
    if (!m_bReady)
    {
        return false;
    }
    const HRESULT hr = m_pControl->Run();
    if (FAILED(hr))
    {
        g_Log.Write("CMusic::Resume", "Error in m_pControl->Run()", hr);
        return false;
    }
    return true;
}

// Random mode ends even when stopping fails; a later random start must set it again.
bool CMusic::Stop()
{
    if (!m_bReady)
    {
        return false;
    }
    m_u8Random = 0;
    HRESULT hr = m_pControl->Stop();
    if (FAILED(hr))
    {
        g_Log.Write("CMusic::Stop", "Error in m_pControl->Stop( )", hr);
        return false;
    }
    // Rewinding here is why Play after Stop starts from the beginning.
    hr = SeekToStart(m_pSeeking);
    if (FAILED(hr))
    {
        g_Log.Write("CMusic::Stop", SEEK_TO_START_TEXT, hr);
        return false;
    }
    return true;
}

// The clamped volume is stored even without a graph, and LoadFile applies it to each new graph.
bool CMusic::SetVolume(float fVolume)
{
    if (!m_bInit)
    {
        return false;
    }
    m_fVolume = fVolume < 0.0f ? 0.0f : (fVolume > 1.0f ? 1.0f : fVolume);
    if (!m_bReady)
    {
        return true;
    }
    // Below 0.00001 the formula falls under the graph's range, which would
    // refuse it: such volumes are silence, as 0 is.
    const double dDSVol = m_fVolume > 0.0f ? std::trunc(2000.0 * std::log10(m_fVolume)) : -10000.0;
    // The default 0.65 gives 2000 × log10(0.65) ≈ −374.2, truncated to −374; 1.0 gives 0, the
    // graph's full volume.
    const LONG s32DSVol = dDSVol < -10000.0 ? -10000 : static_cast<LONG>(dDSVol);
    const HRESULT hr = m_pAudio->put_Volume(s32DSVol);
    if (FAILED(hr))
    {
        g_Log.Write("CMusic::SetVolume", "Error in m_pAudio->put_Volume( s32DSVol )", hr);
        return false;
    }
    return true;
}

// GetEvent with a 0 timeout fails once the queue is empty, which ends the loop.
bool CMusic::HandleEvent()
{
    if (!m_bReady)
    {
        return false;
    }
    LONG s32Code = 0;
    LONG_PTR s32Param1 = 0;
    LONG_PTR s32Param2 = 0;
    // A track's end may replace the graph, or leave none when the next track
    // does not load.
    while (m_bReady && SUCCEEDED(m_pEvent->GetEvent(&s32Code, &s32Param1, &s32Param2, 0)))
    {
        // Each event's parameters are freed before its code is looked at, including events that
        // are skipped.
        const HRESULT hr = m_pEvent->FreeEventParams(s32Code, s32Param1, s32Param2);
        if (FAILED(hr))
        {
            g_Log.Write("CMusic::HandleEvent", "Error in m_pEvent->FreeEventParams(s32Code, s32Param1, s32Param2)",
                        hr);
            return false;
        }
        if (s32Code != EC_COMPLETE && s32Code != EC_USERABORT)
        {
            continue;
        }
        // Loading the next track replaced m_pEvent, so the loop goes on reading the new graph's
        // queue; a failed load clears m_bReady and ends it.
        if (m_u8Random)
        {
            Stop();
            PlayRandomTrack();
            m_u8Random = 1;
            if (m_bReady)
            {
                m_u8Loop = 0;
                StartGraph();
            }
            continue;
        }
        // Outside random mode, the first end of track decides, and the events still queued wait
        // for the next WM_GRAPHEVENT.
        return OnTrackEnd();
    }
    return true;
}

// Without looping, the track stops rewound; with looping, it is rewound and run again.
bool CMusic::OnTrackEnd()
{
    if (!m_u8Loop)
    {
        Stop();
        return true;
    }
    HRESULT hr = SeekToStart(m_pSeeking);
    if (FAILED(hr))
    {
        g_Log.Write("CMusic::HandleEvent",
                    "Error in m_pSeeking->SetPositions( &s64pos, AM_SEEKING_AbsolutePositioning, NULL, "
                    "AM_SEEKING_NoPositioning)",
                    hr);
        return false;
    }
    hr = m_pControl->Run();
    if (FAILED(hr))
    {
        g_Log.Write("CMusic::HandleEvent", "Error in m_pControl->Run( )", hr);
        return false;
    }
    return true;
}

// m_PreviousTag takes the current tag even when this read fails, and m_CurrentTag then stays
// invalid.
bool CMusic::ReadID3Tag()
{
    if (!m_bReady)
    {
        return false;
    }
    m_PreviousTag = m_CurrentTag;
    m_CurrentTag.m_u8Valid = 0;
    FILE* pFile = OpenFile(ToNarrowString(m_Filename), "rb");
    if (!pFile)
    {
        return false;
    }
    // A file shorter than a tag has none; neither has one that cannot be
    // read to its end.
    u8 u8Tag[3 + 3 * ID3_FIELD_SIZE];
    // Only 93 of the 128 tag bytes are read; the year, comment and genre are left out.
    const bool bRead = std::fseek(pFile, -ID3_TAG_SIZE, SEEK_END) == 0 &&
                       std::fread(u8Tag, 1, sizeof(u8Tag), pFile) == sizeof(u8Tag);
    std::fclose(pFile);
    if (!bRead || std::memcmp(u8Tag, "TAG", 3) != 0)
    {
        return false;
    }
    m_CurrentTag.m_u8Valid = 1;
    CopyTagField(m_CurrentTag.m_Title, u8Tag + 3);
    CopyTagField(m_CurrentTag.m_Artist, u8Tag + 3 + ID3_FIELD_SIZE);
    CopyTagField(m_CurrentTag.m_Album, u8Tag + 3 + 2 * ID3_FIELD_SIZE);
    return true;
}

// The notify window is cleared first, so the released graph posts no more WM_GRAPHEVENT.
void CMusic::ReleaseGraph()
{
    if (m_pEvent)
    {
        m_pEvent->SetNotifyWindow(0, 0, 0);
    }
    ReleaseInterface(m_pEvent);
    ReleaseInterface(m_pControl);
    ReleaseInterface(m_pGraph);
    ReleaseInterface(m_pAudio);
    ReleaseInterface(m_pSeeking);
    m_bReady = false;
}

bool CMusic::IsMusicFile(const char* fileName)
{
    // Only the last dot counts: "song.MP3" matches, "song.mp3.txt" does not, and a name without a
    // dot never matches.
    const char* pDot = std::strrchr(fileName, '.');
    if (!pDot)
    {
        return false;
    }
    for (const char* pExtension : MUSIC_EXTENSIONS)
    {
        if (SameIgnoringCase(pDot + 1, pExtension))
        {
            return true;
        }
    }
    return false;
}

// Wraps ToWideString as a static member.
std::wstring CMusic::MakeWideString(const char* text)
{
    return ToWideString(text);
}

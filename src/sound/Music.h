#pragma once
// The music player: plays the files of the folder ".\Music\" through a filter
// graph, one at a time, either looping or, in random mode, one randomly
// chosen track after another, and reads the ID3v1 tag of the track it loads.
// Nothing in the game initialises it, so every operation returns at its
// first test and the player stays silent; the game's pause and resume and
// the window's graph-event message call into it all the same.

#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/dshow/DShow.h"
#include "platform/win32/Messages.h"

#include <string>

// Posted to the main window by the graph when it has events waiting.
constexpr UINT WM_GRAPHEVENT = WM_APP + 1;

// The ID3v1 fields the player keeps: 30 characters each and a terminator.
struct ID3Tag
{
    u8 m_u8Valid;
    char m_Title[31];
    char m_Artist[31];
    char m_Album[31];
};

class CMusic : public CStdInterface
{
public:
    CMusic();
    CMusic(const CMusic&) = delete;
    CMusic& operator=(const CMusic&) = delete;
    ~CMusic();

    bool Clear() override;
    // When initialised: stops, lets the graph go and ends COM.
    bool Release() override;

    // Initialises COM; false when already initialised.
    bool Init();
    // Loads the file into a new graph, reads its tag and applies the volume.
    bool LoadFile(const std::wstring& filename);
    bool Play(bool bLoop);
    // Random mode: a random track from the folder, then another at its end.
    bool PlayRandom();
    bool PlayRandomTrack();
    bool Pause();
    bool Resume();
    // Stops, back at the start; random mode ends.
    bool Stop();
    // 0..1, on the graph as hundredths of a decibel.
    bool SetVolume(float fVolume);
    // The graph's events, on WM_GRAPHEVENT: a track's end moves on.
    bool HandleEvent();
    bool ReadID3Tag();
    void ReleaseGraph();

    // The text after the name's last dot is "mp3" or "wma", in any case.
    static bool IsMusicFile(const char* fileName);
    static std::wstring MakeWideString(const char* text);

    std::wstring m_Filename;
    u8 m_u8Loop;
    u8 m_u8Random;
    float m_fVolume;
    IGraphBuilder* m_pGraph;
    IMediaControl* m_pControl;
    IMediaEventEx* m_pEvent;
    IMediaSeeking* m_pSeeking;
    IBasicAudio* m_pAudio;
    ID3Tag m_CurrentTag;
    ID3Tag m_PreviousTag;

private:
    bool CreateGraph();
    bool StartGraph();
    bool OnTrackEnd();
};

extern CMusic g_Music;

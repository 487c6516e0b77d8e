#pragma once
// The records, flags, identifiers and result codes of the DirectSound 8 subset
// the game uses: one sound object, a primary buffer with its 3D listener, and
// static secondary buffers that each hold a whole sound.

#include "platform/d3dx9/D3DX9Math.h"
#include "platform/win32/WinTypes.h"

typedef const GUID* LPCGUID;

// The format of a wave: 18 bytes without padding, as it lies in a wave file's
// format chunk (cbSize is the count of extra bytes after it, unused for PCM).
#pragma pack(push, 1)
struct WAVEFORMATEX
{
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is the 18 bytes of a wave file's format");

typedef WAVEFORMATEX* LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

constexpr WORD WAVE_FORMAT_PCM = 1;

struct DSBUFFERDESC
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
    GUID guid3DAlgorithm;
};

typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

// Buffer capabilities (DSBUFFERDESC::dwFlags).
constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr DWORD DSBCAPS_STATIC = 0x00000002;
constexpr DWORD DSBCAPS_CTRL3D = 0x00000010;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;
constexpr DWORD DSBCAPS_MUTE3DATMAXDISTANCE = 0x00020000;

// Cooperative levels.
constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;

// IDirectSoundBuffer::Play flags and GetStatus bits.
constexpr DWORD DSBPLAY_LOOPING = 0x00000001;
constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

// IDirectSoundBuffer::Lock flags.
constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;

// Ranges of the buffer controls. Volumes and pans are hundredths of a
// decibel; a frequency of DSBFREQUENCY_ORIGINAL restores the format's rate.
constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_CENTER = 0;
constexpr LONG DSBPAN_RIGHT = 10000;
constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

// When a 3D setting takes effect: at once, or at the listener's
// CommitDeferredSettings.
constexpr DWORD DS3D_IMMEDIATE = 0;
constexpr DWORD DS3D_DEFERRED = 1;

// 3D buffer modes: positions in world space, positions relative to the
// listener, or no 3D processing (the sound plays at the listener).
constexpr DWORD DS3DMODE_NORMAL = 0;
constexpr DWORD DS3DMODE_HEADRELATIVE = 1;
constexpr DWORD DS3DMODE_DISABLE = 2;

constexpr float DS3D_MINROLLOFFFACTOR = 0.0f;
constexpr float DS3D_MAXROLLOFFFACTOR = 10.0f;
constexpr float DS3D_DEFAULTROLLOFFFACTOR = 1.0f;
constexpr float DS3D_MINDOPPLERFACTOR = 0.0f;
constexpr float DS3D_MAXDOPPLERFACTOR = 10.0f;
constexpr float DS3D_DEFAULTDOPPLERFACTOR = 1.0f;
// Distances in metres: full volume up to the minimum distance, then falling
// with the distance times the rolloff factor.
constexpr float DS3D_DEFAULTMINDISTANCE = 1.0f;
constexpr float DS3D_DEFAULTMAXDISTANCE = 1000000000.0f;

// Results.
constexpr HRESULT DS_OK = S_OK;
constexpr HRESULT DSERR_GENERIC = E_FAIL;
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DSERR_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);

// Interfaces that QueryInterface hands out.
extern const GUID IID_IDirectSoundBuffer8;
extern const GUID IID_IDirectSound3DListener;
extern const GUID IID_IDirectSound3DListener8;
extern const GUID IID_IDirectSound3DBuffer;
extern const GUID IID_IDirectSound3DBuffer8;

// 3D algorithms of a secondary buffer. The default (all zero, as a zeroed
// DSBUFFERDESC holds it) is the only one a buffer without 3D takes.
extern const GUID DS3DALG_DEFAULT;
extern const GUID DS3DALG_NO_VIRTUALIZATION;
extern const GUID DS3DALG_HRTF_FULL;
extern const GUID DS3DALG_HRTF_LIGHT;

// The getters' common shape: a null output is refused, otherwise the value is
// copied out.
template <class T>
HRESULT CopyOut(T* pOut, const T& value)
{
    if (!pOut)
    {
        return DSERR_INVALIDPARAM;
    }
    *pOut = value;
    return DS_OK;
}

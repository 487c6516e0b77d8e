#pragma once
// A sound buffer. The primary buffer stands for the mix that the device
// plays: it has a format and, with DSBCAPS_CTRL3D, the 3D listener. A
// secondary buffer is one static sound: its bytes are written through Lock
// and Unlock, and it plays from its current position to its end, or round and
// round when looping, at its own volume, frequency and pan or 3D position.

#include "core/Types.h"
#include "platform/dsound8/DSoundTypes.h"
#include "platform/dsound8/IDirectSound3DBuffer8.h"
#include "platform/dsound8/IDirectSound3DListener8.h"

#include <vector>

class CALDevice;

class IDirectSoundBuffer
{
public:
    IDirectSoundBuffer(const IDirectSoundBuffer&) = delete;
    IDirectSoundBuffer& operator=(const IDirectSoundBuffer&) = delete;

    // IID_IDirectSoundBuffer8 gives the buffer itself;
    // IID_IDirectSound3DBuffer8 the 3D controls of a secondary buffer with
    // DSBCAPS_CTRL3D; IID_IDirectSound3DListener the listener of a primary
    // buffer with DSBCAPS_CTRL3D. Each counts as a reference to the buffer.
    HRESULT QueryInterface(REFIID riid, LPVOID* ppvObject);
    ULONG AddRef();
    ULONG Release();

    // DSBSTATUS_PLAYING while the sound plays, with DSBSTATUS_LOOPING when
    // it loops. A sound that reaches its end without looping stops by itself,
    // its position back at 0.
    HRESULT GetStatus(DWORD* pdwStatus);
    // Plays from the current position (dwFlags DSBPLAY_LOOPING: round and
    // round). A buffer that already plays goes on where it is and only takes
    // the new looping flag.
    HRESULT Play(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags);
    // Stops where the sound is; the next Play goes on from there.
    HRESULT Stop();
    // Positions are byte offsets into the buffer, kept on whole sample frames.
    HRESULT GetCurrentPosition(DWORD* pdwCurrentPlayCursor, DWORD* pdwCurrentWriteCursor);
    HRESULT SetCurrentPosition(DWORD dwNewPosition);

    // DSBCAPS_CTRLVOLUME: DSBVOLUME_MIN (silence) .. DSBVOLUME_MAX, hundredths
    // of a decibel; values outside are refused and leave the volume as it is.
    HRESULT SetVolume(LONG lVolume);
    HRESULT GetVolume(LONG* plVolume);
    // DSBCAPS_CTRLFREQUENCY: DSBFREQUENCY_MIN .. DSBFREQUENCY_MAX samples per
    // second, or DSBFREQUENCY_ORIGINAL.
    HRESULT SetFrequency(DWORD dwFrequency);
    HRESULT GetFrequency(DWORD* pdwFrequency);
    // DSBCAPS_CTRLPAN (buffers without 3D): DSBPAN_LEFT .. DSBPAN_RIGHT.
    HRESULT SetPan(LONG lPan);
    HRESULT GetPan(LONG* plPan);

    // The primary buffer's format; the output mixes at the device's own rate
    // whatever it is. Needs the DSSCL_PRIORITY cooperative level.
    HRESULT SetFormat(LPCWAVEFORMATEX pcfxFormat);
    HRESULT GetFormat(LPWAVEFORMATEX pwfxFormat, DWORD dwSizeAllocated, DWORD* pdwSizeWritten);

    // Write access to a secondary buffer's bytes, dwBytes from dwOffset (or
    // all of them with DSBLOCK_ENTIREBUFFER). A range past the end wraps to
    // the start as the second part, when the caller takes one. What is
    // written is heard from Unlock on.
    HRESULT Lock(DWORD dwOffset, DWORD dwBytes, LPVOID* ppvAudioPtr1, DWORD* pdwAudioBytes1, LPVOID* ppvAudioPtr2,
                 DWORD* pdwAudioBytes2, DWORD dwFlags);
    HRESULT Unlock(LPVOID pvAudioPtr1, DWORD dwAudioBytes1, LPVOID pvAudioPtr2, DWORD dwAudioBytes2);

private:
    friend class IDirectSound8;
    friend class IDirectSound3DBuffer;
    friend class IDirectSound3DListener;
    friend class CALDevice;

    IDirectSoundBuffer(CALDevice* pDevice, DWORD dwFlags);
    ~IDirectSoundBuffer();

    bool IsPrimary() const { return (m_dwFlags & DSBCAPS_PRIMARYBUFFER) != 0; }
    bool Has(DWORD dwControl) const { return (m_dwFlags & dwControl) == dwControl; }

    HRESULT InitSecondary(const WAVEFORMATEX& format, DWORD dwBufferBytes);
    bool IsPlayingNow() const;
    u32 GetPlayPosition() const;
    // Hands the bytes to the source, keeping a playing sound where it was.
    void UploadSamples();
    void ApplyPan();

    CALDevice* m_pDevice;
    DWORD m_dwFlags;
    ULONG m_u32Refs = 1;
    WAVEFORMATEX m_Format = {};

    // Secondary buffers: the bytes as written, and the OpenAL source and
    // buffer that play the whole sample frames among them.
    std::vector<u8> m_Data;
    u32 m_u32Source = 0;
    u32 m_u32ALBuffer = 0;
    // The position while the sound does not play; OpenAL forgets it when a
    // source stops, so it is kept here and given back at the next Play.
    u32 m_u32StoppedPosition = 0;
    bool m_bLooping = false;
    bool m_bLocked = false;
    LONG m_s32Volume = DSBVOLUME_MAX;
    LONG m_s32Pan = DSBPAN_CENTER;
    DWORD m_dwFrequency = 0;

    IDirectSound3DBuffer m_3DBuffer;
    IDirectSound3DListener m_Listener;
};

typedef IDirectSoundBuffer IDirectSoundBuffer8;
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER8;
typedef IDirectSound3DListener* LPDIRECTSOUND3DLISTENER8;
typedef IDirectSound3DBuffer* LPDIRECTSOUND3DBUFFER8;

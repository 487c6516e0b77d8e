#pragma once
// The sound object: it opens the output device and creates the buffers that
// play on it. Reference counted; each buffer also keeps the device open, so
// buffers stay usable whichever of them and the sound object goes first.

#include "platform/dsound8/DSoundTypes.h"

class CALDevice;
class IDirectSoundBuffer;

class IDirectSound8
{
public:
    IDirectSound8(const IDirectSound8&) = delete;
    IDirectSound8& operator=(const IDirectSound8&) = delete;

    ULONG AddRef();
    ULONG Release();

    // The primary buffer (DSBCAPS_PRIMARYBUFFER, no size, no format) is one
    // per object: asking again hands out the same buffer. A secondary buffer
    // takes a PCM format (8 or 16 bits, one or two channels; one with
    // DSBCAPS_CTRL3D) and holds dwBufferBytes bytes of it, silent until
    // written through Lock and Unlock.
    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC pcDSBufferDesc, IDirectSoundBuffer** ppDSBuffer, void* pUnkOuter);

    // The output has no window to follow, so any window is accepted; the
    // primary buffer's format can be set only at DSSCL_PRIORITY.
    HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwLevel);

private:
    friend HRESULT DirectSoundCreate8(LPCGUID pcGuidDevice, IDirectSound8** ppDS8, void* pUnkOuter);
    friend HRESULT RenderDirectSoundLoopback(IDirectSound8* pDS8, float* pfFrames, DWORD dwFrameCount);

    explicit IDirectSound8(CALDevice* pDevice);
    ~IDirectSound8();

    HRESULT CreatePrimaryBuffer(const DSBUFFERDESC& desc, IDirectSoundBuffer** ppDSBuffer);
    HRESULT CreateSecondaryBuffer(const DSBUFFERDESC& desc, IDirectSoundBuffer** ppDSBuffer);

    ULONG m_u32Refs = 1;
    CALDevice* m_pDevice;
};

typedef IDirectSound8* LPDIRECTSOUND8;

// Opens the default output (pcGuidDevice null; no other device is known) at
// 22050 Hz. DSERR_NODRIVER when there is no output device.
HRESULT DirectSoundCreate8(LPCGUID pcGuidDevice, IDirectSound8** ppDS8, void* pUnkOuter);

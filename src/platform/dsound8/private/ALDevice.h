#pragma once
// Private to the sound layer: one OpenAL Soft device with its context, which
// a sound object and all its buffers stand on, and the helpers the layer's
// files share. The device stays open while the sound object or any of its
// buffers holds it.
//
// OpenAL is right-handed with the listener looking down -z; the game is
// left-handed looking down +z. Every position and velocity crosses between
// the two by negating z.

#include "core/Types.h"
#include "platform/dsound8/DSoundOutput.h"
#include "platform/dsound8/DSoundTypes.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <vector>

class IDirectSoundBuffer;

class CALDevice
{
public:
    CALDevice(const CALDevice&) = delete;
    CALDevice& operator=(const CALDevice&) = delete;

    // A device held once by the caller, or DSERR_NODRIVER.
    static HRESULT Open(DirectSoundOutput eOutput, CALDevice** ppDevice);
    // The device that the sound objects play on, held once more: the one
    // opened last of those still open. Without one, a new device opened as
    // Open does.
    static HRESULT OpenShared(DirectSoundOutput eOutput, CALDevice** ppDevice);

    void Hold();
    // Closes the device with the last hold.
    void Drop();

    // OpenAL works on the current context; every call of the layer makes
    // this device's current first.
    void MakeCurrent() const;
    // The same for the calling thread alone (a thread of the layer's own that
    // feeds a source): the other threads' current context stays.
    bool MakeCurrentOnThisThread() const;
    // Before such a thread ends.
    void LeaveThisThread() const;

    // Loopback devices only: mixes the next frames into memory.
    bool IsLoopback() const { return m_pfnRender != nullptr; }
    void Render(float* pfFrames, u32 u32FrameCount);

    // The secondary buffers with 3D controls, which the listener's rolloff
    // factor and commit reach.
    void Add3DBuffer(IDirectSoundBuffer* pBuffer);
    void Remove3DBuffer(IDirectSoundBuffer* pBuffer);

    // The listener's rolloff factor applies to every 3D buffer.
    float GetRolloffFactor() const { return m_fRolloffFactor; }
    void SetRolloffFactor(float fRolloffFactor);
    void CommitDeferredBufferSettings();

    DWORD m_dwCooperativeLevel = 0;
    // The one primary buffer while it exists.
    IDirectSoundBuffer* m_pPrimary = nullptr;

private:
    CALDevice() = default;
    ~CALDevice();

    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
    LPALCRENDERSAMPLESSOFT m_pfnRender = nullptr;
    u32 m_u32Holds = 1;
    float m_fRolloffFactor = DS3D_DEFAULTROLLOFFFACTOR;
    std::vector<IDirectSoundBuffer*> m_3DBuffers;
};

// Where DirectSoundCreate8 opens its device (SetDirectSoundOutput).
DirectSoundOutput GetDirectSoundOutput();

// What OpenAL plays: 8-bit (unsigned) or 16-bit PCM, mono or stereo, whole
// frames, at a rate a buffer's frequency may take. DSERR_BADFORMAT otherwise.
HRESULT CheckPcmFormat(const WAVEFORMATEX& format);

// A game-space vector as OpenAL takes it.
inline void SetALSourceVector(ALuint uSource, ALenum eParam, const D3DVECTOR& v)
{
    alSource3f(uSource, eParam, v.x, v.y, -v.z);
}

inline void SetALListenerVector(ALenum eParam, const D3DVECTOR& v)
{
    alListener3f(eParam, v.x, v.y, -v.z);
}

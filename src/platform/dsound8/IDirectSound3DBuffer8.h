#pragma once
// The 3D controls of a secondary buffer made with DSBCAPS_CTRL3D: where its
// sound comes from and how fast it moves. It is an interface of the buffer and
// shares its reference count. Directions are those of the game: x right,
// y up, z forward (left-handed).

#include "platform/dsound8/DSoundTypes.h"

class IDirectSoundBuffer;

class IDirectSound3DBuffer
{
public:
    IDirectSound3DBuffer(const IDirectSound3DBuffer&) = delete;
    IDirectSound3DBuffer& operator=(const IDirectSound3DBuffer&) = delete;

    HRESULT QueryInterface(REFIID riid, LPVOID* ppvObject);
    ULONG AddRef();
    ULONG Release();

    // Each setting takes effect at once (DS3D_IMMEDIATE) or waits for the
    // listener's CommitDeferredSettings (DS3D_DEFERRED); the getters give
    // what is in effect.
    HRESULT SetPosition(float x, float y, float z, DWORD dwApply);
    HRESULT GetPosition(D3DVECTOR* pvPosition);
    HRESULT SetVelocity(float x, float y, float z, DWORD dwApply);
    HRESULT GetVelocity(D3DVECTOR* pvVelocity);
    // DS3DMODE_NORMAL (the default), DS3DMODE_HEADRELATIVE or DS3DMODE_DISABLE.
    HRESULT SetMode(DWORD dwMode, DWORD dwApply);
    HRESULT GetMode(DWORD* pdwMode);

private:
    friend class IDirectSoundBuffer;
    friend class CALDevice;

    struct Settings
    {
        D3DVECTOR vPosition;
        D3DVECTOR vVelocity;
        DWORD dwMode = DS3DMODE_NORMAL;
    };

    enum : DWORD
    {
        DEFERRED_POSITION = 1,
        DEFERRED_VELOCITY = 2,
        DEFERRED_MODE = 4,
    };

    explicit IDirectSound3DBuffer(IDirectSoundBuffer* pOwner);
    ~IDirectSound3DBuffer() = default;

    // Gives the buffer's source its 3D settings and the listener's rolloff.
    void ApplyAll(float fRolloffFactor);
    void ApplyPosition();
    void ApplyVelocity();
    void ApplyMode();
    void ApplyRolloffFactor(float fRolloffFactor);
    void CommitDeferredSettings();

    IDirectSoundBuffer* m_pOwner;
    Settings m_Current;
    Settings m_Deferred;
    DWORD m_dwDeferredMask = 0;
};

typedef IDirectSound3DBuffer IDirectSound3DBuffer8;

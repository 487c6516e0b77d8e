#pragma once
// The listener: where the sounds of 3D buffers are heard from, and the
// rolloff and Doppler factors that apply to all of them. It is an interface
// of the primary buffer and shares its reference count. Directions are those
// of the game: x right, y up, z forward (left-handed).

#include "platform/dsound8/DSoundTypes.h"

class IDirectSoundBuffer;

class IDirectSound3DListener
{
public:
    IDirectSound3DListener(const IDirectSound3DListener&) = delete;
    IDirectSound3DListener& operator=(const IDirectSound3DListener&) = delete;

    HRESULT QueryInterface(REFIID riid, LPVOID* ppvObject);
    ULONG AddRef();
    ULONG Release();

    // Each setting takes effect at once (DS3D_IMMEDIATE) or waits for
    // CommitDeferredSettings (DS3D_DEFERRED); the getters give what is in
    // effect.
    HRESULT SetPosition(float x, float y, float z, DWORD dwApply);
    HRESULT GetPosition(D3DVECTOR* pvPosition);
    HRESULT SetVelocity(float x, float y, float z, DWORD dwApply);
    HRESULT GetVelocity(D3DVECTOR* pvVelocity);
    // Factors from 0 to 10 (DS3D_MIN/MAX...FACTOR); others are refused.
    HRESULT SetRolloffFactor(float fRolloffFactor, DWORD dwApply);
    HRESULT GetRolloffFactor(float* pfRolloffFactor);
    HRESULT SetDopplerFactor(float fDopplerFactor, DWORD dwApply);
    HRESULT GetDopplerFactor(float* pfDopplerFactor);

    // Puts every deferred setting of the listener and of the 3D buffers of
    // the same sound object into effect.
    HRESULT CommitDeferredSettings();

private:
    friend class IDirectSoundBuffer;

    struct Settings
    {
        D3DVECTOR vPosition;
        D3DVECTOR vVelocity;
        // The rolloff factor in effect is the device's, which every 3D
        // buffer reads.
        float fRolloffFactor = DS3D_DEFAULTROLLOFFFACTOR;
        float fDopplerFactor = DS3D_DEFAULTDOPPLERFACTOR;
    };

    // Which deferred settings wait for the commit.
    enum : DWORD
    {
        DEFERRED_POSITION = 1,
        DEFERRED_VELOCITY = 2,
        DEFERRED_ROLLOFF = 4,
        DEFERRED_DOPPLER = 8,
    };

    explicit IDirectSound3DListener(IDirectSoundBuffer* pOwner);
    ~IDirectSound3DListener() = default;

    void ApplyPosition(const D3DVECTOR& vPosition);
    void ApplyVelocity(const D3DVECTOR& vVelocity);
    void ApplyRolloffFactor(float fRolloffFactor);
    void ApplyDopplerFactor(float fDopplerFactor);

    IDirectSoundBuffer* m_pOwner;
    Settings m_Current;
    Settings m_Deferred;
    DWORD m_dwDeferredMask = 0;
};

typedef IDirectSound3DListener IDirectSound3DListener8;

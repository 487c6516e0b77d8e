#pragma once
// The sound output of the game: the DirectSound object, its primary buffer
// (22050 Hz, 16-bit stereo) with the 3D listener, and the master volume by
// which every voice's volume is scaled. Without a sound device the system
// stays unready and the game runs silently.

#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "platform/dsound8/DSound.h"

// Every 3D setting of the game takes effect at once.
constexpr DWORD DEFER_TYPE = DS3D_IMMEDIATE;

class CSoundSystem : public CStdInterface
{
public:
    constexpr CSoundSystem() = default;
    CSoundSystem(const CSoundSystem&) = delete;
    CSoundSystem& operator=(const CSoundSystem&) = delete;
    ~CSoundSystem();

    bool Clear() override;
    bool Release() override;

    // With bUse3D the listener is made and new voices take the light
    // head-related algorithm. False when already initialised or when there
    // is no sound output.
    bool Init(bool bUse3D);

    // Each of these is false unless the system is ready; the listener ones
    // also without 3D sound.
    bool Set3DRolloff(float f32Rolloff);
    bool Set3DDoppler(float f32Doppler);
    bool SetListenerPosition(const D3DXVECTOR3* pPos);
    bool Commit3DSettings();
    // Limits the volume to 0..1 and gives every voice of every ready sound its
    // own volume again, now scaled by the new master volume.
    bool SetMasterVolume(float f32Volume);

    IDirectSound8* GetDS() const { return m_pDS8; }

    IDirectSound8* m_pDS8 = nullptr;
    IDirectSoundBuffer* m_pDSBPrimary = nullptr;
    IDirectSound3DListener* m_pDS3DL8 = nullptr;
    float m_f32MasterVolume = 0.0f;
    u8 m_u8Use3D = 0;

private:
    bool InitDSound();
    bool InitPrimaryBuffer();
    void ReleaseInterfaces();
};

extern CSoundSystem g_Sound;

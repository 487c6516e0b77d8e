/*
 * Owns the global g_Sound. Init creates the DirectSound object at priority level on the game
 * window, then the primary buffer with a fixed mixing format, and the listener queried from it
 * when 3D is asked for. Voices read g_Sound's readiness, device, 3D choice and master volume when
 * they are made and whenever their volume is set. The listener setters return false without 3D.
 * SetMasterVolume walks the 2D and 3D sound assets to reapply every voice's volume.
 */
#include "sound/SoundSystem.h"

#include "core/AssetRegistry.h"
#include "core/Log.h"
#include "core/ReleaseAndForget.h"
#include "platform/win32/Window.h"
#include "sound/Sound2D.h"
#include "sound/Sound3D.h"

#include <algorithm>

CSoundSystem g_Sound;

namespace
{
// The rolloff applied on each successful Init; Set3DRolloff limits it to DirectSound's range.
constexpr float DEFAULT_ROLLOFF = 0.03f;

// The primary buffer's format: what the device mixes.
constexpr WAVEFORMATEX PRIMARY_FORMAT = {WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};

// Reapplies voice volumes for the ready assets of one sound type; nothing happens when no asset of
// that type is registered.
template <class TSound>
void ApplyVolumesOf(CAssetRegistry& registry)
{
    AssetBucket* pBucket = registry.FindTypeBucket(AssetTypeName<TSound>());
    if (!pBucket)
    {
        return;
    }
    for (CAsset* pAsset : pBucket->m_Assets)
    {
        TSound* pSound = static_cast<TSound*>(pAsset);
        // Unready sounds are skipped.
        if (pSound->m_bReady)
        {
            pSound->ApplyDefaultVolumeAll();
        }
    }
}
} // namespace

CSoundSystem::~CSoundSystem()
{
    CSoundSystem::Release();
}

bool CSoundSystem::Clear()
{
    // Only forgets the interfaces; ReleaseInterfaces is what lets them go. The master volume stays
    // 0 until Init succeeds.
    m_pDS8 = nullptr;
    m_pDSBPrimary = nullptr;
    m_pDS3DL8 = nullptr;
    m_f32MasterVolume = 0.0f;
    m_u8Use3D = 0;
    return CStdInterface::Clear();
}

bool CSoundSystem::Release()
{
    if (!m_bInit)
    {
        return false;
    }
    ReleaseInterfaces();
    m_bInit = false;
    m_bReady = false;
    return true;
}

void CSoundSystem::ReleaseInterfaces()
{
    // The listener is an interface of the primary buffer and holds it too.
    ReleaseAndForget(m_pDS3DL8);
    ReleaseAndForget(m_pDSBPrimary);
    // The device object goes last, after the buffer made from it.
    ReleaseAndForget(m_pDS8);
}

bool CSoundSystem::Init(bool bUse3D)
{
    if (m_bInit)
    {
        return false;
    }
    Clear();
    // Set before InitPrimaryBuffer, which uses it to decide whether to query the listener.
    m_u8Use3D = bUse3D ? 1 : 0;
    if (!InitDSound())
    {
        // InitDSound has already released its own object on failure, so nothing is held here.
        return false;
    }
    if (!InitPrimaryBuffer())
    {
        // Nothing would release the sound object of a system that never
        // became ready.
        ReleaseInterfaces();
        return false;
    }
    // The flags are set before Set3DRolloff, which needs m_bReady; without a listener it returns
    // false, which does not fail Init.
    m_f32MasterVolume = 1.0f;
    m_bInit = true;
    m_bReady = true;
    Set3DRolloff(DEFAULT_ROLLOFF);
    return true;
}

bool CSoundSystem::InitDSound()
{
    IDirectSound8* pDS8_temp = nullptr;
    const HRESULT hr = DirectSoundCreate8(nullptr, &pDS8_temp, nullptr);
    if (FAILED(hr))
    {
        g_Log.Write("CSoundSystem::InitDSound", "Error in DirectSoundCreate8(NULL, &pDS8_temp, NULL)", hr);
        return false;
    }
    // Priority level is what allows SetFormat on the primary buffer; this failure is not logged.
    if (FAILED(pDS8_temp->SetCooperativeLevel(g_hWnd, DSSCL_PRIORITY)))
    {
        pDS8_temp->Release();
        return false;
    }
    m_pDS8 = pDS8_temp;
    return true;
}

bool CSoundSystem::InitPrimaryBuffer()
{
    DSBUFFERDESC dsbd = {};
    dsbd.dwSize = sizeof(DSBUFFERDESC);
    // DSBCAPS_CTRL3D on the primary buffer is what lets the listener be queried from it.
    dsbd.dwFlags = DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME | DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* pDSBPrimary_temp = nullptr;
    HRESULT hr = m_pDS8->CreateSoundBuffer(&dsbd, &pDSBPrimary_temp, nullptr);
    if (FAILED(hr))
    {
        g_Log.Write("CSoundSystem::InitPrimaryBuffer", "Error in m_pDS8->CreateSoundBuffer(&dsbd, &pDSBPrimary_temp, NULL)",
                    hr);
        return false;
    }
    // The format is PCM, 2 channels, 22050 Hz, 88200 = 22050 × 4 bytes per second, blocks of 4 = 2
    // channels × 2 bytes, 16 bits, no extra bytes.
    if (FAILED(pDSBPrimary_temp->SetFormat(&PRIMARY_FORMAT)))
    {
        pDSBPrimary_temp->Release();
        return false;
    }
    if (m_u8Use3D)
    {
        IDirectSound3DListener* pDS3DL8_temp = nullptr;
        hr = pDSBPrimary_temp->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<LPVOID*>(&pDS3DL8_temp));
        if (FAILED(hr))
        {
            g_Log.Write("CSoundSystem::InitPrimaryBuffer",
                        "Error in pDSBPrimary_temp->QueryInterface( IID_IDirectSound3DListener, (LPVOID*)&pDS3DL8_temp )",
                        hr);
            pDSBPrimary_temp->Release();
            return false;
        }
        m_pDS3DL8 = pDS3DL8_temp;
    }
    // Stored only after every step succeeds, so each failure path above releases the local itself.
    m_pDSBPrimary = pDSBPrimary_temp;
    return true;
}

bool CSoundSystem::Set3DRolloff(float f32Rolloff)
{
    if (!m_bReady || !m_pDS3DL8)
    {
        return false;
    }
    // Example: a rolloff of 12 becomes DS3D_MAXROLLOFFFACTOR (10); the default 0.03 already lies
    // inside the range.
    f32Rolloff = std::clamp(f32Rolloff, DS3D_MINROLLOFFFACTOR, DS3D_MAXROLLOFFFACTOR);
    const HRESULT hr = m_pDS3DL8->SetRolloffFactor(f32Rolloff, DEFER_TYPE);
    if (FAILED(hr))
    {
        g_Log.Write("CSoundSystem::Set3DRolloff", "Error in m_pDS3DL8->SetRolloffFactor( f32Rolloff, DEFER_TYPE )", hr);
        return false;
    }
    return true;
}

bool CSoundSystem::Set3DDoppler(float f32Doppler)
{
    if (!m_bReady || !m_pDS3DL8)
    {
        return false;
    }
    // Example: a factor of 20 becomes DS3D_MAXDOPPLERFACTOR (10).
    f32Doppler = std::clamp(f32Doppler, DS3D_MINDOPPLERFACTOR, DS3D_MAXDOPPLERFACTOR);
    const HRESULT hr = m_pDS3DL8->SetDopplerFactor(f32Doppler, DEFER_TYPE);
    if (FAILED(hr))
    {
        g_Log.Write("CSoundSystem::Set3DDoppler", "Error in m_pDS3DL8->SetDopplerFactor( f32Doppler, DEFER_TYPE )", hr);
        return false;
    }
    return true;
}

bool CSoundSystem::SetListenerPosition(const D3DXVECTOR3* pPos)
{
    if (!m_bReady || !m_pDS3DL8)
    {
        return false;
    }
    const HRESULT hr = m_pDS3DL8->SetPosition(pPos->x, pPos->y, pPos->z, DEFER_TYPE);
    if (FAILED(hr))
    {
        g_Log.Write("CSoundSystem::SetListenerPosition",
                    "Error in m_pDS3DL8->SetPosition( pPos->x, pPos->y, pPos->z, DEFER_TYPE )", hr);
        return false;
    }
    return true;
}

bool CSoundSystem::Commit3DSettings()
{
    if (!m_bReady || !m_pDS3DL8)
    {
        return false;
    }
    // Every listener setter here uses the immediate DEFER_TYPE, so they leave nothing for this to
    // commit.
    const HRESULT hr = m_pDS3DL8->CommitDeferredSettings();
    if (FAILED(hr))
    {
        g_Log.Write("CSoundSystem::Commit3DSettings", "Error in m_pDS3DL8->CommitDeferredSettings( )", hr);
        return false;
    }
    return true;
}

bool CSoundSystem::SetMasterVolume(float f32Volume)
{
    if (!m_bReady)
    {
        return false;
    }
    // Stored before reapplying, because each voice's SetVolume reads g_Sound.m_f32MasterVolume.
    m_f32MasterVolume = std::clamp(f32Volume, 0.0f, 1.0f);
    ApplyVolumesOf<CSound2D>(g_AssetRegistry);
    ApplyVolumesOf<CSound3D>(g_AssetRegistry);
    return true;
}

/*
 * Implements the voice. Init clears it, then lets the kind create its buffer through
 * InitDirectSoundBuffer, which calls CreateBuffer and then RenderWavToBuffer to copy the parent's
 * samples in. Init then runs InitControls and applies the parent's default volume. Play, Stop,
 * IsPlaying, SetVolume and SetFrequency act only while m_bReady is set, which a successful Init
 * sets and Release clears. Volumes go from a linear 0..1 scale to hundredths of a decibel, and
 * frequency ratios go from the parent's sample rate to Hz.
 */
#include "sound/SoundBuffer.h"

#include "core/Log.h"
#include "core/ReleaseAndForget.h"
#include "sound/Sound.h"
#include "sound/SoundFile.h"
#include "sound/SoundSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// A volume of 0..1 in hundredths of a decibel. Volumes below 10^-5 would fall
// under the quietest the buffer takes; they are silence too.
LONG VolumeToHundredthsOfDecibel(float f32Volume)
{
    // Written as a negated comparison so that zero, negative values and NaN all become silence,
    // where log10 would give -inf or NaN.
    if (!(f32Volume > 0.0f))
    {
        return DSBVOLUME_MIN;
    }
    // In single precision, where 0.1 gives exactly -2000.
    const float f32Hundredths = std::trunc(2000.0f * std::log10(f32Volume));
    // Example: 0.5 gives 2000 × log10(0.5) ≈ -602.06, truncated to -602; 10^-6 gives -12000, which
    // is raised to DSBVOLUME_MIN.
    return static_cast<LONG>(std::max(f32Hundredths, static_cast<float>(DSBVOLUME_MIN)));
}

// The rate truncated and limited to what a buffer takes (NaN to the lowest).
DWORD LimitFrequency(double dFrequency)
{
    dFrequency = std::trunc(dFrequency);
    // Negated so that NaN, which fails every comparison, takes the lowest rate. Example: 22050 ×
    // 0.001 = 22.05 truncates to 22, which is below the minimum and becomes 100.
    if (!(dFrequency >= DSBFREQUENCY_MIN))
    {
        return DSBFREQUENCY_MIN;
    }
    return static_cast<DWORD>(std::min(dFrequency, static_cast<double>(DSBFREQUENCY_MAX)));
}
} // namespace

CSoundBuffer::CSoundBuffer(CSound* pParent) : m_pParent(pParent)
{
}

bool CSoundBuffer::Clear()
{
    // Only forgets the pointer, so the buffer must already be let go or never made; Init relies on
    // this before it creates one.
    m_pDSB = nullptr;
    m_f32Volume = 1.0f;
    return CStdInterface::Clear();
}

bool CSoundBuffer::Release()
{
    if (!m_bInit)
    {
        return false;
    }
    // Stop runs while m_bReady is still set, because it does nothing otherwise.
    Stop();
    ReleaseBuffer();
    m_bInit = false;
    m_bReady = false;
    return true;
}

bool CSoundBuffer::Init()
{
    if (m_bInit)
    {
        return false;
    }
    // Resets the pointer and the volume, so a voice released earlier starts afresh.
    Clear();
    // A voice that fails here is deleted without ever being initialised, so
    // whatever it got is let go before it returns.
    if (!InitDirectSoundBuffer() || !InitControls())
    {
        ReleaseBuffer();
        return false;
    }
    // The flags are set before SetVolume, which does nothing unless the voice is ready; a failed
    // SetVolume does not fail Init.
    m_bInit = true;
    m_bReady = true;
    SetVolume(m_pParent->m_f32DefaultVolume);
    return true;
}

void CSoundBuffer::ReleaseBuffer()
{
    ReleaseAndForget(m_pDSB);
}

bool CSoundBuffer::Play()
{
    if (!m_bReady)
    {
        return false;
    }
    // Plays from the current position; Stop rewinds to 0, so a stopped voice restarts from its
    // first sample.
    const HRESULT hr = m_pDSB->Play(0, 0, m_pParent->m_bLooping ? DSBPLAY_LOOPING : 0);
    if (FAILED(hr))
    {
        g_Log.Write("CSoundBuffer::Play", "Error in m_pDSB->Play( 0, 0, m_pParent->m_bLooping )", hr);
        return false;
    }
    return true;
}

bool CSoundBuffer::Stop()
{
    if (!m_bReady)
    {
        return false;
    }
    if (!IsPlaying())
    {
        return true;
    }
    HRESULT hr = m_pDSB->Stop();
    if (FAILED(hr))
    {
        g_Log.Write("CSoundBuffer::Stop", "Error in m_pDSB->Stop( )", hr);
        return false;
    }
    // Rewinding makes the next Play start at the beginning; if it fails, the voice stays stopped
    // but not rewound, and false is returned.
    hr = m_pDSB->SetCurrentPosition(0);
    if (FAILED(hr))
    {
        g_Log.Write("CSoundBuffer::Stop", "Error in m_pDSB->SetCurrentPosition( 0 )", hr);
        return false;
    }
    return true;
}

bool CSoundBuffer::IsPlaying()
{
    if (!m_bReady)
    {
        return false;
    }
    DWORD u32Status = 0;
    const HRESULT hr = m_pDSB->GetStatus(&u32Status);
    if (FAILED(hr))
    {
        g_Log.Write("CSoundBuffer::IsPlaying", "Error in m_pDSB->GetStatus( &u32Status )", hr);
        return false;
    }
    return (u32Status & DSBSTATUS_PLAYING) != 0;
}

bool CSoundBuffer::SetVolume(float f32Volume)
{
    if (!m_bReady)
    {
        return false;
    }
    // The unclamped value is kept, so reapplying it after a master-volume change gives the same
    // result.
    m_f32Volume = f32Volume;
    // Example: a volume of 1.5 with master 0.5 plays at 1.0 × 0.5 = 0.5, about -602, while
    // m_f32Volume stays 1.5.
    const float f32Played = std::clamp(f32Volume, 0.0f, 1.0f) * g_Sound.m_f32MasterVolume;
    const LONG s32DSVol = VolumeToHundredthsOfDecibel(f32Played);
    const HRESULT hr = m_pDSB->SetVolume(s32DSVol);
    if (FAILED(hr))
    {
        g_Log.Write("CSoundBuffer::SetVolume", "Error in m_pDSB->SetVolume( s32DSVol )", hr);
        return false;
    }
    return true;
}

bool CSoundBuffer::SetFrequency(float f32Ratio)
{
    if (!m_bReady)
    {
        return false;
    }
    // Example: a 22050 Hz parent at ratio 2.0 asks for 44100 Hz; at ratio 0 it gets the 100 Hz
    // floor.
    const DWORD u32DSFreq =
        LimitFrequency(static_cast<double>(m_pParent->m_Format.nSamplesPerSec) * static_cast<double>(f32Ratio));
    const HRESULT hr = m_pDSB->SetFrequency(u32DSFreq);
    if (FAILED(hr))
    {
        g_Log.Write("CSoundBuffer::SetFrequency", "Error in m_pDSB->SetFrequency( u32DSFreq )", hr);
        return false;
    }
    return true;
}

bool CSoundBuffer::CreateBuffer(DWORD dwControls, const GUID& guid3DAlgorithm, const char* pszCaller)
{
    const CSoundFile* pSoundFile = m_pParent->m_pSoundFile;
    // This is where voice creation stops when there is no sound device or no loaded wave.
    if (!pSoundFile || !pSoundFile->IsWaveLoaded() || !g_Sound.m_bReady)
    {
        return false;
    }
    DSBUFFERDESC dsbd = {};
    dsbd.dwSize = sizeof(DSBUFFERDESC);
    // DSBCAPS_STATIC is a buffer holding the whole sound at once; frequency control is added only
    // when the parent's block asks for it.
    dsbd.dwFlags = dwControls | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS | DSBCAPS_STATIC |
                   (m_pParent->m_bFreqControl ? DSBCAPS_CTRLFREQUENCY : 0);
    dsbd.dwBufferBytes = pSoundFile->GetSampleDataSize();
    // A local copy of the file's format is what the descriptor points at, and it lives through the
    // CreateSoundBuffer call.
    WAVEFORMATEX format = pSoundFile->m_Format;
    dsbd.lpwfxFormat = &format;
    dsbd.guid3DAlgorithm = guid3DAlgorithm;

    IDirectSoundBuffer* pDSB_temp = nullptr;
    const HRESULT hr = g_Sound.GetDS()->CreateSoundBuffer(&dsbd, &(pDSB_temp), nullptr);
    if (FAILED(hr))
    {
        g_Log.Write(pszCaller, "Error in g_Sound.GetDS( )->CreateSoundBuffer( &dsbd, &(pDSB_temp), NULL )", hr);
        return false;
    }
    // Stored before filling, so that a failed fill is released by Init's ReleaseBuffer.
    m_pDSB = pDSB_temp;
    return RenderWavToBuffer();
}

bool CSoundBuffer::RenderWavToBuffer()
{
    if (!m_pDSB)
    {
        return false;
    }
    const CSoundFile* pSoundFile = m_pParent->m_pSoundFile;
    LPVOID pvFirst = nullptr;
    DWORD u32FirstSize = 0;
    // Locks the whole sample-data size from offset 0, so no second, wrapped region is asked for.
    HRESULT hr = m_pDSB->Lock(0, pSoundFile->GetSampleDataSize(), &pvFirst, &u32FirstSize, nullptr, nullptr, 0);
    if (FAILED(hr))
    {
        g_Log.Write("CSoundBuffer::RenderWavToBuffer",
                    "Error in m_pDSB->Lock( 0, m_pParent->m_pSoundFile->GetSampleDataSize( ), &pvFirst, "
                    "&u32FirstSize, NULL, NULL, 0 )",
                    hr);
        return false;
    }
    // Copies no more than the locked size, so a smaller lock takes only the beginning of the
    // samples.
    std::memcpy(pvFirst, pSoundFile->GetSampleData(), std::min(u32FirstSize, pSoundFile->GetSampleDataSize()));
    hr = m_pDSB->Unlock(pvFirst, u32FirstSize, nullptr, 0);
    if (FAILED(hr))
    {
        g_Log.Write("CSoundBuffer::RenderWavToBuffer", "Error in m_pDSB->Unlock(pvFirst, u32FirstSize, NULL, NULL)",
                    hr);
        return false;
    }
    return true;
}

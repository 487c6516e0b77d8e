/*
 * The 3D voice: its buffer adds 3D control and is muted at maximum distance. It uses the light
 * HRTF algorithm when the system was initialised with 3D, and no virtualization otherwise. After
 * creation, InitControls gets the buffer's 3D interface and sets head-relative mode. Position and
 * velocity go to that interface with DEFER_TYPE, which is immediate.
 */
#include "sound/SoundBuffer3D.h"

#include "core/Log.h"
#include "core/ReleaseAndForget.h"
#include "sound/SoundSystem.h"

CSoundBuffer3D::CSoundBuffer3D(CSound* pParent) : CSoundBuffer(pParent)
{
}

CSoundBuffer3D::~CSoundBuffer3D()
{
    CSoundBuffer::Release();
}

bool CSoundBuffer3D::Clear()
{
    // Only forgets the 3D pointer; ReleaseBuffer is what lets it go.
    m_pDS3DB8 = nullptr;
    return CSoundBuffer::Clear();
}

void CSoundBuffer3D::ReleaseBuffer()
{
    // The 3D interface is released before the buffer it was queried from.
    ReleaseAndForget(m_pDS3DB8);
    CSoundBuffer::ReleaseBuffer();
}

bool CSoundBuffer3D::InitDirectSoundBuffer()
{
    return CreateBuffer(DSBCAPS_CTRL3D | DSBCAPS_MUTE3DATMAXDISTANCE,
                        g_Sound.m_u8Use3D ? DS3DALG_HRTF_LIGHT : DS3DALG_NO_VIRTUALIZATION,
                        "CSoundBuffer3D::InitDirectSoundBuffer");
}

bool CSoundBuffer3D::InitControls()
{
    IDirectSound3DBuffer8* pDS3DB8_temp = nullptr;
    HRESULT hr = m_pDSB->QueryInterface(IID_IDirectSound3DBuffer8, reinterpret_cast<LPVOID*>(&pDS3DB8_temp));
    if (FAILED(hr))
    {
        g_Log.Write("CSoundBuffer3D::Init",
                    "Error in m_pDSB->QueryInterface( IID_IDirectSound3DBuffer8, (LPVOID *)&pDS3DB8_temp )", hr);
        return false;
    }
    // Stored at once, so that after a failed SetMode, Init's ReleaseBuffer still lets it go.
    m_pDS3DB8 = pDS3DB8_temp;
    hr = m_pDS3DB8->SetMode(DS3DMODE_HEADRELATIVE, DS3D_IMMEDIATE);
    if (FAILED(hr))
    {
        g_Log.Write("CSoundBuffer3D::Init", "Error in m_pDS3DB8->SetMode( DS3DMODE_HEADRELATIVE, DS3D_IMMEDIATE )", hr);
        return false;
    }
    return true;
}

bool CSoundBuffer3D::SetPosition(const D3DXVECTOR3* pPos)
{
    if (!m_bReady)
    {
        return false;
    }
    const HRESULT hr = m_pDS3DB8->SetPosition(pPos->x, pPos->y, pPos->z, DEFER_TYPE);
    if (FAILED(hr))
    {
        g_Log.Write("CSoundBuffer3D::SetPosition", "Error in m_pDS3DB8->SetPosition( pPos->x, pPos->y, pPos->z, DEFER_TYPE )",
                    hr);
        return false;
    }
    return true;
}

bool CSoundBuffer3D::SetVelocity(const D3DXVECTOR3* pVel)
{
    if (!m_bReady)
    {
        return false;
    }
    const HRESULT hr = m_pDS3DB8->SetVelocity(pVel->x, pVel->y, pVel->z, DEFER_TYPE);
    if (FAILED(hr))
    {
        g_Log.Write("CSoundBuffer3D::SetVelocity", "Error in m_pDS3DB8->SetVelocity( pVel->x, pVel->y, pVel->z, DEFER_TYPE )",
                    hr);
        return false;
    }
    return true;
}

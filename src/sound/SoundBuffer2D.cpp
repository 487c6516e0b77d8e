/*
 * The 2D voice: its buffer adds pan control and uses the default algorithm. SetPanning maps -1..1
 * onto the device's pan range.
 */
#include "sound/SoundBuffer2D.h"

#include "core/Log.h"

CSoundBuffer2D::CSoundBuffer2D(CSound* pParent) : CSoundBuffer(pParent)
{
}

CSoundBuffer2D::~CSoundBuffer2D()
{
    CSoundBuffer::Release();
}

bool CSoundBuffer2D::InitDirectSoundBuffer()
{
    return CreateBuffer(DSBCAPS_CTRLPAN, DS3DALG_DEFAULT, "CSoundBuffer2D::InitDirectSoundBuffer");
}

bool CSoundBuffer2D::SetPanning(float f32Pan)
{
    if (!m_bReady)
    {
        return false;
    }
    // Written so that NaN goes to the left end rather than into the cast.
    const float f32Limited = f32Pan > 1.0f ? 1.0f : (f32Pan >= -1.0f ? f32Pan : -1.0f);
    // Example: 0.5 × DSBPAN_RIGHT (10000) gives 5000; -1 gives -10000, the left end.
    const LONG s32DSPan = static_cast<LONG>(f32Limited * DSBPAN_RIGHT);
    const HRESULT hr = m_pDSB->SetPan(s32DSPan);
    if (FAILED(hr))
    {
        g_Log.Write("CSoundBuffer2D::SetPanning", "Error in m_pDSB->SetPan( s32DSPan )", hr);
        return false;
    }
    return true;
}

/*
 * Keeps the listener's position, velocity and Doppler factor and sends them to the device's OpenAL
 * context; the rolloff factor lives on the device instead, where each 3D buffer reads it. Deferred
 * setters store a value and set a mask bit. CommitDeferredSettings applies the marked ones, then
 * asks the device to commit the 3D buffers' deferred settings as well. Reference counting and
 * queries go to the owning primary buffer.
 */
#include "platform/dsound8/IDirectSound3DListener8.h"

#include "platform/dsound8/IDirectSoundBuffer8.h"
#include "platform/dsound8/private/ALDevice.h"

namespace
{
// Both bounds are inclusive, so 0 and 10 are accepted.
bool IsFactorInRange(float fFactor, float fMin, float fMax)
{
    // Written so that NaN is out of range.
    return fFactor >= fMin && fFactor <= fMax;
}
} // namespace

IDirectSound3DListener::IDirectSound3DListener(IDirectSoundBuffer* pOwner) : m_pOwner(pOwner)
{
}

HRESULT IDirectSound3DListener::QueryInterface(REFIID riid, LPVOID* ppvObject)
{
    return m_pOwner->QueryInterface(riid, ppvObject);
}

ULONG IDirectSound3DListener::AddRef()
{
    return m_pOwner->AddRef();
}

ULONG IDirectSound3DListener::Release()
{
    return m_pOwner->Release();
}

HRESULT IDirectSound3DListener::SetPosition(float x, float y, float z, DWORD dwApply)
{
    if (dwApply == DS3D_DEFERRED)
    {
        m_Deferred.vPosition = {x, y, z};
        m_dwDeferredMask |= DEFERRED_POSITION;
        return DS_OK;
    }
    ApplyPosition({x, y, z});
    return DS_OK;
}

HRESULT IDirectSound3DListener::GetPosition(D3DVECTOR* pvPosition)
{
    return CopyOut(pvPosition, m_Current.vPosition);
}

HRESULT IDirectSound3DListener::SetVelocity(float x, float y, float z, DWORD dwApply)
{
    if (dwApply == DS3D_DEFERRED)
    {
        m_Deferred.vVelocity = {x, y, z};
        m_dwDeferredMask |= DEFERRED_VELOCITY;
        return DS_OK;
    }
    ApplyVelocity({x, y, z});
    return DS_OK;
}

HRESULT IDirectSound3DListener::GetVelocity(D3DVECTOR* pvVelocity)
{
    return CopyOut(pvVelocity, m_Current.vVelocity);
}

HRESULT IDirectSound3DListener::SetRolloffFactor(float fRolloffFactor, DWORD dwApply)
{
    // The range is checked before deferring, so a factor that waits for the commit is already
    // valid.
    if (!IsFactorInRange(fRolloffFactor, DS3D_MINROLLOFFFACTOR, DS3D_MAXROLLOFFFACTOR))
    {
        return DSERR_INVALIDPARAM;
    }
    if (dwApply == DS3D_DEFERRED)
    {
        m_Deferred.fRolloffFactor = fRolloffFactor;
        m_dwDeferredMask |= DEFERRED_ROLLOFF;
        return DS_OK;
    }
    ApplyRolloffFactor(fRolloffFactor);
    return DS_OK;
}

HRESULT IDirectSound3DListener::GetRolloffFactor(float* pfRolloffFactor)
{
    // Reads the device's factor, not a record kept here, so a deferred rolloff shows only after
    // the commit.
    return CopyOut(pfRolloffFactor, m_pOwner->m_pDevice->GetRolloffFactor());
}

HRESULT IDirectSound3DListener::SetDopplerFactor(float fDopplerFactor, DWORD dwApply)
{
    if (!IsFactorInRange(fDopplerFactor, DS3D_MINDOPPLERFACTOR, DS3D_MAXDOPPLERFACTOR))
    {
        return DSERR_INVALIDPARAM;
    }
    if (dwApply == DS3D_DEFERRED)
    {
        m_Deferred.fDopplerFactor = fDopplerFactor;
        m_dwDeferredMask |= DEFERRED_DOPPLER;
        return DS_OK;
    }
    ApplyDopplerFactor(fDopplerFactor);
    return DS_OK;
}

HRESULT IDirectSound3DListener::GetDopplerFactor(float* pfDopplerFactor)
{
    return CopyOut(pfDopplerFactor, m_Current.fDopplerFactor);
}

HRESULT IDirectSound3DListener::CommitDeferredSettings()
{
    // The mask is taken and cleared before applying, so each deferred setting is applied once per
    // commit.
    const DWORD dwMask = m_dwDeferredMask;
    m_dwDeferredMask = 0;
    if (dwMask & DEFERRED_POSITION)
    {
        ApplyPosition(m_Deferred.vPosition);
    }
    if (dwMask & DEFERRED_VELOCITY)
    {
        ApplyVelocity(m_Deferred.vVelocity);
    }
    if (dwMask & DEFERRED_ROLLOFF)
    {
        ApplyRolloffFactor(m_Deferred.fRolloffFactor);
    }
    if (dwMask & DEFERRED_DOPPLER)
    {
        ApplyDopplerFactor(m_Deferred.fDopplerFactor);
    }
    // The buffers' settings are committed even when the listener deferred nothing, since each 3D
    // buffer keeps its own mask.
    m_pOwner->m_pDevice->MakeCurrent();
    m_pOwner->m_pDevice->CommitDeferredBufferSettings();
    return DS_OK;
}

void IDirectSound3DListener::ApplyPosition(const D3DVECTOR& vPosition)
{
    // The record is updated along with the OpenAL call, so GetPosition gives what was last
    // applied.
    m_Current.vPosition = vPosition;
    m_pOwner->m_pDevice->MakeCurrent();
    SetALListenerVector(AL_POSITION, vPosition);
}

void IDirectSound3DListener::ApplyVelocity(const D3DVECTOR& vVelocity)
{
    m_Current.vVelocity = vVelocity;
    m_pOwner->m_pDevice->MakeCurrent();
    SetALListenerVector(AL_VELOCITY, vVelocity);
}

void IDirectSound3DListener::ApplyRolloffFactor(float fRolloffFactor)
{
    m_pOwner->m_pDevice->MakeCurrent();
    // Nothing is kept in the listener; the device holds the factor that GetRolloffFactor and new
    // 3D buffers read.
    m_pOwner->m_pDevice->SetRolloffFactor(fRolloffFactor);
}

void IDirectSound3DListener::ApplyDopplerFactor(float fDopplerFactor)
{
    m_Current.fDopplerFactor = fDopplerFactor;
    m_pOwner->m_pDevice->MakeCurrent();
    // The Doppler factor is context-wide, so it acts on every source of this device at once.
    alDopplerFactor(fDopplerFactor);
}

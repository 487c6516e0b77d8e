/*
 * Keeps a secondary buffer's 3D settings in two copies, the one in effect and one waiting for
 * commit, and writes the one in effect onto the owning buffer's OpenAL source. Immediate setters
 * make the device's context current and apply at once; deferred setters only record the value and
 * set a bit in the mask. CommitDeferredSettings copies the marked values in and applies them, and
 * is reached through the friends, not by the game. Reference counting and interface queries go to
 * the owning buffer, so this object lives exactly as long as that buffer.
 */
#include "platform/dsound8/IDirectSound3DBuffer8.h"

#include "platform/dsound8/IDirectSoundBuffer8.h"
#include "platform/dsound8/private/ALDevice.h"

IDirectSound3DBuffer::IDirectSound3DBuffer(IDirectSoundBuffer* pOwner) : m_pOwner(pOwner)
{
}

HRESULT IDirectSound3DBuffer::QueryInterface(REFIID riid, LPVOID* ppvObject)
{
    return m_pOwner->QueryInterface(riid, ppvObject);
}

ULONG IDirectSound3DBuffer::AddRef()
{
    return m_pOwner->AddRef();
}

ULONG IDirectSound3DBuffer::Release()
{
    return m_pOwner->Release();
}

HRESULT IDirectSound3DBuffer::SetPosition(float x, float y, float z, DWORD dwApply)
{
    // Any dwApply other than DS3D_DEFERRED applies at once, not only DS3D_IMMEDIATE.
    if (dwApply == DS3D_DEFERRED)
    {
        m_Deferred.vPosition = {x, y, z};
        m_dwDeferredMask |= DEFERRED_POSITION;
        return DS_OK;
    }
    m_Current.vPosition = {x, y, z};
    // OpenAL source calls act on the current context, so the device's context is made current
    // before the source is touched.
    m_pOwner->m_pDevice->MakeCurrent();
    ApplyPosition();
    return DS_OK;
}

HRESULT IDirectSound3DBuffer::GetPosition(D3DVECTOR* pvPosition)
{
    return CopyOut(pvPosition, m_Current.vPosition);
}

HRESULT IDirectSound3DBuffer::SetVelocity(float x, float y, float z, DWORD dwApply)
{
    if (dwApply == DS3D_DEFERRED)
    {
        m_Deferred.vVelocity = {x, y, z};
        m_dwDeferredMask |= DEFERRED_VELOCITY;
        return DS_OK;
    }
    m_Current.vVelocity = {x, y, z};
    m_pOwner->m_pDevice->MakeCurrent();
    ApplyVelocity();
    return DS_OK;
}

HRESULT IDirectSound3DBuffer::GetVelocity(D3DVECTOR* pvVelocity)
{
    return CopyOut(pvVelocity, m_Current.vVelocity);
}

HRESULT IDirectSound3DBuffer::SetMode(DWORD dwMode, DWORD dwApply)
{
    // Checked before the deferred branch, so a bad mode is refused even when it would only be
    // deferred.
    if (dwMode != DS3DMODE_NORMAL && dwMode != DS3DMODE_HEADRELATIVE && dwMode != DS3DMODE_DISABLE)
    {
        return DSERR_INVALIDPARAM;
    }
    if (dwApply == DS3D_DEFERRED)
    {
        m_Deferred.dwMode = dwMode;
        m_dwDeferredMask |= DEFERRED_MODE;
        return DS_OK;
    }
    m_Current.dwMode = dwMode;
    m_pOwner->m_pDevice->MakeCurrent();
    ApplyMode();
    return DS_OK;
}

HRESULT IDirectSound3DBuffer::GetMode(DWORD* pdwMode)
{
    return CopyOut(pdwMode, m_Current.dwMode);
}

// Called once the owner's source exists; the position is sent by ApplyMode, so it is not applied a
// second time here.
void IDirectSound3DBuffer::ApplyAll(float fRolloffFactor)
{
    ApplyMode();
    ApplyVelocity();
    ApplyRolloffFactor(fRolloffFactor);
}

void IDirectSound3DBuffer::ApplyPosition()
{
    // Without 3D processing the sound sits at the listener, wherever it was
    // placed.
    static const D3DVECTOR s_vAtListener;
    // For example, a buffer placed at (5, 0, 2) in DS3DMODE_DISABLE plays at the listener, yet
    // GetPosition still gives (5, 0, 2) and a switch back to DS3DMODE_NORMAL puts it there again.
    const D3DVECTOR& vPosition = m_Current.dwMode == DS3DMODE_DISABLE ? s_vAtListener : m_Current.vPosition;
    SetALSourceVector(m_pOwner->m_u32Source, AL_POSITION, vPosition);
}

void IDirectSound3DBuffer::ApplyVelocity()
{
    SetALSourceVector(m_pOwner->m_u32Source, AL_VELOCITY, m_Current.vVelocity);
}

void IDirectSound3DBuffer::ApplyMode()
{
    // Head-relative and disabled modes both use listener-relative coordinates; they differ only in
    // the position ApplyPosition picks.
    const bool bRelative = m_Current.dwMode != DS3DMODE_NORMAL;
    alSourcei(m_pOwner->m_u32Source, AL_SOURCE_RELATIVE, bRelative ? AL_TRUE : AL_FALSE);
    // The position is sent again because its meaning, and in DS3DMODE_DISABLE its value, depends
    // on the mode.
    ApplyPosition();
}

void IDirectSound3DBuffer::ApplyRolloffFactor(float fRolloffFactor)
{
    alSourcef(m_pOwner->m_u32Source, AL_ROLLOFF_FACTOR, fRolloffFactor);
}

// Deferred values are copied in before anything is applied, so after several deferred calls only
// the last of each takes effect.
void IDirectSound3DBuffer::CommitDeferredSettings()
{
    if (m_dwDeferredMask & DEFERRED_POSITION)
    {
        m_Current.vPosition = m_Deferred.vPosition;
    }
    if (m_dwDeferredMask & DEFERRED_VELOCITY)
    {
        m_Current.vVelocity = m_Deferred.vVelocity;
    }
    if (m_dwDeferredMask & DEFERRED_MODE)
    {
        m_Current.dwMode = m_Deferred.dwMode;
    }
    // Nothing reaches OpenAL when nothing was deferred; ApplyMode also sends the position.
    if (m_dwDeferredMask != 0)
    {
        ApplyMode();
        ApplyVelocity();
    }
    // Cleared after applying, so the next commit does nothing unless something is deferred again.
    m_dwDeferredMask = 0;
}

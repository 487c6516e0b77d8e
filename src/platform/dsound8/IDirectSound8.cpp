/*
 * Creates the sound object on a device opened for the current output setting, and builds buffers
 * on that device after checking their descriptions. The primary buffer is kept on the device, so
 * later requests share it. A secondary buffer is checked here and then given its source and data
 * by InitSecondary. The object's reference count starts at one, and the destructor drops its hold
 * on the device when the count reaches zero.
 */
#include "platform/dsound8/IDirectSound8.h"

#include "platform/dsound8/IDirectSoundBuffer8.h"
#include "platform/dsound8/private/ALDevice.h"

namespace
{
// Lists the algorithms a 3D buffer may name; any other GUID is refused.
bool IsKnown3DAlgorithm(const GUID& algorithm)
{
    return IsEqualGUID(algorithm, DS3DALG_DEFAULT) || IsEqualGUID(algorithm, DS3DALG_NO_VIRTUALIZATION) ||
           IsEqualGUID(algorithm, DS3DALG_HRTF_FULL) || IsEqualGUID(algorithm, DS3DALG_HRTF_LIGHT);
}

HRESULT CheckSecondaryBuffer(const DSBUFFERDESC& desc)
{
    constexpr DWORD SECONDARY_CONTROLS = DSBCAPS_STATIC | DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                                         DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS | DSBCAPS_MUTE3DATMAXDISTANCE;
    // A flag outside the list refuses the buffer; sizes from 4 to 0x0FFFFFFF bytes pass.
    if (!desc.lpwfxFormat || desc.dwBufferBytes < DSBSIZE_MIN || desc.dwBufferBytes > DSBSIZE_MAX ||
        (desc.dwFlags & ~SECONDARY_CONTROLS))
    {
        return DSERR_INVALIDPARAM;
    }
    const bool b3D = (desc.dwFlags & DSBCAPS_CTRL3D) != 0;
    // A 3D sound comes from one point, so it has one channel and no pan.
    if (b3D && ((desc.dwFlags & DSBCAPS_CTRLPAN) || desc.lpwfxFormat->nChannels != 1))
    {
        return DSERR_INVALIDPARAM;
    }
    // Every algorithm plays with the same plain panning: the choice is
    // checked, not used.
    if (b3D ? !IsKnown3DAlgorithm(desc.guid3DAlgorithm) : !IsEqualGUID(desc.guid3DAlgorithm, DS3DALG_DEFAULT))
    {
        return DSERR_INVALIDPARAM;
    }
    // The format is checked last, so a wrong flag or algorithm is reported before a bad format.
    return CheckPcmFormat(*desc.lpwfxFormat);
}
} // namespace

HRESULT DirectSoundCreate8(LPCGUID pcGuidDevice, IDirectSound8** ppDS8, void* pUnkOuter)
{
    if (!ppDS8)
    {
        return DSERR_INVALIDPARAM;
    }
    *ppDS8 = nullptr;
    // The output was nulled above, so the caller holds a null pointer after every failure from
    // here on.
    if (pUnkOuter)
    {
        return DSERR_NOAGGREGATION;
    }
    // Only the default device exists; any named one is refused.
    if (pcGuidDevice)
    {
        return DSERR_NODRIVER;
    }
    CALDevice* pDevice = nullptr;
    // The output setting is read at creation, so changing it later leaves existing objects on
    // their devices.
    const HRESULT hr = CALDevice::Open(GetDirectSoundOutput(), &pDevice);
    if (FAILED(hr))
    {
        return hr;
    }
    *ppDS8 = new IDirectSound8(pDevice);
    return DS_OK;
}

IDirectSound8::IDirectSound8(CALDevice* pDevice) : m_pDevice(pDevice)
{
}

IDirectSound8::~IDirectSound8()
{
    m_pDevice->Drop();
}

ULONG IDirectSound8::AddRef()
{
    return ++m_u32Refs;
}

ULONG IDirectSound8::Release()
{
    const ULONG u32Refs = --m_u32Refs;
    if (u32Refs == 0)
    {
        delete this;
    }
    return u32Refs;
}

HRESULT IDirectSound8::SetCooperativeLevel(HWND hWnd, DWORD dwLevel)
{
    if (dwLevel != DSSCL_NORMAL && dwLevel != DSSCL_PRIORITY)
    {
        return DSERR_INVALIDPARAM;
    }
    // The level is stored on the device, where the primary buffer's SetFormat reads it; the window
    // is not used.
    m_pDevice->m_dwCooperativeLevel = dwLevel;
    return DS_OK;
}

HRESULT IDirectSound8::CreateSoundBuffer(LPCDSBUFFERDESC pcDSBufferDesc, IDirectSoundBuffer** ppDSBuffer,
                                         void* pUnkOuter)
{
    if (!ppDSBuffer)
    {
        return DSERR_INVALIDPARAM;
    }
    *ppDSBuffer = nullptr;
    if (pUnkOuter)
    {
        return DSERR_NOAGGREGATION;
    }
    // dwSize must match exactly, so a description of any other size is refused.
    if (!pcDSBufferDesc || pcDSBufferDesc->dwSize != sizeof(DSBUFFERDESC))
    {
        return DSERR_INVALIDPARAM;
    }
    const DSBUFFERDESC& desc = *pcDSBufferDesc;
    if (desc.dwFlags & DSBCAPS_PRIMARYBUFFER)
    {
        return CreatePrimaryBuffer(desc, ppDSBuffer);
    }
    return CreateSecondaryBuffer(desc, ppDSBuffer);
}

HRESULT IDirectSound8::CreatePrimaryBuffer(const DSBUFFERDESC& desc, IDirectSoundBuffer** ppDSBuffer)
{
    constexpr DWORD PRIMARY_CONTROLS = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
    // A primary buffer has no size or format of its own, and it takes only the default algorithm.
    if (desc.dwBufferBytes != 0 || desc.lpwfxFormat || (desc.dwFlags & ~PRIMARY_CONTROLS) ||
        !IsEqualGUID(desc.guid3DAlgorithm, DS3DALG_DEFAULT))
    {
        return DSERR_INVALIDPARAM;
    }
    // A second request adds a reference to the existing primary instead of making another; the
    // buffer's destructor clears this pointer.
    if (m_pDevice->m_pPrimary)
    {
        m_pDevice->m_pPrimary->AddRef();
        *ppDSBuffer = m_pDevice->m_pPrimary;
        return DS_OK;
    }
    IDirectSoundBuffer* pBuffer = new IDirectSoundBuffer(m_pDevice, desc.dwFlags);
    m_pDevice->m_pPrimary = pBuffer;
    *ppDSBuffer = pBuffer;
    return DS_OK;
}

HRESULT IDirectSound8::CreateSecondaryBuffer(const DSBUFFERDESC& desc, IDirectSoundBuffer** ppDSBuffer)
{
    const HRESULT hrCheck = CheckSecondaryBuffer(desc);
    if (FAILED(hrCheck))
    {
        return hrCheck;
    }
    // The buffer takes its own hold on the device in its constructor, so it outlives a released
    // sound object.
    IDirectSoundBuffer* pBuffer = new IDirectSoundBuffer(m_pDevice, desc.dwFlags);
    const HRESULT hr = pBuffer->InitSecondary(*desc.lpwfxFormat, desc.dwBufferBytes);
    if (FAILED(hr))
    {
        // Release rather than delete, so the destructor frees whatever source or OpenAL buffer
        // InitSecondary made before it failed.
        pBuffer->Release();
        return hr;
    }
    *ppDSBuffer = pBuffer;
    return DS_OK;
}

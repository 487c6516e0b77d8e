/*
 * Opens OpenAL Soft devices, either playing out or mixing into memory through the loopback
 * extension, each with one context at MIX_RATE, and keeps them in a process-wide list under a
 * mutex so that OpenShared can hand out the newest. Holds are counted: Open starts at one, and the
 * Drop that ends the last hold deletes the device, which takes it off the list and then destroys
 * its context and device. Listener-wide 3D settings reach every buffer that registered itself
 * through Add3DBuffer.
 */
#include "platform/dsound8/private/ALDevice.h"

#include "platform/dsound8/IDirectSoundBuffer8.h"

#include <algorithm>
#include <mutex>

namespace
{
// The rate of the primary buffer's format: every buffer plays at it, so a
// 22050 Hz sound needs no resampling.
constexpr ALCint MIX_RATE = 22050;

// Open devices, oldest first. Never destroyed: sound objects close their
// devices in exit-time destructors. Devices open on more than one thread
// (the game starts its sound beside the display).
std::vector<CALDevice*>& OpenDevices()
{
    static std::vector<CALDevice*>& s_Devices = *new std::vector<CALDevice*>;
    return s_Devices;
}

std::mutex& OpenDevicesMutex()
{
    // Leaked for the same reason as the list, because ~CALDevice locks it and may run after
    // ordinary statics have been destroyed.
    static std::mutex& s_Mutex = *new std::mutex;
    return s_Mutex;
}

ALCdevice* OpenLoopbackDevice()
{
    // The loopback opener is looked up at run time; a null result makes Open fail with
    // DSERR_NODRIVER.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
    {
        return nullptr;
    }
    const auto pfnOpen =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    return pfnOpen ? pfnOpen(nullptr) : nullptr;
}
} // namespace

HRESULT CALDevice::Open(DirectSoundOutput eOutput, CALDevice** ppDevice)
{
    *ppDevice = nullptr;
    if (eOutput == DSOUND_OUTPUT_NONE)
    {
        return DSERR_NODRIVER;
    }
    const bool bLoopback = eOutput == DSOUND_OUTPUT_LOOPBACK;
    ALCdevice* pALDevice = bLoopback ? OpenLoopbackDevice() : alcOpenDevice(nullptr);
    if (!pALDevice)
    {
        return DSERR_NODRIVER;
    }

    // Plain panning everywhere: a head-related filter would colour every
    // sound differently on each machine.
    const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                         ALC_FLOAT_SOFT, ALC_FREQUENCY, MIX_RATE, ALC_HRTF_SOFT, ALC_FALSE, 0};
    const ALCint deviceAttributes[] = {ALC_FREQUENCY, MIX_RATE, ALC_HRTF_SOFT, ALC_FALSE, 0};
    // A loopback context must be told its sample layout. Stereo float means Render writes two
    // floats per frame, so 512 frames fill 1024 floats.
    ALCcontext* pContext = alcCreateContext(pALDevice, bLoopback ? loopbackAttributes : deviceAttributes);
    if (!pContext)
    {
        // No CALDevice owns the device yet, so it is closed here.
        alcCloseDevice(pALDevice);
        return DSERR_NODRIVER;
    }

    CALDevice* pDevice = new CALDevice;
    pDevice->m_pDevice = pALDevice;
    pDevice->m_pContext = pContext;
    if (bLoopback)
    {
        // Only loopback devices get this pointer, so IsLoopback is false for every other device.
        pDevice->m_pfnRender =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(pALDevice, "alcRenderSamplesSOFT"));
    }
    // alDistanceModel acts on the current context, so this device's context must be current first.
    pDevice->MakeCurrent();
    // DirectSound's distance model: full volume up to the minimum distance,
    // then min / (min + rolloff x (distance - min)), no quieter than at the
    // maximum distance.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // The device is listed only once it is fully set up, so OpenShared never returns one that is
    // half built.
    const std::lock_guard<std::mutex> lock(OpenDevicesMutex());
    OpenDevices().push_back(pDevice);
    *ppDevice = pDevice;
    return DS_OK;
}

HRESULT CALDevice::OpenShared(DirectSoundOutput eOutput, CALDevice** ppDevice)
{
    {
        // The scope ends before Open, which locks the same non-recursive mutex again.
        const std::lock_guard<std::mutex> lock(OpenDevicesMutex());
        if (!OpenDevices().empty())
        {
            *ppDevice = OpenDevices().back();
            (*ppDevice)->Hold();
            return DS_OK;
        }
    }
    return Open(eOutput, ppDevice);
}

CALDevice::~CALDevice()
{
    {
        const std::lock_guard<std::mutex> lock(OpenDevicesMutex());
        std::vector<CALDevice*>& devices = OpenDevices();
        // The device leaves the list before it is closed, so OpenShared cannot pick it from here
        // on.
        devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    }
    // A context that is still current cannot be destroyed, so it is released first.
    if (alcGetCurrentContext() == m_pContext)
    {
        alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(m_pContext);
    alcCloseDevice(m_pDevice);
}

void CALDevice::Hold()
{
    ++m_u32Holds;
}

void CALDevice::Drop()
{
    if (--m_u32Holds == 0)
    {
        delete this;
    }
}

void CALDevice::MakeCurrent() const
{
    // This skips the switch when the context is already current, which saves an ALC call on every
    // call the layer makes.
    if (alcGetCurrentContext() != m_pContext)
    {
        alcMakeContextCurrent(m_pContext);
    }
}

namespace
{
bool SetThreadContext(ALCdevice* pDevice, ALCcontext* pContext)
{
    if (!alcIsExtensionPresent(pDevice, "ALC_EXT_thread_local_context"))
    {
        return false;
    }
    const auto pfnSetThreadContext =
        reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(pDevice, "alcSetThreadContext"));
    // False when the extension or its entry point is missing, or when the call is refused.
    return pfnSetThreadContext && pfnSetThreadContext(pContext) == ALC_TRUE;
}
} // namespace

bool CALDevice::MakeCurrentOnThisThread() const
{
    return SetThreadContext(m_pDevice, m_pContext);
}

void CALDevice::LeaveThisThread() const
{
    // A null context clears only this thread's context, so the process-wide current context takes
    // over again.
    SetThreadContext(m_pDevice, nullptr);
}

void CALDevice::Render(float* pfFrames, u32 u32FrameCount)
{
    // pfFrames must hold u32FrameCount × 2 floats. This works only on loopback devices.
    m_pfnRender(m_pDevice, pfFrames, static_cast<ALCsizei>(u32FrameCount));
}

void CALDevice::Add3DBuffer(IDirectSoundBuffer* pBuffer)
{
    m_3DBuffers.push_back(pBuffer);
}

void CALDevice::Remove3DBuffer(IDirectSoundBuffer* pBuffer)
{
    m_3DBuffers.erase(std::remove(m_3DBuffers.begin(), m_3DBuffers.end(), pBuffer), m_3DBuffers.end());
}

void CALDevice::SetRolloffFactor(float fRolloffFactor)
{
    m_fRolloffFactor = fRolloffFactor;
    // The value is also stored for GetRolloffFactor, so buffers created later can pick it up.
    for (IDirectSoundBuffer* pBuffer : m_3DBuffers)
    {
        pBuffer->m_3DBuffer.ApplyRolloffFactor(fRolloffFactor);
    }
}

void CALDevice::CommitDeferredBufferSettings()
{
    for (IDirectSoundBuffer* pBuffer : m_3DBuffers)
    {
        pBuffer->m_3DBuffer.CommitDeferredSettings();
    }
}

HRESULT CheckPcmFormat(const WAVEFORMATEX& format)
{
    const WORD wChannels = format.nChannels;
    const WORD wBits = format.wBitsPerSample;
    const DWORD dwRate = format.nSamplesPerSec;
    // nBlockAlign must match one whole frame: 4 bytes for 16-bit stereo, 1 byte for 8-bit mono.
    if (format.wFormatTag != WAVE_FORMAT_PCM || (wChannels != 1 && wChannels != 2) || (wBits != 8 && wBits != 16) ||
        dwRate < DSBFREQUENCY_MIN || dwRate > DSBFREQUENCY_MAX || format.nBlockAlign != wChannels * wBits / 8)
    {
        return DSERR_BADFORMAT;
    }
    return DS_OK;
}

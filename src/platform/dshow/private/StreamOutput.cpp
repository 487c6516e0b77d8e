#include "platform/dshow/private/StreamOutput.h"

#include "platform/dshow/DShowTypes.h"
#include "platform/dsound8/DSoundOutput.h"

CStreamOutput::~CStreamOutput()
{
    if (!m_pDevice)
    {
        return;
    }
    m_pDevice->MakeCurrent();
    alSourceStop(m_uSource);
    alSourcei(m_uSource, AL_BUFFER, 0);
    alDeleteSources(1, &m_uSource);
    alDeleteBuffers(BUFFER_COUNT, m_uBuffers);
    m_pDevice->Drop();
}

HRESULT CStreamOutput::Init(u32 u32Rate)
{
    if (FAILED(CALDevice::OpenShared(GetDirectSoundOutput(), &m_pDevice)))
    {
        m_pDevice = nullptr;
        return VFW_E_NO_AUDIO_HARDWARE;
    }
    m_pDevice->MakeCurrent();
    alGetError();
    alGenSources(1, &m_uSource);
    if (alGetError() != AL_NO_ERROR)
    {
        m_pDevice->Drop();
        m_pDevice = nullptr;
        return E_OUTOFMEMORY;
    }
    alGenBuffers(BUFFER_COUNT, m_uBuffers);
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteSources(1, &m_uSource);
        m_pDevice->Drop();
        m_pDevice = nullptr;
        return E_OUTOFMEMORY;
    }
    for (u32 i = 0; i < BUFFER_COUNT; ++i)
    {
        m_uFree[i] = m_uBuffers[i];
    }
    m_u32FreeCount = BUFFER_COUNT;
    m_u32Rate = u32Rate;
    // Music is heard as it is, wherever the listener goes.
    alSourcei(m_uSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(m_uSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(m_uSource, AL_ROLLOFF_FACTOR, 0.0f);
    // Left and right go straight to the speakers, at their own level, rather
    // than being placed as two voices in the room.
    if (alIsExtensionPresent("AL_SOFT_direct_channels"))
    {
        alSourcei(m_uSource, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
    return S_OK;
}

bool CStreamOutput::BindThisThread() const
{
    return m_pDevice->MakeCurrentOnThisThread();
}

void CStreamOutput::LeaveThisThread() const
{
    m_pDevice->LeaveThisThread();
}

void CStreamOutput::Queue(const s16* pFrames, u32 u32FrameCount)
{
    m_pDevice->MakeCurrent();
    const ALuint uBuffer = m_uFree[--m_u32FreeCount];
    alBufferData(uBuffer, AL_FORMAT_STEREO16, pFrames, static_cast<ALsizei>(4 * u32FrameCount),
                 static_cast<ALsizei>(m_u32Rate));
    alSourceQueueBuffers(m_uSource, 1, &uBuffer);
    const u32 u32Slot = (m_u32QueuedFirst + m_u32QueuedCount) % BUFFER_COUNT;
    m_uQueued[u32Slot] = uBuffer;
    m_u32QueuedSizes[u32Slot] = u32FrameCount;
    ++m_u32QueuedCount;
    m_u32QueuedFrames += u32FrameCount;
}

void CStreamOutput::ReclaimPlayed()
{
    m_pDevice->MakeCurrent();
    ALint nProcessed = 0;
    alGetSourcei(m_uSource, AL_BUFFERS_PROCESSED, &nProcessed);
    for (ALint i = 0; i < nProcessed && m_u32QueuedCount > 0; ++i)
    {
        ALuint uBuffer = 0;
        alSourceUnqueueBuffers(m_uSource, 1, &uBuffer);
        m_uFree[m_u32FreeCount++] = uBuffer;
        const u32 u32Frames = m_u32QueuedSizes[m_u32QueuedFirst];
        m_u32QueuedFirst = (m_u32QueuedFirst + 1) % BUFFER_COUNT;
        --m_u32QueuedCount;
        m_u32QueuedFrames -= u32Frames;
        m_u64PlayedBase += u32Frames;
    }
}

u64 CStreamOutput::GetPlayedFrames() const
{
    m_pDevice->MakeCurrent();
    ALint nState = AL_INITIAL;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &nState);
    if (nState == AL_STOPPED)
    {
        // Played to the end of its queue: a stopped source reports no offset.
        return m_u64PlayedBase + m_u32QueuedFrames;
    }
    // The offset counts from the first buffer still queued, played or not.
    ALint nOffset = 0;
    alGetSourcei(m_uSource, AL_SAMPLE_OFFSET, &nOffset);
    return m_u64PlayedBase + static_cast<u64>(nOffset > 0 ? nOffset : 0);
}

void CStreamOutput::Play()
{
    m_pDevice->MakeCurrent();
    ALint nState = AL_INITIAL;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &nState);
    if (nState != AL_PLAYING && m_u32QueuedCount > 0)
    {
        alSourcePlay(m_uSource);
    }
}

void CStreamOutput::Pause()
{
    m_pDevice->MakeCurrent();
    alSourcePause(m_uSource);
}

void CStreamOutput::Flush()
{
    m_pDevice->MakeCurrent();
    // A source that never played keeps its buffers unprocessed through a
    // stop, so they cannot be unqueued one by one: the whole queue is let go
    // at once, which a stopped or initial source allows.
    alSourceStop(m_uSource);
    alSourcei(m_uSource, AL_BUFFER, 0);
    while (m_u32QueuedCount > 0)
    {
        m_uFree[m_u32FreeCount++] = m_uQueued[m_u32QueuedFirst];
        m_u32QueuedFirst = (m_u32QueuedFirst + 1) % BUFFER_COUNT;
        --m_u32QueuedCount;
    }
    m_u32QueuedFrames = 0;
}

bool CStreamOutput::HasStopped() const
{
    m_pDevice->MakeCurrent();
    ALint nState = AL_INITIAL;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &nState);
    return nState == AL_STOPPED;
}

void CStreamOutput::SetGain(float fGain)
{
    m_pDevice->MakeCurrent();
    alSourcef(m_uSource, AL_GAIN, fGain);
}

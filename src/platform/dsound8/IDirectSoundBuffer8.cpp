/*
 * Implements both kinds of buffer in one class. The primary buffer only records a format and a
 * volume and carries the listener. Each secondary buffer owns an OpenAL source and one OpenAL
 * buffer that holds a copy of m_Data. Lock hands out pointers into m_Data, and Unlock uploads the
 * whole copy again, resuming from the same frame if the source was playing. The play cursor is the
 * source's sample offset while it plays and m_u32StoppedPosition otherwise, and Play hands that
 * saved position back to the source.
 */
#include "platform/dsound8/IDirectSoundBuffer8.h"

#include "platform/dsound8/private/ALDevice.h"

#include <algorithm>
#include <cmath>

namespace
{
// Anything not mono maps to a stereo format, and anything not 8-bit maps to a 16-bit one.
ALenum ALFormat(const WAVEFORMATEX& format)
{
    if (format.nChannels == 1)
    {
        return format.wBitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    }
    return format.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// Hundredths of a decibel as a linear gain; the minimum is silence.
float GainOfVolume(LONG lVolume)
{
    // Everything at or below -10000 is silence instead of the tiny gain the formula would give.
    if (lVolume <= DSBVOLUME_MIN)
    {
        return 0.0f;
    }
    // The volume divided by 2000 is the power of ten: -600 (-6 dB) gives 10^-0.3, about 0.5, and 0
    // gives 1.0.
    return static_cast<float>(std::pow(10.0, static_cast<double>(lVolume) / 2000.0));
}
} // namespace

IDirectSoundBuffer::IDirectSoundBuffer(CALDevice* pDevice, DWORD dwFlags)
    : m_pDevice(pDevice), m_dwFlags(dwFlags), m_3DBuffer(this), m_Listener(this)
{
    // Each buffer keeps the device open on its own; the destructor's Drop balances this.
    m_pDevice->Hold();
    // The primary has no source; its default of 16-bit stereo at 22050 Hz is 4 bytes a frame and
    // 88200 bytes a second.
    if (IsPrimary())
    {
        // What the device mixes by default until the game sets its own.
        m_Format = {WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
    }
}

IDirectSoundBuffer::~IDirectSoundBuffer()
{
    // The context is made current so the names are deleted in the context that made them; a source
    // or buffer that was never made is still 0 and is skipped.
    m_pDevice->MakeCurrent();
    if (m_u32Source != 0)
    {
        alDeleteSources(1, &m_u32Source);
    }
    if (m_u32ALBuffer != 0)
    {
        alDeleteBuffers(1, &m_u32ALBuffer);
    }
    // Clearing the device's pointer lets the next CreatePrimaryBuffer make a new primary.
    if (m_pDevice->m_pPrimary == this)
    {
        m_pDevice->m_pPrimary = nullptr;
    }
    m_pDevice->Remove3DBuffer(this);
    m_pDevice->Drop();
}

HRESULT IDirectSoundBuffer::InitSecondary(const WAVEFORMATEX& format, DWORD dwBufferBytes)
{
    m_Format = format;
    // The playing frequency starts at the format's own rate, so GetFrequency gives that rate
    // before any SetFrequency.
    m_dwFrequency = format.nSamplesPerSec;
    // Silence until written: 8-bit samples are unsigned around 128.
    m_Data.assign(dwBufferBytes, format.wBitsPerSample == 8 ? 0x80 : 0x00);

    m_pDevice->MakeCurrent();
    // Clears any earlier error, so the checks below see only the calls made here.
    alGetError();
    ALuint uSource = 0;
    alGenSources(1, &uSource);
    if (alGetError() != AL_NO_ERROR)
    {
        // The caller releases the half-made buffer; the destructor deletes the source if one was
        // made.
        return DSERR_OUTOFMEMORY;
    }
    m_u32Source = uSource;
    ALuint uBuffer = 0;
    alGenBuffers(1, &uBuffer);
    if (alGetError() != AL_NO_ERROR)
    {
        return DSERR_OUTOFMEMORY;
    }
    m_u32ALBuffer = uBuffer;

    if (Has(DSBCAPS_CTRL3D))
    {
        // Listed on the device before its 3D settings are applied; the destructor removes it.
        m_pDevice->Add3DBuffer(this);
        // Full volume up to DS3D_DEFAULTMINDISTANCE, 1 metre, then falling with the device's
        // rolloff factor.
        alSourcef(uSource, AL_REFERENCE_DISTANCE, DS3D_DEFAULTMINDISTANCE);
        alSourcef(uSource, AL_MAX_DISTANCE, DS3D_DEFAULTMAXDISTANCE);
        m_3DBuffer.ApplyAll(m_pDevice->GetRolloffFactor());
    }
    else
    {
        // A 2D sound plays at the listener, turned only by its pan.
        alSourcei(uSource, AL_SOURCE_RELATIVE, AL_TRUE);
        // A rolloff of 0 keeps a 2D sound from fading wherever its pan direction places it.
        alSourcef(uSource, AL_ROLLOFF_FACTOR, 0.0f);
        ApplyPan();
    }
    UploadSamples();
    // Any OpenAL error from the setup or the upload counts as out of memory.
    return alGetError() == AL_NO_ERROR ? DS_OK : DSERR_OUTOFMEMORY;
}

HRESULT IDirectSoundBuffer::QueryInterface(REFIID riid, LPVOID* ppvObject)
{
    if (!ppvObject)
    {
        return DSERR_INVALIDPARAM;
    }
    *ppvObject = nullptr;
    // The 3D buffer is handed out only by a 3D secondary and the listener only by a 3D primary;
    // each successful answer adds a reference to this buffer, which the interfaces share.
    if (IsEqualGUID(riid, IID_IDirectSoundBuffer8))
    {
        *ppvObject = this;
    }
    else if (IsEqualGUID(riid, IID_IDirectSound3DBuffer8) && !IsPrimary() && Has(DSBCAPS_CTRL3D))
    {
        *ppvObject = &m_3DBuffer;
    }
    else if (IsEqualGUID(riid, IID_IDirectSound3DListener) && IsPrimary() && Has(DSBCAPS_CTRL3D))
    {
        *ppvObject = &m_Listener;
    }
    else
    {
        return E_NOINTERFACE;
    }
    AddRef();
    return DS_OK;
}

ULONG IDirectSoundBuffer::AddRef()
{
    return ++m_u32Refs;
}

ULONG IDirectSoundBuffer::Release()
{
    const ULONG u32Refs = --m_u32Refs;
    if (u32Refs == 0)
    {
        delete this;
    }
    return u32Refs;
}

bool IDirectSoundBuffer::IsPlayingNow() const
{
    ALint iState = AL_INITIAL;
    alGetSourcei(m_u32Source, AL_SOURCE_STATE, &iState);
    return iState == AL_PLAYING;
}

u32 IDirectSoundBuffer::GetPlayPosition() const
{
    ALint iFrame = 0;
    alGetSourcei(m_u32Source, AL_SAMPLE_OFFSET, &iFrame);
    // OpenAL gives frames, and nBlockAlign turns them into bytes: frame 1000 of 16-bit mono (2
    // bytes a frame) is byte 2000.
    return static_cast<u32>(iFrame) * m_Format.nBlockAlign;
}

HRESULT IDirectSoundBuffer::GetStatus(DWORD* pdwStatus)
{
    if (!pdwStatus)
    {
        return DSERR_INVALIDPARAM;
    }
    *pdwStatus = 0;
    // The primary never plays a source of its own, so it reports no status bits.
    if (IsPrimary())
    {
        return DS_OK;
    }
    m_pDevice->MakeCurrent();
    // A source that ran to its end reads as stopped, so a one-shot sound loses its playing bit
    // when it finishes.
    if (IsPlayingNow())
    {
        *pdwStatus = DSBSTATUS_PLAYING | (m_bLooping ? DSBSTATUS_LOOPING : 0);
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Play(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags)
{
    if (IsPrimary() || dwReserved1 != 0)
    {
        return DSERR_INVALIDCALL;
    }
    m_pDevice->MakeCurrent();
    // The looping flag is set even on a playing source, so Play can switch a playing sound between
    // looping and one-shot without restarting it.
    m_bLooping = (dwFlags & DSBPLAY_LOOPING) != 0;
    alSourcei(m_u32Source, AL_LOOPING, m_bLooping ? AL_TRUE : AL_FALSE);
    if (IsPlayingNow())
    {
        return DS_OK;
    }
    // An offset given to a source that does not play is where its next play
    // starts.
    alSourcei(m_u32Source, AL_SAMPLE_OFFSET, static_cast<ALint>(m_u32StoppedPosition / m_Format.nBlockAlign));
    // For example, a Stop at byte 3000 of 16-bit stereo (4 bytes a frame) saves 3000, and this
    // Play resumes at frame 750.
    alSourcePlay(m_u32Source);
    // From here the source knows the position; when it ends by itself, it is
    // back at the start.
    m_u32StoppedPosition = 0;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Stop()
{
    if (IsPrimary())
    {
        return DS_OK;
    }
    m_pDevice->MakeCurrent();
    // A source that already finished keeps the saved position of 0 that Play left.
    if (IsPlayingNow())
    {
        // The position is read before the stop, so a later Play or GetCurrentPosition resumes from
        // it.
        m_u32StoppedPosition = GetPlayPosition();
        alSourceStop(m_u32Source);
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetCurrentPosition(DWORD* pdwCurrentPlayCursor, DWORD* pdwCurrentWriteCursor)
{
    if (IsPrimary())
    {
        return DSERR_INVALIDCALL;
    }
    m_pDevice->MakeCurrent();
    // While stopped, the cursor is the saved position, which is 0 after a sound has run to its
    // end.
    const u32 u32Position = IsPlayingNow() ? GetPlayPosition() : m_u32StoppedPosition;
    if (pdwCurrentPlayCursor)
    {
        *pdwCurrentPlayCursor = u32Position;
    }
    // A static buffer is written whole before it plays: the write cursor is
    // never ahead of the play cursor.
    if (pdwCurrentWriteCursor)
    {
        *pdwCurrentWriteCursor = u32Position;
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetCurrentPosition(DWORD dwNewPosition)
{
    if (IsPrimary())
    {
        return DSERR_INVALIDCALL;
    }
    // Positions run from 0 to one less than the buffer's size in bytes.
    if (dwNewPosition >= m_Data.size())
    {
        return DSERR_INVALIDPARAM;
    }
    // Rounded down to a whole frame: byte 1003 of 16-bit stereo becomes frame 250, that is byte
    // 1000.
    const u32 u32Frame = dwNewPosition / m_Format.nBlockAlign;
    m_pDevice->MakeCurrent();
    if (IsPlayingNow())
    {
        // A playing source jumps at once; a stopped one keeps the position until Play hands it
        // over.
        alSourcei(m_u32Source, AL_SAMPLE_OFFSET, static_cast<ALint>(u32Frame));
    }
    else
    {
        m_u32StoppedPosition = u32Frame * m_Format.nBlockAlign;
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetVolume(LONG lVolume)
{
    if (!Has(DSBCAPS_CTRLVOLUME))
    {
        return DSERR_CONTROLUNAVAIL;
    }
    if (lVolume < DSBVOLUME_MIN || lVolume > DSBVOLUME_MAX)
    {
        return DSERR_INVALIDPARAM;
    }
    m_s32Volume = lVolume;
    // The primary only records the volume, since it has no source to turn down.
    if (!IsPrimary())
    {
        m_pDevice->MakeCurrent();
        alSourcef(m_u32Source, AL_GAIN, GainOfVolume(lVolume));
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetVolume(LONG* plVolume)
{
    if (!plVolume)
    {
        return DSERR_INVALIDPARAM;
    }
    if (!Has(DSBCAPS_CTRLVOLUME))
    {
        return DSERR_CONTROLUNAVAIL;
    }
    *plVolume = m_s32Volume;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetFrequency(DWORD dwFrequency)
{
    if (IsPrimary() || !Has(DSBCAPS_CTRLFREQUENCY))
    {
        return DSERR_CONTROLUNAVAIL;
    }
    if (dwFrequency == DSBFREQUENCY_ORIGINAL)
    {
        // The original rate is resolved before the range check, so a format rate outside 100 to
        // 200000 Hz is refused as well.
        dwFrequency = m_Format.nSamplesPerSec;
    }
    if (dwFrequency < DSBFREQUENCY_MIN || dwFrequency > DSBFREQUENCY_MAX)
    {
        return DSERR_INVALIDPARAM;
    }
    m_dwFrequency = dwFrequency;
    m_pDevice->MakeCurrent();
    // The pitch is the ratio to the data's own rate: 44100 Hz on 22050 Hz data gives 2.0, twice as
    // fast and an octave up.
    alSourcef(m_u32Source, AL_PITCH,
              static_cast<float>(static_cast<double>(dwFrequency) / static_cast<double>(m_Format.nSamplesPerSec)));
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetFrequency(DWORD* pdwFrequency)
{
    if (!pdwFrequency)
    {
        return DSERR_INVALIDPARAM;
    }
    if (IsPrimary() || !Has(DSBCAPS_CTRLFREQUENCY))
    {
        return DSERR_CONTROLUNAVAIL;
    }
    *pdwFrequency = m_dwFrequency;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetPan(LONG lPan)
{
    if (IsPrimary() || !Has(DSBCAPS_CTRLPAN))
    {
        return DSERR_CONTROLUNAVAIL;
    }
    if (lPan < DSBPAN_LEFT || lPan > DSBPAN_RIGHT)
    {
        return DSERR_INVALIDPARAM;
    }
    m_s32Pan = lPan;
    m_pDevice->MakeCurrent();
    ApplyPan();
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetPan(LONG* plPan)
{
    if (!plPan)
    {
        return DSERR_INVALIDPARAM;
    }
    if (IsPrimary() || !Has(DSBCAPS_CTRLPAN))
    {
        return DSERR_CONTROLUNAVAIL;
    }
    *plPan = m_s32Pan;
    return DS_OK;
}

void IDirectSoundBuffer::ApplyPan()
{
    // The pan turns the sound around the listener's head, from hard left
    // through straight ahead to hard right.
    const double dAngle = static_cast<double>(m_s32Pan) / DSBPAN_RIGHT * (M_PI / 2.0);
    // Pan -5000 gives -45 degrees and the direction (-0.707, 0, 0.707). The source is
    // listener-relative with no rolloff, and only buffers without 3D take a pan, so the pan
    // changes the direction and never the loudness.
    const D3DVECTOR vDirection = {static_cast<float>(std::sin(dAngle)), 0.0f, static_cast<float>(std::cos(dAngle))};
    SetALSourceVector(m_u32Source, AL_POSITION, vDirection);
}

HRESULT IDirectSoundBuffer::SetFormat(LPCWAVEFORMATEX pcfxFormat)
{
    if (!IsPrimary())
    {
        return DSERR_INVALIDCALL;
    }
    // The level that SetCooperativeLevel stores on the device is shared by every buffer on it.
    if (m_pDevice->m_dwCooperativeLevel != DSSCL_PRIORITY)
    {
        return DSERR_PRIOLEVELNEEDED;
    }
    if (!pcfxFormat)
    {
        return DSERR_INVALIDPARAM;
    }
    const HRESULT hr = CheckPcmFormat(*pcfxFormat);
    if (FAILED(hr))
    {
        return hr;
    }
    m_Format = *pcfxFormat;
    // Only the 18-byte record is kept and never any extra bytes, so cbSize is set to 0.
    m_Format.cbSize = 0;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetFormat(LPWAVEFORMATEX pwfxFormat, DWORD dwSizeAllocated, DWORD* pdwSizeWritten)
{
    if (!pwfxFormat && !pdwSizeWritten)
    {
        // Either pointer alone is accepted, so a caller can ask for the size only, the format
        // only, or both.
        return DSERR_INVALIDPARAM;
    }
    if (pwfxFormat)
    {
        // dwSizeAllocated is in bytes, and the 18 bytes of the record are the least it may be.
        if (dwSizeAllocated < sizeof(WAVEFORMATEX))
        {
            return DSERR_INVALIDPARAM;
        }
        *pwfxFormat = m_Format;
    }
    if (pdwSizeWritten)
    {
        *pdwSizeWritten = sizeof(WAVEFORMATEX);
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Lock(DWORD dwOffset, DWORD dwBytes, LPVOID* ppvAudioPtr1, DWORD* pdwAudioBytes1,
                                 LPVOID* ppvAudioPtr2, DWORD* pdwAudioBytes2, DWORD dwFlags)
{
    if (IsPrimary())
    {
        return DSERR_INVALIDCALL;
    }
    if (!ppvAudioPtr1 || !pdwAudioBytes1)
    {
        return DSERR_INVALIDPARAM;
    }
    const u32 u32Size = static_cast<u32>(m_Data.size());
    if (dwFlags & DSBLOCK_FROMWRITECURSOR)
    {
        // The write cursor equals the play cursor here, so this locks from where the sound plays.
        GetCurrentPosition(nullptr, &dwOffset);
    }
    // Tested after the write cursor, so DSBLOCK_ENTIREBUFFER wins over DSBLOCK_FROMWRITECURSOR.
    if (dwFlags & DSBLOCK_ENTIREBUFFER)
    {
        dwOffset = 0;
        dwBytes = u32Size;
    }
    // A lock can wrap, but it never covers more than the whole buffer.
    if (dwOffset >= u32Size || dwBytes == 0 || dwBytes > u32Size)
    {
        return DSERR_INVALIDPARAM;
    }
    // A range past the end goes on at the start, as the second part.
    const u32 u32First = std::min(dwBytes, u32Size - dwOffset);
    *ppvAudioPtr1 = m_Data.data() + dwOffset;
    *pdwAudioBytes1 = u32First;
    // In a 1000-byte buffer, offset 800 and 400 bytes give 200 bytes at 800 and 200 more at the
    // start.
    if (ppvAudioPtr2)
    {
        *ppvAudioPtr2 = dwBytes > u32First ? m_Data.data() : nullptr;
    }
    // Without a second pointer the second size is 0, even when the range wraps, and only the first
    // part is handed out.
    if (pdwAudioBytes2)
    {
        *pdwAudioBytes2 = ppvAudioPtr2 ? dwBytes - u32First : 0;
    }
    // The flag makes an Unlock without a Lock fail; a second Lock before Unlock is still accepted.
    m_bLocked = true;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Unlock(LPVOID pvAudioPtr1, DWORD dwAudioBytes1, LPVOID pvAudioPtr2, DWORD dwAudioBytes2)
{
    if (IsPrimary() || !m_bLocked)
    {
        return DSERR_INVALIDCALL;
    }
    const u8* pFirst = static_cast<const u8*>(pvAudioPtr1);
    const u8* pBegin = m_Data.data();
    const u8* pEnd = pBegin + m_Data.size();
    // Both pointers must lie in the data, the second only at its start; the sizes are only
    // checked, since the whole copy is uploaded.
    if (!pFirst || pFirst < pBegin || pFirst >= pEnd || dwAudioBytes1 > static_cast<size_t>(pEnd - pFirst) ||
        (pvAudioPtr2 && pvAudioPtr2 != pBegin) || dwAudioBytes2 > m_Data.size())
    {
        return DSERR_INVALIDPARAM;
    }
    m_bLocked = false;
    m_pDevice->MakeCurrent();
    UploadSamples();
    return DS_OK;
}

void IDirectSoundBuffer::UploadSamples()
{
    // OpenAL takes whole frames only; a last partial frame is never heard.
    const u32 u32Bytes = static_cast<u32>(m_Data.size()) / m_Format.nBlockAlign * m_Format.nBlockAlign;
    const bool bPlaying = IsPlayingNow();
    // The frame is read before the stop below.
    const ALint iFrame = bPlaying ? static_cast<ALint>(GetPlayPosition() / m_Format.nBlockAlign) : 0;
    // A buffer's data can only change while no source holds it.
    alSourceStop(m_u32Source);
    alSourcei(m_u32Source, AL_BUFFER, 0);
    alBufferData(m_u32ALBuffer, ALFormat(m_Format), m_Data.data(), static_cast<ALsizei>(u32Bytes),
                 static_cast<ALsizei>(m_Format.nSamplesPerSec));
    alSourcei(m_u32Source, AL_BUFFER, static_cast<ALint>(m_u32ALBuffer));
    // Playback resumes at the same frame, so a write into a playing buffer is heard without a
    // jump; a stopped source stays stopped, and its looping flag stays on the source.
    if (bPlaying)
    {
        alSourcei(m_u32Source, AL_SAMPLE_OFFSET, iFrame);
        alSourcePlay(m_u32Source);
    }
}

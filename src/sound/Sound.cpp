/*
 * Holds a sound asset's voices. The block read from the data buffer names a sound file and a count
 * of voices. InitSound loads the file's samples, copies its format, and makes that many
 * CSoundBuffer voices when the sound system is ready, then frees the samples. GetNextBuffer hands
 * out the voices in turn, round-robin, and ReleaseSound deletes them and releases the file.
 */
#include "sound/Sound.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "sound/SoundBuffer.h"
#include "sound/SoundFile.h"
#include "sound/SoundSystem.h"

// Qualified, so this class's Clear runs and not an override's.
CSound::CSound()
{
    CSound::Clear();
}

// NumBuffers starts at 0, so a block that never sets it fails VerifyParsedData.
bool CSound::Clear()
{
    m_Buffers.clear();
    m_Format = WAVEFORMATEX();
    m_pSoundFile = nullptr;
    m_bLooping = 0;
    m_bFreqControl = 0;
    m_u8NumBuffers = 0;
    m_f32DefaultVolume = 1.0f;
    return CStdInterface::Clear();
}

// Each known keyword reads its own value; any other token goes to CAsset.
bool CSound::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("SoundFile"))
    {
        FindAsset<CSoundFile>(g_AssetRegistry, buffer.GetString(), m_pSoundFile, true);
        return true;
    }
    if (buffer.IsToken("NumBuffers"))
    {
        m_u8NumBuffers = buffer.GetU8();
        return true;
    }
    if (buffer.IsToken("Looping"))
    {
        m_bLooping = buffer.ReadBool() ? 1 : 0;
        return true;
    }
    if (buffer.IsToken("FreqControl"))
    {
        m_bFreqControl = buffer.ReadBool() ? 1 : 0;
        return true;
    }
    if (buffer.IsToken("DefaultVolume"))
    {
        m_f32DefaultVolume = buffer.GetFloat();
        return true;
    }
    return CAsset::ParseKeywords(buffer);
}

bool CSound::VerifyParsedData()
{
    return CAsset::VerifyParsedData() && m_pSoundFile && m_u8NumBuffers != 0;
}

// Init happens only once; a second call returns false without touching the loaded voices.
bool CSound::InitSound(CDataBuffer& buffer, const char* typeKeyword)
{
    if (m_bInit)
    {
        return false;
    }
    CSound::Clear();
    // When ReadBlock fails, LoadWave is never called on a possibly null sound file.
    if (!ReadBlock(buffer, typeKeyword) || !m_pSoundFile->LoadWave())
    {
        return false;
    }
    m_Format = m_pSoundFile->m_Format;
    // Without a sound device there is nothing to make voices on: the sound
    // is ready without any, and the game runs silently.
    if (g_Sound.m_bReady && !MakeBuffers())
    {
        return false;
    }
    // Every voice holds its own copy of the samples; the next sound on the
    // same file loads it anew.
    m_pSoundFile->FreeWave();
    m_bInit = true;
    m_bReady = true;
    return true;
}

// Makes m_u8NumBuffers voices, for example 4 for "NumBuffers 4", in order.
bool CSound::MakeBuffers()
{
    for (u32 i = 0; i < m_u8NumBuffers; ++i)
    {
        CSoundBuffer* pBuffer = MakeBuffer();
        // The failed voice is deleted without Release, since it never got as far as the list.
        if (!pBuffer->Init())
        {
            delete pBuffer;
            m_pSoundFile->FreeWave();
            // The sound is not initialised yet, so Release would keep the
            // voices made so far: they go here.
            DeleteBuffers();
            return false;
        }
        m_Buffers.push_back(pBuffer);
    }
    return true;
}

// Release is called on the shared sound file.
bool CSound::ReleaseSound()
{
    if (!m_bInit)
    {
        return false;
    }
    DeleteBuffers();
    m_pSoundFile->Release();
    m_bInit = false;
    m_bReady = false;
    return true;
}

void CSound::DeleteBuffers()
{
    for (CSoundBuffer* pBuffer : m_Buffers)
    {
        pBuffer->Release();
        delete pBuffer;
    }
    m_Buffers.clear();
}

// Null when not ready or when no voices were made. A playing voice is cut off to be reused: with
// voices A, B, C, A is returned and the list becomes B, C, A.
CSoundBuffer* CSound::GetNextBuffer()
{
    if (!m_bReady || m_Buffers.empty())
    {
        return nullptr;
    }
    CSoundBuffer* pBuffer = m_Buffers.front();
    if (pBuffer->m_bReady && pBuffer->IsPlaying())
    {
        pBuffer->Stop();
    }
    // Moving the node allocates nothing.
    m_Buffers.splice(m_Buffers.end(), m_Buffers, m_Buffers.begin());
    return pBuffer;
}

bool CSound::SetVolumeAll(float f32Volume)
{
    if (!m_bReady)
    {
        return false;
    }
    for (CSoundBuffer* pBuffer : m_Buffers)
    {
        pBuffer->SetVolume(f32Volume);
    }
    return true;
}

bool CSound::StopAll()
{
    if (!m_bReady)
    {
        return false;
    }
    for (CSoundBuffer* pBuffer : m_Buffers)
    {
        pBuffer->Stop();
    }
    return true;
}

// Resets each voice to its own stored m_f32Volume, not to m_f32DefaultVolume.
bool CSound::ApplyDefaultVolumeAll()
{
    if (!m_bReady)
    {
        return false;
    }
    for (CSoundBuffer* pBuffer : m_Buffers)
    {
        pBuffer->SetVolume(pBuffer->m_f32Volume);
    }
    return true;
}

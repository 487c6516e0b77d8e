/*
 * Reads a SoundFile block for its file name. On LoadWave it fetches that file from the sounds
 * archive, finds its RIFF chunks, decodes the format and keeps pointers into the file bytes.
 * m_pSampleData points inside m_pFileBytes, so FreeWave drops both together. Init marks the file
 * ready once the block is read, and FreeWave clears that mark.
 */
#include "sound/SoundFile.h"

#include "core/DataBuffer.h"
#include "core/PackedFile.h"
#include "sound/RiffWave.h"

namespace
{
// A format chunk of at least this size carries cbSize at offset 16; the plain 16-byte form has
// none.
constexpr u32 FORMAT_WITH_EXTRA_SIZE = 18;

// The fields of a format chunk, which is little-endian whatever the machine.
WAVEFORMATEX ReadFormat(const RiffWaveChunks& chunks)
{
    const u8* p = chunks.m_pFormat;
    WAVEFORMATEX format;
    format.wFormatTag = ReadLittleEndian16(p);
    format.nChannels = ReadLittleEndian16(p + 2);
    format.nSamplesPerSec = ReadLittleEndian32(p + 4);
    format.nAvgBytesPerSec = ReadLittleEndian32(p + 8);
    format.nBlockAlign = ReadLittleEndian16(p + 12);
    format.wBitsPerSample = ReadLittleEndian16(p + 14);
    format.cbSize = chunks.m_u32FormatSize >= FORMAT_WITH_EXTRA_SIZE ? ReadLittleEndian16(p + 16) : 0;
    return format;
}
} // namespace

CSoundFile::CSoundFile()
{
    CSoundFile::Clear();
}

CSoundFile::~CSoundFile()
{
    FreeWave();
}

bool CSoundFile::Clear()
{
    m_FileName.clear();
    // Only forgets the pointers, which the constructor needs for its uninitialised members;
    // Release is what frees the bytes.
    m_Format = WAVEFORMATEX();
    m_pFileBytes = nullptr;
    m_pSampleData = nullptr;
    m_u32SampleDataSize = 0;
    return CStdInterface::Clear();
}

bool CSoundFile::Release()
{
    FreeWave();
    return CStdInterface::Clear();
}

void CSoundFile::FreeWave()
{
    // The archive allocated the bytes as chars.
    delete[] reinterpret_cast<char*>(m_pFileBytes);
    // The sample pointer pointed into the freed bytes. Dropping m_bReady makes IsWaveLoaded false,
    // so a failed LoadWave also leaves the file unready.
    m_pFileBytes = nullptr;
    m_pSampleData = nullptr;
    m_bReady = false;
}

bool CSoundFile::Init(CDataBuffer& buffer)
{
    if (m_bInit)
    {
        return false;
    }
    Clear();
    if (!ReadBlock(buffer, "SoundFile"))
    {
        return false;
    }
    m_bInit = true;
    // Ready here means only that the block was read; IsWaveLoaded also needs a successful
    // LoadWave.
    m_bReady = true;
    return true;
}

bool CSoundFile::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("Filename"))
    {
        m_FileName = buffer.GetString();
        return true;
    }
    return CAsset::ParseKeywords(buffer);
}

bool CSoundFile::VerifyParsedData()
{
    return CAsset::VerifyParsedData() && !m_FileName.empty();
}

bool CSoundFile::LoadWave()
{
    if (!m_bInit)
    {
        return false;
    }
    FreeWave();
    // The size comes with the bytes: a loose file asked for twice may have
    // changed in between.
    u32 u32Size = 0;
    u8* pBytes = reinterpret_cast<u8*>(g_SoundsPack.GetFile(m_FileName, &u32Size));
    RiffWaveChunks chunks;
    // A zero size means nothing usable came back; on any failure the bytes are freed here, since
    // nothing else holds them.
    if (u32Size == 0 || !FindRiffWaveChunks(pBytes, u32Size, chunks))
    {
        delete[] reinterpret_cast<char*>(pBytes);
        return false;
    }
    m_Format = ReadFormat(chunks);
    m_pFileBytes = pBytes;
    // Points into pBytes, so it is valid only until FreeWave.
    m_pSampleData = const_cast<u8*>(chunks.m_pData);
    m_u32SampleDataSize = chunks.m_u32DataSize;
    m_bReady = true;
    return true;
}

#pragma once
// A wave file of the sound archive, named by a script block:
//
//     SoundFile <name> { asset_type game  Filename "jump.wav" }
//
// Reading the block does not load the wave. The sounds built on the file load
// it while they make their voices and free it again, since every voice keeps
// its own copy of the samples.

#include "core/Asset.h"
#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/dsound8/DSoundTypes.h"

#include <string>

class CSoundFile : public CAsset, public CStdInterface
{
public:
    CSoundFile();
    CSoundFile(const CSoundFile&) = delete;
    CSoundFile& operator=(const CSoundFile&) = delete;
    ~CSoundFile() override;

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    bool VerifyParsedData() override;

    // Clear forgets the bytes without freeing them; Release frees them.
    bool Clear() override;
    bool Release() override;

    // Reads the wave from "Sounds.zip" (a name missing there ends the
    // program). False when the block was not read or the bytes are no
    // readable RIFF WAVE file.
    bool LoadWave();
    // Frees the file bytes and the sample pointer; the block stays read.
    void FreeWave();
    bool IsWaveLoaded() const { return m_bReady && m_pSampleData; }

    const u8* GetSampleData() const { return m_pSampleData; }
    u32 GetSampleDataSize() const { return m_u32SampleDataSize; }

    std::string m_FileName;
    WAVEFORMATEX m_Format;
    u8* m_pFileBytes;
    u8* m_pSampleData;
    u32 m_u32SampleDataSize;
};

#pragma once
// A playable sound built on a sound file: a fixed number of voices, handed
// out in turn, so that the sound can overlap itself up to that many times.
// The block, for the 3D kind:
//
//     Sound3D <name> { asset_type game  SoundFile <sound file>  NumBuffers 3
//                      Looping False  FreqControl False  DefaultVolume 0.8 }

#include "core/Asset.h"
#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/dsound8/DSoundTypes.h"

#include <list>

class CSoundBuffer;
class CSoundFile;

class CSound : public CStdInterface, public CAsset
{
public:
    CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;
    ~CSound() override = default;

    // Empties the voice list without deleting the voices.
    bool Clear() override;
    bool Release() override = 0;
    bool Init(CDataBuffer& buffer) override = 0;
    bool ParseKeywords(CDataBuffer& buffer) override;
    bool VerifyParsedData() override;

    // The next voice in turn, moved to the back of the list; a voice that
    // still plays is stopped and rewound first. Null when the sound is not
    // ready or has no voices (as without a sound device).
    CSoundBuffer* GetNextBuffer();

    // Each is false when the sound is not ready.
    bool SetVolumeAll(float f32Volume);
    bool StopAll();
    // Gives each voice its own stored volume again.
    bool ApplyDefaultVolumeAll();

    // Front: the next voice to hand out.
    std::list<CSoundBuffer*> m_Buffers;
    WAVEFORMATEX m_Format;
    CSoundFile* m_pSoundFile;
    u8 m_bLooping;
    u8 m_bFreqControl;
    u8 m_u8NumBuffers;
    float m_f32DefaultVolume;

protected:
    // Init and Release of both kinds, which differ in the block keyword and
    // the kind of voice only.
    bool InitSound(CDataBuffer& buffer, const char* typeKeyword);
    bool ReleaseSound();
    virtual CSoundBuffer* MakeBuffer() = 0;

private:
    bool MakeBuffers();
    void DeleteBuffers();
};

#pragma once
// A voice: one DirectSound secondary buffer holding a whole sound, which it
// plays, stops and rewinds at its own volume. The sound asset that owns it
// (its parent) gives the samples, the format, looping and frequency control
// and the starting volume, and hands its voices out in turn.

#include "core/StdInterface.h"
#include "platform/dsound8/DSound.h"

class CSound;

class CSoundBuffer : public CStdInterface
{
public:
    explicit CSoundBuffer(CSound* pParent);
    CSoundBuffer(const CSoundBuffer&) = delete;
    CSoundBuffer& operator=(const CSoundBuffer&) = delete;
    virtual ~CSoundBuffer() = default;

    // Forgets the buffer (the parent stays) and sets the volume to 1.0.
    bool Clear() override;
    // Stops and lets go of the buffer of an initialised voice.
    bool Release() override;
    // Creates the buffer and fills it with the parent's samples.
    virtual bool InitDirectSoundBuffer() = 0;
    // Clears the voice, then creates its buffer and what its kind adds to it,
    // and sets the parent's default volume; false when already initialised
    // or when a step fails.
    virtual bool Init();

    // Each is false and does nothing unless the voice is ready.
    bool Play();
    // Stops a playing voice and rewinds it; a voice that is not playing keeps
    // its position.
    bool Stop();
    bool IsPlaying();
    // Keeps the volume as given; plays it limited to 0..1 and scaled by the
    // master volume.
    bool SetVolume(float f32Volume);
    // The parent's sample rate times the ratio, within 100..200000 Hz.
    bool SetFrequency(float f32Ratio);
    bool RenderWavToBuffer();

    IDirectSoundBuffer* m_pDSB = nullptr;
    CSound* m_pParent;
    float m_f32Volume = 1.0f;

protected:
    // Creates a static buffer of the parent's format and sample-data size with
    // volume control, global focus (it keeps playing when the window loses
    // the focus), frequency control when the parent asks for it and the given
    // controls, then fills it. False unless the parent's sound file has its
    // wave loaded and the sound system is ready; a failed creation is logged
    // under the caller's name.
    bool CreateBuffer(DWORD dwControls, const GUID& guid3DAlgorithm, const char* pszCaller);
    // What a kind of voice takes from its new buffer beyond the buffer itself;
    // false, with the failure logged, fails the voice.
    virtual bool InitControls() { return true; }
    // Lets go of the buffer (and what a kind of voice holds of it) whether or
    // not the voice became ready.
    virtual void ReleaseBuffer();
};

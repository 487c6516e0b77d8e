#pragma once
// The voice of a 2D sound: no 3D controls, a pan instead.

#include "sound/SoundBuffer.h"

class CSoundBuffer2D : public CSoundBuffer
{
public:
    explicit CSoundBuffer2D(CSound* pParent);
    ~CSoundBuffer2D() override;

    // False unless the parent's sound file has its wave loaded and the sound
    // system is ready.
    bool InitDirectSoundBuffer() override;

    // -1 (left) .. 1 (right).
    bool SetPanning(float f32Pan);
};

#pragma once
// A sound whose voices pan instead of playing in 3D ("Sound2D" blocks). No
// script of the game defines one.

#include "sound/Sound.h"

class CSound2D : public CSound
{
public:
    CSound2D() = default;
    ~CSound2D() override;

    bool Init(CDataBuffer& buffer) override;
    // Deletes the voices and releases the sound file.
    bool Release() override;

protected:
    CSoundBuffer* MakeBuffer() override;
};

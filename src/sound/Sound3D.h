#pragma once
// A sound whose voices play in 3D ("Sound3D" blocks of "Scripts/Sound3Ds.qs").

#include "sound/Sound.h"

class CSound3D : public CSound
{
public:
    CSound3D() = default;
    ~CSound3D() override;

    bool Init(CDataBuffer& buffer) override;
    // Deletes the voices and releases the sound file.
    bool Release() override;

protected:
    CSoundBuffer* MakeBuffer() override;
};

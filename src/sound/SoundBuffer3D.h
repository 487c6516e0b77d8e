#pragma once
// The voice of a 3D sound: its buffer has 3D controls in head-relative mode,
// so a voice that nobody places sounds at the listener, and a position is
// taken relative to the listener's head.

#include "platform/d3dx9/D3DX9Math.h"
#include "sound/SoundBuffer.h"

class CSoundBuffer3D : public CSoundBuffer
{
public:
    explicit CSoundBuffer3D(CSound* pParent);
    ~CSoundBuffer3D() override;

    bool Clear() override;
    // False unless the parent's sound file has its wave loaded and the sound
    // system is ready.
    bool InitDirectSoundBuffer() override;

    bool SetPosition(const D3DXVECTOR3* pPos);
    bool SetVelocity(const D3DXVECTOR3* pVel);

    IDirectSound3DBuffer8* m_pDS3DB8 = nullptr;

protected:
    // The buffer's 3D interface, set to head-relative mode at once.
    bool InitControls() override;
    // The 3D interface goes with the buffer.
    void ReleaseBuffer() override;
};

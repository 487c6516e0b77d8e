#pragma once
// Playing a sound in a frame, as a level object does: the listener moves on
// with the player, and the sound's next voice is played at the player. The
// sound system runs on the loopback output, which mixes one frame's worth of
// samples (at 60 frames a second) per frame, so that voices end and come
// round again as in a game.

#include "platform/dsound8/DSoundOutput.h"
#include "sound/Sound3D.h"
#include "sound/SoundBuffer3D.h"
#include "sound/SoundSystem.h"

#include <vector>

class CSoundFrames
{
public:
    static constexpr u32 SAMPLES_PER_FRAME = 22050 / 60;

    explicit CSoundFrames(CSound3D* pSound) : m_pSound(pSound), m_Mix(2 * SAMPLES_PER_FRAME) {}

    void Frame()
    {
        m_vPlayer.x += 0.5f;
        g_Sound.SetListenerPosition(&m_vPlayer);
        CSoundBuffer3D* pVoice = static_cast<CSoundBuffer3D*>(m_pSound->GetNextBuffer());
        pVoice->Play();
        // The game's 3D voices are head-relative: at the player is at 0.
        const D3DXVECTOR3 vAtPlayer(0.0f, 0.0f, 0.0f);
        pVoice->SetPosition(&vAtPlayer);
        RenderDirectSoundLoopback(g_Sound.GetDS(), m_Mix.data(), SAMPLES_PER_FRAME);
    }

private:
    CSound3D* m_pSound;
    std::vector<float> m_Mix;
    D3DXVECTOR3 m_vPlayer = {0.0f, 0.0f, 0.0f};
};

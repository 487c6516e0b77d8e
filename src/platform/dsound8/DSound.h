#pragma once
// The DirectSound 8 subset the game uses, on OpenAL Soft: the sound object,
// its primary buffer with the 3D listener, and static secondary buffers with
// volume, frequency, pan and 3D controls.

#include "platform/dsound8/DSoundTypes.h"
#include "platform/dsound8/IDirectSound3DBuffer8.h"
#include "platform/dsound8/IDirectSound3DListener8.h"
#include "platform/dsound8/IDirectSound8.h"
#include "platform/dsound8/IDirectSoundBuffer8.h"

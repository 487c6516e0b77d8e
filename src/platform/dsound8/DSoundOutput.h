#pragma once
// Test seams of the sound layer: where new sound objects send their output,
// and mixing a loopback object's output into memory to check what played.

#include "platform/dsound8/DSoundTypes.h"

class IDirectSound8;

enum DirectSoundOutput
{
    // The system's default device (OpenAL Soft's null back end in the tests).
    DSOUND_OUTPUT_DEVICE,
    // A device that mixes only when RenderDirectSoundLoopback asks, so that a
    // test decides how much time passes.
    DSOUND_OUTPUT_LOOPBACK,
    // No device at all, as on a machine without sound.
    DSOUND_OUTPUT_NONE,
};

// Where the sound objects that DirectSoundCreate8 makes from now on play.
void SetDirectSoundOutput(DirectSoundOutput eOutput);

// The rate at which a loopback object mixes, frames per second.
constexpr DWORD DSOUND_LOOPBACK_RATE = 22050;

// Mixes the next dwFrameCount frames of a loopback object's output into
// pfFrames as interleaved stereo floats (left, right) of full scale 1.0;
// buffers play on by as many frames. DSERR_INVALIDCALL for an object on a
// device.
HRESULT RenderDirectSoundLoopback(IDirectSound8* pDS8, float* pfFrames, DWORD dwFrameCount);

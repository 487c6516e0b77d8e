/*
 * Keeps the output setting that later DirectSoundCreate8 calls read, and lets a test mix a
 * loopback sound object's output by hand.
 */
#include "platform/dsound8/DSoundOutput.h"

#include "platform/dsound8/IDirectSound8.h"
#include "platform/dsound8/private/ALDevice.h"

namespace
{
DirectSoundOutput s_eOutput = DSOUND_OUTPUT_DEVICE;
} // namespace

void SetDirectSoundOutput(DirectSoundOutput eOutput)
{
    s_eOutput = eOutput;
}

DirectSoundOutput GetDirectSoundOutput()
{
    return s_eOutput;
}

HRESULT RenderDirectSoundLoopback(IDirectSound8* pDS8, float* pfFrames, DWORD dwFrameCount)
{
    if (!pDS8 || (!pfFrames && dwFrameCount > 0))
    {
        return DSERR_INVALIDPARAM;
    }
    // An object opened on a real device mixes by itself, so it cannot also be driven from here.
    if (!pDS8->m_pDevice->IsLoopback())
    {
        return DSERR_INVALIDCALL;
    }
    pDS8->m_pDevice->Render(pfFrames, dwFrameCount);
    return DS_OK;
}

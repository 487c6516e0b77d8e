#pragma once
// The graph's volume, in hundredths of a decibel: the amplitude is scaled by
// 10^(volume / 2000), and -10000 is silence.

#include "platform/dshow/IUnknown.h"

class IBasicAudio : public IUnknown
{
public:
    // E_INVALIDARG outside -10000..0.
    virtual HRESULT put_Volume(LONG lVolume) = 0;
    virtual HRESULT get_Volume(LONG* plVolume) = 0;
};

#pragma once
// Running, pausing and stopping the graph. Run and Pause return once about a
// second of sound is ready (or the stream's end is decoded), so that playing
// starts without a gap. VFW_E_WRONG_STATE before RenderFile.

#include "platform/dshow/IUnknown.h"

class IMediaControl : public IUnknown
{
public:
    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    // Stops playing; the position stays where it was, so that Run goes on
    // from there unless the caller seeks.
    virtual HRESULT Stop() = 0;
};

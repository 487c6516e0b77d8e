#pragma once
// The graph's position, in units of 100 ns from the stream's start.

#include "platform/dshow/IUnknown.h"

class IMediaSeeking : public IUnknown
{
public:
    // Only absolute positioning of the current position is known; the stop
    // position must be left alone (AM_SEEKING_NoPositioning). A position past
    // the end ends the stream. E_INVALIDARG for a negative position or
    // other flags.
    virtual HRESULT SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags) = 0;
    // Where playing has got to: the sound heard so far.
    virtual HRESULT GetCurrentPosition(LONGLONG* pCurrent) = 0;
};

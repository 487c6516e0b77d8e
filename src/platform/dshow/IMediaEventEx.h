#pragma once
// The graph's events (EC_COMPLETE at the end of the stream, EC_USERABORT when
// it broke off), each also announced by a message posted to the notify window
// from the graph's own thread.

#include "platform/dshow/IUnknown.h"

class IMediaEventEx : public IUnknown
{
public:
    // The next event, waiting up to msTimeout milliseconds (INFINITE_WAIT:
    // as long as it takes); E_ABORT when none came.
    virtual HRESULT GetEvent(LONG* lEventCode, LONG_PTR* lParam1, LONG_PTR* lParam2, LONG msTimeout) = 0;
    virtual HRESULT FreeEventParams(LONG lEventCode, LONG_PTR lParam1, LONG_PTR lParam2) = 0;
    // Each new event posts lMsg (wParam 0, lParam lInstanceData) to the
    // window; a null window posts nothing more.
    virtual HRESULT SetNotifyWindow(OAHWND hwnd, LONG lMsg, LONG_PTR lInstanceData) = 0;
};

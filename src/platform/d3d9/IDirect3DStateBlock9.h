#pragma once
// A copy of the device's state record (everything but the lights). Apply
// assigns it back whole; Capture takes the device's current record again.

#include "platform/d3d9/D3D9DeviceChild.h"
#include "platform/d3d9/D3D9StateRecord.h"

class IDirect3DStateBlock9 : public CD3D9DeviceChild
{
public:
    HRESULT Apply();
    HRESULT Capture();

private:
    friend class IDirect3DDevice9;

    // State blocks count against the device's Reset.
    explicit IDirect3DStateBlock9(IDirect3DDevice9* pDevice);
    ~IDirect3DStateBlock9() override = default;

    CD3D9StateRecord m_State;
};

/*
 * Holds a copy of the device's state record, taken at creation or by Capture. Apply hands the copy
 * to the device's AssignState, which takes versions only for the parts that differ.
 */
#include "platform/d3d9/IDirect3DStateBlock9.h"

#include "platform/d3d9/IDirect3DDevice9.h"

IDirect3DStateBlock9::IDirect3DStateBlock9(IDirect3DDevice9* pDevice)
    : CD3D9DeviceChild(pDevice, true), m_State(pDevice->GetState())
{
}

HRESULT IDirect3DStateBlock9::Apply()
{
    if (!m_pOwner)
    {
        return D3DERR_INVALIDCALL;
    }
    m_pOwner->AssignState(m_State);
    return D3D_OK;
}

HRESULT IDirect3DStateBlock9::Capture()
{
    if (!m_pOwner)
    {
        return D3DERR_INVALIDCALL;
    }
    m_State = m_pOwner->GetState();
    return D3D_OK;
}

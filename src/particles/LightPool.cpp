/*
 * Hands out five device-light slots through a first-in, first-out free list, so a freed slot goes
 * to the back and is reused only after the slots already free. Each slot keeps its own copy of its
 * light description, and that copy is what the device is given.
 */
#include "particles/LightPool.h"

#include "display/Display.h"
#include "platform/d3d9/D3D9.h"

CLightPool g_LightPool;

namespace
{
bool IsSlot(int iSlot)
{
    return iSlot >= 0 && iSlot < CLightPool::SLOT_COUNT;
}

DWORD DeviceLight(int iSlot)
{
    return static_cast<DWORD>(iSlot + CLightPool::FIRST_DEVICE_LIGHT);
}

// Device results are of no use to the pool's callers.
void EnableDeviceLight(int iSlot, BOOL bEnable)
{
    if (IDirect3DDevice9* pDevice = g_Display.GetD3DDevice())
    {
        pDevice->LightEnable(DeviceLight(iSlot), bEnable);
    }
}
} // namespace

void CLightPool::Init()
{
    m_FreeList.clear();
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        m_FreeList.push_back(i);
    }
}

int CLightPool::AllocLight()
{
    if (m_FreeList.empty())
    {
        return -1;
    }
    // Example: after Init, three allocations give 0, 1 and 2; freeing 1 and then allocating gives
    // 3, not 1.
    const int iSlot = m_FreeList.front();
    m_FreeList.pop_front();
    return iSlot;
}

void CLightPool::FreeLight(int iSlot)
{
    if (!IsSlot(iSlot))
    {
        return;
    }
    EnableDeviceLight(iSlot, FALSE);
    m_FreeList.push_back(iSlot);
}

void CLightPool::SetLightDesc(int iSlot, const D3DLIGHT9& light)
{
    if (!IsSlot(iSlot))
    {
        return;
    }
    m_Lights[iSlot] = light;
    if (IDirect3DDevice9* pDevice = g_Display.GetD3DDevice())
    {
        pDevice->SetLight(DeviceLight(iSlot), &m_Lights[iSlot]);
    }
}

void CLightPool::EnableLight(int iSlot)
{
    if (IsSlot(iSlot))
    {
        EnableDeviceLight(iSlot, TRUE);
    }
}

void CLightPool::DisableLight(int iSlot)
{
    if (IsSlot(iSlot))
    {
        EnableDeviceLight(iSlot, FALSE);
    }
}

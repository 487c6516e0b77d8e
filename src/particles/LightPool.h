#pragma once
// Five device lights (3 to 7) handed out to pooled effect lights; slot s is
// device light s + 3. Every call does nothing for the slot -1.

#include "platform/d3d9/D3D9Records.h"

#include <deque>

class CLightPool
{
public:
    static constexpr int SLOT_COUNT = 5;
    static constexpr int FIRST_DEVICE_LIGHT = 3;

    CLightPool() { Init(); }

    // Every slot free, in order.
    void Init();
    // The first free slot, or -1 when none is.
    int AllocLight();
    // Switches the slot's device light off and frees the slot.
    void FreeLight(int iSlot);
    // Keeps the light and sets it as the slot's device light.
    void SetLightDesc(int iSlot, const D3DLIGHT9& light);
    void EnableLight(int iSlot);
    void DisableLight(int iSlot);

    D3DLIGHT9 m_Lights[SLOT_COUNT];
    std::deque<int> m_FreeList;
};

extern CLightPool g_LightPool;

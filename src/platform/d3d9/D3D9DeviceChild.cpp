/*
 * Registers each child with its device when it is built and unregisters it when destroyed, unless
 * the device has orphaned it.
 */
#include "platform/d3d9/D3D9DeviceChild.h"

#include "platform/d3d9/IDirect3DDevice9.h"

CD3D9DeviceChild::CD3D9DeviceChild(IDirect3DDevice9* pDevice, bool bBlocksReset, CD3D9RefCounted* pCountOwner)
    : CD3D9RefCounted(pCountOwner), m_pOwner(pDevice), m_bBlocksReset(bBlocksReset)
{
    m_pOwner->AttachChild(this);
}

CD3D9DeviceChild::~CD3D9DeviceChild()
{
    if (m_pOwner)
    {
        m_pOwner->DetachChild(this);
    }
}

void CD3D9DeviceChild::Orphan()
{
    // Once the owner is null, the destructor no longer calls DetachChild.
    m_pOwner = nullptr;
    m_pPrevChild = nullptr;
    m_pNextChild = nullptr;
}

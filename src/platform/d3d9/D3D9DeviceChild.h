#pragma once
// Base of everything a device creates. A child knows its device without
// holding a reference to it (the device's bindings hold references to
// children, and the two must not keep each other alive). When the device goes
// first, it orphans its children: their device pointer becomes null and their
// calls fail, while their own Release still works. A child frees its GL
// objects only while it has an owner: the device's GL context takes them all
// with it when it goes.
//
// Children in the default pool (and state blocks) count against Reset, which
// the device refuses while any of them is alive.

#include "platform/d3d9/D3D9RefCounted.h"

class IDirect3DDevice9;

class CD3D9DeviceChild : public CD3D9RefCounted
{
public:
    IDirect3DDevice9* GetOwner() const { return m_pOwner; }
    bool BlocksReset() const { return m_bBlocksReset; }

protected:
    // A part of another child (pCountOwner) shares that child's references.
    CD3D9DeviceChild(IDirect3DDevice9* pDevice, bool bBlocksReset, CD3D9RefCounted* pCountOwner = nullptr);
    ~CD3D9DeviceChild() override;

    // For children whose blocking changes with their state (an effect blocks
    // a reset until it is told the device is lost).
    void SetBlocksReset(bool bBlocksReset) { m_bBlocksReset = bBlocksReset; }

    IDirect3DDevice9* m_pOwner = nullptr;

private:
    friend class IDirect3DDevice9;

    void Orphan();

    bool m_bBlocksReset = false;
    CD3D9DeviceChild* m_pPrevChild = nullptr;
    CD3D9DeviceChild* m_pNextChild = nullptr;
};

#pragma once
// Reference counting for every interface of the device that the game
// releases. An object starts with one reference, held by whoever created it,
// and deletes itself when the last one is released.
//
// A part of another object (the level surfaces of a texture) has no count of
// its own: its references are its owner's, so that holding a level keeps the
// whole texture alive, and the owner deletes its parts.

#include "platform/win32/WinTypes.h" // ULONG, shared by the whole layer

class CD3D9RefCounted
{
public:
    CD3D9RefCounted(const CD3D9RefCounted&) = delete;
    CD3D9RefCounted& operator=(const CD3D9RefCounted&) = delete;

    ULONG AddRef() { return m_pCountOwner ? m_pCountOwner->AddRef() : ++m_u32RefCount; }

    ULONG Release()
    {
        if (m_pCountOwner)
        {
            return m_pCountOwner->Release();
        }
        const ULONG u32Left = --m_u32RefCount;
        if (u32Left == 0)
        {
            delete this;
        }
        return u32Left;
    }

protected:
    CD3D9RefCounted() = default;
    explicit CD3D9RefCounted(CD3D9RefCounted* pCountOwner) : m_pCountOwner(pCountOwner) {}
    virtual ~CD3D9RefCounted() = default;

private:
    CD3D9RefCounted* m_pCountOwner = nullptr;
    ULONG m_u32RefCount = 1;
};

#pragma once
// Reference counting for every interface of the device that the game
// releases. An object starts with one reference, held by whoever created it,
// and deletes itself when the last one is released.

#include "platform/win32/WinTypes.h" // ULONG, shared by the whole layer

class CD3D9RefCounted
{
public:
    CD3D9RefCounted(const CD3D9RefCounted&) = delete;
    CD3D9RefCounted& operator=(const CD3D9RefCounted&) = delete;

    ULONG AddRef() { return ++m_u32RefCount; }

    ULONG Release()
    {
        const ULONG u32Left = --m_u32RefCount;
        if (u32Left == 0)
        {
            delete this;
        }
        return u32Left;
    }

protected:
    CD3D9RefCounted() = default;
    virtual ~CD3D9RefCounted() = default;

private:
    ULONG m_u32RefCount = 1;
};

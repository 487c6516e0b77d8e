#pragma once
// The base of the graph's interfaces. Every interface of one graph shares its
// reference count: a pointer obtained through QueryInterface holds the whole
// graph, which goes when the last reference to any of them is released.

#include "platform/dshow/DShowTypes.h"

class IUnknown
{
public:
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

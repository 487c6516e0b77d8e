#pragma once
// What vertex and index buffers share: a copy in memory that Lock hands out,
// and a GL buffer that Unlock brings up to date with the locked range. Every
// pool works the same way; a default-pool buffer also counts against the
// device's Reset.
//
// A lock with D3DLOCK_DISCARD is written like any other: the software
// renderer has read a draw's vertices by the time the draw returns, and a
// fresh store for each refill would cost an allocation and a clear of the
// whole buffer. A lock with D3DLOCK_NOOVERWRITE promises that no draw still
// to be done reads the range: Unlock writes it into the store as it is,
// without waiting.

#include "core/Types.h"
#include "platform/d3d9/D3D9DeviceChild.h"

#include <cstdlib>
#include <memory>

class CD3D9Buffer : public CD3D9DeviceChild
{
public:
    // A size of 0 locks from the offset to the end. One lock at a time.
    HRESULT Lock(UINT u32OffsetToLock, UINT u32SizeToLock, void** ppbData, DWORD u32Flags);
    HRESULT Unlock();

    // Within the layer. The GL buffer gets its store here or at the first
    // Unlock, whichever comes first.
    u32 GetGLBuffer() const;
    UINT GetSize() const { return m_u32Size; }
    // Unique to this buffer for the life of the program, unlike its GL name
    // or its address, which a buffer made after it was freed may take: the
    // pipeline knows by it whether GL still reads the buffer it was given.
    u64 GetSerial() const { return m_u64Serial; }

protected:
    CD3D9Buffer(IDirect3DDevice9* pDevice, UINT u32Size, bool bDefaultPool);
    ~CD3D9Buffer() override;

    // Called after an Unlock that may have changed the data.
    virtual void Written() {}

    const u8* Data() const { return m_pData.get(); }

private:
    // The locked range into the GL store, mapped unsynchronized; false when
    // the driver would not map it.
    bool WriteUnsynchronized();

    struct FreeBytes
    {
        void operator()(u8* p) const { std::free(p); }
    };

    // From calloc rather than a vector, and the GL store made only when the
    // buffer is first written or drawn from (a GL driver may clear a new
    // store): the pages of a large buffer stay untouched until then, so that
    // the big shared buffers made at start-up cost nothing there.
    std::unique_ptr<u8, FreeBytes> m_pData;
    UINT m_u32Size = 0;
    u64 m_u64Serial = 0;
    u32 m_u32GLBuffer = 0;
    mutable bool m_bStored = false;
    bool m_bLocked = false;
    bool m_bReadOnlyLock = false;
    bool m_bNoOverwriteLock = false;
    UINT m_u32LockOffset = 0;
    UINT m_u32LockSize = 0;
};

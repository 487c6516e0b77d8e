#include "platform/d3d9/D3D9Buffer.h"

#include "platform/d3d9/IDirect3DDevice9.h"

#include <epoxy/gl.h>

#include <cstring>
#include <new>

namespace
{
// Buffers are made on the thread that draws.
u64 s_u64LastSerial = 0;
} // namespace

// Uploads go through the copy-write binding point, which no draw state
// refers to: the pipeline's vertex array keeps the buffers it was given.
CD3D9Buffer::CD3D9Buffer(IDirect3DDevice9* pDevice, UINT u32Size, bool bDefaultPool)
    : CD3D9DeviceChild(pDevice, bDefaultPool), m_pData(static_cast<u8*>(std::calloc(u32Size ? u32Size : 1, 1))),
      m_u32Size(u32Size), m_u64Serial(++s_u64LastSerial)
{
    if (!m_pData)
    {
        throw std::bad_alloc();
    }
    glGenBuffers(1, &m_u32GLBuffer);
}

u32 CD3D9Buffer::GetGLBuffer() const
{
    // What a draw reads before anything was written is undefined, as on the
    // device this stands in for.
    if (!m_bStored)
    {
        glBindBuffer(GL_COPY_WRITE_BUFFER, m_u32GLBuffer);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(m_u32Size), nullptr, GL_DYNAMIC_DRAW);
        m_bStored = true;
    }
    return m_u32GLBuffer;
}

CD3D9Buffer::~CD3D9Buffer()
{
    if (m_pOwner && m_pOwner->MakeContextCurrent())
    {
        glDeleteBuffers(1, &m_u32GLBuffer);
    }
}

HRESULT CD3D9Buffer::Lock(UINT u32OffsetToLock, UINT u32SizeToLock, void** ppbData, DWORD u32Flags)
{
    const UINT u32BufferSize = GetSize();
    if (!ppbData || m_bLocked || u32OffsetToLock > u32BufferSize)
    {
        return D3DERR_INVALIDCALL;
    }
    const UINT u32Size = u32SizeToLock == 0 ? u32BufferSize - u32OffsetToLock : u32SizeToLock;
    if (u32Size > u32BufferSize - u32OffsetToLock)
    {
        return D3DERR_INVALIDCALL;
    }
    m_bLocked = true;
    m_bReadOnlyLock = (u32Flags & D3DLOCK_READONLY) != 0;
    m_bNoOverwriteLock = (u32Flags & D3DLOCK_NOOVERWRITE) != 0;
    m_u32LockOffset = u32OffsetToLock;
    m_u32LockSize = u32Size;
    *ppbData = m_pData.get() + u32OffsetToLock;
    return D3D_OK;
}

HRESULT CD3D9Buffer::Unlock()
{
    if (!m_bLocked)
    {
        return D3DERR_INVALIDCALL;
    }
    m_bLocked = false;
    if (m_bReadOnlyLock || m_u32LockSize == 0)
    {
        return D3D_OK;
    }
    Written();
    if (m_pOwner && m_pOwner->MakeContextCurrent())
    {
        glBindBuffer(GL_COPY_WRITE_BUFFER, m_u32GLBuffer);
        // A discard lock too writes into the store the buffer has: GL keeps
        // the draws made before the write reading what they were given.
        if (!m_bStored)
        {
            glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(m_u32Size), nullptr, GL_DYNAMIC_DRAW);
            m_bStored = true;
        }
        else if (m_bNoOverwriteLock && WriteUnsynchronized())
        {
            return D3D_OK;
        }
        glBufferSubData(GL_COPY_WRITE_BUFFER, m_u32LockOffset, m_u32LockSize, m_pData.get() + m_u32LockOffset);
    }
    return D3D_OK;
}

bool CD3D9Buffer::WriteUnsynchronized()
{
    void* pStore = glMapBufferRange(GL_COPY_WRITE_BUFFER, m_u32LockOffset, m_u32LockSize,
                                    GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (!pStore)
    {
        return false;
    }
    std::memcpy(pStore, m_pData.get() + m_u32LockOffset, m_u32LockSize);
    // A store whose contents were lost while mapped is written again.
    return glUnmapBuffer(GL_COPY_WRITE_BUFFER) == GL_TRUE;
}

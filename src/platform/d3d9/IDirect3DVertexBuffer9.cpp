#include "platform/d3d9/IDirect3DVertexBuffer9.h"

#include "platform/d3d9/IDirect3DDevice9.h"

#include <epoxy/gl.h>

IDirect3DVertexBuffer9::IDirect3DVertexBuffer9(IDirect3DDevice9* pDevice, const D3DVERTEXBUFFER_DESC& desc)
    : CD3D9DeviceChild(pDevice, desc.Pool == D3DPOOL_DEFAULT), m_Desc(desc), m_Data(desc.Size, 0)
{
    glGenBuffers(1, &m_u32GLBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_u32GLBuffer);
    glBufferData(GL_ARRAY_BUFFER, desc.Size, m_Data.data(), GL_DYNAMIC_DRAW);
}

IDirect3DVertexBuffer9::~IDirect3DVertexBuffer9()
{
    if (m_pOwner && m_pOwner->MakeContextCurrent())
    {
        glDeleteBuffers(1, &m_u32GLBuffer);
    }
}

HRESULT IDirect3DVertexBuffer9::Lock(UINT u32OffsetToLock, UINT u32SizeToLock, void** ppbData, DWORD u32Flags)
{
    if (!ppbData || m_bLocked || u32OffsetToLock > m_Desc.Size)
    {
        return D3DERR_INVALIDCALL;
    }
    const UINT u32Size = u32SizeToLock == 0 ? m_Desc.Size - u32OffsetToLock : u32SizeToLock;
    if (u32Size > m_Desc.Size - u32OffsetToLock)
    {
        return D3DERR_INVALIDCALL;
    }
    m_bLocked = true;
    m_bReadOnlyLock = (u32Flags & D3DLOCK_READONLY) != 0;
    m_bDiscardLock = (u32Flags & D3DLOCK_DISCARD) != 0;
    m_u32LockOffset = u32OffsetToLock;
    m_u32LockSize = u32Size;
    *ppbData = m_Data.data() + u32OffsetToLock;
    return D3D_OK;
}

HRESULT IDirect3DVertexBuffer9::Unlock()
{
    if (!m_bLocked)
    {
        return D3DERR_INVALIDCALL;
    }
    m_bLocked = false;
    if (m_pOwner && !m_bReadOnlyLock && m_u32LockSize > 0 && m_pOwner->MakeContextCurrent())
    {
        glBindBuffer(GL_ARRAY_BUFFER, m_u32GLBuffer);
        if (m_bDiscardLock)
        {
            // A fresh store: draws still reading the old one need not be
            // waited for.
            glBufferData(GL_ARRAY_BUFFER, m_Desc.Size, nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, m_u32LockOffset, m_u32LockSize, m_Data.data() + m_u32LockOffset);
    }
    return D3D_OK;
}

HRESULT IDirect3DVertexBuffer9::GetDesc(D3DVERTEXBUFFER_DESC* pDesc)
{
    if (!pDesc)
    {
        return D3DERR_INVALIDCALL;
    }
    *pDesc = m_Desc;
    return D3D_OK;
}

/*
 * Creates and deletes the GL texture name only when the owning device's context can be made
 * current. Otherwise the name stays 0 or is left undeleted.
 */
#include "platform/d3d9/IDirect3DBaseTexture9.h"

#include "platform/d3d9/IDirect3DDevice9.h"

#include <epoxy/gl.h>

IDirect3DBaseTexture9::IDirect3DBaseTexture9(IDirect3DDevice9* pDevice, D3DPOOL pool)
    : CD3D9DeviceChild(pDevice, pool == D3DPOOL_DEFAULT)
{
    if (pDevice->MakeContextCurrent())
    {
        glGenTextures(1, &m_u32GLTexture);
    }
}

IDirect3DBaseTexture9::~IDirect3DBaseTexture9()
{
    if (m_pOwner && m_pOwner->MakeContextCurrent())
    {
        glDeleteTextures(1, &m_u32GLTexture);
    }
}

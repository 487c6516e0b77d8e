/*
 * Builds a GL 2D texture with one surface for each mip level and passes the level-indexed calls on
 * to those surfaces. The constructor sets channel swizzles for the format and allocates GL storage
 * for every level with no data. It then makes the level surfaces, which keep pixels in memory
 * unless the texture is a default-pool one without D3DUSAGE_DYNAMIC. Lock and unlock go through
 * the level's surface, and UploadLevel writes a rectangle of a level's pixels into GL. The texture
 * owns its level surfaces and deletes them with itself.
 */
#include "platform/d3d9/IDirect3DTexture9.h"

#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DSurface9.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace
{
// Selects the upload unit before binding, because glTexParameteri, glTexImage2D and
// glTexSubImage2D act on whatever texture is bound to the active unit.
void BindForUpload(u32 u32Texture)
{
    glActiveTexture(GL_TEXTURE0 + D3D9_UPLOAD_TEXTURE_UNIT);
    glBindTexture(GL_TEXTURE_2D, u32Texture);
}
} // namespace

IDirect3DTexture9::IDirect3DTexture9(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC& desc, UINT u32Levels)
    : IDirect3DBaseTexture9(pDevice, desc.Pool)
{
    // For example, a managed-pool texture keeps pixels, and a default-pool one keeps them only
    // with D3DUSAGE_DYNAMIC. Every level gets this same value, which IsLockable relies on.
    const bool bKeepPixels = desc.Pool != D3DPOOL_DEFAULT || (desc.Usage & D3DUSAGE_DYNAMIC) != 0;
    m_bBottomUp = (desc.Usage & D3DUSAGE_RENDERTARGET) != 0;
    BindForUpload(m_u32GLTexture);
    // GL_TEXTURE_MAX_LEVEL is the index of the last level, so 3 levels give 2. Without it, a chain
    // shorter than the full one would leave the texture incomplete for mipmapped sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(u32Levels) - 1);
    if (desc.Format == D3DFMT_X8R8G8B8)
    {
        // The top byte of an X8R8G8B8 pixel is ignored: alpha reads as 1.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    }
    const bool bFloat = desc.Format == D3DFMT_R32F;
    if (bFloat)
    {
        // The channels a float texture lacks read as 1.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    }
    m_Levels.reserve(u32Levels);
    for (UINT u32Level = 0; u32Level < u32Levels; ++u32Level)
    {
        D3DSURFACE_DESC level = desc;
        level.Type = D3DRTYPE_SURFACE;
        // Each level halves the size and clamps at 1. For example, 256 x 64 at level 7 gives
        // 256>>7 = 2 wide and 64>>7 = 0, clamped to 1 high.
        level.Width = std::max(desc.Width >> u32Level, 1u);
        level.Height = std::max(desc.Height >> u32Level, 1u);
        // Storage is allocated with null data, so a level holds undefined texels until something
        // is uploaded. BGRA with 8_8_8_8_REV reads a u32 as 0xAARRGGBB, whatever the byte order of
        // the machine.
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(u32Level), bFloat ? GL_R32F : GL_RGBA8,
                     static_cast<GLsizei>(level.Width), static_cast<GLsizei>(level.Height), 0,
                     bFloat ? GL_RED : GL_BGRA, bFloat ? GL_FLOAT : GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        // Surfaces are pushed in level order, so m_Levels[n] is level n with that level's halved
        // size.
        m_Levels.push_back(new IDirect3DSurface9(this, u32Level, level, bKeepPixels));
    }
}

IDirect3DTexture9::~IDirect3DTexture9()
{
    // The texture owns its level surfaces, so it deletes them directly.
    for (IDirect3DSurface9* pLevel : m_Levels)
    {
        delete pLevel;
    }
}

DWORD IDirect3DTexture9::GetLevelCount()
{
    return static_cast<DWORD>(m_Levels.size());
}

HRESULT IDirect3DTexture9::GetLevelDesc(UINT u32Level, D3DSURFACE_DESC* pDesc)
{
    // An out-of-range level is an invalid call. The same check guards GetSurfaceLevel, LockRect
    // and UnlockRect.
    if (u32Level >= m_Levels.size())
    {
        return D3DERR_INVALIDCALL;
    }
    return m_Levels[u32Level]->GetDesc(pDesc);
}

HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT u32Level, IDirect3DSurface9** ppSurfaceLevel)
{
    if (!ppSurfaceLevel)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppSurfaceLevel = nullptr;
    if (u32Level >= m_Levels.size())
    {
        return D3DERR_INVALIDCALL;
    }
    *ppSurfaceLevel = m_Levels[u32Level];
    // The reference is taken on the texture, not the surface. Releasing the returned surface
    // therefore balances this call.
    AddRef();
    return D3D_OK;
}

HRESULT IDirect3DTexture9::LockRect(UINT u32Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD u32Flags)
{
    if (u32Level >= m_Levels.size())
    {
        return D3DERR_INVALIDCALL;
    }
    return m_Levels[u32Level]->LockRect(pLockedRect, pRect, u32Flags);
}

HRESULT IDirect3DTexture9::UnlockRect(UINT u32Level)
{
    if (u32Level >= m_Levels.size())
    {
        return D3DERR_INVALIDCALL;
    }
    return m_Levels[u32Level]->UnlockRect();
}

void IDirect3DTexture9::UploadLevel(UINT u32Level, const RECT& rect, const u32* pPixels, u32 u32RowPixels)
{
    // Returns without uploading when there is no owner or its context cannot be made current, so
    // the GL texture keeps its old contents.
    if (!m_pOwner || !m_pOwner->MakeContextCurrent())
    {
        return; // the device is gone: nothing left to draw with
    }
    BindForUpload(m_u32GLTexture);
    // UNPACK_ROW_LENGTH lets GL step through a sub-rectangle of a wider buffer. The pointer is
    // moved to the rectangle's top-left pixel: with 256 pixels to a row and a rect at left 16, top
    // 8, it starts 8*256+16 = 2064 pixels in.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(u32RowPixels));
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(u32Level), rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    pPixels + static_cast<size_t>(rect.top) * u32RowPixels + rect.left);
    // Reset to 0 so that later uploads elsewhere read tightly packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

const D3DSURFACE_DESC& IDirect3DTexture9::GetDesc(UINT u32Level) const
{
    // Not bounds-checked: the caller must pass a level below GetLevelCount().
    return m_Levels[u32Level]->m_Desc;
}

bool IDirect3DTexture9::IsLockable() const
{
    // The first level stands for all of them, since the constructor gives every level the same
    // bKeepPixels. m_Levels must not be empty.
    return m_Levels.front()->GetPixels() != nullptr;
}

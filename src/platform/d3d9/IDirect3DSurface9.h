#pragma once
// A surface of 32-bit pixels (A8R8G8B8, X8R8G8B8 or R32F). Either a surface
// of its own in memory (the system-memory and scratch pools: what the front
// buffer is copied into for a screenshot), or one level of a texture, which
// shares the texture's references and sends what an unlock changed on to it.
//
// Depth-stencil surfaces (D24S8) are surfaces too: the device's automatic
// one, which stands for the scene's depth buffer, and those the game makes
// with CreateDepthStencilSurface, each a GL renderbuffer in the default pool.
//
// Pixels are kept in memory, rows top row first, wherever a lock may ask for
// them; a level of a default-pool texture that is not dynamic has none and
// cannot be locked, as on the device it stands in for.

#include "core/Types.h"
#include "platform/d3d9/D3D9DeviceChild.h"
#include "platform/d3d9/D3D9Records.h"

#include <memory>
#include <vector>

class CGLDepthStencil;
class CGLRenderTarget;
class IDirect3DTexture9;

class IDirect3DSurface9 : public CD3D9DeviceChild
{
public:
    HRESULT GetDesc(D3DSURFACE_DESC* pDesc);
    // A null rectangle locks the whole surface. One lock at a time.
    HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD u32Flags);
    // A level of a texture brings the texture up to date with what the lock
    // may have changed.
    HRESULT UnlockRect();

    // Within the layer: the pixels, width x height of them; null when the
    // surface keeps none.
    u32* GetPixels() { return m_Pixels.empty() ? nullptr : m_Pixels.data(); }
    const u32* GetPixels() const { return m_Pixels.empty() ? nullptr : m_Pixels.data(); }
    // Within the layer: the device's back buffer as a render target.
    bool IsBackBuffer() const { return m_bBackBuffer; }
    // Within the layer: the GL framebuffer of a level of a render-target
    // texture, made on first use; null for any other surface.
    CGLRenderTarget* GetGLTarget();
    // Within the layer: a depth-stencil surface, and if so, the scene's
    // (the device's automatic one) or one the game made, whose GL
    // renderbuffer this is.
    bool IsDepthStencil() const { return (m_Desc.Usage & D3DUSAGE_DEPTHSTENCIL) != 0; }
    bool IsAutoDepthStencil() const { return m_bAutoDepthStencil; }
    u32 GetGLDepthStencil() const;

private:
    friend class IDirect3DDevice9;
    friend class IDirect3DTexture9;

    // A memory surface.
    IDirect3DSurface9(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC& desc);
    // A surface of the device's own, pixels in memory or none.
    IDirect3DSurface9(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC& desc, bool bKeepPixels, bool bBlocksReset);
    // Level u32Level of the texture; bKeepPixels gives it pixels in memory.
    IDirect3DSurface9(IDirect3DTexture9* pTexture, UINT u32Level, const D3DSURFACE_DESC& desc, bool bKeepPixels);
    // The device's back buffer: no pixels in memory, and no part in Reset.
    static IDirect3DSurface9* CreateBackBuffer(IDirect3DDevice9* pDevice, UINT u32Width, UINT u32Height);
    // The scene's depth-stencil buffer (bAutomatic: no part in Reset, no GL
    // object of its own), or one that the game made, in the default pool.
    static IDirect3DSurface9* CreateDepthStencil(IDirect3DDevice9* pDevice, UINT u32Width, UINT u32Height,
                                                 bool bAutomatic);
    ~IDirect3DSurface9() override;

    D3DSURFACE_DESC m_Desc;
    std::vector<u32> m_Pixels;
    IDirect3DTexture9* m_pContainer = nullptr;
    UINT m_u32Level = 0;
    RECT m_LockedRect = {};
    bool m_bLocked = false;
    bool m_bReadOnlyLock = false;
    bool m_bBackBuffer = false;
    bool m_bAutoDepthStencil = false;
    std::unique_ptr<CGLRenderTarget> m_pGLTarget;
    std::unique_ptr<CGLDepthStencil> m_pGLDepthStencil;
};

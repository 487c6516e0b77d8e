#pragma once
// A 2D texture and its chain of levels, each level a surface of the texture.
//
// Every pool but the default one keeps the levels' pixels in memory, as the
// managed pool does: a lock hands them out, an unlock sends the locked
// rectangle to the GL texture, and a device reset leaves them alone. Default-
// pool textures count against the device's Reset; of those, only dynamic
// ones keep pixels and can be locked. Pixels the GL texture has never been
// sent are undefined there.
//
// A8R8G8B8 and X8R8G8B8 are the formats; an X8R8G8B8 texture reads as opaque
// whatever its top byte holds. R32F (one float a pixel, sampled as
// (r, 1, 1, 1)) is for render targets, which keep no pixels.

#include "core/Types.h"
#include "platform/d3d9/D3D9Records.h"
#include "platform/d3d9/IDirect3DBaseTexture9.h"

#include <vector>

class IDirect3DSurface9;

// The levels from the given size down to 1 x 1, each half the one before.
constexpr UINT FullMipChain(UINT u32Width, UINT u32Height)
{
    UINT u32Levels = 1;
    for (UINT u32Size = u32Width > u32Height ? u32Width : u32Height; u32Size > 1; u32Size >>= 1)
    {
        ++u32Levels;
    }
    return u32Levels;
}

class IDirect3DTexture9 : public IDirect3DBaseTexture9
{
public:
    DWORD GetLevelCount();
    HRESULT GetLevelDesc(UINT u32Level, D3DSURFACE_DESC* pDesc);
    // The level's surface, the same one on every call, with a reference
    // (the texture's own) that the caller releases.
    HRESULT GetSurfaceLevel(UINT u32Level, IDirect3DSurface9** ppSurfaceLevel);
    HRESULT LockRect(UINT u32Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD u32Flags);
    HRESULT UnlockRect(UINT u32Level);

    // Within the layer: sends the rectangle of a level to GL from pixels laid
    // out like the level's (u32RowPixels to a row), whether or not the
    // texture keeps pixels of its own.
    void UploadLevel(UINT u32Level, const RECT& rect, const u32* pPixels, u32 u32RowPixels);
    // Within the layer: the level's description, unchecked.
    const D3DSURFACE_DESC& GetDesc(UINT u32Level) const;
    // Within the layer: whether a lock can be had.
    bool IsLockable() const;

private:
    friend class IDirect3DDevice9;

    IDirect3DTexture9(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC& desc, UINT u32Levels);
    ~IDirect3DTexture9() override;

    std::vector<IDirect3DSurface9*> m_Levels;
};

// The device's occlusion queries and its render targets of their own.

#include "platform/d3d9/IDirect3DDevice9.h"

#include "platform/d3d9/IDirect3DQuery9.h"
#include "platform/d3d9/IDirect3DSurface9.h"
#include "platform/d3d9/IDirect3DTexture9.h"

HRESULT IDirect3DDevice9::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** ppQuery)
{
    if (type != D3DQUERYTYPE_OCCLUSION)
    {
        return D3DERR_NOTAVAILABLE;
    }
    if (!ppQuery)
    {
        return D3D_OK;
    }
    *ppQuery = nullptr;
    if (!MakeContextCurrent())
    {
        return D3DERR_DEVICELOST;
    }
    *ppQuery = new IDirect3DQuery9(this);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateRenderTarget(UINT u32Width, UINT u32Height, D3DFORMAT format,
                                             D3DMULTISAMPLE_TYPE multiSample, DWORD u32MultisampleQuality,
                                             BOOL bLockable, IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle)
{
    if (!ppSurface)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppSurface = nullptr;
    if (multiSample != D3DMULTISAMPLE_NONE || bLockable || pSharedHandle)
    {
        return D3DERR_INVALIDCALL;
    }
    // The only level of a render-target texture that nothing else sees: the
    // level keeps the texture alive for as long as it lives itself.
    IDirect3DTexture9* pTexture = nullptr;
    HRESULT hr = CreateTexture(u32Width, u32Height, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, &pTexture,
                               nullptr);
    if (FAILED(hr))
    {
        return hr;
    }
    hr = pTexture->GetSurfaceLevel(0, ppSurface);
    pTexture->Release();
    return hr;
}

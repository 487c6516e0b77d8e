/*
 * Stands in for the Direct3D 9 object on SDL. Creating it starts SDL's video subsystem and
 * destroying it stops it. Mode queries answer only for the default adapter in X8R8G8B8.
 * CreateDevice checks the request, then gives a new device its window and point-size support. A
 * process-wide CD3D9Simulation, set by tests, can refuse HAL devices or take away their per-vertex
 * point size.
 */
#include "platform/d3d9/IDirect3D9.h"

#include "platform/d3d9/AdapterModes.h"
#include "platform/d3d9/IDirect3DDevice9.h"

#include <SDL.h>

namespace
{
CD3D9Simulation g_Simulation;

// Exactly one kind of vertex processing must be asked for.
bool ValidBehavior(DWORD u32Flags)
{
    // Other behaviour flags are masked away. Asking for none of the three, or for two at once,
    // fails.
    const DWORD u32Processing = u32Flags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                            D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING);
    return u32Processing == D3DCREATE_SOFTWARE_VERTEXPROCESSING ||
           u32Processing == D3DCREATE_HARDWARE_VERTEXPROCESSING || u32Processing == D3DCREATE_MIXED_VERTEXPROCESSING;
}
} // namespace

void SetD3D9Simulation(const CD3D9Simulation& simulation)
{
    g_Simulation = simulation;
}

const CD3D9Simulation& GetD3D9Simulation()
{
    return g_Simulation;
}

IDirect3D9* Direct3DCreate9(UINT u32SDKVersion)
{
    // A wrong version fails before SDL is touched, so there is nothing to undo. Each successful
    // create is matched by the destructor's SDL_QuitSubSystem.
    if (u32SDKVersion != D3D_SDK_VERSION || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        return nullptr;
    }
    return new IDirect3D9();
}

IDirect3D9::~IDirect3D9()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

UINT IDirect3D9::GetAdapterModeCount(UINT u32Adapter, D3DFORMAT format)
{
    // Another adapter or format lists no modes rather than failing.
    if (u32Adapter != D3DADAPTER_DEFAULT || format != D3DFMT_X8R8G8B8)
    {
        return 0;
    }
    return CountAdapterModes();
}

HRESULT IDirect3D9::EnumAdapterModes(UINT u32Adapter, D3DFORMAT format, UINT u32Mode, D3DDISPLAYMODE* pMode)
{
    if (u32Adapter != D3DADAPTER_DEFAULT || format != D3DFMT_X8R8G8B8 || !pMode)
    {
        return D3DERR_INVALIDCALL;
    }
    // A mode index past the list is an invalid call.
    return GetAdapterMode(u32Mode, pMode) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT IDirect3D9::GetAdapterDisplayMode(UINT u32Adapter, D3DDISPLAYMODE* pMode)
{
    if (u32Adapter != D3DADAPTER_DEFAULT || !pMode)
    {
        return D3DERR_INVALIDCALL;
    }
    return GetCurrentAdapterMode(pMode) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3D9::CreateDevice(UINT u32Adapter, D3DDEVTYPE deviceType, HWND hFocusWindow, DWORD u32BehaviorFlags,
                                 D3DPRESENT_PARAMETERS* pPresentationParameters, IDirect3DDevice9** ppDevice)
{
    if (!ppDevice)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppDevice = nullptr;
    if (u32Adapter != D3DADAPTER_DEFAULT || !pPresentationParameters || !ValidBehavior(u32BehaviorFlags) ||
        (deviceType != D3DDEVTYPE_HAL && deviceType != D3DDEVTYPE_REF))
    {
        return D3DERR_INVALIDCALL;
    }
    // This comes after the argument checks, so a malformed call reports an invalid call even when
    // HAL devices are simulated away.
    if (deviceType == D3DDEVTYPE_HAL && g_Simulation.m_bNoHalDevice)
    {
        return D3DERR_NOTAVAILABLE;
    }
    // Only hardware vertex processing on a HAL device can lack per-vertex
    // point size; the software pipeline always has it.
    const bool bPointSize = !(g_Simulation.m_bNoHardwarePointSize && deviceType == D3DDEVTYPE_HAL &&
                              (u32BehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) == 0);
    // The device window wins; a null one falls back to the focus window.
    const HWND hWnd = pPresentationParameters->hDeviceWindow ? pPresentationParameters->hDeviceWindow : hFocusWindow;
    IDirect3DDevice9* pDevice = new IDirect3DDevice9(this, hWnd, deviceType, bPointSize);
    const HRESULT hr = pDevice->Create(pPresentationParameters);
    if (FAILED(hr))
    {
        // Release, not delete: the reference count frees the device, and its destructor gives back
        // the reference it took on this object.
        pDevice->Release();
        return hr;
    }
    *ppDevice = pDevice;
    return D3D_OK;
}

#pragma once
// The Direct3D object: the default adapter's display modes and device
// creation. Display modes are SDL's; X8R8G8B8 stands for SDL's 32-bit modes.

#include "platform/d3d9/D3D9RefCounted.h"
#include "platform/d3d9/D3D9Records.h"

#include <vector>

class IDirect3DDevice9;

class IDirect3D9 : public CD3D9RefCounted
{
public:
    // The adapter's modes of a format, in the adapter's order (largest first).
    UINT GetAdapterModeCount(UINT u32Adapter, D3DFORMAT format);
    HRESULT EnumAdapterModes(UINT u32Adapter, D3DFORMAT format, UINT u32Mode, D3DDISPLAYMODE* pMode);
    // The mode the adapter runs in now.
    HRESULT GetAdapterDisplayMode(UINT u32Adapter, D3DDISPLAYMODE* pMode);

    // A device on the focus window, which must have been created for OpenGL.
    // Full-screen parameters switch the adapter to the back buffer's size at
    // the requested refresh rate; a size and rate it does not list (any rate
    // for 0) is refused.
    HRESULT CreateDevice(UINT u32Adapter, D3DDEVTYPE deviceType, HWND hFocusWindow, DWORD u32BehaviorFlags,
                         D3DPRESENT_PARAMETERS* pPresentationParameters, IDirect3DDevice9** ppDevice);

private:
    friend IDirect3D9* Direct3DCreate9(UINT u32SDKVersion);

    IDirect3D9() = default;
    ~IDirect3D9() override;
};

// Null for another SDK version or when there is no video system.
IDirect3D9* Direct3DCreate9(UINT u32SDKVersion);

// Test seam: what the adapter lacks, for the tests of the device fall-backs.
struct CD3D9Simulation
{
    bool m_bNoHalDevice = false;         // HAL devices cannot be created
    bool m_bNoHardwarePointSize = false; // HAL hardware vertex processing lacks per-vertex point size
    // The refresh rates the adapter lists each of the screen's sizes at, in
    // this order; empty: the rates the screen reports.
    std::vector<UINT> m_RefreshRates;
};
void SetD3D9Simulation(const CD3D9Simulation& simulation);
const CD3D9Simulation& GetD3D9Simulation();

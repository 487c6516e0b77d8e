#pragma once
// The display: the Direct3D object, the one device and the shared 2D sprite.
// It chooses the display mode, creates the device with its fall-backs, resets
// it for a new mode, frames each scene, presents and saves screenshots. Every
// other part of the game reaches the device through g_Display.
//
// States: not initialised -> Init -> initialised (Direct3D object, desktop
// mode) -> SetDisplayMode -> ready (device and sprite). A later
// SetDisplayMode resets the device; a mode the adapter cannot give leaves the
// display as it was, a failed device reset leaves it not ready. A windowed
// size larger than the screen (or than the device can draw) is cut down to
// it, and one without area becomes the default window; either is logged.

#include "core/DisplayMode.h"
#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/d3d9/D3D9Records.h"
#include "platform/d3dx9/D3DX9Math.h"

class IDirect3D9;
class IDirect3DDevice9;
class ID3DXSprite;

// Which device CreateDevice got.
constexpr u32 DEVICE_TYPE_HAL = 1;
constexpr u32 DEVICE_TYPE_REF = 2;

class CDisplay : public CStdInterface
{
public:
    CDisplay() = default;
    CDisplay(const CDisplay&) = delete;
    CDisplay& operator=(const CDisplay&) = delete;
    ~CDisplay();

    // Every field but the caps to zero, both flags false; releases nothing.
    bool Clear() override;
    // The sprite, the device and the Direct3D object, in that order.
    bool Release() override;

    // The Direct3D object and the desktop mode; a missing Direct3D object is
    // fatal. False when already initialised.
    bool Init();
    bool SetDisplayMode(const DisplayMode& mode);
    bool Reset();

    // Clears depth and stencil (not the colour), then begins the scene.
    bool BeginScene();
    bool EndScene();
    bool Present();
    // Clears the render target to ARGB(0, r, g, b), depth 1 and stencil 0.
    bool ClearTo(u8 u8R, u8 u8G, u8 u8B);
    bool SupportsPointSize() const;
    // "shot%03u.png" in the working directory: the client area in a window,
    // the whole screen in full screen. The number is the counter's or the
    // next after it whose file does not exist yet; only when all 256 names
    // are taken is an older screenshot overwritten.
    bool SaveScreenshot();

    IDirect3DDevice9* GetD3DDevice() const { return m_pD3DDev; }
    ID3DXSprite* GetD3DXSprite() const { return m_pD3DXSprite; }
    const DisplayMode& GetCurrentMode() const { return m_CurrentMode; }
    const D3DPRESENT_PARAMETERS* GetPresentParms() const { return &m_D3DPParms; }
    D3DFORMAT GetBackBufferFormat() const { return m_D3DPParms.BackBufferFormat; }
    u32 GetDeviceType() const { return m_u32DeviceType; }

private:
    bool UpdateWindowedDisplayMode();
    bool UpdatePresentationParms();
    bool FindFullScreenMode(D3DDISPLAYMODE* pMode);
    bool CreateDevice();
    bool TryCreateDevice(u32 u32DeviceType, DWORD u32Behavior, IDirect3DDevice9** ppDevice);
    // A HAL device with the given vertex processing, else a REF device with
    // software vertex processing, and its caps in m_Caps; failures are logged.
    bool CreateHalOrRefDevice(DWORD u32HalBehavior, IDirect3DDevice9** ppDevice, u32* pType);
    void PlaceWindow();
    // A window no larger than the screen and the device allow, with an area.
    void LimitWindowedSize(DisplayMode& mode) const;
    u8 NextScreenshotNumber() const;

    IDirect3D9* m_pD3D = nullptr;
    IDirect3DDevice9* m_pD3DDev = nullptr;
    ID3DXSprite* m_pD3DXSprite = nullptr;
    D3DCAPS9 m_Caps;
    u32 m_u32DeviceType = 0;
    D3DFORMAT m_ModeFormat = D3DFMT_UNKNOWN; // stored only
    D3DPRESENT_PARAMETERS m_D3DPParms;
    D3DDISPLAYMODE m_D3DDM_Windowed;
    DisplayMode m_CurrentMode = {};
    u8 m_u8ScreenshotCounter = 0;
};

extern CDisplay g_Display;

// The projection InitMatrices set; it stays until the next mode change.
extern D3DXMATRIX g_ProjectionMat;

// The default light: white, directional, from (-2, 0.5, 4) as it stands (not
// normalised), at (200, 600, -50). A level without lights of its own gets it,
// and each level frame rebuilds light 0, g_Light, from it.
extern const D3DLIGHT9 g_DefaultLight;
extern D3DLIGHT9 g_Light;

// World identity, the view from (0, 0, -3) at the origin, and a perspective
// projection whose shorter side spans 1 at the near plane 1 (far plane
// 50000).
bool InitMatrices();

/*
 * Owns the Direct3D object, the single device and the shared sprite, and moves them through Init,
 * SetDisplayMode and Reset. Init gets the Direct3D object and the desktop mode. That desktop mode
 * later caps windowed sizes and keeps the window on screen. SetDisplayMode either creates the
 * device and sprite or resets the existing device, and only then places the window and marks the
 * display ready. UpdatePresentationParms has to run before CreateDevice or a device Reset, since
 * both read m_D3DPParms. The frame calls (BeginScene, ClearTo, EndScene, Present) assume a device
 * exists, and InitMatrices sets the world, view and projection transforms from the current mode.
 */
#include "display/Display.h"

#include "core/Config.h"
#include "core/FatalError.h"
#include "core/Log.h"
#include "core/ReleaseAndForget.h"
#include "core/StringHelpers.h"
#include "display/GameWindow.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DXImage.h"
#include "platform/d3dx9/ID3DXSprite.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// Shared by SetDisplayMode and Reset, the two places that create the sprite.
const char* const SPRITE_ERROR = "Error in D3DXCreateSprite( m_pD3DDev, &m_pD3DXSprite )";
// Logged when both the HAL and the REF attempt fail, whatever behaviour flags the HAL attempt
// used; the text names only the REF call.
const char* const CREATE_DEVICE_ERROR =
    "Error in m_pD3D->CreateDevice( D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, g_hWnd, "
    "D3DCREATE_SOFTWARE_VERTEXPROCESSING, &m_D3DPParms, &pD3DDev )";
const char* const CAPS_ERROR = "Error in pD3DDev->GetDeviceCaps( &m_Caps )";

// Three zero-padded digits: 7 gives "shot007.png" and 255 gives "shot255.png". That is at most 11
// characters plus the terminator, so the 16-byte buffer never truncates.
void FormatScreenshotName(char (&szFilename)[16], u8 u8Number)
{
    std::snprintf(szFilename, sizeof(szFilename), "shot%03u.png", static_cast<unsigned>(u8Number));
}

// What "config.ini" is written with: the mode the display runs in, while
// there is one.
bool LiveDisplayMode(DisplayMode* pMode)
{
    // Before the first successful SetDisplayMode, or after a failed Reset, there is no live mode,
    // and false tells the caller so.
    if (!g_Display.m_bReady)
    {
        return false;
    }
    *pMode = g_Display.GetCurrentMode();
    return true;
}
} // namespace

CDisplay::~CDisplay()
{
    // Releases the objects only if Init succeeded; otherwise Release returns false and does
    // nothing.
    CDisplay::Release();
}

bool CDisplay::Clear()
{
    m_pD3D = nullptr;
    m_pD3DDev = nullptr;
    m_pD3DXSprite = nullptr;
    m_u32DeviceType = 0;
    m_ModeFormat = D3DFMT_UNKNOWN;
    m_D3DPParms = D3DPRESENT_PARAMETERS();
    m_D3DDM_Windowed = D3DDISPLAYMODE();
    m_CurrentMode = DisplayMode{};
    // Screenshot numbering restarts at 0, but NextScreenshotNumber still skips names already on
    // disk.
    m_u8ScreenshotCounter = 0;
    return CStdInterface::Clear();
}

bool CDisplay::Release()
{
    // Only an initialised display holds the Direct3D object, so a second Release, or one before
    // Init, returns false.
    if (!m_bInit)
    {
        return false;
    }
    // Sprite before device, and device before the Direct3D object: each was created from the next
    // one.
    ReleaseAndForget(m_pD3DXSprite);
    ReleaseAndForget(m_pD3DDev);
    m_pD3D->Release();
    m_pD3D = nullptr;
    // Only the base part is cleared here, so the mode, presentation parameters and screenshot
    // counter keep their values.
    return CStdInterface::Clear();
}

bool CDisplay::Init()
{
    // Init runs once; Release has to come first before it can run again.
    if (m_bInit)
    {
        return false;
    }
    Clear();
    m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!m_pD3D)
    {
        FatalError("Couldn't create Direct3D object");
    }
    // On failure m_bInit stays false, so SetDisplayMode refuses to run.
    if (!UpdateWindowedDisplayMode())
    {
        return false;
    }
    // From here the config can ask for the live mode; LiveDisplayMode answers false until a mode
    // is set.
    g_Config.SetLiveDisplayModeSource(LiveDisplayMode);
    m_bInit = true;
    return true;
}

// Fills m_D3DDM_Windowed with the adapter's current desktop mode. Its size caps windowed sizes and
// bounds the window's position, and it is the record UpdatePresentationParms starts from in a
// window.
bool CDisplay::UpdateWindowedDisplayMode()
{
    const HRESULT hr = m_pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &m_D3DDM_Windowed);
    if (FAILED(hr))
    {
        g_Log.Write("CDisplay::UpdateWindowedDisplayMode",
                    "Error in m_pD3D->GetAdapterDisplayMode( D3DADAPTER_DEFAULT, &m_D3DDM_Windowed )", hr);
        return false;
    }
    return true;
}

bool CDisplay::SetDisplayMode(const DisplayMode& mode)
{
    if (!m_bInit)
    {
        return false;
    }
    // Kept so that a failed Reset of a ready display can put the old mode back.
    const DisplayMode previous = m_CurrentMode;
    m_CurrentMode = mode;
    // Full-screen sizes are not limited here; FindFullScreenMode rejects any size the adapter
    // lacks.
    if (!mode.FullScreen)
    {
        // Example: with a 1920 x 1080 desktop, an asked 4000 x 600 becomes 1920 x 600.
        LimitWindowedSize(m_CurrentMode);
    }
    // The first call builds the presentation parameters, then the device, then the sprite; later
    // calls reset the existing device instead.
    if (!m_pD3DDev)
    {
        if (!UpdatePresentationParms() || !CreateDevice())
        {
            return false;
        }
        // The sprite is created on the new device and is released again before any device Reset.
        const HRESULT hr = D3DXCreateSprite(m_pD3DDev, &m_pD3DXSprite);
        if (FAILED(hr))
        {
            g_Log.Write("CDisplay::SetDisplayMode", SPRITE_ERROR, hr);
            return false;
        }
    }
    else if (!Reset())
    {
        // A mode the adapter cannot give changed nothing, the mode included.
        if (m_bReady)
        {
            // When Reset failed after it released the sprite, m_bReady is already false and the
            // new mode is kept as it is.
            m_CurrentMode = previous;
        }
        return false;
    }
    // The window is sized and restyled only after the device has accepted the mode.
    PlaceWindow();
    m_bReady = true;
    return true;
}

void CDisplay::LimitWindowedSize(DisplayMode& mode) const
{
    // A size from a hand-edited "config.ini" must never reach the device as
    // it is: the driver cannot draw a window of 65535 x 65535.
    const DisplayMode asked = mode;
    // A zero on either side takes both sides of the default size, not just the zero one.
    if (mode.Width == 0 || mode.Height == 0)
    {
        mode.Width = g_Config.m_DefaultWindowedMode.Width;
        mode.Height = g_Config.m_DefaultWindowedMode.Height;
    }
    // A zero desktop side sets no limit on that side: the asked size becomes its own maximum.
    u32 u32MaxWidth = m_D3DDM_Windowed.Width ? m_D3DDM_Windowed.Width : mode.Width;
    u32 u32MaxHeight = m_D3DDM_Windowed.Height ? m_D3DDM_Windowed.Height : mode.Height;
    // Before the first device exists m_Caps has not been filled, so the texture limits apply only
    // to later mode changes.
    if (m_pD3DDev)
    {
        u32MaxWidth = std::min<u32>(u32MaxWidth, m_Caps.MaxTextureWidth);
        u32MaxHeight = std::min<u32>(u32MaxHeight, m_Caps.MaxTextureHeight);
    }
    // The result never exceeds the asked u16 value, so the cast back to u16 loses nothing.
    mode.Width = static_cast<u16>(std::min<u32>(mode.Width, u32MaxWidth));
    mode.Height = static_cast<u16>(std::min<u32>(mode.Height, u32MaxHeight));
    // Logged with code 0, as a notice rather than a device error. Example: 0 x 0 asked, with a
    // default of 800 x 600 and a 1920 x 1080 desktop, logs 0 x 0 and 800 x 600.
    if (mode.Width != asked.Width || mode.Height != asked.Height)
    {
        // 128 bytes hold the text plus four numbers of at most five digits each.
        char message[128];
        std::snprintf(message, sizeof(message), "Windowed mode %u x %u cannot be had, %u x %u is used instead",
                      static_cast<unsigned>(asked.Width), static_cast<unsigned>(asked.Height),
                      static_cast<unsigned>(mode.Width), static_cast<unsigned>(mode.Height));
        g_Log.Write("CDisplay::SetDisplayMode", message, 0);
    }
}

void CDisplay::PlaceWindow()
{
    // Full screen gets a borderless popup at the origin that covers the mode's size.
    if (m_CurrentMode.FullScreen)
    {
        SetWindowLongA(g_hWnd, GWL_STYLE, static_cast<LONG>(WS_POPUP));
        SetWindowPos(g_hWnd, HWND_TOP, 0, 0, m_CurrentMode.Width, m_CurrentMode.Height, SWP_NOZORDER);
    }
    else
    {
        ResizeWindow(m_CurrentMode.Width, m_CurrentMode.Height);
        SetWindowLongA(g_hWnd, GWL_STYLE, static_cast<LONG>(MAIN_WINDOW_STYLE));
        // The window can be pulled back onto the screen only when the desktop size is known.
        if (m_D3DDM_Windowed.Width != 0 && m_D3DDM_Windowed.Height != 0)
        {
            KeepWindowOnScreen(static_cast<LONG>(m_D3DDM_Windowed.Width), static_cast<LONG>(m_D3DDM_Windowed.Height));
        }
    }
    // Shown after every successful mode change, windowed or full screen.
    ShowWindow(g_hWnd, SW_SHOW);
}

bool CDisplay::FindFullScreenMode(D3DDISPLAYMODE* pMode)
{
    // The first mode of the right size in the adapter's order is taken; its
    // refresh rate is not compared. But a rate that the adapter offers at no
    // mode of that size cannot be had: the device would be asked for a mode
    // that the screen cannot show. A rate of 0 is the adapter's choice.
    bool bSizeFound = false;
    // A refresh rate of 0 needs no match, so the first mode of the right size ends the search.
    bool bRateFound = m_CurrentMode.RefreshRate == 0;
    // Only modes of this format are listed, whatever format the desktop uses.
    const UINT u32Count = m_pD3D->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8);
    // Stops as soon as a size match exists and the rate is settled.
    for (UINT nDisplayMode = 0; nDisplayMode < u32Count && !(bSizeFound && bRateFound); ++nDisplayMode)
    {
        D3DDISPLAYMODE D3DDM;
        const HRESULT hr = m_pD3D->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, nDisplayMode, &D3DDM);
        if (FAILED(hr))
        {
            g_Log.Write("CDisplay::UpdatePresentationParms",
                        "Error in m_pD3D->EnumAdapterModes( D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, nDisplayMode, &D3DDM )",
                        hr);
            return false;
        }
        if (D3DDM.Width != m_CurrentMode.Width || D3DDM.Height != m_CurrentMode.Height)
        {
            continue;
        }
        // Example: asked 1024 x 768 at 75 Hz, with the list holding 1024 x 768 at 60 and then at
        // 75. The 60 Hz record is copied and the 75 Hz one sets bRateFound. The device is still
        // asked for 75, taken from m_CurrentMode.
        if (!bSizeFound)
        {
            *pMode = D3DDM;
            bSizeFound = true;
        }
        bRateFound = bRateFound || D3DDM.RefreshRate == m_CurrentMode.RefreshRate;
    }
    // False when no mode has that size, or when the asked rate occurs at none of them. In the
    // second case pMode already holds the first size match.
    return bSizeFound && bRateFound;
}

bool CDisplay::UpdatePresentationParms()
{
    // Only a mode that can be had changes anything.
    D3DDISPLAYMODE D3DDM = m_D3DDM_Windowed;
    // In a window the desktop record stands in and only its format is taken; full screen needs an
    // adapter mode of the exact size.
    if (m_CurrentMode.FullScreen && !FindFullScreenMode(&D3DDM))
    {
        return false;
    }
    m_ModeFormat = D3DDM.Format;

    // Zeroed first, so that fields not set below, such as the flags and the multisample quality,
    // are 0.
    m_D3DPParms = D3DPRESENT_PARAMETERS();
    m_D3DPParms.BackBufferWidth = m_CurrentMode.Width;
    m_D3DPParms.BackBufferHeight = m_CurrentMode.Height;
    // The back buffer always has alpha, in a window and in full screen alike.
    m_D3DPParms.BackBufferFormat = D3DFMT_A8R8G8B8;
    m_D3DPParms.BackBufferCount = 1;
    m_D3DPParms.MultiSampleType = D3DMULTISAMPLE_NONE;
    // Direct3D requires exactly one back buffer with the COPY swap effect, which is why the count
    // is 1.
    m_D3DPParms.SwapEffect = D3DSWAPEFFECT_COPY;
    m_D3DPParms.hDeviceWindow = g_hWnd;
    m_D3DPParms.Windowed = m_CurrentMode.FullScreen ? FALSE : TRUE;
    m_D3DPParms.EnableAutoDepthStencil = TRUE;
    m_D3DPParms.AutoDepthStencilFormat = D3DFMT_D24S8;
    // In a window the refresh rate has to be 0; full screen passes the asked rate, where 0 lets
    // the adapter pick.
    m_D3DPParms.FullScreen_RefreshRateInHz = m_CurrentMode.FullScreen ? m_CurrentMode.RefreshRate : 0;
    // With VSync each Present waits for one vertical retrace; without it Present shows the frame
    // at once.
    m_D3DPParms.PresentationInterval = m_CurrentMode.VSync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    return true;
}

bool CDisplay::TryCreateDevice(u32 u32DeviceType, DWORD u32Behavior, IDirect3DDevice9** ppDevice)
{
    // Any type other than DEVICE_TYPE_HAL gives a reference device.
    const D3DDEVTYPE type = u32DeviceType == DEVICE_TYPE_HAL ? D3DDEVTYPE_HAL : D3DDEVTYPE_REF;
    return SUCCEEDED(m_pD3D->CreateDevice(D3DADAPTER_DEFAULT, type, g_hWnd, u32Behavior, &m_D3DPParms, ppDevice));
}

bool CDisplay::CreateHalOrRefDevice(DWORD u32HalBehavior, IDirect3DDevice9** ppDevice, u32* pType)
{
    *pType = DEVICE_TYPE_HAL;
    if (!TryCreateDevice(DEVICE_TYPE_HAL, u32HalBehavior, ppDevice))
    {
        *pType = DEVICE_TYPE_REF;
        // The REF attempt always uses software vertex processing, whatever the HAL attempt asked
        // for.
        if (!TryCreateDevice(DEVICE_TYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING, ppDevice))
        {
            // The HRESULTs of both attempts are dropped, and this code is logged in their place.
            g_Log.Write("CDisplay::CreateDevice", CREATE_DEVICE_ERROR, D3DERR_NOTAVAILABLE);
            return false;
        }
    }
    // m_Caps is overwritten on each successful creation, so it describes the last device made,
    // even one that CreateDevice releases afterwards.
    const HRESULT hr = (*ppDevice)->GetDeviceCaps(&m_Caps);
    if (FAILED(hr))
    {
        g_Log.Write("CDisplay::CreateDevice", CAPS_ERROR, hr);
        (*ppDevice)->Release();
        *ppDevice = nullptr;
        return false;
    }
    return true;
}

bool CDisplay::CreateDevice()
{
    IDirect3DDevice9* pD3DDev = nullptr;
    u32 u32Type = DEVICE_TYPE_HAL;
    if (!CreateHalOrRefDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING, &pD3DDev, &u32Type))
    {
        return false;
    }
    // The particles need per-vertex point size; a HAL device without it in
    // hardware gets software vertex processing instead. A REF device is
    // taken as it is.
    if (u32Type == DEVICE_TYPE_HAL && (m_Caps.FVFCaps & D3DFVFCAPS_PSIZE) == 0)
    {
        // The HAL device is released before the second attempt, which can itself end in a REF
        // device.
        pD3DDev->Release();
        pD3DDev = nullptr;
        if (!CreateHalOrRefDevice(D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pD3DDev, &u32Type))
        {
            return false;
        }
        // m_Caps now describes the second device; without per-vertex point size it is refused, a
        // REF device included.
        if ((m_Caps.FVFCaps & D3DFVFCAPS_PSIZE) == 0)
        {
            pD3DDev->Release();
            return false;
        }
    }
    // Only a device that passed the checks is stored, together with its type.
    m_pD3DDev = pD3DDev;
    m_u32DeviceType = u32Type;
    return true;
}

bool CDisplay::Reset()
{
    // Only a ready display is reset; SetDisplayMode uses this for every mode change after the
    // first.
    if (!m_bReady)
    {
        return false;
    }
    // The mode is looked up before anything is let go: a mode that cannot be
    // had leaves the display ready, its sprite included.
    if (!UpdatePresentationParms())
    {
        return false;
    }
    // Not ready from here until the new sprite exists, so any failure below leaves the display
    // unready.
    m_bReady = false;
    // The sprite holds device resources and has to be released before the device Reset.
    m_pD3DXSprite->Release();
    m_pD3DXSprite = nullptr;
    HRESULT hr = m_pD3DDev->Reset(&m_D3DPParms);
    if (FAILED(hr))
    {
        g_Log.Write("CDisplay::Reset", "Error in m_pD3DDev->Reset( &m_D3DPParms )", hr);
        return false;
    }
    hr = D3DXCreateSprite(m_pD3DDev, &m_pD3DXSprite);
    if (FAILED(hr))
    {
        g_Log.Write("CDisplay::Reset", SPRITE_ERROR, hr);
        return false;
    }
    m_bReady = true;
    return true;
}

bool CDisplay::BeginScene()
{
    // Depth is cleared to 1.0, the far plane, and stencil to 0.
    HRESULT hr = m_pD3DDev->Clear(0, nullptr, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, D3DCOLOR_ARGB(0, 0, 0, 0), 1.0f, 0);
    if (FAILED(hr))
    {
        g_Log.Write("CDisplay::BeginScene",
                    "Error in m_pD3DDev->Clear( 0, NULL, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, D3DCOLOR_ARGB(0,0,0,0), "
                    "1.0f, 0L )",
                    hr);
        return false;
    }
    hr = m_pD3DDev->BeginScene();
    if (FAILED(hr))
    {
        g_Log.Write("CDisplay::BeginScene", "Error in m_pD3DDev->BeginScene( )", hr);
        return false;
    }
    return true;
}

bool CDisplay::EndScene()
{
    const HRESULT hr = m_pD3DDev->EndScene();
    if (FAILED(hr))
    {
        g_Log.Write("CDisplay::EndScene", "Error in m_pD3DDev->EndScene( )", hr);
        return false;
    }
    return true;
}

bool CDisplay::Present()
{
    // Null rectangles and a null window present the whole back buffer to the device window.
    const HRESULT hr = m_pD3DDev->Present(nullptr, nullptr, nullptr, nullptr);
    if (FAILED(hr))
    {
        g_Log.Write("CDisplay::Present", "Error in m_pD3DDev->Present( NULL, NULL, NULL, NULL )", hr);
        return false;
    }
    return true;
}

bool CDisplay::ClearTo(u8 u8R, u8 u8G, u8 u8B)
{
    const HRESULT hr = m_pD3DDev->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0, u8R, u8G, u8B), 1.0f, 0);
    if (FAILED(hr))
    {
        g_Log.Write("CDisplay::ClearTo",
                    "Error in m_pD3DDev->Clear( 0, NULL, D3DCLEAR_TARGET, D3DCOLOR_ARGB( 0, u8R, u8G, u8B ), 1.0f, 0 )",
                    hr);
        return false;
    }
    return true;
}

bool CDisplay::SupportsPointSize() const
{
    // Reads the caps of the last device created.
    return (m_Caps.FVFCaps & D3DFVFCAPS_PSIZE) != 0;
}

u8 CDisplay::NextScreenshotNumber() const
{
    // Screenshots of earlier sessions lie in the same folder: a name is
    // reused only once all of them are taken.
    for (u32 i = 0; i <= 0xFF; ++i)
    {
        // The u8 addition wraps: a counter of 250 tries 250 to 255, then 0 to 249.
        const u8 u8Number = static_cast<u8>(m_u8ScreenshotCounter + i);
        char szFilename[16];
        FormatScreenshotName(szFilename, u8Number);
        const std::string fileName = szFilename;
        if (!FileExists(&fileName))
        {
            return u8Number;
        }
    }
    // All 256 names exist, so the counter's own file is overwritten.
    return m_u8ScreenshotCounter;
}

bool CDisplay::SaveScreenshot()
{
    if (!m_bReady)
    {
        return false;
    }
    char szFilename[16];
    // The counter moves past this name even if saving fails below.
    const u8 u8Number = NextScreenshotNumber();
    FormatScreenshotName(szFilename, u8Number);
    m_u8ScreenshotCounter = static_cast<u8>(u8Number + 1);

    D3DDISPLAYMODE D3DDM;
    // The front-buffer copy has the desktop's size rather than the back buffer's, hence this
    // query.
    HRESULT hr = m_pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &D3DDM);
    if (FAILED(hr))
    {
        g_Log.Write("CDisplay::SaveScreenshot",
                    "Error in m_pD3D->GetAdapterDisplayMode( D3DADAPTER_DEFAULT, &D3DDM )", hr);
        return false;
    }
    IDirect3DSurface9* pD3DSurf = nullptr;
    // A scratch surface in A8R8G8B8, the format GetFrontBufferData writes into.
    hr = m_pD3DDev->CreateOffscreenPlainSurface(D3DDM.Width, D3DDM.Height, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &pD3DSurf,
                                                nullptr);
    if (FAILED(hr))
    {
        g_Log.Write("CDisplay::SaveScreenshot",
                    "Error in m_pD3DDev->CreateOffscreenPlainSurface( D3DDM.Width, D3DDM.Height, D3DFMT_A8R8G8B8, "
                    "D3DPOOL_SCRATCH, &pD3DSurf, NULL )",
                    hr);
        return false;
    }
    hr = m_pD3DDev->GetFrontBufferData(0, pD3DSurf);
    if (FAILED(hr))
    {
        g_Log.Write("CDisplay::SaveScreenshot", "Error in m_pD3DDev->GetFrontBufferData( 0, pD3DSurf )", hr);
        pD3DSurf->Release();
        return false;
    }
    // In a window, the client area at its place on the screen.
    RECT rect;
    const RECT* pRect = nullptr;
    if (!m_CurrentMode.FullScreen)
    {
        // Client coordinates start at 0, 0, so both corners are mapped to the screen to cut the
        // window's part out of the whole-screen copy.
        GetClientRect(g_hWnd, &rect);
        POINT topLeft = {rect.left, rect.top};
        POINT bottomRight = {rect.right, rect.bottom};
        ClientToScreen(g_hWnd, &topLeft);
        ClientToScreen(g_hWnd, &bottomRight);
        rect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
        pRect = &rect;
    }
    // In full screen the rectangle is null, and the whole surface is saved.
    hr = D3DXSaveSurfaceToFile(szFilename, D3DXIFF_PNG, pD3DSurf, nullptr, pRect);
    // Released whether the save succeeded or not.
    pD3DSurf->Release();
    if (FAILED(hr))
    {
        g_Log.Write("CDisplay::SaveScreenshot",
                    pRect ? "Error in D3DXSaveSurfaceToFile( szFilename, D3DXIFF_PNG, pD3DSurf, NULL, &rect )"
                          : "Error in D3DXSaveSurfaceToFile( szFilename, D3DXIFF_PNG, pD3DSurf, NULL, NULL )",
                    hr);
        return false;
    }
    return true;
}

D3DXMATRIX g_ProjectionMat;

namespace
{
D3DLIGHT9 MakeDefaultLight()
{
    // Position, Theta and Phi matter only to point and spot lights; a directional light uses its
    // direction alone.
    D3DLIGHT9 light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Specular = {0.0f, 0.0f, 0.0f, 0.0f};
    light.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Position = {200.0f, 600.0f, -50.0f};
    light.Direction = {-2.0f, 0.5f, 4.0f};
    light.Theta = D3DX_PI / 4.0f;
    light.Phi = D3DX_PI / 4.0f;
    return light;
}
} // namespace

// Built during static initialisation, before g_Light copies it on the next line; definitions in
// one file initialise in order, so the copy sees the built light.
const D3DLIGHT9 g_DefaultLight = MakeDefaultLight();
D3DLIGHT9 g_Light = g_DefaultLight;

bool InitMatrices()
{
    // Needs a created device; the view and projection calls are checked, the world call is not.
    IDirect3DDevice9* pD3DDevice = g_Display.GetD3DDevice();
    D3DXMATRIX MatWorld;
    D3DXMatrixIdentity(&MatWorld);
    pD3DDevice->SetTransform(D3DTS_WORLD, &MatWorld);

    D3DXMATRIX MatView;
    const D3DXVECTOR3 eye(0.0f, 0.0f, -3.0f);
    const D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    // Left-handed: the camera at z = -3 looks along +z at the origin, with +y up.
    D3DXMatrixLookAtLH(&MatView, &eye, &at, &up);
    HRESULT hr = pD3DDevice->SetTransform(D3DTS_VIEW, &MatView);
    if (FAILED(hr))
    {
        g_Log.Write("InitMatrices", "Error in pD3DDevice->SetTransform( D3DTS_VIEW, &MatView )", hr);
        return false;
    }

    // The shorter side spans 1 at the near plane, the longer side the ratio.
    const DisplayMode& mode = g_Display.GetCurrentMode();
    const float fWidth = static_cast<float>(mode.Width);
    const float fHeight = static_cast<float>(mode.Height);
    float fViewWidth = 1.0f;
    float fViewHeight = 1.0f;
    // Example: 1280 x 720 gives a view of 1.778 x 1 at the near plane, 600 x 800 gives 1 x 1.333,
    // and a square mode keeps 1 x 1.
    if (fWidth > fHeight)
    {
        fViewWidth = fWidth / fHeight;
    }
    else if (fHeight > fWidth)
    {
        fViewHeight = fHeight / fWidth;
    }
    // Near plane 1 and far plane 50000; the matrix is kept in g_ProjectionMat as well as set on
    // the device.
    D3DXMatrixPerspectiveLH(&g_ProjectionMat, fViewWidth, fViewHeight, 1.0f, 50000.0f);
    hr = pD3DDevice->SetTransform(D3DTS_PROJECTION, &g_ProjectionMat);
    if (FAILED(hr))
    {
        g_Log.Write("InitMatrices", "Error in pD3DDevice->SetTransform( D3DTS_PROJECTION, &g_ProjectionMat )", hr);
        return false;
    }
    return true;
}

/*
 * Stands in for a Direct3D 9 device on an SDL window with an OpenGL 3.3 core context. Create
 * builds the context, back buffer and pipeline in that order, fills the caps and applies the
 * present parameters. Resources register in an intrusive list; Reset counts those that block it,
 * and the destructor orphans them all. GL work first makes the context current. When the window is
 * gone, clears and presents return D3D_OK with nothing done, while creation and read-backs report
 * a lost device.
 */
#include "platform/d3d9/IDirect3DDevice9.h"

#include "core/ReleaseAndForget.h"
#include "platform/d3d9/AdapterModes.h"
#include "platform/d3d9/GLBackBuffer.h"
#include "platform/d3d9/GLDrivers.h"
#include "platform/d3d9/GLPipeline.h"
#include "platform/d3d9/GLRenderTarget.h"
#include "platform/d3d9/IDirect3D9.h"
#include "platform/d3d9/IDirect3DSurface9.h"
#include "platform/d3d9/IDirect3DTexture9.h"
#include "platform/win32/Window.h"
#include "platform/win32/private/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
SDL_Window* WindowOf(void* pWindow)
{
    return static_cast<SDL_Window*>(pWindow);
}

// Full-screen presentation switches the adapter to the back buffer's size at
// the refresh rate asked for, which must be one of its modes (any rate for
// 0): a mode the screen cannot show is refused before anything changes. The
// window then covers the screen.
bool EnterFullScreen(SDL_Window* pWindow, const D3DPRESENT_PARAMETERS& parameters)
{
    // The check comes before SDL is asked, so an unlisted mode leaves the screen as it was.
    if (!HasAdapterMode(parameters.BackBufferWidth, parameters.BackBufferHeight,
                        parameters.FullScreen_RefreshRateInHz))
    {
        return false;
    }
    SDL_DisplayMode mode = {};
    mode.format = SDL_PIXELFORMAT_RGB888;
    mode.w = static_cast<int>(parameters.BackBufferWidth);
    mode.h = static_cast<int>(parameters.BackBufferHeight);
    mode.refresh_rate = static_cast<int>(parameters.FullScreen_RefreshRateInHz);
    if (SDL_SetWindowDisplayMode(pWindow, &mode) != 0 || SDL_SetWindowFullscreen(pWindow, SDL_WINDOW_FULLSCREEN) != 0)
    {
        return false;
    }
    CoverScreenWithoutWindowManager(pWindow, mode.w, mode.h);
    return true;
}
} // namespace

IDirect3DDevice9::IDirect3DDevice9(IDirect3D9* pD3D, HWND hWnd, D3DDEVTYPE deviceType, bool bPointSize)
    : m_pD3D(pD3D), m_hWnd(hWnd), m_DeviceType(deviceType)
{
    // This reference is given back as the destructor's last step.
    m_pD3D->AddRef();
    // Only the point-size bit is known now. Create passes it to FillCaps, which needs the context.
    m_Caps.FVFCaps = bPointSize ? D3DFVFCAPS_PSIZE : 0;
}

IDirect3DDevice9::~IDirect3DDevice9()
{
    // Bindings go first: a resource whose last reference they held detaches
    // itself while the GL context still lives.
    m_State.Unbind();
    ReleaseTargets();
    // m_pFirstChild moves past each child before Orphan, so the loop never sees a child twice.
    while (m_pFirstChild)
    {
        CD3D9DeviceChild* pChild = m_pFirstChild;
        m_pFirstChild = pChild->m_pNextChild;
        pChild->Orphan();
    }
    // Without its window the context cannot be made current; deleting it
    // takes its objects with it.
    const bool bWindow = m_pContext && MakeContextCurrent();
    // Without a current context, GL deletes cannot run; Abandon makes the resets below free
    // nothing.
    if (m_pPipeline && !bWindow)
    {
        m_pPipeline->Abandon();
    }
    if (m_pBackBuffer && !bWindow)
    {
        m_pBackBuffer->Abandon();
    }
    m_pPipeline.reset();
    m_pBackBuffer.reset();
    // glFinish needs a current context, so it runs only when the window still exists.
    if (bWindow)
    {
        // Deleting the context hands the driver's threads what is still
        // queued; the display connection may close right after, which they
        // must not be caught in (see DestroySdlWindow).
        glFinish();
    }
    if (m_pContext)
    {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_pContext));
    }
    // A window that is gone is not taken out of full screen.
    if (m_bFullScreen && bWindow)
    {
        SDL_SetWindowFullscreen(WindowOf(m_pWindow), 0);
    }
    m_pD3D->Release();
}

bool IDirect3DDevice9::MakeContextCurrent()
{
    // The handle must still map to the very window the context was made on. Otherwise every caller
    // skips its GL work.
    if (!m_pWindow || GetSdlWindow(m_hWnd) != m_pWindow)
    {
        return false;
    }
    SDL_GLContext context = static_cast<SDL_GLContext>(m_pContext);
    // MakeCurrent is skipped when the context is already current.
    return SDL_GL_GetCurrentContext() == context || SDL_GL_MakeCurrent(WindowOf(m_pWindow), context) == 0;
}

HRESULT IDirect3DDevice9::Create(D3DPRESENT_PARAMETERS* pParameters)
{
    m_pWindow = GetSdlWindow(m_hWnd);
    if (!m_pWindow)
    {
        return D3DERR_INVALIDCALL;
    }
    const HRESULT hr = CreateContext();
    if (FAILED(hr))
    {
        return hr;
    }
    // These exist before ApplyPresentParameters, which sizes the back buffer and gives the
    // pipeline its height. If Create fails, CreateDevice releases the device and the destructor
    // cleans up whatever was made.
    m_pBackBuffer = std::make_unique<CGLBackBuffer>();
    m_pPipeline = std::make_unique<CGLPipeline>();
    m_pPipeline->Create();
    FillCaps((m_Caps.FVFCaps & D3DFVFCAPS_PSIZE) != 0);
    const HRESULT hrPresent = ApplyPresentParameters(pParameters);
    if (FAILED(hrPresent))
    {
        return hrPresent;
    }
    ResetState();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateContext()
{
    // SDL reads these attributes in SDL_GL_CreateContext, so they must be set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    m_pContext = SDL_GL_CreateContext(WindowOf(m_pWindow));
    if (!m_pContext)
    {
        return D3DERR_NOTAVAILABLE;
    }
    KeepGLDriversLoaded();
    // libepoxy learns which window-system binding owns the context at the
    // first GL call, and unless it has opened GLX itself by then it loads
    // EGL to ask, which costs start-up some 30 ms. SDL makes GLX contexts on
    // X11: asking GLX for the current context settles it.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
    {
        glXGetCurrentContext();
    }
    // Direct3D's depth range and origin need clip control.
    if (epoxy_gl_version() < 45 && !epoxy_has_gl_extension("GL_ARB_clip_control"))
    {
        return D3DERR_NOTAVAILABLE;
    }
    return D3D_OK;
}

void IDirect3DDevice9::FillCaps(bool bPointSize)
{
    GLint s32MaxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &s32MaxTexture);
    GLfloat fPointSizes[2] = {1.0f, 1.0f};
    glGetFloatv(GL_POINT_SIZE_RANGE, fPointSizes);

    m_Caps.DeviceType = m_DeviceType;
    m_Caps.AdapterOrdinal = D3DADAPTER_DEFAULT;
    m_Caps.MaxTextureWidth = static_cast<DWORD>(s32MaxTexture);
    m_Caps.MaxTextureHeight = static_cast<DWORD>(s32MaxTexture);
    m_Caps.MaxTextureBlendStages = D3D9_TEXTURE_STAGE_COUNT;
    m_Caps.MaxSimultaneousTextures = D3D9_TEXTURE_STAGE_COUNT;
    m_Caps.MaxActiveLights = D3D9_MAX_ACTIVE_LIGHTS;
    // This is the top of the supported range; it stays 1.0 if the query writes nothing.
    m_Caps.MaxPointSize = fPointSizes[1];
    m_Caps.MaxStreams = 1;
    // This replaces the FVFCaps set by the constructor while keeping its point-size bit.
    m_Caps.FVFCaps = 8 | (bPointSize ? D3DFVFCAPS_PSIZE : 0);
}

HRESULT IDirect3DDevice9::ApplyPresentParameters(D3DPRESENT_PARAMETERS* pParameters)
{
    // Multisampling is refused, and so is a refresh rate for a windowed device.
    if (!pParameters || pParameters->MultiSampleType != D3DMULTISAMPLE_NONE ||
        (pParameters->Windowed && pParameters->FullScreen_RefreshRateInHz != 0))
    {
        return D3DERR_INVALIDCALL;
    }
    SDL_Window* pWindow = WindowOf(m_pWindow);
    if (pParameters->Windowed)
    {
        if (m_bFullScreen)
        {
            SDL_SetWindowFullscreen(pWindow, 0);
            m_bFullScreen = false;
        }
        // A window's back buffer defaults to its client area.
        int s32Width = 0;
        int s32Height = 0;
        SDL_GL_GetDrawableSize(pWindow, &s32Width, &s32Height);
        // Zero sizes are written back into the caller's parameters. A drawable reporting 0x0
        // becomes 1x1.
        if (pParameters->BackBufferWidth == 0)
        {
            pParameters->BackBufferWidth = static_cast<UINT>(std::max(s32Width, 1));
        }
        if (pParameters->BackBufferHeight == 0)
        {
            pParameters->BackBufferHeight = static_cast<UINT>(std::max(s32Height, 1));
        }
    }
    else
    {
        // A failed switch leaves m_bFullScreen, the back buffer and the stored parameters as they
        // were.
        if (!EnterFullScreen(pWindow, *pParameters))
        {
            return D3DERR_INVALIDCALL;
        }
        m_bFullScreen = true;
    }
    if (pParameters->BackBufferFormat == D3DFMT_UNKNOWN)
    {
        pParameters->BackBufferFormat = D3DFMT_A8R8G8B8;
    }
    if (pParameters->BackBufferCount == 0)
    {
        pParameters->BackBufferCount = 1;
    }
    // Vertical sync is a wish: a system without it presents at once.
    SDL_GL_SetSwapInterval(pParameters->PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    m_pBackBuffer->Create(pParameters->BackBufferWidth, pParameters->BackBufferHeight, pWindow);
    m_pPipeline->SetTargetHeight(pParameters->BackBufferHeight);
    // The back buffer surface and the automatic depth-stencil are created once and only resized
    // later. Pointers to them stay valid across Reset.
    if (!m_pBackBufferSurface)
    {
        m_pBackBufferSurface = IDirect3DSurface9::CreateBackBuffer(this, pParameters->BackBufferWidth,
                                                                   pParameters->BackBufferHeight);
    }
    m_pBackBufferSurface->m_Desc.Width = pParameters->BackBufferWidth;
    m_pBackBufferSurface->m_Desc.Height = pParameters->BackBufferHeight;
    // Once made, the automatic depth-stencil is kept even if a later Reset turns it off;
    // ResetState then just does not bind it.
    if (pParameters->EnableAutoDepthStencil && !m_pAutoDepthStencil)
    {
        m_pAutoDepthStencil = IDirect3DSurface9::CreateDepthStencil(this, pParameters->BackBufferWidth,
                                                                    pParameters->BackBufferHeight, true);
    }
    if (m_pAutoDepthStencil)
    {
        m_pAutoDepthStencil->m_Desc.Width = pParameters->BackBufferWidth;
        m_pAutoDepthStencil->m_Desc.Height = pParameters->BackBufferHeight;
    }
    // This copy is taken after the defaults are filled in, so it holds the resolved sizes and
    // formats.
    m_PresentParameters = *pParameters;
    return D3D_OK;
}

void IDirect3DDevice9::ResetState()
{
    // Draws go to the back buffer again, with the scene's depth when there
    // is one.
    ReleaseAndForget(m_pRenderTarget);
    // The device holds one reference on whatever m_pDepthStencil points to. The old one is
    // released before the new one is taken.
    if (m_pDepthStencil)
    {
        m_pDepthStencil->Release();
    }
    m_pDepthStencil = m_PresentParameters.EnableAutoDepthStencil ? m_pAutoDepthStencil : nullptr;
    if (m_pDepthStencil)
    {
        m_pDepthStencil->AddRef();
    }
    m_pPipeline->SetDepthBuffer(m_pDepthStencil != nullptr);
    m_State.SetDefaults(m_PresentParameters.BackBufferWidth, m_PresentParameters.BackBufferHeight,
                        m_PresentParameters.EnableAutoDepthStencil != FALSE);
    m_Lights = CD3D9Lights();
    // Every group gets the same fresh version, so each program sees every group as changed at its
    // next draw.
    const u64 u64Version = NextVersion();
    m_Versions.m_u64Transforms = m_Versions.m_u64View = m_Versions.m_u64Projection = u64Version;
    m_Versions.m_u64Lights = m_Versions.m_u64Material = u64Version;
    m_Versions.m_u64RenderStates = m_Versions.m_u64StageStates = m_Versions.m_u64Samplers = u64Version;
    m_Versions.m_u64Textures = m_Versions.m_u64Stream = m_Versions.m_u64Viewport = u64Version;
    m_pPipeline->Invalidate();
    m_bInScene = false;
}

HRESULT IDirect3DDevice9::GetDeviceCaps(D3DCAPS9* pCaps)
{
    if (!pCaps)
    {
        return D3DERR_INVALIDCALL;
    }
    *pCaps = m_Caps;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters)
{
    if (!pPresentationParameters)
    {
        return D3DERR_INVALIDCALL;
    }
    if (!MakeContextCurrent())
    {
        m_bLost = true;
        return D3DERR_DEVICELOST;
    }
    // Like the device it stands in for, a reset with default-pool objects
    // alive fails and leaves the device lost until a reset succeeds.
    if (CountResetBlockers() > 0)
    {
        // Lost stays set until some Reset gets through, and every scene call until then returns
        // device lost.
        m_bLost = true;
        return D3DERR_INVALIDCALL;
    }
    const HRESULT hr = ApplyPresentParameters(pPresentationParameters);
    if (FAILED(hr))
    {
        m_bLost = true;
        return hr;
    }
    ResetState();
    // Only a successful reset clears the loss.
    m_bLost = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene()
{
    if (m_bLost)
    {
        return D3DERR_DEVICELOST;
    }
    // BeginScene and EndScene only track this flag; a nested BeginScene is refused.
    if (m_bInScene)
    {
        return D3DERR_INVALIDCALL;
    }
    m_bInScene = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene()
{
    if (m_bLost)
    {
        return D3DERR_DEVICELOST;
    }
    if (!m_bInScene)
    {
        return D3DERR_INVALIDCALL;
    }
    m_bInScene = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Clear(DWORD u32Count, const D3DRECT* pRects, DWORD u32Flags, D3DCOLOR color, float fZ,
                                DWORD u32Stencil)
{
    if (m_bLost)
    {
        return D3DERR_DEVICELOST;
    }
    if (!MakeContextCurrent())
    {
        // Success is returned here even though nothing is cleared.
        return D3D_OK; // the window is gone and the program closing: the frame is dropped
    }
    const DWORD u32Known = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
    const bool bDepthStencil = (u32Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0;
    // Invalid calls are a count without rectangles, no flags, an unknown flag, or a depth or
    // stencil clear with no depth-stencil surface.
    if ((u32Count > 0 && !pRects) || u32Flags == 0 || (u32Flags & ~u32Known) != 0 ||
        (bDepthStencil && !m_pDepthStencil))
    {
        return D3DERR_INVALIDCALL;
    }
    const D3DVIEWPORT9& viewport = m_State.m_Viewport;
    const bool bWholeViewport =
        viewport.X == 0 && viewport.Y == 0 && viewport.Width == TargetWidth() && viewport.Height == TargetHeight();
    if (!m_pRenderTarget)
    {
        // The flag is true only when this clear replaces every colour pixel: the colour flag is
        // set, there are no rectangles, and the viewport covers the target.
        m_pBackBuffer->PrepareWrite((u32Flags & D3DCLEAR_TARGET) != 0 && u32Count == 0 && bWholeViewport);
    }
    else if (bDepthStencil)
    {
        // On a render target, a depth or stencil clear counts as a depth write, so Leave copies it
        // back to the window.
        m_pRenderTarget->GetGLTarget()->NoteDepthWrite();
    }

    // A clear writes whatever the write masks say.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFu);
    // These masks and the scissor are changed outside the pipeline, which is why InvalidateRaster
    // is called at the end.
    glEnable(GL_SCISSOR_TEST);
    const D3DRECT whole = {static_cast<LONG>(viewport.X), static_cast<LONG>(viewport.Y),
                           static_cast<LONG>(viewport.X + viewport.Width),
                           static_cast<LONG>(viewport.Y + viewport.Height)};
    if (u32Count == 0)
    {
        ClearRectangle(whole, u32Flags, color, fZ, u32Stencil);
    }
    for (DWORD u32Rect = 0; u32Rect < u32Count; ++u32Rect)
    {
        // Each rectangle is clipped to the viewport. With a 640x480 viewport at 0,0, the rectangle
        // 600,400 to 700,500 becomes 600,400 to 640,480. A rectangle wholly outside comes out
        // empty and is skipped.
        const D3DRECT inside = {std::max(pRects[u32Rect].x1, whole.x1), std::max(pRects[u32Rect].y1, whole.y1),
                                std::min(pRects[u32Rect].x2, whole.x2), std::min(pRects[u32Rect].y2, whole.y2)};
        ClearRectangle(inside, u32Flags, color, fZ, u32Stencil);
    }
    glDisable(GL_SCISSOR_TEST);
    m_pPipeline->InvalidateRaster();
    return D3D_OK;
}

void IDirect3DDevice9::ClearRectangle(const D3DRECT& rect, DWORD u32Flags, D3DCOLOR color, float fZ,
                                      DWORD u32Stencil)
{
    // Empty or inverted rectangles clear nothing; glScissor would refuse a negative size.
    if (rect.x2 <= rect.x1 || rect.y2 <= rect.y1)
    {
        return;
    }
    // The framebuffer's rows run from the bottom.
    glScissor(rect.x1, static_cast<GLint>(TargetHeight()) - rect.y2, rect.x2 - rect.x1, rect.y2 - rect.y1);
    GLbitfield bits = 0;
    if (u32Flags & D3DCLEAR_TARGET)
    {
        const D3DXCOLOR clear(color);
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (u32Flags & D3DCLEAR_ZBUFFER)
    {
        // GL keeps depth in [0, 1]; values outside are clamped to the nearer end.
        glClearDepth(std::clamp(fZ, 0.0f, 1.0f));
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (u32Flags & D3DCLEAR_STENCIL)
    {
        // Only the low 8 bits count, matching the 8-bit stencil of a DEPTH24_STENCIL8 buffer.
        glClearStencil(static_cast<GLint>(u32Stencil & 0xFFu));
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(bits);
}

HRESULT IDirect3DDevice9::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                                  const void* pDirtyRegion)
{
    if (m_bLost)
    {
        return D3DERR_DEVICELOST;
    }
    if (pSourceRect || pDestRect || hDestWindowOverride || pDirtyRegion)
    {
        // Partial or redirected presents are refused.
        return D3DERR_INVALIDCALL;
    }
    if (!MakeContextCurrent())
    {
        return D3D_OK; // nothing left to present to
    }
    // The copy and the swap bind other framebuffers, so RebindTarget afterwards puts back the
    // target that draws were going to.
    m_pBackBuffer->CopyToWindow();
    SDL_GL_SwapWindow(WindowOf(m_pWindow));
    m_pBackBuffer->Presented();
    RebindTarget();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateTexture(UINT u32Width, UINT u32Height, UINT u32Levels, DWORD u32Usage,
                                        D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** ppTexture,
                                        HANDLE* pSharedHandle)
{
    if (!ppTexture)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppTexture = nullptr;
    // These are the only usages accepted, and either one requires the default pool.
    const DWORD u32DefaultPoolUsages = D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC;
    // One float a pixel is a format of render targets alone here: nothing
    // uploads floats.
    const bool bFloatTarget = format == D3DFMT_R32F && (u32Usage & D3DUSAGE_RENDERTARGET) != 0;
    if (u32Width == 0 || u32Height == 0 || u32Width > m_Caps.MaxTextureWidth ||
        u32Height > m_Caps.MaxTextureHeight || pSharedHandle ||
        (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8 && !bFloatTarget) ||
        (u32Usage & ~u32DefaultPoolUsages) != 0 || ((u32Usage & u32DefaultPoolUsages) && pool != D3DPOOL_DEFAULT))
    {
        return D3DERR_INVALIDCALL;
    }
    // A level count of 0 asks for the full chain; more levels than the full chain is refused.
    const UINT u32FullChain = FullMipChain(u32Width, u32Height);
    if (u32Levels > u32FullChain)
    {
        return D3DERR_INVALIDCALL;
    }
    if (!MakeContextCurrent())
    {
        // The texture's constructor makes the GL name, so a context is needed first.
        return D3DERR_DEVICELOST;
    }
    D3DSURFACE_DESC desc;
    desc.Format = format;
    desc.Type = D3DRTYPE_TEXTURE;
    desc.Usage = u32Usage;
    desc.Pool = pool;
    desc.Width = u32Width;
    desc.Height = u32Height;
    *ppTexture = new IDirect3DTexture9(this, desc, u32Levels == 0 ? u32FullChain : u32Levels);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateOffscreenPlainSurface(UINT u32Width, UINT u32Height, D3DFORMAT format, D3DPOOL pool,
                                                      IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle)
{
    if (!ppSurface)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppSurface = nullptr;
    // Plain surfaces live only in system memory or scratch, and no context is made current for
    // them.
    if (u32Width == 0 || u32Height == 0 || pSharedHandle ||
        (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8 && format != D3DFMT_R32F) ||
        (pool != D3DPOOL_SYSTEMMEM && pool != D3DPOOL_SCRATCH))
    {
        return D3DERR_INVALIDCALL;
    }
    D3DSURFACE_DESC desc;
    desc.Format = format;
    desc.Pool = pool;
    desc.Width = u32Width;
    desc.Height = u32Height;
    *ppSurface = new IDirect3DSurface9(this, desc);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetFrontBufferData(UINT u32SwapChain, IDirect3DSurface9* pDestSurface)
{
    D3DDISPLAYMODE screen;
    D3DSURFACE_DESC desc;
    if (!MakeContextCurrent())
    {
        return D3DERR_DEVICELOST;
    }
    // The destination must be A8R8G8B8 at exactly the screen mode's size.
    if (u32SwapChain != 0 || !pDestSurface || FAILED(pDestSurface->GetDesc(&desc)) ||
        desc.Format != D3DFMT_A8R8G8B8 || !GetCurrentAdapterMode(&screen) || desc.Width != screen.Width ||
        desc.Height != screen.Height)
    {
        return D3DERR_INVALIDCALL;
    }
    const u32 u32Width = m_pBackBuffer->GetWidth();
    const u32 u32Height = m_pBackBuffer->GetHeight();
    std::vector<u32> image(static_cast<size_t>(u32Width) * u32Height);
    m_pBackBuffer->ReadBack(image.data());
    // The read-back bound other framebuffers; the current target is put back before anything else.
    RebindTarget();

    POINT origin = {0, 0};
    // A windowed image sits at the client area's screen position, and a full-screen one at 0,0.
    if (!m_bFullScreen)
    {
        ClientToScreen(m_hWnd, &origin);
    }
    u32* pScreen = pDestSurface->GetPixels();
    // Screen outside the window stays opaque black.
    std::fill(pScreen, pScreen + static_cast<size_t>(desc.Width) * desc.Height, 0xFF000000u);
    for (u32 u32Row = 0; u32Row < u32Height; ++u32Row)
    {
        // Signed 64-bit positions let a negative origin clip instead of wrapping. For an origin x
        // of -10, columns 0 to 9 are dropped.
        const s64 s64Y = origin.y + static_cast<s64>(u32Row);
        if (s64Y < 0 || s64Y >= desc.Height)
        {
            continue;
        }
        for (u32 u32Col = 0; u32Col < u32Width; ++u32Col)
        {
            const s64 s64X = origin.x + static_cast<s64>(u32Col);
            if (s64X >= 0 && s64X < desc.Width)
            {
                // The screen has no alpha of its own.
                pScreen[s64Y * desc.Width + s64X] = image[u32Row * u32Width + u32Col] | 0xFF000000u;
            }
        }
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::ReadBackBuffer(D3DCOLOR* pPixels)
{
    if (!pPixels)
    {
        return D3DERR_INVALIDCALL;
    }
    if (!MakeContextCurrent())
    {
        return D3DERR_DEVICELOST;
    }
    m_pBackBuffer->ReadBack(pPixels);
    RebindTarget();
    return D3D_OK;
}

UINT IDirect3DDevice9::GetCompiledProgramCount() const
{
    return m_pPipeline->GetCompiledCount();
}

void IDirect3DDevice9::AttachChild(CD3D9DeviceChild* pChild)
{
    // New children go to the front in constant time. The child's m_pPrevChild is assumed to be
    // null already.
    pChild->m_pNextChild = m_pFirstChild;
    if (m_pFirstChild)
    {
        m_pFirstChild->m_pPrevChild = pChild;
    }
    m_pFirstChild = pChild;
}

void IDirect3DDevice9::DetachChild(CD3D9DeviceChild* pChild)
{
    // The child's own links are left as they are; only its neighbours and the head change.
    if (pChild->m_pPrevChild)
    {
        pChild->m_pPrevChild->m_pNextChild = pChild->m_pNextChild;
    }
    else
    {
        m_pFirstChild = pChild->m_pNextChild;
    }
    if (pChild->m_pNextChild)
    {
        pChild->m_pNextChild->m_pPrevChild = pChild->m_pPrevChild;
    }
}

u32 IDirect3DDevice9::CountResetBlockers() const
{
    u32 u32Count = 0;
    for (const CD3D9DeviceChild* pChild = m_pFirstChild; pChild; pChild = pChild->m_pNextChild)
    {
        // The base texture's constructor marks default-pool textures, and those count here.
        u32Count += pChild->BlocksReset() ? 1u : 0u;
    }
    return u32Count;
}

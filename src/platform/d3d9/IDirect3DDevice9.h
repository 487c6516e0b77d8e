#pragma once
// The one rendering device, on an OpenGL 3.3 core context of the device
// window. Direct3D's conventions hold throughout: row vectors times matrices,
// a left-handed space, depth 0 to 1, the origin at the top-left corner.
//
// The back buffer (colour A8R8G8B8 and a D24S8 depth-stencil buffer) is the
// window's own framebuffer while the sizes match, else one of the layer's own
// that Present stretches over the window (see GLBackBuffer.h). What the
// fixed-function pipeline did is done by generated programs, one per shape of
// state (see FixedFunctionKey.h), compiled on first use and kept.

#include "core/Types.h"
#include "platform/d3d9/D3D9RefCounted.h"
#include "platform/d3d9/D3D9Records.h"
#include "platform/d3d9/D3D9StateRecord.h"

#include <memory>

class CD3D9DeviceChild;
class CGLBackBuffer;
class CGLPipeline;
class IDirect3D9;
class IDirect3DBaseTexture9;
class IDirect3DIndexBuffer9;
class IDirect3DQuery9;
class IDirect3DStateBlock9;
class IDirect3DSurface9;
class IDirect3DTexture9;
class IDirect3DVertexBuffer9;
class IDirect3DVertexDeclaration9;
class IDirect3DVertexShader9;

// Which parts of the state changed since a draw last looked. Every change
// takes the next value of one counter, so the newest of two versions tells
// whether anything depending on both changed.
struct CD3D9StateVersions
{
    u64 m_u64Transforms = 1; // the world matrices or the view: what world-view matrices are made of
    u64 m_u64View = 1;       // the view alone, which places the lights
    u64 m_u64Projection = 1;
    u64 m_u64Lights = 1;
    u64 m_u64Material = 1;
    u64 m_u64RenderStates = 1;
    u64 m_u64StageStates = 1;
    u64 m_u64Samplers = 1;
    u64 m_u64Textures = 1;
    u64 m_u64Stream = 1;
    u64 m_u64Viewport = 1;
};

// The device's lights, which state blocks leave alone.
struct CD3D9Lights
{
    D3DLIGHT9 m_Lights[D3D9_MAX_ACTIVE_LIGHTS];
    bool m_bSet[D3D9_MAX_ACTIVE_LIGHTS] = {};
    bool m_bEnabled[D3D9_MAX_ACTIVE_LIGHTS] = {};
};

class IDirect3DDevice9 : public CD3D9RefCounted
{
public:
    // --- Frames --------------------------------------------------------------

    HRESULT GetDeviceCaps(D3DCAPS9* pCaps);
    // Refused while any default-pool resource or state block is alive. All
    // state returns to its defaults; resources of the other pools survive.
    HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters);
    HRESULT BeginScene();
    HRESULT EndScene();
    // Clears the viewport, or the given rectangles within it. Write masks do
    // not limit a clear.
    HRESULT Clear(DWORD u32Count, const D3DRECT* pRects, DWORD u32Flags, D3DCOLOR color, float fZ, DWORD u32Stencil);
    // Shows the whole back buffer over the whole client area; only the four
    // null arguments the game passes are taken.
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const void* pDirtyRegion);

    HRESULT SetViewport(const D3DVIEWPORT9* pViewport);
    HRESULT GetViewport(D3DVIEWPORT9* pViewport);

    // --- Transforms, lights, material ------------------------------------------

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* pMatrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* pMatrix);
    HRESULT SetLight(DWORD u32Index, const D3DLIGHT9* pLight);
    HRESULT GetLight(DWORD u32Index, D3DLIGHT9* pLight);
    // Enabling a light that was never set enables a white directional light
    // shining along +z.
    HRESULT LightEnable(DWORD u32Index, BOOL bEnable);
    HRESULT GetLightEnable(DWORD u32Index, BOOL* pEnable);
    HRESULT SetMaterial(const D3DMATERIAL9* pMaterial);
    HRESULT GetMaterial(D3DMATERIAL9* pMaterial);

    // --- States --------------------------------------------------------------

    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD u32Value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* pValue);
    HRESULT SetTextureStageState(DWORD u32Stage, D3DTEXTURESTAGESTATETYPE type, DWORD u32Value);
    HRESULT GetTextureStageState(DWORD u32Stage, D3DTEXTURESTAGESTATETYPE type, DWORD* pValue);
    HRESULT SetSamplerState(DWORD u32Sampler, D3DSAMPLERSTATETYPE type, DWORD u32Value);
    HRESULT GetSamplerState(DWORD u32Sampler, D3DSAMPLERSTATETYPE type, DWORD* pValue);
    // The device holds a reference to a bound texture until it is unbound.
    HRESULT SetTexture(DWORD u32Stage, IDirect3DBaseTexture9* pTexture);
    HRESULT GetTexture(DWORD u32Stage, IDirect3DBaseTexture9** ppTexture);
    // Captures the whole state except the lights.
    HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** ppStateBlock);

    // --- Vertices and drawing --------------------------------------------------

    HRESULT CreateVertexBuffer(UINT u32Length, DWORD u32Usage, DWORD u32FVF, D3DPOOL pool,
                               IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle);
    HRESULT CreateIndexBuffer(UINT u32Length, DWORD u32Usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle);
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* pVertexElements,
                                    IDirect3DVertexDeclaration9** ppDeclaration);
    // A format replaces the vertex declaration and a declaration the format.
    HRESULT SetFVF(DWORD u32FVF);
    HRESULT GetFVF(DWORD* pFVF);
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* pDeclaration);
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** ppDeclaration);
    // There are no vertex shader objects (effects bring their programs):
    // only null, the fixed-function pipeline, is taken.
    HRESULT SetVertexShader(IDirect3DVertexShader9* pShader);
    // The device holds a reference to the buffer until it is unbound.
    HRESULT SetIndices(IDirect3DIndexBuffer9* pIndexBuffer);
    HRESULT GetIndices(IDirect3DIndexBuffer9** ppIndexBuffer);
    // Stream 0 only. The device holds a reference to the buffer until it is
    // unbound.
    HRESULT SetStreamSource(UINT u32Stream, IDirect3DVertexBuffer9* pBuffer, UINT u32Offset, UINT u32Stride);
    HRESULT GetStreamSource(UINT u32Stream, IDirect3DVertexBuffer9** ppBuffer, UINT* pOffset, UINT* pStride);
    // Both fail without drawing when the vertices or indices would run past
    // their buffers. Indexed draws check the largest index in the buffer, and
    // take no negative base vertex.
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT u32StartVertex, UINT u32PrimitiveCount);
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT s32BaseVertexIndex, UINT u32MinVertexIndex,
                                 UINT u32NumVertices, UINT u32StartIndex, UINT u32PrimitiveCount);
    // Within the layer: quads of four corners each (top-left, top-right,
    // bottom-right, bottom-left) from stream 0, as two triangles each; at
    // most MAX_QUADS_A_DRAW of them. A sprite's quads take a third fewer
    // vertices this way than as a triangle list, which a rasteriser that
    // shades vertices on the calling thread feels.
    static constexpr UINT MAX_QUADS_A_DRAW = 4096;
    HRESULT DrawQuadList(UINT u32StartVertex, UINT u32QuadCount);

    // --- Occlusion and off-screen targets --------------------------------------

    // Occlusion queries only; a null ppQuery asks whether the kind is
    // offered.
    HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** ppQuery);
    // A render target of its own in the default pool, A8R8G8B8 or X8R8G8B8,
    // without multisampling and not lockable; as a target it has a
    // depth-stencil buffer of its own unless it has the back buffer's size
    // (see SetRenderTarget).
    HRESULT CreateRenderTarget(UINT u32Width, UINT u32Height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                               DWORD u32MultisampleQuality, BOOL bLockable, IDirect3DSurface9** ppSurface,
                               HANDLE* pSharedHandle);

    // --- Textures and surfaces -------------------------------------------------

    // A8R8G8B8 or X8R8G8B8 textures of any size up to the caps' limit, and
    // R32F render targets (sampled as (r, 1, 1, 1)); 0 levels make the whole
    // chain down to 1 x 1. A render target or a dynamic texture lives in the
    // default pool.
    HRESULT CreateTexture(UINT u32Width, UINT u32Height, UINT u32Levels, DWORD u32Usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle);

    // System-memory and scratch surfaces of A8R8G8B8, X8R8G8B8 or R32F.
    HRESULT CreateOffscreenPlainSurface(UINT u32Width, UINT u32Height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle);
    // The screen as last presented (read from the back buffer, so only until
    // the next clear or draw), into an A8R8G8B8 memory surface of the
    // adapter mode's size: in a window the client area at its place on the
    // screen and black around it, in full screen the whole image. Alpha is
    // opaque.
    HRESULT GetFrontBufferData(UINT u32SwapChain, IDirect3DSurface9* pDestSurface);

    // --- Render targets ----------------------------------------------------------

    // Render target 0 only: the back buffer's surface, or a level of a
    // render-target texture, which shares the scene's depth-stencil buffer
    // when it has the back buffer's size (see GLRenderTarget.h). The
    // viewport becomes the whole target. The device holds a reference to a
    // texture's level until another target is set; Reset and a new device
    // start on the back buffer.
    HRESULT SetRenderTarget(DWORD u32Index, IDirect3DSurface9* pRenderTarget);
    // With a reference that the caller releases.
    HRESULT GetRenderTarget(DWORD u32Index, IDirect3DSurface9** ppRenderTarget);
    // A level of a render-target texture into a memory surface of its size
    // and format.
    HRESULT GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface);

    // --- Depth-stencil surfaces ----------------------------------------------------

    // A D24S8 surface in the default pool (so it blocks Reset), without
    // multisampling; it starts at the far plane with a zero stencil. Discard
    // is taken and has no effect: the contents are kept.
    HRESULT CreateDepthStencilSurface(UINT u32Width, UINT u32Height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, DWORD u32MultisampleQuality, BOOL bDiscard,
                                      IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle);
    // The device's automatic surface (the scene's depth, which a target of
    // the back buffer's size shares: see GLRenderTarget.h), one the game
    // made, or null for none: draws then neither test nor write depth, and a
    // clear of depth or stencil fails. The device holds a reference to the
    // surface until another is set; Reset goes back to the automatic one.
    // While the back buffer is the target, its depth is always the scene's
    // unless none is set.
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil);
    // With a reference that the caller releases; D3DERR_NOTFOUND when none
    // is set.
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface);

    // --- Test seams --------------------------------------------------------------

    // The back buffer, top row first, as A8R8G8B8 values; pPixels holds
    // width x height of them.
    HRESULT ReadBackBuffer(D3DCOLOR* pPixels);
    // Programs generated since the device was created.
    UINT GetCompiledProgramCount() const;
    // Draws sent to GL since the device was created.
    UINT GetDrawCount() const { return m_u32Draws; }

    // --- Within the layer --------------------------------------------------------

    const D3DPRESENT_PARAMETERS& GetPresentParameters() const { return m_PresentParameters; }
    // Makes the device's GL context current; false once its window is gone,
    // when no GL call may be made. The game draws one more frame after its
    // window closes: such a frame's clears, draws and present succeed and do
    // nothing.
    bool MakeContextCurrent();
    const CD3D9StateRecord& GetState() const { return m_State; }
    // A state block's apply: assigns the record and notes what changed.
    void AssignState(const CD3D9StateRecord& state);
    // While an effect's pass is active its program draws in place of the
    // generated ones, and stays bound for the effect to set its uniforms;
    // 0 gives drawing back to the generated programs.
    void SetEffectProgram(u32 u32Program);

private:
    friend class IDirect3D9;
    friend class CD3D9DeviceChild;

    IDirect3DDevice9(IDirect3D9* pD3D, HWND hWnd, D3DDEVTYPE deviceType, bool bPointSize);
    ~IDirect3DDevice9() override;

    HRESULT Create(D3DPRESENT_PARAMETERS* pParameters);
    HRESULT CreateContext();
    HRESULT ApplyPresentParameters(D3DPRESENT_PARAMETERS* pParameters);
    void ResetState();
    void FillCaps(bool bPointSize);

    void AttachChild(CD3D9DeviceChild* pChild);
    void DetachChild(CD3D9DeviceChild* pChild);
    u32 CountResetBlockers() const;

    u64 NextVersion() { return ++m_u64VersionCounter; }
    // A new version for what a changed transform feeds: the projection, or
    // the world-view matrices and, for the view, the lights' places.
    void NoteTransformChange(bool bView, bool bProjection);
    // The checks and state of every draw: D3D_OK to draw, S_FALSE for a
    // draw that does nothing and succeeds, or the failure.
    HRESULT PrepareDraw(u64 u64FirstVertex, u64 u64Vertices, bool bPoints);
    // The size of what draws and clears go into.
    u32 TargetWidth() const;
    u32 TargetHeight() const;
    // Makes the target GL's framebuffer again after a read-back or a present.
    void RebindTarget() const;
    // Binds the texture's level that is the target with the depth the set
    // depth-stencil surface gives it, and tells the pipeline whether there is
    // any.
    void BindTarget();
    void ReleaseTargets();
    void ClearRectangle(const D3DRECT& rect, DWORD u32Flags, D3DCOLOR color, float fZ, DWORD u32Stencil);

    IDirect3D9* m_pD3D = nullptr;
    HWND m_hWnd = nullptr;
    void* m_pWindow = nullptr;  // the SDL window of m_hWnd
    void* m_pContext = nullptr; // its GL context
    D3DDEVTYPE m_DeviceType = D3DDEVTYPE_HAL;
    D3DPRESENT_PARAMETERS m_PresentParameters;
    D3DCAPS9 m_Caps;

    CD3D9StateRecord m_State;
    CD3D9Lights m_Lights;
    CD3D9StateVersions m_Versions;
    u64 m_u64VersionCounter = 1;
    bool m_bInScene = false;
    bool m_bLost = false; // a failed Reset: frames fail until a Reset succeeds
    bool m_bFullScreen = false;
    UINT m_u32Draws = 0;

    IDirect3DSurface9* m_pBackBufferSurface = nullptr;
    IDirect3DSurface9* m_pRenderTarget = nullptr; // a texture's level; null: the back buffer
    IDirect3DSurface9* m_pAutoDepthStencil = nullptr; // the scene's, while the parameters ask for one
    IDirect3DSurface9* m_pDepthStencil = nullptr;     // the set one, referenced; null: none

    CD3D9DeviceChild* m_pFirstChild = nullptr;
    std::unique_ptr<CGLBackBuffer> m_pBackBuffer;
    std::unique_ptr<CGLPipeline> m_pPipeline;
};

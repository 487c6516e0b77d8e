#pragma once
// A two-pass shadow-map renderer over "Shaders/ShadowMap.fx": the shadow
// pass renders depth from the light's point of view into a floating-point
// texture, the scene pass renders with that texture bound. The game makes
// none of it and runs neither pass; it lets it go, when made, before a
// display-mode change and at exit.

#include "core/StdInterface.h"
#include "platform/d3dx9/D3DX9Math.h"

class ID3DXEffect;
class IDirect3DSurface9;
class IDirect3DTexture9;

// The shadow map's side, in texels.
constexpr unsigned SHADOWMAP_SIZE = 512;

class CShadowMap : public CStdInterface
{
public:
    CShadowMap() = default;
    CShadowMap(const CShadowMap&) = delete;
    CShadowMap& operator=(const CShadowMap&) = delete;
    // At exit: what Release does.
    ~CShadowMap();

    // Nothing to clear.
    bool Clear() override { return true; }
    // When made: lets the effect, the shadow map and its depth surface go
    // and clears both flags.
    bool Release() override;

    // Makes the effect, the shadow map and its depth surface; false when
    // already made or when a step fails (logged).
    bool Init();
    bool Restore() { return Init(); }

    // The shadow map becomes the target, with its own depth; the light looks
    // along lightView (the debug camera's view stands for it).
    void SetModeShadow(const D3DXMATRIX& lightView);
    // The target and depth saved by SetModeShadow come back, and the scene
    // technique reads the shadow map: cameraView is the player camera's view,
    // lightView the light's as above.
    void SetModeScene(const D3DXMATRIX& cameraView, const D3DXMATRIX& lightView);

    ID3DXEffect* m_pEffect = nullptr;
    IDirect3DTexture9* m_pShadowMap = nullptr;
    IDirect3DSurface9* m_pDSShadow = nullptr;
    D3DXMATRIX m_mShadowProj;
    D3DXMATRIX m_mView;
    IDirect3DSurface9* m_pOldRT = nullptr;
    IDirect3DSurface9* m_pShadowSurf = nullptr;
    IDirect3DSurface9* m_pOldDS = nullptr;

private:
    // Light position and direction in the space of m_mView.
    void SetLightInViewSpace(const char* pLabel);
};

extern CShadowMap g_ShadowMap;

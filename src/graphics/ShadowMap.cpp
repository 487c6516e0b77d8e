/*
 * Builds the effect, the R32F shadow texture and its depth surface, and switches the device
 * between the two passes. Init must succeed before either mode is set. SetModeShadow saves the
 * current render target and depth surface in m_pOldRT and m_pOldDS, and SetModeScene puts them
 * back and releases them, so the two are called as a pair in that order. Each mode first sets
 * m_mView and then writes the light's position and direction into the effect in that space.
 */
#include "graphics/ShadowMap.h"

#include "core/Log.h"
#include "core/ReleaseAndForget.h"
#include "display/Display.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DSurface9.h"
#include "platform/d3d9/IDirect3DTexture9.h"
#include "platform/d3dx9/ID3DXEffect.h"

#include <cmath>

CShadowMap::~CShadowMap()
{
    CShadowMap::Release();
}

bool CShadowMap::Release()
{
    if (m_bInit)
    {
        // All three, so that a later Init makes them anew without leaking
        // them, and no render target of the default pool stands in the way
        // of a device reset.
        ReleaseAndForget(m_pDSShadow);
        ReleaseAndForget(m_pShadowMap);
        ReleaseAndForget(m_pEffect);
        CStdInterface::Clear();
    }
    return true;
}

bool CShadowMap::Init()
{
    // Going on would overwrite the pointers to the objects already made, so a second Init refuses.
    if (m_bInit)
    {
        return false;
    }
    const char* const label = "CShadowMap::Init";
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    if (FAILED(D3DXCreateEffectFromFileA(pDevice, "Shaders/ShadowMap.fx", nullptr, nullptr, 0, nullptr, &m_pEffect,
                                         nullptr)))
    {
        return false;
    }
    // Four floats each, as they lie in the light: the one after the position
    // is the direction's x, the one after the direction the range.
    const D3DLIGHT9& light = g_Light;
    // With Position (1, 2, 3), Direction (0, -1, 0) and Range 50, the effect gets (1, 2, 3, 0) for
    // the position and (0, -1, 0, 50) for the direction.
    const D3DXVECTOR4 position(light.Position.x, light.Position.y, light.Position.z, light.Direction.x);
    const D3DXVECTOR4 direction(light.Direction.x, light.Direction.y, light.Direction.z, light.Range);
    const D3DXVECTOR4 diffuse(light.Diffuse.r, light.Diffuse.g, light.Diffuse.b, light.Diffuse.a);
    // Each call logs its failure; the first that fails ends Init.
    if (!g_Log.WriteIfFailed(label,
                             "Error in m_pEffect->SetVector( \"g_vLightPos\", (D3DXVECTOR4 *)&g_Light.Position )",
                             m_pEffect->SetVector("g_vLightPos", &position)) ||
        !g_Log.WriteIfFailed(label,
                             "Error in m_pEffect->SetVector( \"g_vLightDir\", (D3DXVECTOR4 *)&g_Light.Direction )",
                             m_pEffect->SetVector("g_vLightDir", &direction)) ||
        !g_Log.WriteIfFailed(label,
                             "Error in m_pEffect->SetVector( \"g_vLightDiffuse\", (D3DXVECTOR4 *)&g_Light.Diffuse )",
                             m_pEffect->SetVector("g_vLightDiffuse", &diffuse)) ||
        !g_Log.WriteIfFailed(label, "Error in m_pEffect->SetFloat( \"g_fCosTheta\", cosf( g_Light.Theta ) )",
                             m_pEffect->SetFloat("g_fCosTheta", std::cos(g_Light.Theta))))
    {
        return false;
    }
    // The texture has one level with one 32-bit float a texel. The depth surface takes the same
    // 512-by-512 size and the display's depth format, because a depth surface used with a render
    // target must be at least as large as that target.
    if (!g_Log.WriteIfFailed(label,
                             "Error in g_Display.GetD3DDevice( )->CreateTexture( SHADOWMAP_SIZE, SHADOWMAP_SIZE, 1, "
                             "D3DUSAGE_RENDERTARGET, D3DFMT_R32F, D3DPOOL_DEFAULT, &m_pShadowMap, NULL )",
                             pDevice->CreateTexture(SHADOWMAP_SIZE, SHADOWMAP_SIZE, 1, D3DUSAGE_RENDERTARGET,
                                                    D3DFMT_R32F, D3DPOOL_DEFAULT, &m_pShadowMap, nullptr)) ||
        !g_Log.WriteIfFailed(
            label,
            "Error in g_Display.GetD3DDevice( )->CreateDepthStencilSurface ( SHADOWMAP_SIZE, SHADOWMAP_SIZE, "
            "g_Display.GetPresentParms( )->AutoDepthStencilFormat, D3DMULTISAMPLE_NONE, 0, TRUE, &m_pDSShadow, "
            "NULL )",
            pDevice->CreateDepthStencilSurface(SHADOWMAP_SIZE, SHADOWMAP_SIZE,
                                               g_Display.GetPresentParms()->AutoDepthStencilFormat, D3DMULTISAMPLE_NONE,
                                               0, TRUE, &m_pDSShadow, nullptr)))
    {
        return false;
    }
    // A 90-degree field of view with aspect 1 fits the square map. Depths from 0.01 to 100 units
    // are kept, and anything outside that range is clipped from the shadow pass.
    D3DXMatrixPerspectiveFovLH(&m_mShadowProj, D3DX_PI / 2.0f, 1.0f, 0.01f, 100.0f);
    // Only an Init that reaches this point sets the flags that Release checks.
    m_bReady = true;
    m_bInit = true;
    return true;
}

void CShadowMap::SetModeShadow(const D3DXMATRIX& lightView)
{
    const char* const label = "CShadowMap::SetModeShadow";
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    // Nulled first, so that if a Get fails, SetModeScene finds m_pOldDS null and skips restoring
    // the depth surface.
    m_pOldRT = nullptr;
    m_pOldDS = nullptr;
    // GetRenderTarget adds a reference to the saved surface, and SetModeScene releases it.
    g_Log.WriteIfFailed(label, "Error in g_Display.GetD3DDevice( )->GetRenderTarget( 0, &pOldRT )",
                        pDevice->GetRenderTarget(0, &m_pOldRT));
    // WriteIfFailed returns true on success, so the surface is made the target only when it was
    // obtained.
    if (g_Log.WriteIfFailed(label, "Error in m_pShadowMap->GetSurfaceLevel( 0, &pShadowSurf )",
                            m_pShadowMap->GetSurfaceLevel(0, &m_pShadowSurf)))
    {
        g_Log.WriteIfFailed(label, "Error in g_Display.GetD3DDevice( )->SetRenderTarget( 0, pShadowSurf )",
                            pDevice->SetRenderTarget(0, m_pShadowSurf));
        // The device keeps its own reference to a surface set as render target, so this one is
        // dropped at once.
        m_pShadowSurf->Release();
        m_pShadowSurf = nullptr;
    }
    g_Log.WriteIfFailed(label, "Error in g_Display.GetD3DDevice( )->GetDepthStencilSurface( &pOldDS )",
                        pDevice->GetDepthStencilSurface(&m_pOldDS));
    g_Log.WriteIfFailed(label, "Error in g_Display.GetD3DDevice( )->SetDepthStencilSurface( m_pDSShadow )",
                        pDevice->SetDepthStencilSurface(m_pDSShadow));
    g_Log.WriteIfFailed(label, "Error in m_pEffect->SetTechnique( \"RenderShadow\" )",
                        m_pEffect->SetTechnique("RenderShadow"));
    g_Log.WriteIfFailed(label, "Error in m_pEffect->SetMatrix( \"g_mProj\", &m_mShadowProj )",
                        m_pEffect->SetMatrix("g_mProj", &m_mShadowProj));
    // Unbinding the shadow map keeps it from being sampled while it is the target being written.
    g_Log.WriteIfFailed(label, "Error in m_pEffect->SetTexture( \"g_txShadow\", NULL )",
                        m_pEffect->SetTexture("g_txShadow", nullptr));
    // The light's own view becomes m_mView, so the light is expressed in the space it renders
    // from.
    m_mView = lightView;
    SetLightInViewSpace(label);
}

void CShadowMap::SetModeScene(const D3DXMATRIX& cameraView, const D3DXMATRIX& lightView)
{
    const char* const label = "CShadowMap::SetModeScene";
    IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
    m_pEffect->SetTechnique("RenderScene");
    // The depth surface is restored only when the shadow pass saved one, and it goes back before
    // the target.
    if (m_pOldDS)
    {
        pDevice->SetDepthStencilSurface(m_pOldDS);
        m_pOldDS->Release();
        m_pOldDS = nullptr;
    }
    g_Log.WriteIfFailed(label, "Error in g_Display.GetD3DDevice( )->SetRenderTarget( 0, pOldRT )",
                        pDevice->SetRenderTarget(0, m_pOldRT));
    // Drops the reference GetRenderTarget took in SetModeShadow.
    ReleaseAndForget(m_pOldRT);
    m_mView = cameraView;
    // From the camera's view space to the light's projection space.
    D3DXMATRIX mViewToLightProj;
    // D3DX uses row vectors, so the product reads left to right: camera view space back to world,
    // then into the light's view, then into the shadow projection. That lets a pixel's view-space
    // position find its texel and depth in the map.
    D3DXMatrixInverse(&mViewToLightProj, nullptr, &m_mView);
    D3DXMatrixMultiply(&mViewToLightProj, &mViewToLightProj, &lightView);
    D3DXMatrixMultiply(&mViewToLightProj, &mViewToLightProj, &m_mShadowProj);
    g_Log.WriteIfFailed(label, "Error in m_pEffect->SetMatrix( \"g_mViewToLightProj\", &mViewToLightProj )",
                        m_pEffect->SetMatrix("g_mViewToLightProj", &mViewToLightProj));
    // The scene pass projects with the game's projection, not the 90-degree shadow projection.
    g_Log.WriteIfFailed(label, "Error in m_pEffect->SetMatrix( \"g_mProj\", &g_ProjectionMat )",
                        m_pEffect->SetMatrix("g_mProj", &g_ProjectionMat));
    g_Log.WriteIfFailed(label, "Error in m_pEffect->SetTexture( \"g_txShadow\", m_pShadowMap )",
                        m_pEffect->SetTexture("g_txShadow", m_pShadowMap));
    SetLightInViewSpace(label);
}

void CShadowMap::SetLightInViewSpace(const char* pLabel)
{
    D3DXVECTOR4 v4;
    const D3DXVECTOR3 position(g_Light.Position.x, g_Light.Position.y, g_Light.Position.z);
    // D3DXVec3Transform treats the point as w = 1, so the view's translation moves the position.
    D3DXVec3Transform(&v4, &position, &m_mView);
    g_Log.WriteIfFailed(pLabel, "Error in m_pEffect->SetVector( \"g_vLightPos\", (D3DXVECTOR4 *)&v4 )",
                        m_pEffect->SetVector("g_vLightPos", &v4));
    // w = 0 keeps the translation out, and normalising afterwards removes any scale in the view
    // matrix so the direction stays unit length.
    const D3DXVECTOR4 direction(g_Light.Direction.x, g_Light.Direction.y, g_Light.Direction.z, 0.0f);
    D3DXVec4Transform(&v4, &direction, &m_mView);
    D3DXVECTOR3 xyz(v4.x, v4.y, v4.z);
    D3DXVec3Normalize(&xyz, &xyz);
    v4.x = xyz.x;
    v4.y = xyz.y;
    v4.z = xyz.z;
    g_Log.WriteIfFailed(pLabel, "Error in m_pEffect->SetVector( \"g_vLightDir\", &v4 )",
                        m_pEffect->SetVector("g_vLightDir", &v4));
}

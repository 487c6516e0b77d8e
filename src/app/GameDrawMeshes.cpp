// The 3D passes of a level frame, in their fixed order: the sky, the
// level's display objects, its quads and background meshes, the auras, the
// cel-shaded objects and player, the effects into the particle target, and
// that target laid over the frame.

#include "app/Game.h"

#include "core/Log.h"
#include "display/Display.h"
#include "display/RenderStates.h"
#include "graphics/Camera.h"
#include "graphics/CelShader.h"
#include "graphics/Texture.h"
#include "particles/ParticleSystem.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DSurface9.h"
#include "platform/d3d9/IDirect3DTexture9.h"
#include "world/Level.h"

namespace
{
void ApplyView()
{
    if (g_pCamera)
    {
        g_pCamera->ApplyViewMatrix();
    }
}

// The projection the shared sprite draws with.
D3DXMATRIX CaptureSpriteProjection()
{
    D3DXMATRIX projection;
    D3DXMatrixIdentity(&projection);
    SetRSObject2D();
    g_Display.GetD3DDevice()->GetTransform(D3DTS_PROJECTION, &projection);
    EndRSObject2D();
    return projection;
}

// The level's effects drawn into the particle target, cleared first.
void DrawEffectsIntoTarget(CLevel& level)
{
    IDirect3DDevice9* pD3DDevice = g_Display.GetD3DDevice();
    IDirect3DSurface9* pOldSurface = nullptr;
    HRESULT hr = pD3DDevice->GetRenderTarget(0, &pOldSurface);
    if (FAILED(hr))
    {
        g_Log.Write("CGame::DrawMeshes", "Error in pD3DDevice->GetRenderTarget( 0, &pOldSurface )", hr);
        return;
    }
    IDirect3DTexture9* pTexture = g_ParticleScreenTexture.GetTexture();
    IDirect3DSurface9* pSurface = nullptr;
    hr = pTexture ? pTexture->GetSurfaceLevel(0, &pSurface) : D3DERR_INVALIDCALL;
    if (FAILED(hr))
    {
        g_Log.Write("CGame::DrawMeshes", "Error in pTexture->GetSurfaceLevel( 0, &pSurface )", hr);
        pOldSurface->Release();
        return;
    }
    g_Log.WriteIfFailed("CGame::DrawMeshes", "Error in pD3DDevice->SetRenderTarget( 0, pSurface )",
                        pD3DDevice->SetRenderTarget(0, pSurface));
    g_Log.WriteIfFailed("CGame::DrawMeshes",
                        "Error in g_Display.GetD3DDevice( )->Clear( 0, NULL, D3DCLEAR_TARGET, D3DCOLOR_ARGB( 0, 0, "
                        "0, 0 ), 1.0f, 0 )",
                        pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0, 0, 0, 0), 1.0f, 0));
    level.Draw(LEVEL_PASS_EFFECTS);
    pD3DDevice->SetRenderTarget(0, pOldSurface);
    pSurface->Release();
    pOldSurface->Release();
}

void DrawParticleQuad(const D3DXMATRIX& spriteProjection)
{
    IDirect3DDevice9* pD3DDevice = g_Display.GetD3DDevice();
    SetRSParticleQuad();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    pD3DDevice->SetTransform(D3DTS_PROJECTION, &spriteProjection);
    pD3DDevice->SetTransform(D3DTS_VIEW, &identity);
    IDirect3DTexture9* pTexture = g_ParticleScreenTexture.GetTexture();
    g_Log.WriteIfFailed("CGame::DrawMeshes", "Error in pD3DDevice->SetTexture( 0, pTexture )",
                        pD3DDevice->SetTexture(0, pTexture));
    g_ParticleScreenQuads.Render();
}
} // namespace

void CGame::DrawMeshes()
{
    CLevel& level = *m_pCurrentLevel;
    SetRenderState(RENDER_STATE_SKYMESH);
    level.Draw(LEVEL_PASS_SKY);

    SetRenderState(RENDER_STATE_OBJECT3D);
    ApplyView();
    level.Draw(LEVEL_PASS_DISPLAY_OBJECTS);

    SetRenderState(RENDER_STATE_TEXQUAD);
    ApplyView();
    level.Draw(LEVEL_PASS_BACKGROUND);

    SetRSParticle();
    ApplyView();
    level.Draw(LEVEL_PASS_AURAS);

    SetRSObject3D();
    g_CelShader.Enable();
    ApplyView();
    level.Draw(LEVEL_PASS_OBJECTS);

    const D3DXMATRIX spriteProjection = CaptureSpriteProjection();
    SetRSParticle();
    ApplyView();
    DrawEffectsIntoTarget(level);
    DrawParticleQuad(spriteProjection);
}

// The 3D passes of a level frame, in their fixed order: the sky, the
// level's display objects, its quads and background meshes, the auras, the
// cel-shaded objects and player, the effects into the particle target, and
// that target laid over the frame when an effect was drawn into it.

#include "app/Game.h"

#include "core/Log.h"
#include "display/Display.h"
#include "display/RenderStates.h"
#include "graphics/Camera.h"
#include "graphics/CelShader.h"
#include "graphics/Texture.h"
#include "particles/ParticleScreenPass.h"
#include "particles/ParticleSystem.h"
#include "platform/d3d9/IDirect3DDevice9.h"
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
    g_ParticleScreenPass.LayOver();
}
} // namespace

void CGame::DrawMeshes()
{
    CLevel& level = *g_pCurrentLevel;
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

    SetRSParticle();
    ApplyView();
    g_ParticleScreenPass.Begin();
    level.Draw(LEVEL_PASS_EFFECTS);
    if (g_ParticleScreenPass.End())
    {
        DrawParticleQuad(CaptureSpriteProjection());
    }
}

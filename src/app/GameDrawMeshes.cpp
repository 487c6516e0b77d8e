// The 3D passes of a level frame, in their fixed order: the sky, the
// level's display objects, its quads and background meshes, the auras, the
// cel-shaded objects and player, the effects into the particle target, and
// that target laid over the frame when an effect was drawn into it.

#include "app/Game.h"

#include "core/Log.h"
#include "display/Display.h"
#include "display/RenderStates.h"
#include "core/AssetRegistry.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/Camera.h"
#include "graphics/CelShader.h"
#include "graphics/GBoxMesh.h"
#include "graphics/MeshLighting.h"
#include "graphics/Texture.h"
#include "particles/ParticleScreenPass.h"
#include "particles/ParticleSystem.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IDirect3DTexture9.h"
#include "world/Level.h"
#include "world/PixelCollision.h"

#include <vector>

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

// The particle screen quad's states, transforms and texture.
void SetParticleQuad(const D3DXMATRIX& spriteProjection)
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
}

void DrawParticleQuad(const D3DXMATRIX& spriteProjection)
{
    SetParticleQuad(spriteProjection);
    g_ParticleScreenPass.LayOver();
}

// For as long as it lives, every vertex lands far to the right of the
// view, all on one point: draws are prepared and sent as in play, and
// nothing reaches the back buffer (a loading screen) or its depth. The
// render states stay as the frame's own passes set them, since the driver
// builds code of its own for each combination of depth test, blending and
// program that it meets (llvmpipe does, when a draw is sent): a draw
// hidden by a depth test that always fails left the one that shows to be
// built in play. Only the projection differs, which the programs take as
// a value.
class CHiddenDraws
{
public:
    CHiddenDraws() { g_Display.GetD3DDevice()->GetTransform(D3DTS_PROJECTION, &m_Saved); }
    CHiddenDraws(const CHiddenDraws&) = delete;
    CHiddenDraws& operator=(const CHiddenDraws&) = delete;

    ~CHiddenDraws() { g_Display.GetD3DDevice()->SetTransform(D3DTS_PROJECTION, &m_Saved); }

    // Again after each state block, which sets the projection it holds.
    void Hide() const
    {
        // Clip space (8, 0, 0.5, 1) for every vertex: three and a half view
        // widths right of the view's edge, farther than any point reaches.
        const D3DXMATRIX offView(0.0f, 0.0f, 0.0f, 0.0f, //
                                 0.0f, 0.0f, 0.0f, 0.0f, //
                                 0.0f, 0.0f, 0.0f, 0.0f, //
                                 8.0f, 0.0f, 0.5f, 1.0f);
        g_Display.GetD3DDevice()->SetTransform(D3DTS_PROJECTION, &offView);
    }

private:
    D3DXMATRIX m_Saved;
};

template <class TMesh>
void DrawEach()
{
    std::vector<TMesh*> meshes;
    CollectAssets<TMesh>(g_AssetRegistry, meshes, false);
    for (TMesh* pMesh : meshes)
    {
        pMesh->Draw();
    }
}

// Every mesh of the registry: G-box figures and animated meshes.
void DrawEveryMesh()
{
    DrawEach<CGBoxMesh>();
    DrawEach<CAnimatedMesh>();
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

// The device builds the program of a kind of draw the first time it meets
// it, and the driver builds code of its own for each program under each
// combination of states and target it is drawn with: a stutter when that
// comes in play, an item coming into view, a figure spawned, the first
// star's sparks. So while the level loads, every mesh it may show (its own
// and the registry's: items, enemies, shots) is drawn once as the objects
// pass draws it, in the level's lights, and again as the pixel test draws
// it into its own target; a point is drawn as the particle pass draws into
// the particle target, and the screen quad that shows the particles as it
// is laid over the frame. The sky, the quads and the background meshes are
// drawn whole from the first frame on.
void CGame::PrepareDraws(const CLevel& level)
{
    const CHiddenDraws hidden;
    SetRSObject3D();
    hidden.Hide();
    {
        const MeshLighting::Scope lighting(level.m_Lights, level.m_CelShadeBaseColor);
        DrawEveryMesh();
        level.StartPixelTest();
        g_PixelCollision.PrepareDraws(DrawEveryMesh);
    }

    SetRSParticle();
    hidden.Hide();
    std::vector<CParticleSystem*> systems;
    CollectAssets<CParticleSystem>(g_AssetRegistry, systems, false);
    if (!systems.empty())
    {
        g_ParticleScreenPass.PrepareDraws([&systems] { systems.front()->PrepareRender(); });
    }

    SetParticleQuad(CaptureSpriteProjection());
    hidden.Hide();
    g_ParticleScreenQuads.Render();
}

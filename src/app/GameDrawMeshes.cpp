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

#include <iterator>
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

// For as long as it lives, draws write no colour, depth or stencil; then
// the device draws as it did before. Every pixel fails the depth test, which
// the programs do not depend on: the device still builds a draw's program,
// and the picture in the back buffer (a loading screen) stays as it was.
class CHiddenDraws
{
public:
    CHiddenDraws()
    {
        IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
        for (size_t i = 0; i < std::size(HIDDEN); ++i)
        {
            pDevice->GetRenderState(HIDDEN[i].m_eState, &m_u32Saved[i]);
        }
    }
    CHiddenDraws(const CHiddenDraws&) = delete;
    CHiddenDraws& operator=(const CHiddenDraws&) = delete;

    ~CHiddenDraws()
    {
        IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
        for (size_t i = 0; i < std::size(HIDDEN); ++i)
        {
            pDevice->SetRenderState(HIDDEN[i].m_eState, m_u32Saved[i]);
        }
    }

    // Again after each state block, which may turn writing back on.
    void Hide() const
    {
        IDirect3DDevice9* pDevice = g_Display.GetD3DDevice();
        for (const HiddenState& hidden : HIDDEN)
        {
            pDevice->SetRenderState(hidden.m_eState, hidden.m_u32Value);
        }
    }

private:
    struct HiddenState
    {
        D3DRENDERSTATETYPE m_eState;
        DWORD m_u32Value;
    };
    static constexpr HiddenState HIDDEN[] = {
        {D3DRS_COLORWRITEENABLE, 0},
        {D3DRS_ZENABLE, D3DZB_TRUE},
        {D3DRS_ZFUNC, D3DCMP_NEVER},
        {D3DRS_ZWRITEENABLE, FALSE},
        {D3DRS_STENCILENABLE, FALSE},
    };
    DWORD m_u32Saved[std::size(HIDDEN)] = {};
};

template <class TMesh>
void DrawEveryMesh()
{
    std::vector<TMesh*> meshes;
    CollectAssets<TMesh>(g_AssetRegistry, meshes, false);
    for (TMesh* pMesh : meshes)
    {
        pMesh->Draw();
    }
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
// it, and the driver's compile is a stutter when that comes in play: an
// item coming into view, a figure spawned, the first star's sparks. So
// while the level loads, every mesh it may show (its own and the
// registry's: items, enemies, shots) is drawn once as the objects pass
// draws it, in the level's lights, and so are a point of the particle pass
// and the screen quad that shows the particles. The sky, the quads and the
// background meshes are drawn whole from the first frame on.
void CGame::PrepareDraws(const CLevel& level)
{
    const CHiddenDraws hidden;
    SetRSObject3D();
    hidden.Hide();
    {
        const MeshLighting::Scope lighting(level.m_Lights, level.m_CelShadeBaseColor);
        DrawEveryMesh<CGBoxMesh>();
        DrawEveryMesh<CAnimatedMesh>();
    }

    SetRSParticle();
    hidden.Hide();
    std::vector<CParticleSystem*> systems;
    CollectAssets<CParticleSystem>(g_AssetRegistry, systems, false);
    if (!systems.empty())
    {
        systems.front()->PrepareRender();
    }

    SetParticleQuad(CaptureSpriteProjection());
    hidden.Hide();
    g_ParticleScreenQuads.Render();
}

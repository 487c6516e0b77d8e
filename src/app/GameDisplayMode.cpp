// A display-mode change under the running game: what depends on the device
// is let go, the device is reset for the new mode, and all of it is made
// again.

#include "app/Game.h"

#include "core/AssetRegistry.h"
#include "core/ReleaseAndForget.h"
#include "core/Timer.h"
#include "display/Display.h"
#include "display/RenderStates.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/CelShader.h"
#include "graphics/DisplayObject3D.h"
#include "graphics/Font.h"
#include "graphics/ShadowMap.h"
#include "particles/ParticleSystem.h"
#include "platform/d3d9/IDirect3DSurface9.h"
#include "world/Level.h"
#include "world/PixelCollision.h"

#include <vector>

bool CGame::ChangeDisplayMode(const DisplayMode& mode)
{
    ReleaseRenderStates();
    std::vector<CDisplayObject3D*> displayObjects;
    CollectAssets<CDisplayObject3D>(g_AssetRegistry, displayObjects, false);
    std::vector<CAnimatedMesh*> meshes;
    CollectAssets<CAnimatedMesh>(g_AssetRegistry, meshes, false);
    std::vector<CFont*> fonts;
    CollectAssets<CFont>(g_AssetRegistry, fonts, false);
    for (CDisplayObject3D* pObject : displayObjects)
    {
        pObject->ReleaseAnimController();
    }
    for (CAnimatedMesh* pMesh : meshes)
    {
        pMesh->Release(); // a tree that cannot be destroyed is logged, and the mesh keeps its controller
    }
    for (CFont* pFont : fonts)
    {
        pFont->OnLostDevice();
    }
    g_CelShader.ReleaseEffect();
    ReleaseAndForget(g_ShadowMap.m_pDSShadow);
    CAnimatedMesh::Shader(CAnimatedMesh::SHADER_LOST);
    const bool bPixelCollision = g_PixelCollision.m_bInit;
    g_PixelCollision.ReleaseQueries();
    CParticleSystem::ReleaseScreenTexture();

    // A mode the display cannot give leaves the device as it was: what was
    // let go above is made again on it all the same, and the game runs on in
    // the mode it had.
    const bool bChanged = g_Display.SetDisplayMode(mode);
    InitMatrices();
    InitRenderStates();
    if (m_pCurrentLevel)
    {
        m_pCurrentLevel->SetupLights();
    }
    CParticleSystem::CreateScreenTexture();
    // The meshes first: the display objects clone their controllers.
    for (CAnimatedMesh* pMesh : meshes)
    {
        pMesh->Restore();
    }
    for (CDisplayObject3D* pObject : displayObjects)
    {
        pObject->RestoreAnimController();
    }
    for (CFont* pFont : fonts)
    {
        pFont->Restore();
    }
    g_CelShader.RecreateEffect();
    CAnimatedMesh::Shader(CAnimatedMesh::SHADER_RESET);
    if (bPixelCollision)
    {
        g_PixelCollision.Reinit();
    }

    // The time the change took never becomes game time.
    m_u32GameStampMs = g_Timer.GetTimeMs();
    return bChanged;
}

// The level's draw passes; the game sets each pass's render states and view
// before asking for it.

#include "world/Level.h"

#include "core/Log.h"
#include "display/Display.h"
#include "graphics/BaseMesh.h"
#include "graphics/Camera.h"
#include "graphics/DisplayObject3D.h"
#include "graphics/ViewVolume.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "world/LevelObject.h"
#include "world/MovingPlatform.h"

namespace
{
// A level holds many display objects along its course, most of them out of
// view at any time; each draw costs the rasterizer its vertices whether or
// not a pixel comes of it.
bool MayShow(const CViewVolume& view, CDisplayObject3D& object)
{
    D3DXVECTOR3 min;
    D3DXVECTOR3 max;
    return !object.m_pMesh || !object.m_pMesh->GetDrawnBounds(&min, &max) || view.MayShow(min, max, object.m_WorldMtx);
}
} // namespace

void CLevel::Draw(u32 u32Pass)
{
    const MeshLighting::Scope lighting(m_Lights, m_CelShadeBaseColor);
    switch (u32Pass)
    {
    case LEVEL_PASS_SKY: DrawSky(); break;
    case LEVEL_PASS_DISPLAY_OBJECTS:
    {
        const CViewVolume view = CViewVolume::OfDevice();
        for (CDisplayObject3D* pObject : m_DisplayObjects)
        {
            if (MayShow(view, *pObject))
            {
                pObject->Draw();
            }
        }
        for (CMovingPlatform* pPlatform : m_Platforms)
        {
            pPlatform->Draw();
        }
        break;
    }
    case LEVEL_PASS_BACKGROUND:
        m_QuadManager.Render();
        for (CDisplayObject3D* pObject : m_BgMeshes)
        {
            pObject->Draw();
        }
        break;
    case LEVEL_PASS_OBJECTS:
        for (CLevelObject* pObject : m_Objects)
        {
            pObject->Draw();
        }
        if (g_pPlayer && !m_bSpectate)
        {
            g_pPlayer->Draw();
        }
        break;
    case LEVEL_PASS_EFFECTS:
        for (CLevelObject* pObject : m_Objects)
        {
            pObject->DrawEffects();
        }
        if (g_pPlayer)
        {
            g_pPlayer->DrawEffects();
        }
        break;
    case LEVEL_PASS_AURAS:
        for (CLevelObject* pObject : m_Objects)
        {
            pObject->DrawAura();
        }
        if (g_pPlayer)
        {
            g_pPlayer->DrawAura();
        }
        break;
    case LEVEL_PASS_WATER: m_WaterManager.Render(); break;
    default: break;
    }
}

void CLevel::DrawSky()
{
    if (!m_pSkyMesh || !g_pCamera)
    {
        return;
    }
    // The sky stays around the eye: the view turns it but never moves it.
    D3DXMATRIX view = *g_pCamera->GetViewMatrix();
    view._41 = view._42 = view._43 = 0.0f;
    g_Log.WriteIfFailed("CLevel::Draw", "Error in g_Display.GetD3DDevice( )->SetTransform( D3DTS_VIEW, &matView )",
                        g_Display.GetD3DDevice()->SetTransform(D3DTS_VIEW, &view));
    m_pSkyMesh->Draw();
}

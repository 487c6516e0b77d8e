// A display-mode change under the running game: what depends on the device
// is let go, the device is reset for the new mode, and all of it is made
// again.

#include "app/Game.h"

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "actors/Projectile.h"

#include "core/AssetRegistry.h"
#include "core/FrameTimer.h"
#include "core/Log.h"
#include "core/ReleaseAndForget.h"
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

#include <cstdio>
#include <vector>

namespace
{
// The player's animation sets of standing, walking and running, and the
// cross-fade into them after a reset.
constexpr u32 ANIMATION_STAND = 0;
constexpr u32 ANIMATION_WALK = 1;
constexpr u32 ANIMATION_RUN = 2;
constexpr float ANIMATION_FADE = 0.25f;
constexpr u32 NO_ANIMATION_SET = static_cast<u32>(-1);

// A mode the display cannot give leaves the device in the mode it has, but
// in the state the last frame left it in, and the render-state blocks made
// again below take the device's state as their default. The device is reset
// in the mode it stays in, so that they start from its first state, as after
// any change. A failed device reset is logged by the display, which stays
// not ready.
bool SetModeOrStay(const DisplayMode& mode)
{
    if (g_Display.SetDisplayMode(mode))
    {
        return true;
    }
    if (!g_Display.m_bReady)
    {
        return false;
    }
    const DisplayMode current = g_Display.GetCurrentMode();
    char stays[64];
    std::snprintf(stays, sizeof(stays), " cannot be set, the display stays in %u x %u",
                  static_cast<unsigned>(current.Width), static_cast<unsigned>(current.Height));
    g_Log.Write("CGame::ChangeDisplayMode", (DescribeDisplayMode(mode) + stays).c_str(), 0);
    g_Display.SetDisplayMode(current);
    return false;
}

// The player's controller is made anew from its mesh's; it goes on with the
// animation of what it was doing.
void RestorePlayerAnimation(CPlayer& player)
{
    player.RestoreAnimController();
    // No set is playing on the new controller: the cross-fade must not take
    // the old set number for the one already shown.
    player.m_u32AnimSet = NO_ANIMATION_SET;
    u32 u32Set = ANIMATION_STAND;
    if (player.m_u32State & PLAYER_RUN)
    {
        u32Set = ANIMATION_RUN;
    }
    else if (player.m_u32State & PLAYER_WALK)
    {
        u32Set = ANIMATION_WALK;
    }
    player.SetAnimation(u32Set, ANIMATION_FADE);
    player.UpdateBoundingSphere();
}

// Whatever holds a controller of its own or depends on the device, as the
// registry has it when the change begins.
struct DeviceDependents
{
    std::vector<CDisplayObject3D*> m_DisplayObjects;
    std::vector<CFont*> m_Fonts;
    std::vector<CEnemy*> m_Enemies;
    std::vector<CProjectile*> m_Projectiles;

    void Collect()
    {
        CollectAssets<CDisplayObject3D>(g_AssetRegistry, m_DisplayObjects, false);
        CollectAssets<CFont>(g_AssetRegistry, m_Fonts, false);
        CollectAssets<CEnemy>(g_AssetRegistry, m_Enemies, false);
        CollectAssets<CProjectile>(g_AssetRegistry, m_Projectiles, false);
    }
};

void ReleaseAnimControllers(const DeviceDependents& dependents, CPlayer* pPlayer)
{
    for (CDisplayObject3D* pObject : dependents.m_DisplayObjects)
    {
        pObject->ReleaseAnimController();
    }
    for (CEnemy* pEnemy : dependents.m_Enemies)
    {
        pEnemy->ReleaseAnimController();
    }
    if (pPlayer)
    {
        pPlayer->ReleaseAnimController();
    }
}

// Each takes a fresh clone of its mesh's controller, its animation clock
// starting now.
void RestoreAnimControllers(const DeviceDependents& dependents, CPlayer* pPlayer)
{
    for (CEnemy* pEnemy : dependents.m_Enemies)
    {
        if (pEnemy->m_pMesh && pEnemy->m_pMesh != NO_MESH)
        {
            pEnemy->RestoreAnimController();
        }
        pEnemy->UpdateBoundingSphere();
    }
    if (pPlayer)
    {
        RestorePlayerAnimation(*pPlayer);
    }
    for (CDisplayObject3D* pObject : dependents.m_DisplayObjects)
    {
        pObject->RestoreAnimController();
    }
}
} // namespace

// The animated meshes keep their frame trees and their controllers across
// the reset: their buffers are managed and survive it. What points into a
// tree then stays good: the player's sword trail and foot steps follow its
// hand and feet, and the copies of level objects (items, platforms, spawned
// enemies, pooled shots) go on animating with the controllers they share
// with their prototypes.
bool CGame::ChangeDisplayMode(const DisplayMode& mode)
{
    // A mode change that a level switch pumps from the window would reset
    // the device under the level being read: it is dropped, as a second
    // switch is.
    if (g_bLoadingLevel)
    {
        return false;
    }
    ReleaseRenderStates();
    DeviceDependents dependents;
    dependents.Collect();
    CPlayer* pPlayer = GetPlayer();
    ReleaseAnimControllers(dependents, pPlayer);
    for (CFont* pFont : dependents.m_Fonts)
    {
        pFont->OnLostDevice();
    }
    g_CelShader.ReleaseEffect();
    ReleaseAndForget(g_ShadowMap.m_pDSShadow);
    CAnimatedMesh::Shader(CAnimatedMesh::SHADER_LOST);
    const bool bPixelCollision = g_PixelCollision.m_bInit;
    g_PixelCollision.ReleaseQueries();
    CParticleSystem::ReleaseScreenTexture();

    // Whether or not the mode could be had, what was let go above is made
    // again, in the mode the display is in now.
    const bool bChanged = SetModeOrStay(mode);
    InitMatrices();
    InitRenderStates();
    if (g_pCurrentLevel)
    {
        g_pCurrentLevel->SetupLights();
    }
    CParticleSystem::CreateScreenTexture();
    RestoreAnimControllers(dependents, pPlayer);
    // The prototypes' spheres come from their meshes.
    for (CProjectile* pProjectile : dependents.m_Projectiles)
    {
        pProjectile->UpdateBoundingSphere();
    }
    for (CFont* pFont : dependents.m_Fonts)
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
    ResetGameTimer();
    return bChanged;
}


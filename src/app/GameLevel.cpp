// Level changes of the game object: the switch behind the loading screen,
// the unloading of the previous level and the start of the new one, with
// the player placed at its start.

#include "app/Game.h"

#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "core/AssetRegistry.h"
#include "core/FrameTimer.h"
#include "core/Timer.h"
#include "world/BSpline.h"
#include "world/Level.h"
#include "world/LevelObject.h"

PendingLevel g_PendingLevel;
u8 g_bLoadingLevel = 0;

void CGame::LoadLevel(const char* pName, bool bShowLoading)
{
    if (!pName)
    {
        StartLevel();
        return;
    }
    // A switch asked for during a switch is dropped.
    if (g_bLoadingLevel)
    {
        return;
    }
    // The extents the last level locked the camera to are not this one's.
    g_PlayerCamera.m_bLocked = false;
    g_PlayerCamera.m_LockStack.clear();
    g_bLoadingLevel = 1;
    g_PendingLevel.m_Name = pName;
    g_PendingLevel.m_pPrevious = m_pCurrentLevel;
    // The one frame of the switch shows the clear colour: there is no
    // loading screen for bShowLoading to ask for.
    static_cast<void>(bShowLoading);
    Draw();
    FindAsset<CLevel>(g_AssetRegistry, g_PendingLevel.m_Name, m_pCurrentLevel, true);
    ChangeLevel(g_PendingLevel);
    // The loading time never becomes game time.
    m_u32GameStampMs = g_Timer.GetTimeMs();
}

void CGame::ChangeLevel(const PendingLevel& pending)
{
    const std::string name = pending.m_Name;
    if (pending.m_pPrevious)
    {
        pending.m_pPrevious->DeleteObjects();
        g_AssetRegistry.ReleaseAssets(ASSET_TYPE_LEVEL);
    }
    CLevel* pLevel = nullptr;
    FindAsset<CLevel>(g_AssetRegistry, name, pLevel, true);
    pLevel->Load();
    LoadLevel(nullptr, false);
    g_bLoadingLevel = 0;
}

void CGame::StartLevel()
{
    CLevel& level = *m_pCurrentLevel;
    if (CPlayer* pPlayer = GetPlayer())
    {
        pPlayer->Reset();
        pPlayer->StartNewGameIfOver();
        pPlayer->m_pPath = level.m_pPath;
        pPlayer->m_PathPos = level.m_StartingPoint;
        // On the path at the start, at the start's height, facing along it.
        // The world matrix is the display object's: the level object's
        // would place it where its last update left it.
        D3DXVECTOR3 point;
        D3DXVECTOR3 tangent;
        level.m_pPath->GetPoint(level.m_StartingPoint.x, &point, &tangent);
        D3DXMatrixTranslation(&pPlayer->m_PositionMtx, point.x, level.m_StartingPoint.y, point.z);
        pPlayer->CDisplayObject3D::UpdateWorldMatrix();
        D3DXVec3Normalize(&tangent, &tangent);
        pPlayer->SetOrientation(tangent, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    }
    g_PlayerCamera.m_u32Mode = 0;
    // The in-game menu, which takes over from the loading screen at the top
    // of the next frame, is asked for here once there are menus.

    // Only a game that let go of its level has no active camera.
    if (!g_pCamera)
    {
        g_pCamera = &g_PlayerCamera;
    }
    ResetFrameTimer();
}

void CGame::ReleaseLevel()
{
    if (m_pCurrentLevel)
    {
        m_pCurrentLevel->DeleteObjects();
    }
    // The camera viewed the level that is gone: objects drawn or tested
    // against the screen from now on must not be judged by its view.
    g_pCamera = nullptr;
}

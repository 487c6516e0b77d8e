// Level changes of the game object: the switch behind the loading screen,
// the unloading of the previous level and the start of the new one, with
// the player placed at its start.

#include "app/Game.h"

#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "core/AssetRegistry.h"
#include "core/FrameTimer.h"
#include "ui/EyeCatch.h"
#include "ui/MenuManager.h"
#include "world/BSpline.h"
#include "world/Level.h"
#include "world/LevelObject.h"

PendingLevel g_PendingLevel;
u8 g_bLoadingLevel = 0;

namespace
{
// A switch that waits for the end of the menu frame that asked for it.
struct WaitingLevelChange
{
    std::string m_Name;
    bool m_bShowLoading = false;
    bool m_bWaiting = false;
};
WaitingLevelChange s_WaitingLevelChange;
} // namespace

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
    if (MustWaitForMenuFrame())
    {
        s_WaitingLevelChange = {pName, bShowLoading, true};
        return;
    }
    // The extents the last level locked the camera to are not this one's.
    g_PlayerCamera.m_bLocked = false;
    g_PlayerCamera.m_LockStack.clear();
    g_bLoadingLevel = 1;
    g_PendingLevel.m_Name = pName;
    g_PendingLevel.m_pPrevious = g_pCurrentLevel;
    if (bShowLoading)
    {
        ShowLoadingScreen();
    }
    // The one frame of the switch: the clear colour and the current menu.
    Draw();
    FindAsset<CLevel>(g_AssetRegistry, g_PendingLevel.m_Name, g_pCurrentLevel, true);
    ChangeLevel(g_PendingLevel);
    // The loading time never becomes game time.
    ResetGameTimer();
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
    PrepareDraws(*pLevel);
    LoadLevel(nullptr, false);
    g_bLoadingLevel = 0;
}

void CGame::StartLevel()
{
    CLevel& level = *g_pCurrentLevel;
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
    m_bHudDrawsToPrepare = true;
    // It takes over from the loading screen at the top of the next frame.
    CMenuManager::Get()->ShowMenu(MENU_MAIN_INGAME);

    // Only a game that let go of its level has no active camera.
    if (!g_pCamera)
    {
        g_pCamera = &g_PlayerCamera;
    }
    ResetFrameTimer();
}

bool CGame::MustWaitForMenuFrame() const
{
    // The switch releases the "level" assets, among them the menus that a
    // level files.
    const CMenu* pMenu = CMenuManager::Get()->UpdatingMenu();
    return pMenu && (pMenu->m_eAssetType & ASSET_TYPE_LEVEL);
}

void CGame::RunWaitingLevelChange()
{
    if (s_WaitingLevelChange.m_bWaiting)
    {
        s_WaitingLevelChange.m_bWaiting = false;
        LoadLevel(s_WaitingLevelChange.m_Name.c_str(), s_WaitingLevelChange.m_bShowLoading);
    }
}

void CGame::ShowLoadingScreen()
{
    CEyeCatch* pLoading = nullptr;
    FindAsset<CEyeCatch>(g_AssetRegistry, EYE_CATCH_LOADING, pLoading, true);
    CMenuManager& manager = *CMenuManager::Get();
    manager.SetNextMenu(pLoading);
    // At once, not at the top of the next frame: the switch draws one frame.
    manager.Update();
}

void CGame::ReleaseLevel()
{
    if (g_pCurrentLevel)
    {
        g_pCurrentLevel->DeleteObjects();
    }
    // The camera viewed the level that is gone: objects drawn or tested
    // against the screen from now on must not be judged by its view.
    g_pCamera = nullptr;
}

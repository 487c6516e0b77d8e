// What each upward call does in this game: the one place where the lower
// layers are joined to the ones above them.

#include "app/UpwardHooks.h"

#include "actors/ActorHooks.h"
#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "actors/SpawnPoint.h"
#include "app/Game.h"
#include "core/AssetRegistry.h"
#include "core/CurrentGame.h"
#include "ui/Hud.h"
#include "ui/Menu.h"
#include "ui/MenuGameHooks.h"
#include "ui/MenuManager.h"
#include "world/WorldHooks.h"

namespace
{
// --- What the layers below ask of the game itself ---------------------------------------

void SetPendingMenu(const char* pName)
{
    CMenuManager::Get()->ShowMenu(pName);
}

void SetScriptedPause(bool bPaused)
{
    if (bPaused)
    {
        g_Game.Pause(PAUSE_REASON_GAME);
    }
    else
    {
        // "Resume" on the pause menu lets the game run, also when the Pause
        // key had paused it before the menu came.
        g_Game.Resume(PAUSE_REASON_GAME | PAUSE_REASON_KEY);
    }
}

// --- What the world asks of the actors ---------------------------------------------------

void CameraFollow(CLevelObject* pTarget, const D3DXVECTOR3& offset, f32 f32Distance)
{
    g_PlayerCamera.Follow(pTarget, offset, f32Distance);
}

void CameraLockExtents(f32 f32Min, f32 f32Max)
{
    g_PlayerCamera.LockExtents(f32Min, f32Max);
}

void CameraUnlockExtents()
{
    g_PlayerCamera.UnlockExtents();
}

void CameraRestartScroll(f32 f32PathX)
{
    g_PlayerCamera.RestartScroll(f32PathX);
}

CLevelSpawner* MakeSpawnPoint()
{
    return new CSpawnPoint;
}

void AddPlayerScore(CLevelObject& player, u32 u32Points)
{
    if (CPlayer* pPlayer = AsPlayer(&player))
    {
        pPlayer->AddScore(u32Points);
    }
}

// --- What the world asks of the menus and the HUD ----------------------------------------

CAsset* MakeMenu()
{
    return new CMenu;
}

CMenu* FindMenu(const std::string& name)
{
    CMenu* pMenu = nullptr;
    FindAsset<CMenu>(g_AssetRegistry, name, pMenu, true);
    return pMenu;
}

void ShowMenu(CMenu* pMenu)
{
    CMenuManager::Get()->SetNextMenu(pMenu);
}

void HudRestart()
{
    if (g_pHud)
    {
        g_pHud->ResetHealthBar();
    }
}

void HudForgetBoss()
{
    if (g_pHud)
    {
        g_pHud->ForgetBoss();
    }
}

// --- What the actors ask of the HUD ------------------------------------------------------

void SetBoss(CEnemy& boss)
{
    if (g_pHud)
    {
        g_pHud->SetBoss(&boss);
    }
}

// --- What the menus and the level events ask of the game ---------------------------------

void LoadLevel(const char* pName, bool bShowLoading)
{
    g_Game.LoadLevel(pName, bShowLoading);
}

void ChangeDisplayMode(const DisplayMode& mode)
{
    g_Game.ChangeDisplayMode(mode);
}
} // namespace

void InstallUpwardHooks()
{
    g_CurrentGameHooks = {.m_pSetPendingMenu = SetPendingMenu, .m_pSetScriptedPause = SetScriptedPause};
    g_WorldHooks = {.m_pCameraFollow = CameraFollow,
                    .m_pCameraLockExtents = CameraLockExtents,
                    .m_pCameraUnlockExtents = CameraUnlockExtents,
                    .m_pCameraRestartScroll = CameraRestartScroll,
                    .m_pMakeSpawnPoint = MakeSpawnPoint,
                    .m_pAddPlayerScore = AddPlayerScore,
                    .m_pMakeMenu = MakeMenu,
                    .m_pFindMenu = FindMenu,
                    .m_pShowMenu = ShowMenu,
                    .m_pHudRestart = HudRestart,
                    .m_pHudForgetBoss = HudForgetBoss};
    // The spawned listener is a test's: the game leaves it as it is.
    g_ActorHooks.m_pSetBoss = SetBoss;
    g_MenuGameHooks = {.m_pLoadLevel = LoadLevel, .m_pChangeDisplayMode = ChangeDisplayMode};
}

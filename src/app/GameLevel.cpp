// Level changes of the game object: the switch behind the loading screen,
// the unloading of the previous level and the start of the new one.

#include "app/Game.h"

#include "actors/StartCamera.h"
#include "core/AssetRegistry.h"
#include "core/FrameTimer.h"
#include "core/Timer.h"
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
    // The level is seen from beside its starting point.
    g_StartCamera.View(*m_pCurrentLevel);
    g_pCamera = &g_StartCamera;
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

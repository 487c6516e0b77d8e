#include "app/LevelKeys.h"

#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "app/Game.h"
#include "core/AssetRegistry.h"
#include "core/FrameTimer.h"
#include "graphics/Camera.h"
#include "world/Level.h"

#include <algorithm>
#include <vector>

namespace
{
// How far Alt+R lifts the player, so that the floor read again is below it.
constexpr float RELOAD_LIFT = 10.0f;

bool IsLevelKeyActive()
{
    return g_pCurrentLevel && !g_bLoadingLevel;
}
} // namespace

bool NextLevel()
{
    if (!IsLevelKeyActive())
    {
        // During a switch the key is the game's all the same: it is dropped.
        return g_pCurrentLevel != nullptr;
    }
    std::vector<CLevel*> levels;
    CollectAssets<CLevel>(g_AssetRegistry, levels, false);
    const auto current = std::find(levels.begin(), levels.end(), g_pCurrentLevel);
    if (current == levels.end())
    {
        return false;
    }
    const auto next = std::next(current) == levels.end() ? levels.begin() : std::next(current);
    g_Game.LoadLevel((*next)->m_Name.c_str(), true);
    return true;
}

void ReloadLevel()
{
    if (!IsLevelKeyActive())
    {
        return;
    }
    CLevel& level = *g_pCurrentLevel;
    // Reading the folder can take long enough to pump window messages; the
    // keys and mode changes among them wait for no level being half read.
    g_bLoadingLevel = 1;
    level.DeleteObjects();
    g_AssetRegistry.ReleaseAssets(ASSET_TYPE_LEVEL);
    if (g_pCamera)
    {
        g_pCamera->SetLocked(false);
    }
    // A fly-by's paths were the level's assets: the camera follows again
    // until the level read anew starts one of its own.
    g_PlayerCamera.m_u32Mode = PLAYER_CAMERA_FOLLOW;
    g_PlayerCamera.m_pLookPath = nullptr;
    g_PlayerCamera.m_pFollowPath = nullptr;
    level.Load();
    if (CPlayer* pPlayer = GetPlayer())
    {
        pPlayer->m_pPath = level.m_pPath;
        // The platform it stood on and what it touched went with the level.
        pPlayer->m_pPlatform = nullptr;
        pPlayer->m_pCollisionPartner = nullptr;
        pPlayer->m_PathPos.y += RELOAD_LIFT;
    }
    ResetFrameTimer();
    // The reading time never becomes game time.
    ResetGameTimer();
    g_bLoadingLevel = 0;
}

void RestartLevelInPlace()
{
    CPlayer* pPlayer = GetPlayer();
    if (!IsLevelKeyActive() || !pPlayer)
    {
        return;
    }
    const D3DXVECTOR3 position = pPlayer->m_PathPos;
    g_Game.LoadLevel(g_pCurrentLevel->m_Name.c_str(), true);
    pPlayer->m_PathPos = position;
}

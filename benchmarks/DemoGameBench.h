#pragma once
// The demo's assets with the player that a level switch places, as start-up
// leaves them; the level, the player, the camera and any menu made current
// go again with the object.

#include "DemoLevelBench.h"

#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "app/Game.h"
#include "ui/MenuManager.h"
#include "world/PixelCollision.h"

class CDemoGameBench : public CDemoLevelBench
{
public:
    bool Open()
    {
        if (!CDemoLevelBench::Open())
        {
            return false;
        }
        LoadAssetFile<CPlayer>("Scripts/Players.qs", g_AssetRegistry);
        g_Game.InitPlayer();
        return true;
    }

    ~CDemoGameBench()
    {
        g_Game.ReleaseLevel();
        g_PixelCollision.Release();
        g_PixelCollision.Clear();
        g_pPlayer = nullptr;
        g_pCamera = nullptr;
        g_PlayerCamera.Clear();
        CMenuManager::Get()->m_pCurrent = nullptr;
        CMenuManager::Get()->m_pPending = nullptr;
    }
};

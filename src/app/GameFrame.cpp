// One frame of the game object: the update, then the drawing.

#include "app/Game.h"

#include "actors/DebugCamera.h"
#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "core/FrameTimer.h"
#include "core/Log.h"
#include "display/Display.h"
#include "graphics/Camera.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "ui/Hud.h"
#include "ui/MenuManager.h"
#include "world/Level.h"

#include <chrono>
#include <thread>

namespace
{
// Keeps a paused game from spinning at full speed.
constexpr std::chrono::milliseconds PAUSED_FRAME_SLEEP(10);
// Taken from the light's height, so that it falls a little from above.
constexpr float LIGHT_DROP = 0.25f;
} // namespace

bool CGame::IsLevelRunning() const
{
    return g_pCurrentLevel && !g_bLoadingLevel;
}

void CGame::Update()
{
    // Menus run in every frame, also while the game is paused or loading.
    CMenuManager::Get()->Update();
    RunWaitingLevelChange();
    if (m_u8PauseReasons)
    {
        std::this_thread::sleep_for(PAUSED_FRAME_SLEEP);
        // Scripted events that wait on triggers go on while paused; the
        // game clock stays where it was.
        if (IsLevelRunning())
        {
            g_pCurrentLevel->m_EventList.Update();
        }
        return;
    }
    if (!IsLevelRunning())
    {
        return;
    }
    UpdateGameTimer();
    // Both cameras move every frame, whichever of them is active, so that
    // switching back to the player camera finds it where the player is.
    if (g_PlayerCamera.m_bReady)
    {
        g_PlayerCamera.Update();
    }
    g_DebugCamera.Update();
    g_pCurrentLevel->Update();
    // A spectated level runs without the player and the HUD.
    if (g_pCurrentLevel->m_bSpectate)
    {
        return;
    }
    // The HUD sees this frame's hits before the player's update takes its
    // health as the frame's previous one.
    if (g_pHud)
    {
        g_pHud->Update();
    }
    // The player moves after the level's objects and their contacts.
    if (CPlayer* pPlayer = GetPlayer())
    {
        pPlayer->Update();
    }
}

void CGame::Draw()
{
    // A level that opens with a fly-by shows the HUD only as it ends, and
    // the driver would build the code of the HUD's draws then, in play: its
    // first frame draws them all, before the clear covers them and before
    // anything could present them.
    if (m_bHudDrawsToPrepare && g_pHud)
    {
        g_pHud->PrepareDraws();
    }
    m_bHudDrawsToPrepare = false;
    g_Display.ClearTo(50, 50, 100);
    if (IsLevelRunning())
    {
        SetLightFromCamera();
        g_Display.BeginScene();
        DrawMeshes();
        DrawDebugInfo();
        if (g_pHud && !g_pCurrentLevel->m_bSpectate)
        {
            g_pHud->Draw();
        }
    }
    else
    {
        // Between levels the frame shows only the clear colour and the menu.
        g_Display.BeginScene();
    }
    // Over everything else.
    CMenuManager::Get()->Draw();
    g_Display.EndScene();
    g_Display.Present();
}

void CGame::SetLightFromCamera()
{
    // The light comes from behind the player camera's eye, also while the
    // debug camera looks elsewhere: the scene is lit as it is played.
    g_Light = g_DefaultLight;
    D3DXVECTOR3 direction = -g_PlayerCamera.m_vViewVector;
    D3DXVec3Normalize(&direction, &direction);
    direction.y -= LIGHT_DROP;
    g_Light.Direction = {direction.x, direction.y, direction.z};
    g_Log.WriteIfFailed("CGame::Draw", "Error in g_Display.GetD3DDevice()->SetLight( 0, &g_Light )",
                        g_Display.GetD3DDevice()->SetLight(0, &g_Light));
}

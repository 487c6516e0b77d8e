// One frame of the game object: the update, then the drawing.

#include "app/Game.h"

#include "core/Timer.h"
#include "display/Display.h"

#include <chrono>
#include <thread>

namespace
{
// Keeps a paused game from spinning at full speed.
constexpr std::chrono::milliseconds PAUSED_FRAME_SLEEP(10);
} // namespace

void CGame::Update()
{
    // The menus switch to the pending menu and update here, every frame,
    // paused or not, once they exist.
    if (m_u8PauseReasons)
    {
        std::this_thread::sleep_for(PAUSED_FRAME_SLEEP);
        // Only the level's event list advances while paused, once there are
        // levels: the game clock stays where it was.
        return;
    }
    // With a level current: the game clock, the cameras, the level, the HUD
    // and the player, once they exist.
}

void CGame::Draw()
{
    g_Display.ClearTo(50, 50, 100);
    // With a level current the light is set from the player camera here,
    // once there are cameras.
    g_Display.BeginScene();
    if (m_pCurrentLevel)
    {
        // The 3D passes come first here, once there are levels.
        DrawDebugInfo();
        // The HUD follows, unless the level is in spectate mode.
    }
    // The current menu is drawn here, last and over everything.
    g_Display.EndScene();
    g_Display.Present();
}

void CGame::UpdateGameTime()
{
    const u32 u32Now = g_Timer.GetTimeMs();
    m_u32GameDeltaMs = u32Now - m_u32GameStampMs;
    m_f32GameDelta = static_cast<float>(m_u32GameDeltaMs) * 0.001f;
    m_u32GameStampMs = u32Now;
}

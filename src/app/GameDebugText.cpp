// The debug text of the frame: the frame rate (Alt+F) and the player's
// lines (Alt+D), in the font "Test".

#include "app/Game.h"

#include "actors/Player.h"
#include "core/FrameTimer.h"
#include "display/RenderStates.h"
#include "graphics/Font.h"
#include "world/Level.h"

#include <cstdio>

namespace
{
constexpr D3DCOLOR DEBUG_TEXT_COLOR = 0xFFFFCCFF;
constexpr int FPS_ROW = 210;
// The player's lines, one under the other.
constexpr int POSITION_ROW = 240;
constexpr int VELOCITY_ROW = 270;
constexpr int PATH_POSITION_ROW = 300;
constexpr int COLLISIONS_ROW = 330;
// The frame rate is worked out anew from the frames of this much game time.
constexpr float FPS_PERIOD = 0.5f;

float s_fFpsTime = 0.0f;
float s_fFpsFrames = 0.0f;
char s_FpsText[256] = "";
char s_LineText[256] = "";

void DrawLine(int nRow)
{
    g_pDebugFont->DrawTextA(s_LineText, 0, nRow, 0, 0, DEBUG_TEXT_COLOR);
}

// Where the player is and goes, and what it touches.
void DrawPlayerLines(const CPlayer& player)
{
    const D3DXVECTOR3& pos = player.m_WorldPos;
    std::snprintf(s_LineText, sizeof(s_LineText), "Pos: %.2f, %.2f, %.2f", pos.x, pos.y, pos.z);
    DrawLine(POSITION_ROW);
    const D3DXVECTOR3& vel = player.m_Velocity;
    std::snprintf(s_LineText, sizeof(s_LineText), "Vel: %.2f, %.2f, %.2f", vel.x, vel.y, vel.z);
    DrawLine(VELOCITY_ROW);
    const D3DXVECTOR3& pathPos = player.m_PathPos;
    std::snprintf(s_LineText, sizeof(s_LineText), "Path Pos: %.2f, %.2f, %.2f", pathPos.x, pathPos.y, pathPos.z);
    DrawLine(PATH_POSITION_ROW);
    std::snprintf(s_LineText, sizeof(s_LineText), "Collisions: %d  List size: %d", static_cast<int>(g_ContactCount),
                  static_cast<int>(player.m_ContactList.size()));
    DrawLine(COLLISIONS_ROW);
}
} // namespace

void CGame::DrawDebugInfo()
{
    if (!g_bShowFPS && !g_bShowDebugInfo)
    {
        return;
    }
    SetRSObject2D();
    if (g_bShowFPS)
    {
        s_fFpsTime += g_GameDelta;
        s_fFpsFrames += 1.0f;
        if (s_fFpsTime > FPS_PERIOD)
        {
            std::snprintf(s_FpsText, sizeof(s_FpsText), "FPS: %#.1f", s_fFpsFrames / s_fFpsTime);
            s_fFpsTime = 0.0f;
            s_fFpsFrames = 0.0f;
        }
        g_pDebugFont->SetScale(0.5f, 0.5f);
        g_pDebugFont->DrawTextA(s_FpsText, 0, FPS_ROW, 0, 0, DEBUG_TEXT_COLOR);
    }
    // The lines keep whatever scale the font has: the frame rate's, when it
    // is shown too.
    const CPlayer* pPlayer = GetPlayer();
    if (g_bShowDebugInfo && pPlayer)
    {
        DrawPlayerLines(*pPlayer);
    }
    EndRSObject2D();
}

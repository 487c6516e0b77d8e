// The debug text of the frame: the frame rate (Alt+F) and the player's
// lines (Alt+D), in the font "Test".

#include "app/Game.h"

#include "display/RenderStates.h"
#include "graphics/Font.h"

#include <cstdio>

namespace
{
constexpr D3DCOLOR DEBUG_TEXT_COLOR = 0xFFFFCCFF;
constexpr int FPS_ROW = 210;
// The frame rate is worked out anew from the frames of this much game time.
constexpr float FPS_PERIOD = 0.5f;

float s_fFpsTime = 0.0f;
float s_fFpsFrames = 0.0f;
char s_FpsText[256] = "";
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
        s_fFpsTime += m_f32GameDelta;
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
    EndRSObject2D();
}

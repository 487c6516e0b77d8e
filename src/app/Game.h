#pragma once
// The game object: start-up, the per-frame update and draw, pause, level and
// display-mode changes, shutdown. Only its clock and pause state exist yet.

#include "core/StdInterface.h"
#include "core/Types.h"

class CLevel;

class CGame : public CStdInterface
{
public:
    constexpr CGame() = default;
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;
    ~CGame();

    bool Clear() override;
    bool Release() override;

    u32 m_u32GameStampMs = 0;    // g_Timer milliseconds at the last game-time step
    u32 m_u32GameDeltaMs = 0;    // milliseconds of the last game-time step
    float m_f32GameDelta = 0.0f; // the same in seconds: what gameplay code reads
    u8 m_u8PauseReasons = 0;     // 1 the window, 2 the Pause key and scripted pauses
    CLevel* m_pCurrentLevel = nullptr;
};

extern CGame g_Game;

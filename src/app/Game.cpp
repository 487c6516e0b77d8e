#include "app/Game.h"

CGame g_Game;

CGame::~CGame()
{
    Release();
}

bool CGame::Clear()
{
    m_u32GameStampMs = 0;
    m_u32GameDeltaMs = 0;
    m_f32GameDelta = 0.0f;
    m_u8PauseReasons = 0;
    m_pCurrentLevel = nullptr;
    return false;
}

bool CGame::Release()
{
    return CStdInterface::Release();
}

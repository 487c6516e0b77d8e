/*
 * Holds the HUD hook record and forwards the respawn and forget-boss events to whichever pointers
 * it holds.
 */
#include "world/LevelHudHooks.h"

// Constant-initialised, so both pointers are null before any start-up code runs, and an early call
// is harmless.
constinit LevelHudHooks g_LevelHudHooks;

void HudRestartFromRespawn()
{
    if (g_LevelHudHooks.m_pRestart)
    {
        g_LevelHudHooks.m_pRestart();
    }
}

void HudForgetBoss()
{
    if (g_LevelHudHooks.m_pForgetBoss)
    {
        g_LevelHudHooks.m_pForgetBoss();
    }
}

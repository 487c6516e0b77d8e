#pragma once
// What a level tells the HUD, through one narrow record: the player started
// again from a respawn point, and the level's objects are about to go. The
// HUD lives above the world and fills the record in before the entry point
// runs (ui/Hud.cpp); until then both calls do nothing.

struct LevelHudHooks
{
    // The player bar shows the restarted player's health; no boss bar is
    // shown until the next boss hit.
    void (*m_pRestart)() = nullptr;
    // The boss the HUD shows is an object of the level: it is forgotten
    // before the level deletes its objects.
    void (*m_pForgetBoss)() = nullptr;
};

extern LevelHudHooks g_LevelHudHooks;

// Each does nothing while the record is empty.
void HudRestartFromRespawn();
void HudForgetBoss();

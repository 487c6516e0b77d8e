#pragma once
// A HUD read from "Scripts/hud/hud.qs" in a fresh folder, over a player and
// a level that the game would have: the player is g_pPlayer and the level
// the current one. Frames are stepped in the app clock that the HUD's
// animations follow.

#include "actors/Player.h"
#include "core/FrameTimer.h"
#include "support/TempDir.h"
#include "support/UpwardHooks.h"
#include "ui/Hud.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <string>

class HudFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        g_pPlayer = &m_Player;
        g_pCurrentLevel = &m_Level;
        m_Player.m_u32Lives = 3;
        m_Player.m_f32MaxHealth = 100.0f;
        m_Player.m_f32Health = 100.0f;
        m_Player.m_f32PrevHealth = 100.0f;
    }

    void TearDown() override
    {
        CHud::Destroy();
        g_pPlayer = nullptr;
        g_pCurrentLevel = nullptr;
        g_FrameDelta = 0.0f;
    }

    // Writes "hud.qs" and loads the game's HUD from its folder.
    CHud& LoadHud(const std::string& script)
    {
        m_Dir.WriteFile("Scripts/hud/hud.qs", script);
        CHud::Get()->Load("scripts/hud");
        return *g_pHud;
    }

    // One HUD frame of that much app time.
    static void Frame(float f32Seconds)
    {
        g_FrameDelta = f32Seconds;
        g_pHud->Update();
    }

    // The level and the enemies tell the HUD of respawns, unloads and boss
    // hits through the game's hooks.
    CInstalledUpwardHooks m_Hooks;
    CTempDir m_Dir;
    CPlayer m_Player;
    CLevel m_Level;
};

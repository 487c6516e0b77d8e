#pragma once
// Particle and effect definitions written into a fresh working folder and
// loaded as the game loads its global scripts, with a texture asset "spark"
// that needs no device; the frame time is set per step.

#include "core/AssetRegistry.h"
#include "core/FrameTimer.h"
#include "core/Log.h"
#include "core/RandomTables.h"
#include "graphics/Texture.h"
#include "particles/Effect.h"
#include "particles/ParticleSystem.h"
#include "support/ScriptAssets.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

class ParticleFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ASSERT_TRUE(g_Log.Open("log.txt"));
        CTexture* pSpark = new CTexture;
        pSpark->m_Name = "spark";
        g_AssetRegistry.AddAsset(pSpark);
        m_SavedFloats = g_RandomFloatTable;
    }

    void TearDown() override
    {
        g_AssetRegistry.Clear();
        g_GameDelta = 0.0f;
        g_RandomFloatTable = m_SavedFloats;
        g_Log.Release();
        g_Log.Clear();
    }

    // Registers particle systems, one "name" -> definition text each.
    void LoadSystems(const std::vector<std::pair<std::string, std::string>>& systems)
    {
        LoadDefinitions<CParticleSystem>("ParticleSystem", ".txt", "Scripts/ParticleSystems.qs", systems);
    }

    void LoadEffects(const std::vector<std::pair<std::string, std::string>>& effects)
    {
        LoadDefinitions<CEffect>("EffectSystem", ".fx.txt", "Scripts/EffectSystems.qs", effects);
    }

    // A running copy of a registered system, as an effect makes one.
    static void StartCopy(CParticleSystem& system, const char* name)
    {
        system.CopyFrom(*Find<CParticleSystem>(name));
        system.Reset();
        system.Start();
    }

    static void Step(CParticleSystem& system, float fSeconds)
    {
        g_GameDelta = fSeconds;
        system.Update();
    }

    static void Step(CEffect& effect, float fSeconds)
    {
        g_GameDelta = fSeconds;
        effect.Update();
    }

    // Makes the next draws from the float table return these values.
    static void NextFloats(std::initializer_list<float> values)
    {
        s32 s32Index = g_RandomFloatTable.m_s32Cursor;
        for (float fValue : values)
        {
            s32Index = (s32Index + 1) % CRandomTable<f32>::SIZE;
            g_RandomFloatTable.m_Values[s32Index] = fValue;
        }
    }

    std::string Log() const { return m_Folder.ReadFile("log.txt"); }

    CTempDir m_Folder;
    CRandomTable<f32> m_SavedFloats;

private:
    // Each definition in its own file under "Scripts/Particles", named by a
    // block of the list script: "<keyword> <name> <name><suffix>".
    template <class T>
    void LoadDefinitions(const char* keyword, const char* suffix, const char* listPath,
                         const std::vector<std::pair<std::string, std::string>>& definitions)
    {
        std::string list;
        for (const auto& [name, definition] : definitions)
        {
            m_Folder.WriteFile("Scripts/Particles/" + name + suffix, definition);
            list += std::string(keyword) + " " + name + " " + name + suffix + "\n";
        }
        LoadScript<T>(m_Folder, listPath, list);
    }
};

#pragma once
// The display, the game's hooks and the global assets that the demo levels
// need, with the menus that a level start shows, in the staged run folder,
// as start-up leaves them; everything is let go again when the object goes.

#include "BenchmarkDisplay.h"

#include "app/Game.h"
#include "core/AssetRegistry.h"
#include "core/PackedFile.h"
#include "core/Timer.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/CelShader.h"
#include "particles/ParticleSystem.h"
#include "platform/win32/PathResolver.h"
#include "support/DemoLevelAssets.h"
#include "support/UpwardHooks.h"
#include "world/Item.h"

#include <malloc.h>

#include <filesystem>

// The display and the global assets a level needs, as start-up leaves them.
class CDemoLevelBench
{
public:
    bool Open(u16 u16Width = CBenchmarkDisplay::WIDTH, u16 u16Height = CBenchmarkDisplay::HEIGHT)
    {
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(GAME_RUN_DIR);
        FlushPathCache();
        if (!m_Display.Open(u16Width, u16Height) || !g_GraphicsPack.Open("Graphics.zip") ||
            !g_MeshesPack.Open("Meshes.zip") || !g_SoundsPack.Open("Sounds.zip"))
        {
            return false;
        }
        g_Timer.Init();
        g_CelShader.Restore();
        CParticleSystem::InitVertexBuffer();
        CParticleSystem::CreateScreenTexture();
        // The sounds without voices: no sound device is opened.
        LoadDemoLevelAssets();
        CAnimatedMesh::Shader(CAnimatedMesh::SHADER_CREATE);
        g_Game.m_bReady = true;
        return true;
    }

    ~CDemoLevelBench()
    {
        g_Game.ReleaseLevel();
        g_Game.Clear();
        g_Game.m_bReady = false;
        g_AssetRegistry.Clear();
        g_ItemRing = nullptr;
        CParticleSystem::ReleaseScreenTexture();
        g_ParticleScreenQuads.Release();
        CParticleSystem::ReleaseVertexBuffer();
        CAnimatedMesh::Shader(CAnimatedMesh::SHADER_RELEASE);
        g_CelShader.Release();
        g_SoundsPack.Close();
        g_MeshesPack.Close();
        g_GraphicsPack.Close();
        g_Timer.Release();
        std::filesystem::current_path(m_OldFolder);
    }

private:
    // The levels ask the camera, the menus and the HUD through the game's
    // hooks, as in the game.
    CInstalledUpwardHooks m_Hooks;
    CBenchmarkDisplay m_Display;
    std::filesystem::path m_OldFolder;
};

// Heap bytes in use (glibc's count).
inline double HeapInUse()
{
    return static_cast<double>(mallinfo2().uordblks);
}


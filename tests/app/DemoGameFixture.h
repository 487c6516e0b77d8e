#pragma once
// The demo's global assets, the player and the shots its script names, and
// the game object ready to switch levels and run its own frame on a clock
// that moves only when the test moves it.

#include "../world/DemoLevelFixture.h"

#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "actors/Projectile.h"
#include "actors/ProjectileEmitter.h"
#include "actors/SpawnPoint.h"
#include "app/Game.h"
#include "core/AssetRegistry.h"
#include "core/FrameTimer.h"
#include "core/Timer.h"
#include "display/RenderStates.h"
#include "graphics/AnimatedMesh.h"
#include "input/Input.h"
#include "input/StateByte.h"
#include "graphics/Camera.h"
#include "graphics/CelShader.h"
#include "graphics/GBoxMeshEffect.h"
#include "graphics/ShapeBuffer.h"
#include "particles/ParticleSystem.h"
#include "support/FakeTicks.h"
#include "support/SeededRandomTables.h"

#include <algorithm>

class DemoGameFixture : public DemoLevelFixture
{
protected:
    static constexpr DWORD FRAME_MS = 16;

    void SetUpOnDisplay() override
    {
        DemoLevelFixture::SetUpOnDisplay();
        SeedRandomTablesFromClock();
        CopyFromRunFolder({"Shaders"});
        g_Timer.Release();
        ASSERT_TRUE(g_Timer.Init());
        ASSERT_TRUE(InitMatrices());
        ASSERT_TRUE(InitRenderStates());
        ASSERT_TRUE(g_CelShader.Restore());
        CAnimatedMesh::Shader(CAnimatedMesh::SHADER_CREATE);
        ASSERT_TRUE(CParticleSystem::InitVertexBuffer());
        ASSERT_TRUE(CParticleSystem::CreateScreenTexture());
        // What a dying enemy bursts into is drawn from here.
        CGBoxMeshEffect::InitEffectVertexBuffer();
        // The menus' rectangles, as start-up makes it.
        ASSERT_TRUE(g_ShapeBuffer.Init());
        // The player and the shots its script names, read as start-up reads
        // them; without a sound system its sounds stay silent.
        LoadAssetFile<CProjectile>("Scripts/projectiles.qs", g_AssetRegistry);
        LoadAssetFile<CProjectileEmitter>("Scripts/ProjectileEmitters.qs", g_AssetRegistry);
        LoadAssetFile<CPlayer>("Scripts/Players.qs", g_AssetRegistry);
        g_Game.InitPlayer();
        g_Game.m_bReady = true;
        // The demo's own events fly the camera over the course for its first
        // second and a half, lock it in the arena and pause on floor D:
        // frames that look at the player and the course run the demo with a
        // list of no events, unless a test walks the events themselves.
        if (!m_bDemoEvents)
        {
            m_Folder.WriteFile("Levels/demo/event_list.qs", "EventList no_events");
        }
    }

    void TearDown() override
    {
        g_Game.ReleaseLevel();
        g_Game.Clear();
        g_Game.m_bReady = false;
        g_pCamera = nullptr;
        g_pPlayer = nullptr;
        g_PlayerCamera.Clear();
        g_ShapeBuffer.Release();
        CGBoxMeshEffect::ReleaseEffectVertexBuffer();
        CParticleSystem::ReleaseScreenTexture();
        g_ParticleScreenQuads.Release();
        CParticleSystem::ReleaseVertexBuffer();
        CAnimatedMesh::Shader(CAnimatedMesh::SHADER_RELEASE);
        g_CelShader.Release();
        g_Timer.Release();
        DemoLevelFixture::TearDown();
    }

    // Main-loop iterations without the message and the input poll.
    void RunFrames(u32 u32Frames)
    {
        for (u32 i = 0; i < u32Frames; ++i)
        {
            m_Ticks.Advance(FRAME_MS);
            UpdateFrameTimer();
            g_Game.Update();
            g_Game.Draw();
        }
    }

    // A key of the menus pressed for one frame, held for as many more as
    // asked, then let go.
    void PressKey(u32 u32Key, u32 u32HeldFrames = 0)
    {
        u8& u8State = g_Input.m_Keyboard.m_u8State[u32Key];
        u8State = STATE_PRESSED;
        RunFrames(1);
        for (u32 i = 0; i < u32HeldFrames; ++i)
        {
            u8State = STATE_HELD;
            RunFrames(1);
        }
        u8State = STATE_UP;
    }

    // The fortress entered, two frames run, and the spawn point of the boss
    // in its keep; null when the level has none.
    CSpawnPoint* EnterFortressKeep()
    {
        g_Game.LoadLevel("fortress", false);
        RunFrames(2);
        CSpawnPoint* pKeep = nullptr;
        FindAsset(g_AssetRegistry, "keep-boss", pKeep, false);
        return pKeep;
    }

    // What the frames of a camera scroll showed of a player standing still.
    struct ScrollWatch
    {
        u32 m_u32Frames;    // frames run while the camera scrolled
        f32 m_f32Leftmost;  // the feet's leftmost place, on the view's -1 to 1
    };

    // Frames run, one at a time, while the player camera scrolls, at most
    // u32Limit of them: the player's feet are on screen in every one.
    ScrollWatch WatchTheScroll(u32 u32Limit)
    {
        const CPlayer& player = *GetPlayer();
        ScrollWatch watch = {0, 0.0f};
        for (; watch.m_u32Frames < u32Limit && g_PlayerCamera.m_u32Mode == PLAYER_CAMERA_SCROLL; ++watch.m_u32Frames)
        {
            RunFrames(1);
            D3DXVECTOR3 projected;
            const D3DXVECTOR3 feet(player.m_WorldMtx._41, player.m_WorldMtx._42, player.m_WorldMtx._43);
            EXPECT_TRUE(g_pCamera->IsPointOnScreen(feet, projected)) << "frame " << watch.m_u32Frames;
            watch.m_f32Leftmost = std::min(watch.m_f32Leftmost, projected.x);
        }
        return watch;
    }

    CFakeTicks m_Ticks{1000};
    bool m_bDemoEvents = false;
};

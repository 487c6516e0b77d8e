#pragma once
// A player on the projectile fixture's level and path, standing at (100, 20)
// with a bounding sphere of radius 10 and no mesh, armed with four star
// emitters ("star-0" to "star-3": one shot of speed 100 each, 0.2 s apart).
// It is g_pPlayer; the weapon globals, the player's hooks and the pending
// menu start afresh for each test.

#include "ProjectileFixture.h"

#include "actors/Player.h"
#include "app/PendingMenu.h"

#include <string>

class ArmedPlayerFixture : public ProjectileFixture
{
protected:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr float STAR_SPEED = 100.0f;

    void SetUp() override
    {
        ProjectileFixture::SetUp();
        LoadProjectiles("projectile star { asset_type level bounding_sphere True stage { speed 100 length 0.5 } }\n");
        std::string emitters;
        for (int i = 0; i < 4; ++i)
        {
            emitters += "projectile_emitter star-" + std::to_string(i) + " { asset_type level source star delay 0.2 }\n";
        }
        LoadEmitters(emitters);
        for (u32 i = 0; i < NUM_SHURIKEN_KINDS; ++i)
        {
            m_Player.m_ShurikenEmitters[i] = *Find<CProjectileEmitter>(("star-" + std::to_string(i)).c_str());
        }
        MakeObject(m_Player, LEVEL_OBJECT_PLAYER, 100.0f, 20.0f);
        g_pPlayer = &m_Player;
        g_ShurikenCooldownScale = 1.0f;
        g_WaveThrowCounter = 0;
        g_PlayerHooks = PlayerHooks();
        ClearPendingMenu();
        // Past any emitter's delay since the clock started.
        m_Ticks.Advance(5000);
    }

    void TearDown() override
    {
        g_PlayerHooks = PlayerHooks();
        g_ShurikenCooldownScale = 1.0f;
        g_WaveThrowCounter = 0;
        ClearPendingMenu();
        ProjectileFixture::TearDown();
    }

    // The emitter of the current star kind.
    CProjectileEmitter& Stars() { return m_Player.m_ShurikenEmitters[m_Player.m_u32ShurikenKind]; }

    // The star fired last by the current kind's emitter.
    const CProjectile& LastStar()
    {
        const CProjectileEmitter& emitter = Stars();
        return emitter.m_Pool[(emitter.m_u32PoolCursor + emitter.m_u32PoolSize - 1) % emitter.m_u32PoolSize];
    }

    // Lets the lock-out and the emitter's delay pass.
    void WaitToThrow()
    {
        m_Player.m_Controls[CONTROL_SHURIKEN].m_f32LockOut = 0.0f;
        m_Ticks.Advance(1000);
    }

    CPlayer m_Player;
};

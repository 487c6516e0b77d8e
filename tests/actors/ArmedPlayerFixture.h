#pragma once
// The player of the player fixture, loaded and standing, with the weapon
// globals and the menu manager afresh for each test and the menus its death
// asks for through the game's hooks.

#include "PlayerFixture.h"

#include "support/MenuAssets.h"
#include "support/UpwardHooks.h"

#include <string>

class ArmedPlayerFixture : public PlayerFixture
{
protected:
    static constexpr float STAR_SPEED = 100.0f;

    void SetUp() override
    {
        PlayerFixture::SetUp();
        ResetGlobals();
        LoadPlayer();
        FileEmptyMenus({"player-death", "continue", "main"});
        // Past any emitter's delay since the clock started.
        m_Ticks.Advance(5000);
    }

    void TearDown() override
    {
        ResetGlobals();
        PlayerFixture::TearDown();
    }

    static void ResetGlobals()
    {
        g_ShurikenCooldownScale = 1.0f;
        g_WaveThrowCounter = 0;
        ForgetMenus();
    }

    // The emitter of the current star kind.
    CProjectileEmitter& Stars() { return m_pPlayer->m_ShurikenEmitters[m_pPlayer->m_u32ShurikenKind]; }

    // The shot fired last by the emitter.
    static const CProjectile& LastShot(const CProjectileEmitter& emitter)
    {
        return emitter.m_Pool[(emitter.m_u32PoolCursor + emitter.m_u32PoolSize - 1) % emitter.m_u32PoolSize];
    }

    const CProjectile& LastStar() { return LastShot(Stars()); }

    // Lets the lock-out and the emitter's delay pass.
    void WaitToThrow()
    {
        m_pPlayer->m_Controls[CONTROL_SHURIKEN].m_f32LockOut = 0.0f;
        m_Ticks.Advance(1000);
    }

    CInstalledUpwardHooks m_Hooks;
};

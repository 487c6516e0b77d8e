#pragma once
// Projectile and emitter blocks read as the game reads its global scripts,
// on a level of the level-object fixture (a straight path, no gravity
// unless a test sets it) with a clock that moves only when the test moves
// it. Effects: "trail" runs for ever, "puff" ends by itself.

#include "../particles/ParticleFixture.h"
#include "../world/LevelObjectFixture.h"

#include "actors/Projectile.h"
#include "actors/ProjectileEmitter.h"
#include "core/Timer.h"
#include "support/FakeTicks.h"
#include "support/SavedValue.h"
#include "support/ScriptAssets.h"

#include <string>

class ProjectileFixture : public LevelObjectFixtureOn<ParticleFixture>
{
protected:
    void SetUp() override
    {
        LevelObjectFixtureOn<ParticleFixture>::SetUp();
        ASSERT_TRUE(g_Timer.Init());
        LoadSystems({{"steady", "Texture spark ParticleLifetime 1 MaxParticles 20 EmitRate 10"},
                     {"brief", "Texture spark ParticleLifetime 0.2 MaxParticles 4 InitialAmount 4 EmitRate 0 "
                               "Looping False"}});
        LoadEffects({{"trail", "ParticleSystem steady"}, {"puff", "ParticleSystem brief"}});
    }

    void TearDown() override
    {
        g_pPlayer = nullptr;
        g_Timer.Release();
        g_Timer.Clear();
        LevelObjectFixtureOn<ParticleFixture>::TearDown();
    }

    // Every block of the text as projectile prototypes.
    void LoadProjectiles(const std::string& text)
    {
        LoadScript<CProjectile>(m_Folder, "Scripts/projectiles.qs", text);
    }

    void LoadEmitters(const std::string& text)
    {
        LoadScript<CProjectileEmitter>(m_Folder, "Scripts/ProjectileEmitters.qs", text);
    }

    // A prototype of that block, read alone.
    CProjectile* Prototype(const std::string& name, const std::string& body)
    {
        LoadProjectiles("projectile " + name + " { asset_type level " + body + " }\n");
        return Find<CProjectile>(name.c_str());
    }

    // A copy of the prototype, launched from (s, y) on the fixture's path.
    void Launch(CProjectile& shot, const CProjectile& prototype, float s, float y, bool bLeft = false)
    {
        shot = prototype;
        shot.Reset();
        shot.Launch(&m_Path, D3DXVECTOR3(s, y, 0.0f), bLeft);
    }

    static void Frame(CLevelObject& object, float f32Seconds)
    {
        g_GameDelta = f32Seconds;
        object.Update();
    }

    void LevelFrame(float f32Seconds)
    {
        g_GameDelta = f32Seconds;
        m_Level.Update();
    }

    // A plain level object of the type at (s, y) on the path, with a
    // bounding sphere of radius 10.
    void MakeObject(CLevelObject& object, u32 u32Type, float s, float y)
    {
        object.m_eType = u32Type;
        object.m_pMesh = NO_MESH;
        object.m_bBoundingSphere = 1;
        object.m_f32BoundRadius = 10.0f;
        object.m_f32BoundRadiusSq = 100.0f;
        object.m_bMovement = 0;
        Place(object, s, y, true);
        object.UpdateWorldMatrix();
    }

    CFakeTicks m_Ticks{1000};
};

#pragma once
// A copy of the staged run folder's scripts, levels and archives as the
// working directory, and the global assets that the demo levels name:
// textures, particle and effect systems, sounds (without voices), animated
// and G-box meshes, 3D display objects, the levels, the items, the
// projectiles and enemies that the demo's spawn points copy, and the menus,
// which a teleporter and a level start show; the levels reach the camera,
// spawn points, menus and HUD through the game's hooks.

#include "../graphics/GraphicsFixture.h"
#include "actors/Enemy.h"
#include "actors/Projectile.h"
#include "actors/ProjectileEmitter.h"
#include "app/AssetList.h"
#include "core/PackedFile.h"
#include "events/EventList.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/DisplayObject2D.h"
#include "graphics/DisplayObject3D.h"
#include "graphics/Font.h"
#include "graphics/GBoxMesh.h"
#include "graphics/Texture.h"
#include "particles/Effect.h"
#include "particles/ParticleSystem.h"
#include "sound/Sound3D.h"
#include "sound/SoundFile.h"
#include "support/MenuAssets.h"
#include "support/UpwardHooks.h"
#include "ui/EyeCatch.h"
#include "world/Item.h"
#include "world/Level.h"
#include "world/PixelCollision.h"


class DemoLevelFixture : public GraphicsFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GraphicsFixture::SetUpOnDisplay();
        // The items look the ring up anew in this test's registry, whatever
        // a test before it in this process left behind.
        g_ItemRing = nullptr;
        CopyFromRunFolder({"Scripts", "Levels", "Graphics.zip", "Meshes.zip", "Sounds.zip"});
        g_GraphicsPack.Open(g_GraphicsPackName);
        g_MeshesPack.Open(g_MeshesPackName);
        g_SoundsPack.Open(g_SoundsPackName);
        LoadAssetFile<CSoundFile>("Scripts/SoundFiles.qs", g_AssetRegistry);
        LoadAssetFile<CSound3D>("Scripts/Sound3Ds.qs", g_AssetRegistry);
        LoadAssetFile<CTexture>("Scripts/Textures.qs", g_AssetRegistry);
        LoadAssetFile<CParticleSystem>("Scripts/ParticleSystems.qs", g_AssetRegistry);
        LoadAssetFile<CEffect>("Scripts/EffectSystems.qs", g_AssetRegistry);
        LoadAssetFile<CAnimatedMesh>("Scripts/AnimatedMeshs.qs", g_AssetRegistry);
        LoadAssetFile<CGBoxMesh>("Scripts/GBoxMeshes.qs", g_AssetRegistry);
        LoadAssetFile<CDisplayObject3D>("Scripts/DisplayObject3Ds.qs", g_AssetRegistry);
        LoadAssetFile<CFont>("Scripts/Fonts.qs", g_AssetRegistry);
        LoadAssetFile<CDisplayObject2D>("Scripts/DisplayObject2Ds.qs", g_AssetRegistry);
        LoadListedAssetFiles<CMenu>("scripts/Menus/menus.txt", "scripts/menus/", g_AssetRegistry);
        LoadListedAssetFiles<CEyeCatch>("scripts/Menus/eyeCatch.txt", "scripts/menus/", g_AssetRegistry);
        LoadAssetFile<CLevel>("Scripts/Levels.qs", g_AssetRegistry);
        LoadAssetFile<CItem>("Scripts/items.qs", g_AssetRegistry);
        LoadAssetFile<CProjectile>("Scripts/projectiles.qs", g_AssetRegistry);
        LoadAssetFile<CProjectileEmitter>("Scripts/ProjectileEmitters.qs", g_AssetRegistry);
        LoadAssetFile<CEnemy>("Scripts/Enemies.qs", g_AssetRegistry);
        // The lists that the levels' own lists copy events from.
        LoadAssetFile<CEventList>("Scripts/GenericEvents.qs", g_AssetRegistry);
    }

    void TearDown() override
    {
        ForgetMenus();
        // The pixel contact keeps the player it was started with, which goes
        // with the registry: the next test's player must start it again.
        g_PixelCollision.Release();
        g_PixelCollision.Clear();
        // The ring goes with the registry's meshes.
        g_ItemRing = nullptr;
        g_MeshesPack.Close();
        g_SoundsPack.Close();
        FlushPathCache();
        GraphicsFixture::TearDown();
    }

    CInstalledUpwardHooks m_Hooks;
};

#pragma once
// The global assets that the demo levels name, read from the working
// folder's scripts: textures, particle and effect systems, sounds (without
// voices), animated and G-box meshes, 3D and 2D display objects, fonts, the
// menus and loading screens, which a teleporter and a level start show, the
// levels, the items, the projectiles and enemies that the demo's spawn
// points copy, and the event lists that the levels' own lists copy from.
// Everything start-up reads but the player, which its users make as they
// need it.

#include "actors/Enemy.h"
#include "actors/Projectile.h"
#include "actors/ProjectileEmitter.h"
#include "app/AssetList.h"
#include "core/AssetRegistry.h"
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
#include "ui/EyeCatch.h"
#include "ui/Menu.h"
#include "world/Item.h"
#include "world/Level.h"

inline void LoadDemoLevelAssets()
{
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
    LoadAssetFile<CEventList>("Scripts/GenericEvents.qs", g_AssetRegistry);
}

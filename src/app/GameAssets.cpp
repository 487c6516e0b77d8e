// The assets that the whole game shares, read once at start-up.

#include "app/Game.h"

#include "app/AssetList.h"

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "actors/Projectile.h"
#include "actors/ProjectileEmitter.h"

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

void CGame::LoadAssets()
{
    MarkStarted();
    // The order matters: a script finds by name only what the files before
    // it defined.
    LoadAssetFile<CEventList>("Scripts/GenericEvents.qs", g_AssetRegistry);
    LoadAssetFile<CSoundFile>("Scripts/SoundFiles.qs", g_AssetRegistry);
    LoadAssetFile<CSound3D>("Scripts/Sound3Ds.qs", g_AssetRegistry);
    LoadAssetFile<CTexture>("Scripts/Textures.qs", g_AssetRegistry);
    LoadAssetFile<CParticleSystem>("Scripts/ParticleSystems.qs", g_AssetRegistry);
    LoadAssetFile<CEffect>("Scripts/EffectSystems.qs", g_AssetRegistry);
    LoadAssetFile<CFont>("Scripts/Fonts.qs", g_AssetRegistry);
    LoadAssetFile<CDisplayObject2D>("Scripts/DisplayObject2Ds.qs", g_AssetRegistry);
    LoadAssetFile<CAnimatedMesh>("Scripts/AnimatedMeshs.qs", g_AssetRegistry);
    LoadAssetFile<CGBoxMesh>("Scripts/GBoxMeshes.qs", g_AssetRegistry);
    LoadAssetFile<CDisplayObject3D>("Scripts/DisplayObject3Ds.qs", g_AssetRegistry);
    LoadAssetFile<CProjectile>("Scripts/projectiles.qs", g_AssetRegistry);
    LoadAssetFile<CProjectileEmitter>("Scripts/ProjectileEmitters.qs", g_AssetRegistry);
    LoadAssetFile<CEnemy>("Scripts/Enemies.qs", g_AssetRegistry);
    LoadAssetFile<CLevel>("Scripts/Levels.qs", g_AssetRegistry);
    LoadAssetFile<CPlayer>("Scripts/Players.qs", g_AssetRegistry);
    LoadAssetFile<CItem>("Scripts/items.qs", g_AssetRegistry);
    LoadListedAssetFiles<CMenu>("scripts/Menus/menus.txt", "scripts/menus/", g_AssetRegistry);
    LoadListedAssetFiles<CEyeCatch>("scripts/Menus/eyeCatch.txt", "scripts/menus/", g_AssetRegistry);
}

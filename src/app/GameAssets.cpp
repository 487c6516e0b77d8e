// The assets that the whole game shares, read once at start-up.

#include "app/Game.h"

#include "app/AssetList.h"

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "actors/Projectile.h"
#include "actors/ProjectileEmitter.h"

#include "core/AssetRegistry.h"
#include "core/FatalError.h"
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
#include "ui/ScreenSpaceController.h"
#include "world/Item.h"
#include "world/Level.h"

#include <vector>

namespace
{
// What start-up reads is never read again, and the game holds it from level
// to level: the player with its shots, the templates that levels copy, the
// menus and their elements, what the HUD shows. A "level" lifetime would
// have the first level change free it under the game.
template <class T>
void RefuseLevelAssets(const char* fileName)
{
    std::vector<T*> assets;
    CollectAssets<T>(g_AssetRegistry, assets, false);
    for (const T* pAsset : assets)
    {
        if (pAsset->m_eAssetType & ASSET_TYPE_LEVEL)
        {
            FatalError("Asset \"%s\" of type <%s> in \"%s\" has asset_type level, but the game keeps what it "
                       "reads at start-up across levels: a level change would free it",
                       pAsset->m_Name.c_str(), AssetTypeName<T>().c_str(), fileName);
        }
    }
}

template <class T>
void LoadStartUpFile(const char* fileName)
{
    LoadAssetFile<T>(fileName, g_AssetRegistry);
    RefuseLevelAssets<T>(fileName);
}

template <class T>
void LoadStartUpList(const char* listFileName)
{
    LoadListedAssetFiles<T>(listFileName, "scripts/menus/", g_AssetRegistry);
    RefuseLevelAssets<T>(listFileName);
    // The menus file their decoration elements too.
    RefuseLevelAssets<CScreenSpaceController>(listFileName);
}
} // namespace

void CGame::LoadAssets()
{
    MarkStarted();
    // The order matters: a script finds by name only what the files before
    // it defined.
    LoadStartUpFile<CEventList>("Scripts/GenericEvents.qs");
    LoadStartUpFile<CSoundFile>("Scripts/SoundFiles.qs");
    LoadStartUpFile<CSound3D>("Scripts/Sound3Ds.qs");
    LoadStartUpFile<CTexture>("Scripts/Textures.qs");
    LoadStartUpFile<CParticleSystem>("Scripts/ParticleSystems.qs");
    LoadStartUpFile<CEffect>("Scripts/EffectSystems.qs");
    LoadStartUpFile<CFont>("Scripts/Fonts.qs");
    LoadStartUpFile<CDisplayObject2D>("Scripts/DisplayObject2Ds.qs");
    LoadStartUpFile<CAnimatedMesh>("Scripts/AnimatedMeshs.qs");
    LoadStartUpFile<CGBoxMesh>("Scripts/GBoxMeshes.qs");
    LoadStartUpFile<CDisplayObject3D>("Scripts/DisplayObject3Ds.qs");
    LoadStartUpFile<CProjectile>("Scripts/projectiles.qs");
    LoadStartUpFile<CProjectileEmitter>("Scripts/ProjectileEmitters.qs");
    LoadStartUpFile<CEnemy>("Scripts/Enemies.qs");
    LoadStartUpFile<CLevel>("Scripts/Levels.qs");
    LoadStartUpFile<CPlayer>("Scripts/Players.qs");
    LoadStartUpFile<CItem>("Scripts/items.qs");
    LoadStartUpList<CMenu>("scripts/Menus/menus.txt");
    LoadStartUpList<CEyeCatch>("scripts/Menus/eyeCatch.txt");
}

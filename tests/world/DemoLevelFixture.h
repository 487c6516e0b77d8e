#pragma once
// A copy of the staged run folder's scripts, levels and archives as the
// working directory, and the global assets that the demo levels name:
// textures, animated and G-box meshes, 3D display objects and the levels.

#include "../graphics/GraphicsFixture.h"
#include "core/PackedFile.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/DisplayObject3D.h"
#include "graphics/GBoxMesh.h"
#include "graphics/Texture.h"
#include "world/Level.h"


class DemoLevelFixture : public GraphicsFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GraphicsFixture::SetUpOnDisplay();
        CopyFromRunFolder({"Scripts", "Levels", "Graphics.zip", "Meshes.zip"});
        g_GraphicsPack.Open(g_GraphicsPackName);
        g_MeshesPack.Open(g_MeshesPackName);
        LoadAssetFile<CTexture>("Scripts/Textures.qs", g_AssetRegistry);
        LoadAssetFile<CAnimatedMesh>("Scripts/AnimatedMeshs.qs", g_AssetRegistry);
        LoadAssetFile<CGBoxMesh>("Scripts/GBoxMeshes.qs", g_AssetRegistry);
        LoadAssetFile<CDisplayObject3D>("Scripts/DisplayObject3Ds.qs", g_AssetRegistry);
        LoadAssetFile<CLevel>("Scripts/Levels.qs", g_AssetRegistry);
    }

    void TearDown() override
    {
        g_MeshesPack.Close();
        FlushPathCache();
        GraphicsFixture::TearDown();
    }
};

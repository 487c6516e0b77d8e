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
#include "platform/win32/PathResolver.h"
#include "world/Level.h"

#include <filesystem>

class DemoLevelFixture : public GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        if (IsSkipped())
        {
            return;
        }
        const std::filesystem::path runDir(GAME_RUN_DIR);
        for (const char* pFolder : {"Scripts", "Levels"})
        {
            std::filesystem::copy(runDir / pFolder, pFolder, std::filesystem::copy_options::recursive);
        }
        for (const char* pArchive : {"Graphics.zip", "Meshes.zip"})
        {
            std::filesystem::copy_file(runDir / pArchive, pArchive);
        }
        FlushPathCache();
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

#pragma once
// A copy of the staged run folder's scripts, levels and archives as the
// working directory, and the global assets that the demo levels name
// (support/DemoLevelAssets.h); the levels reach the camera, spawn points,
// menus and HUD through the game's hooks.

#include "../graphics/GraphicsFixture.h"
#include "core/PackedFile.h"
#include "support/DemoLevelAssets.h"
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
        LoadDemoLevelAssets();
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

#pragma once
// The display in a 640 x 480 window, a "Graphics.zip" of the test's own
// images in a fresh working folder, and asset scripts loaded from text into
// the global registry; everything is let go after each test.
//
// Death tests start the test anew in a child of their own, which makes its
// own window and device rather than sharing this process's.

#include "../display/DisplayFixture.h"

#include "core/AssetRegistry.h"
#include "core/FatalError.h"
#include "core/PackedFile.h"
#include "graphics/CelShader.h"
#include "graphics/TexQuadManager.h"
#include "particles/ParticleSystem.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/IDirect3DSurface9.h"
#include "platform/d3dx9/D3DX9.h"
#include "platform/win32/PathResolver.h"
#include "support/ScriptAssets.h"
#include "zippack/ZipWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

class GraphicsFixture : public DisplayFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ASSERT_TRUE(g_Display.SetDisplayMode(WINDOWED_640));
    }

    void TearDown() override
    {
        g_AssetRegistry.Clear();
        g_GraphicsPack.Close();
        // A test that changes the display mode through the game gets the
        // particle target and the cel shader's effect that the change makes;
        // nothing else lets them go while their device is there.
        CParticleSystem::ReleaseScreenTexture();
        g_ParticleScreenQuads.Release();
        g_CelShader.ReleaseEffect();
        DisplayFixture::TearDown();
    }

    // Pixels of the 640 x 480 display, y down, depth z / 100; world and view
    // identity.
    static void SetPixelSpace()
    {
        const D3DXMATRIX projection(2.0f / 640.0f, 0.0f, 0.0f, 0.0f, //
                                    0.0f, -2.0f / 480.0f, 0.0f, 0.0f, //
                                    0.0f, 0.0f, 0.01f, 0.0f,          //
                                    -1.0f, 1.0f, 0.0f, 1.0f);
        const D3DXMATRIX identity(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, 1.0f);
        g_Display.GetD3DDevice()->SetTransform(D3DTS_PROJECTION, &projection);
        g_Display.GetD3DDevice()->SetTransform(D3DTS_VIEW, &identity);
        g_Display.GetD3DDevice()->SetTransform(D3DTS_WORLD, &identity);
    }

    // Whether each of the device's first u32Count lights is on ('1') or off
    // ('0'), the first light first.
    static std::string LightsOn(DWORD u32Count)
    {
        std::string on;
        for (DWORD u32Light = 0; u32Light < u32Count; ++u32Light)
        {
            BOOL bEnabled = TRUE;
            Device()->GetLightEnable(u32Light, &bEnabled);
            on += bEnabled ? '1' : '0';
        }
        return on;
    }

    // For the child of a death test: a fatal error first copies the log to
    // stderr, so that the expected text can take in the lines logged before
    // the fatal message.
    static void ShowLogWhenFatal()
    {
        SetFatalErrorHandler([](const char*) {
            std::ifstream log("log.txt", std::ios::binary);
            std::cerr << log.rdbuf() << std::flush;
        });
    }

    // "Graphics.zip" holding these entries, opened as the game opens it.
    void PackGraphics(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        CZipWriter writer;
        for (const auto& [name, bytes] : entries)
        {
            writer.AddEntry(name, bytes);
        }
        ASSERT_TRUE(writer.WriteFile(m_Folder.Path() + "/Graphics.zip"));
        g_GraphicsPack.Open("Graphics.zip");
    }

    // Every block of the text as an asset of class T, from the fixture's own
    // script file.
    template <class T>
    void LoadScript(const std::string& text)
    {
        ::LoadScript<T>(m_Folder, "Scripts/Test.qs", text);
    }

    // Folders and files of the staged run folder, copied into the test's
    // folder under the same names.
    static void CopyFromRunFolder(std::initializer_list<const char*> names)
    {
        const std::filesystem::path runDir(GAME_RUN_DIR);
        for (const char* pName : names)
        {
            std::filesystem::copy(runDir / pName, pName, std::filesystem::copy_options::recursive);
        }
        FlushPathCache();
    }

    // 640 x 480 pixels, made opaque, as "<name>.png" in the "screenshots"
    // folder beside the run folder, to be looked at.
    static void SavePicture(const std::vector<D3DCOLOR>& pixels, const std::string& name)
    {
        IDirect3DSurface9* pSurface = nullptr;
        ASSERT_EQ(Device()->CreateOffscreenPlainSurface(640, 480, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pSurface,
                                                        nullptr),
                  D3D_OK);
        std::transform(pixels.begin(), pixels.end(), pSurface->GetPixels(),
                       [](D3DCOLOR pixel) { return pixel | 0xFF000000u; });
        const std::string folder = std::string(GAME_RUN_DIR) + "/../screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_EQ(D3DXSaveSurfaceToFileA((folder + "/" + name + ".png").c_str(), D3DXIFF_PNG, pSurface, nullptr,
                                         nullptr),
                  D3D_OK);
        pSurface->Release();
    }

    // A texture's level 0 as A8R8G8B8 values, top row first.
    static std::vector<u32> Pixels(IDirect3DTexture9* pTexture)
    {
        D3DSURFACE_DESC desc;
        pTexture->GetLevelDesc(0, &desc);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(pTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<u32> pixels;
        for (UINT y = 0; y < desc.Height; ++y)
        {
            const u32* pRow = reinterpret_cast<const u32*>(static_cast<const u8*>(locked.pBits) + y * locked.Pitch);
            pixels.insert(pixels.end(), pRow, pRow + desc.Width);
        }
        pTexture->UnlockRect(0);
        return pixels;
    }
};

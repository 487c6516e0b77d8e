#pragma once
// What the tests that draw meshes and scenes share: the game's three effect
// files in the test's folder (the game reads them from disk), a level with
// its default lights handed down to the meshes, no effect light, pictures kept in
// the "screenshots" folder beside the run folder, and colours compared as a
// lit colour may round.

#include "GraphicsFixture.h"

#include "graphics/AnimatedMesh.h"
#include "graphics/CelShader.h"
#include "graphics/MeshLighting.h"
#include "platform/d3d9/IDirect3DSurface9.h"
#include "platform/d3dx9/D3DX9.h"
#include "world/Level.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

class MeshDrawFixture : public GraphicsFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GraphicsFixture::SetUpOnDisplay();
        for (const char* pFile : {"Shaders/SkinnedMesh.fx", "Shaders/CelPainter.fx", "Shaders/ShadowMap.fx"})
        {
            std::ifstream file(std::string(GAME_SOURCE_DIR) + "/data/" + pFile, std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            m_Folder.WriteFile(pFile, bytes.str());
        }
        m_Level.CompleteLights();
        g_MeshLighting = {&m_Level.m_Lights, &m_Level.m_CelShadeBaseColor};
        g_EffectLight = D3DLIGHT9();
    }

    void TearDown() override
    {
        g_MeshLighting = MeshLighting();
        CAnimatedMesh::Shader(CAnimatedMesh::SHADER_RELEASE);
        g_CelShader.Release();
        g_AssetRegistry.Clear();
        g_MeshesPack.Close();
        GraphicsFixture::TearDown();
    }

    // The back buffer, opaque, as "<name>.png".
    void SaveScreenshot(const std::string& name) const { SavePicture(BackBuffer(), name); }

    // Within one step of the colour in each channel.
    static bool Near(u32 u32Pixel, u32 u32R, u32 u32G, u32 u32B)
    {
        const auto Close = [](u32 u32Have, u32 u32Want) {
            return std::abs(static_cast<int>(u32Have & 0xFFu) - static_cast<int>(u32Want)) <= 1;
        };
        return Close(u32Pixel >> 16, u32R) && Close(u32Pixel >> 8, u32G) && Close(u32Pixel, u32B);
    }

    CLevel m_Level;
};

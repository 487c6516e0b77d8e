#pragma once
// What the tests that draw animated meshes share: the game's skinning and
// cel-painter effects in the test's folder (the game reads them from disk),
// a level with its default lights as the current level, no effect light, and
// pictures kept in the "screenshots" folder beside the run folder.

#include "GraphicsFixture.h"

#include "app/Game.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/CelShader.h"
#include "particles/EffectLight.h"
#include "platform/d3d9/IDirect3DSurface9.h"
#include "platform/d3dx9/D3DX9.h"
#include "world/Level.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

class MeshDrawFixture : public GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        if (IsSkipped())
        {
            return;
        }
        for (const char* pFile : {"Shaders/SkinnedMesh.fx", "Shaders/CelPainter.fx"})
        {
            std::ifstream file(std::string(GAME_SOURCE_DIR) + "/data/" + pFile, std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            m_Folder.WriteFile(pFile, bytes.str());
        }
        m_Level.CompleteLights();
        g_Game.m_pCurrentLevel = &m_Level;
        g_EffectLight = D3DLIGHT9();
    }

    void TearDown() override
    {
        g_Game.m_pCurrentLevel = nullptr;
        CAnimatedMesh::Shader(CAnimatedMesh::SHADER_RELEASE);
        g_CelShader.Release();
        g_AssetRegistry.Clear();
        g_MeshesPack.Close();
        GraphicsFixture::TearDown();
    }

    // The back buffer, opaque, as "<name>.png".
    void SaveScreenshot(const std::string& name) const { SavePicture(BackBuffer(), name); }

    CLevel m_Level;
};

#pragma once
// The graphics fixture with the render-state blocks and the shared burst
// buffer, textures made from pixel art, and G-box meshes read from script
// text.
//
// Pixel art is one string a row, top row first: '.' is an empty pixel (alpha
// 0), 'r', 'g', 'b' and 'w' are opaque red, green, blue and white, 'a' is
// white with an alpha of 1 and any other letter opaque grey.

#include "GraphicsFixture.h"

#include "graphics/GBoxMesh.h"
#include "graphics/GBoxMeshEffect.h"
#include "graphics/Texture.h"
#include "platform/d3d9/D3D9.h"

#include <cstring>
#include <string>
#include <vector>

class GBoxFixture : public GraphicsFixture
{
protected:
    void SetUpOnDisplay() override
    {
        GraphicsFixture::SetUpOnDisplay();
        ASSERT_TRUE(InitMatrices());
        ASSERT_TRUE(InitRenderStates());
        CGBoxMeshEffect::InitEffectVertexBuffer();
        ASSERT_NE(CGBoxMeshEffect::m_pVBPixels, nullptr);
    }

    void TearDown() override
    {
        g_AssetRegistry.Clear();
        CGBoxMeshEffect::ReleaseEffectVertexBuffer();
        GraphicsFixture::TearDown();
    }

    static u32 ColorOf(char c)
    {
        switch (c)
        {
        case 'r':
            return 0xFFFF0000u;
        case 'g':
            return 0xFF00FF00u;
        case 'b':
            return 0xFF0000FFu;
        case 'w':
            return 0xFFFFFFFFu;
        case 'a':
            return 0x01FFFFFFu; // all but transparent
        case '.':
            return 0x00FF00FFu;
        default:
            return 0xFF808080u;
        }
    }

    // A texture asset of the pixel art.
    static void AddTexture(const std::string& name, const std::vector<std::string>& rows)
    {
        std::vector<u32> pixels;
        for (const std::string& row : rows)
        {
            for (char c : row)
            {
                pixels.push_back(ColorOf(c));
            }
        }
        AddTexture(name, static_cast<u32>(rows.empty() ? 0 : rows[0].size()), static_cast<u32>(rows.size()), pixels);
    }

    // A managed texture of the pixels, wrapped by a texture asset.
    static void AddTexture(const std::string& name, u32 u32Width, u32 u32Height, const std::vector<u32>& pixels)
    {
        IDirect3DTexture9* pD3DTex = nullptr;
        ASSERT_EQ(Device()->CreateTexture(u32Width, u32Height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pD3DTex,
                                          nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(pD3DTex->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (u32 y = 0; y < u32Height; ++y)
        {
            std::memcpy(static_cast<u8*>(locked.pBits) + y * locked.Pitch, &pixels[y * u32Width], u32Width * 4);
        }
        pD3DTex->UnlockRect(0);
        CTexture* pTexture = new CTexture;
        g_AssetRegistry.AddAsset(pTexture);
        ASSERT_TRUE(pTexture->CreateFromTexture(pD3DTex));
        pTexture->m_Name = name;
    }

    void LoadMeshes(const std::string& script) { LoadScript<CGBoxMesh>(script); }

    // A mesh of the pixel art with the given keywords after its texture.
    CGBoxMesh* MakeMesh(const std::vector<std::string>& rows, const std::string& keywords = "")
    {
        const std::string name = "m" + std::to_string(m_u32Meshes++);
        AddTexture(name, rows);
        LoadMeshes("GBoxMesh " + name + " Texture " + name + " " + keywords);
        return Find<CGBoxMesh>(name.c_str());
    }

    static std::vector<GBoxFVFVertex> DrawnVertices(CGBoxMesh* pMesh)
    {
        std::vector<GBoxFVFVertex> vertices(pMesh->m_u32NumDrawTriangles * 3);
        void* pData = nullptr;
        EXPECT_EQ(pMesh->m_pVB->Lock(0, 0, &pData, D3DLOCK_READONLY), D3D_OK);
        std::memcpy(vertices.data(), pData, vertices.size() * sizeof(GBoxFVFVertex));
        pMesh->m_pVB->Unlock();
        return vertices;
    }

    u32 m_u32Meshes = 0;
};

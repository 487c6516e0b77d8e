#pragma once
// Vertex types, each with its FVF, and drawing helpers for the pixel tests: a
// vertex list goes through a vertex buffer of its own to the device's stream 0.

#include "platform/d3d9/D3D9.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

struct ColorVertex
{
    static constexpr DWORD FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;
    float x, y, z;
    D3DCOLOR color;
};

struct LitColorVertex
{
    static constexpr DWORD FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR color;
};

struct TexVertex
{
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};

template <typename TVertex>
HRESULT Draw(IDirect3DDevice9* pDevice, D3DPRIMITIVETYPE type, DWORD u32FVF, const std::vector<TVertex>& vertices,
             UINT u32Primitives)
{
    IDirect3DVertexBuffer9* pBuffer = nullptr;
    const UINT u32Bytes = static_cast<UINT>(vertices.size() * sizeof(TVertex));
    EXPECT_EQ(pDevice->CreateVertexBuffer(u32Bytes, D3DUSAGE_WRITEONLY, u32FVF, D3DPOOL_MANAGED, &pBuffer, nullptr),
              D3D_OK);
    void* pData = nullptr;
    pBuffer->Lock(0, 0, &pData, 0);
    std::memcpy(pData, vertices.data(), u32Bytes);
    pBuffer->Unlock();
    pDevice->SetFVF(u32FVF);
    pDevice->SetStreamSource(0, pBuffer, 0, sizeof(TVertex));
    const HRESULT hr = pDevice->DrawPrimitive(type, 0, u32Primitives);
    pDevice->SetStreamSource(0, nullptr, 0, 0);
    pBuffer->Release();
    return hr;
}

// Two triangles, clockwise on the screen, covering the square from (x0, y0)
// to (x1, y1) at the depth z.
template <typename TVertex, typename TMake>
std::vector<TVertex> Quad(float x0, float y0, float x1, float y1, float z, TMake make)
{
    return {make(x0, y1, z), make(x1, y1, z), make(x1, y0, z), make(x0, y1, z), make(x1, y0, z), make(x0, y0, z)};
}

// With identity matrices: the whole viewport, the texture's (0, 0) at the
// top-left corner and (1, 1) at the bottom-right, on stage 0.
inline void DrawTexturedQuad(IDirect3DDevice9* pDevice, IDirect3DBaseTexture9* pTexture, D3DCOLOR diffuse)
{
    pDevice->SetTexture(0, pTexture);
    const auto make = [diffuse](float x, float y, float z) {
        return TexVertex{x, y, z, diffuse, (x + 1.0f) * 0.5f, (1.0f - y) * 0.5f};
    };
    Draw(pDevice, D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1,
         Quad<TexVertex>(-1, -1, 1, 1, 0.5f, make), 2);
    pDevice->SetTexture(0, nullptr);
}

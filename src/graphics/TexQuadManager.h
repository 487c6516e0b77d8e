#pragma once
// A batch of textured quads in one vertex buffer: the level's decorative
// quads, and the one screen-sized quad that lays the particle image over the
// frame. Quads are drawn back to front for a camera looking towards +z (a
// larger z of corner A first; equal depths keep the order they were added
// in, so that the picture does not flicker), each as a two-triangle strip,
// with the texture changed only between quads whose textures differ.
//
// Corner A and corner B span a quad: the edge through vertices 0 and 1 lies
// at B's height and depth, the edge through 2 and 3 at A's, so a quad may
// slope in depth between its horizontal edges.

#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <algorithm>
#include <vector>

class CTexture;
class IDirect3DVertexBuffer9;

struct TexQuadVertex
{
    static constexpr u32 FVF = 0x102; // D3DFVF_XYZ | D3DFVF_TEX1

    float x;
    float y;
    float z;
    float u;
    float v;
};
static_assert(sizeof(TexQuadVertex) == 20);

struct TexQuad
{
    CTexture* m_pTexture; // not owned
    TexQuadVertex m_Vertices[4];
};

// The corner layout both quad batches share: vertex i of the quad spanned
// by corners A and B, with the texture coordinates (1, 1), (0, 1), (1, 0),
// (0, 0) scaled by fTextureScale.
void SetQuadCorner(u32 u32Vertex, const D3DXVECTOR3& a, const D3DXVECTOR3& b, float fTextureScale, float* pPosition,
                   float* pTexCoords);

// Far first for a camera looking towards +z: a larger z of corner A (vertex
// 3) first. The sort is stable, so quads of equal depth keep the order they
// were added in, the same in every rebuild.
template <class TQuad>
void SortBackToFront(std::vector<TQuad>& quads)
{
    std::stable_sort(quads.begin(), quads.end(), [](const TQuad& first, const TQuad& second) {
        return first.m_Vertices[3].z > second.m_Vertices[3].z;
    });
}

class CTexQuadManager : public CStdInterface
{
public:
    CTexQuadManager() { CTexQuadManager::Clear(); }
    CTexQuadManager(const CTexQuadManager&) = delete;
    CTexQuadManager& operator=(const CTexQuadManager&) = delete;
    ~CTexQuadManager() { CTexQuadManager::Release(); }

    // Drops the buffer pointer without releasing it and empties the batch.
    bool Clear() override;
    // Releases the buffer.
    bool Release() override;
    // False when already initialised.
    bool Init();

    // The buffer is stale until the next UpdateVertexBuffer.
    void AddQuad(const D3DXVECTOR3& a, const D3DXVECTOR3& b, CTexture* pTexture);
    // Sorts the quads and rebuilds the buffer when stale and not empty.
    void UpdateVertexBuffer();
    // Draws nothing while the buffer is stale; the caller has set the
    // render states, transforms and pass.
    void Render();

    IDirect3DVertexBuffer9* m_pVertexBuffer;
    std::vector<TexQuad> m_Quads;
    u32 m_u32VertexCount;
};

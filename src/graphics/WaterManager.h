#pragma once
// A batch of semi-transparent water quads (white at alpha 64) whose texture
// scrolls with game time; all share one texture. The texture repeats every
// 20 units of a quad's diagonal. Sorted and laid out as the textured quads
// are (see TexQuadManager.h); the vertices are sent anew on every Render,
// since Update scrolls them.

#include "core/StdInterface.h"
#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <vector>

class CTexture;
class IDirect3DVertexBuffer9;

struct WaterVertex
{
    static constexpr u32 FVF = 0x142; // D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1

    float x;
    float y;
    float z;
    u32 color;
    float u;
    float v;
};
static_assert(sizeof(WaterVertex) == 24);

struct WaterQuad
{
    WaterVertex m_Vertices[4];
    float m_fScrollU; // texture units per second
    float m_fScrollV;
};

class CWaterManager : public CStdInterface
{
public:
    static constexpr u32 WATER_COLOR = 0x40FFFFFF;
    // Texture repeats per unit of a quad's diagonal.
    static constexpr float TEXTURE_REPEAT = 0.05f;

    CWaterManager() { CWaterManager::Clear(); }
    CWaterManager(const CWaterManager&) = delete;
    CWaterManager& operator=(const CWaterManager&) = delete;
    ~CWaterManager() { CWaterManager::Release(); }

    // Drops the buffer pointer without releasing it, empties the batch and
    // forgets the texture.
    bool Clear() override;
    bool Release() override;
    bool Init();

    void AddWater(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float fScrollU, float fScrollV);
    // Sorts the quads and makes a buffer for them when stale and not empty.
    void UpdateVertexBuffer();
    // Scrolls every quad's texture by the game's frame time.
    void Update();
    void Render();

    CTexture* m_pTexture; // not owned
    IDirect3DVertexBuffer9* m_pVertexBuffer;
    std::vector<WaterQuad> m_Quads;
    u32 m_u32VertexCount;
};

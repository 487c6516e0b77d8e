#pragma once
// The 2D sprite: Begin puts the device into screen space (pixel coordinates,
// origin at the top-left of the viewport) and sprite render states, End
// gives the device back the state it had. The sprite's own transform places
// what it draws.
//
// Draw only queues a textured quad; a run of consecutive quads of one texture
// goes to the device in one draw when the queue is flushed: at End, at Flush,
// or when the queue is full. The queue holds QUEUE_QUADS quads, as many as
// one draw of the device takes, so a run that the queue fills up is drawn in
// two draws, its part before the flush and the rest after. The queue holds
// a reference to each texture of a run until then, so a texture released
// meanwhile is still drawn.

#include "core/Types.h"
#include "platform/d3d9/D3D9RefCounted.h"
#include "platform/d3dx9/D3DX9Math.h"

#include <vector>

class IDirect3DDevice9;
class IDirect3DStateBlock9;
class IDirect3DTexture9;
class IDirect3DVertexBuffer9;

constexpr DWORD D3DXSPRITE_DONOTSAVESTATE = 0x00000001u;
constexpr DWORD D3DXSPRITE_DONOTMODIFY_RENDERSTATE = 0x00000002u;
constexpr DWORD D3DXSPRITE_OBJECTSPACE = 0x00000004u;
constexpr DWORD D3DXSPRITE_ALPHABLEND = 0x00000010u;

class ID3DXSprite : public CD3D9RefCounted
{
public:
    static constexpr u32 QUEUE_QUADS = 4096;

    // Fails while begun.
    HRESULT Begin(DWORD u32Flags);
    // Draws what is queued; fails unless begun.
    HRESULT End();
    // Draws what is queued; fails unless begun.
    HRESULT Flush();
    // Queues the source rectangle of the texture (the whole of level 0 when
    // null), its pixel (0, 0) placed at position - centre (either may be
    // null for the origin), then moved by the sprite's transform; its colour
    // is modulated with the given one. Fails unless begun.
    HRESULT Draw(IDirect3DTexture9* pTexture, const RECT* pSrcRect, const D3DXVECTOR3* pCenter,
                 const D3DXVECTOR3* pPosition, D3DCOLOR color);
    HRESULT SetTransform(const D3DXMATRIX* pTransform);
    HRESULT GetTransform(D3DXMATRIX* pTransform);

    // The projection Begin sets for a viewport: x and y in pixels from its
    // top-left corner, z kept.
    static D3DXMATRIX ScreenProjection(DWORD u32X, DWORD u32Y, DWORD u32Width, DWORD u32Height);

private:
    friend HRESULT D3DXCreateSprite(IDirect3DDevice9* pDevice, ID3DXSprite** ppSprite);

    // A corner of a quad as the device draws it.
    struct CSpriteVertex
    {
        float x, y, z;
        D3DCOLOR color;
        float u, v;
    };

    // Quads [m_u32First, m_u32First + m_u32Count) of the queue show the
    // texture, which the run holds a reference to.
    struct CRun
    {
        IDirect3DTexture9* m_pTexture;
        u32 m_u32First;
        u32 m_u32Count;
    };

    ID3DXSprite(IDirect3DDevice9* pDevice, IDirect3DStateBlock9* pSavedState, IDirect3DVertexBuffer9* pVertexBuffer);
    ~ID3DXSprite() override;

    void SetScreenSpace();
    void SetSpriteStates(bool bAlphaBlend);
    HRESULT DrawQueue();
    void EmptyQueue();

    IDirect3DDevice9* m_pDevice = nullptr;
    // The device's state at Begin; a state block, so a sprite counts against
    // the device's Reset and is made again after it.
    IDirect3DStateBlock9* m_pSavedState = nullptr;
    // Room for a full queue, in the managed pool. Flushed queues follow one
    // another in it from m_u32BufferQuad on, until one no longer fits.
    IDirect3DVertexBuffer9* m_pVertexBuffer = nullptr;
    u32 m_u32BufferQuad = 0;
    std::vector<CSpriteVertex> m_Vertices; // four a quad, reserved whole
    std::vector<CRun> m_Runs;              // reserved whole
    u32 m_u32Quads = 0;
    D3DXMATRIX m_Transform;
    DWORD m_u32Flags = 0;
    bool m_bBegun = false;
};

HRESULT D3DXCreateSprite(IDirect3DDevice9* pDevice, ID3DXSprite** ppSprite);

#pragma once
// The 2D sprite: Begin puts the device into screen space (pixel coordinates,
// origin at the top-left of the viewport) and sprite render states, End
// gives the device back the state it had. The sprite's own transform places
// what it draws.

#include "platform/d3d9/D3D9RefCounted.h"
#include "platform/d3dx9/D3DX9Math.h"

class IDirect3DDevice9;
class IDirect3DStateBlock9;

constexpr DWORD D3DXSPRITE_DONOTSAVESTATE = 0x00000001u;
constexpr DWORD D3DXSPRITE_DONOTMODIFY_RENDERSTATE = 0x00000002u;
constexpr DWORD D3DXSPRITE_OBJECTSPACE = 0x00000004u;
constexpr DWORD D3DXSPRITE_ALPHABLEND = 0x00000010u;

class ID3DXSprite : public CD3D9RefCounted
{
public:
    // Fails while begun.
    HRESULT Begin(DWORD u32Flags);
    // Fails unless begun.
    HRESULT End();
    HRESULT SetTransform(const D3DXMATRIX* pTransform);
    HRESULT GetTransform(D3DXMATRIX* pTransform);

    // The projection Begin sets for a viewport: x and y in pixels from its
    // top-left corner, z kept.
    static D3DXMATRIX ScreenProjection(DWORD u32X, DWORD u32Y, DWORD u32Width, DWORD u32Height);

private:
    friend HRESULT D3DXCreateSprite(IDirect3DDevice9* pDevice, ID3DXSprite** ppSprite);

    ID3DXSprite(IDirect3DDevice9* pDevice, IDirect3DStateBlock9* pSavedState);
    ~ID3DXSprite() override;

    void SetScreenSpace();
    void SetSpriteStates(bool bAlphaBlend);

    IDirect3DDevice9* m_pDevice = nullptr;
    // The device's state at Begin; a state block, so a sprite counts against
    // the device's Reset and is made again after it.
    IDirect3DStateBlock9* m_pSavedState = nullptr;
    D3DXMATRIX m_Transform;
    DWORD m_u32Flags = 0;
    bool m_bBegun = false;
};

HRESULT D3DXCreateSprite(IDirect3DDevice9* pDevice, ID3DXSprite** ppSprite);
